/*
 * Paints Kelvo's pictures with QPainter onto pixmaps at run time, so no image files are needed: a
 * 32-pixel chip icon, a 140 by 40 banner with the name above a small subtitle, and pictures of
 * buttons made by rendering a real QPushButton that is never shown.
 */
#include "kelvo/windows/Artwork.h"

#include <QPainter>
#include <QPushButton>

namespace kelvo {

QIcon ProgramIcon() {
  // A chip with its pins.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(90, 90, 90), 2));
  // Four pin pairs, at y 7, 13, 19 and 25, one pin on each side of the body drawn from x 8 to 24.
  for (int y = 7; y <= 25; y += 6) {
    p.drawLine(2, y, 8, y);
    p.drawLine(24, y, 30, y);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 40, 60));
  p.drawRoundedRect(8, 4, 16, 24, 2, 2);
  p.setBrush(QColor(100, 100, 255));
  p.drawEllipse(11, 7, 4, 4);
  return QIcon(pixmap);
}

QPixmap BannerPixmap() {
  QPixmap pixmap(140, 40);
  pixmap.fill(QColor(40, 40, 60));
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(QColor(100, 100, 255));
  QFont font = p.font();
  font.setPixelSize(22);
  font.setBold(true);
  p.setFont(font);
  // The name is centred in the pixmap with 8 pixels cut from the bottom, which lifts it above the
  // subtitle drawn at the bottom edge.
  p.drawText(pixmap.rect().adjusted(0, 0, 0, -8), Qt::AlignCenter, "Kelvo");
  font.setPixelSize(9);
  font.setBold(false);
  p.setFont(font);
  p.setPen(QColor(208, 208, 208));
  p.drawText(pixmap.rect().adjusted(0, 0, 0, -2), Qt::AlignHCenter | Qt::AlignBottom, "flash programmer");
  return pixmap;
}

QPixmap ButtonPicture(const QString& caption) {
  QPushButton button(caption);
  // Never narrower than 96 pixels, however short the caption; the height stays the button's own.
  button.resize(button.sizeHint().expandedTo(QSize(96, 0)));
  return button.grab();
}

}  // namespace kelvo
