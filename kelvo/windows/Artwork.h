#pragma once
// Kelvo's pictures, drawn at run time: the program icon, the banner at the
// top right of the main window and the Help window's button pictures.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace kelvo {

QIcon ProgramIcon();
QPixmap BannerPixmap();
// A picture of a main-window button with this caption.
QPixmap ButtonPicture(const QString& caption);

}  // namespace kelvo
