#pragma once
// Room for the values a control shows: the widest of its texts in the
// control's own font, so that the desktop's font size cannot cut a value.
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

class QFont;
class QLabel;
class QLineEdit;
class QWidget;

namespace kelvo {

// The first of the texts that is widest in the font.
QString WidestText(const QFont& font, const std::vector<std::string>& texts);

// The hexadecimal number of `digits` digits that is widest in the font: its
// widest digit throughout.
std::uint32_t WidestHexNumber(const QFont& font, int digits);

// The width at which the label, with its frame, margin and indent, shows
// the text whole.
int LabelWidthFor(QLabel* label, const QString& text);

// A fixed width grows to `need`; a widget that stretches keeps at least
// `need`.
void WidenTo(QWidget* widget, int need);

// Makes the line edit at least as wide as it needs to show the text whole.
void MakeRoomFor(QLineEdit* edit, const QString& text);

}  // namespace kelvo
