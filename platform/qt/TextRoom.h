#pragma once
// Room for the values a control shows: the widest of its texts in the
// control's own font, so that the desktop's font size cannot cut a value.
#include <QChar>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

class QFont;
class QLabel;
class QLineEdit;
class QWidget;

namespace platform {

// The first of the texts that is widest in the font.
QString widestText(const QFont& font, const std::vector<std::string>& texts);

// The upper-case hexadecimal digit that is widest in the font (the first of
// equally wide ones).
QChar widestHexDigit(const QFont& font);

// The hexadecimal number of `digits` digits that is widest in the font: its
// widest digit throughout.
std::uint32_t widestHexNumber(const QFont& font, int digits);

// The width at which the label, with its frame, margin and indent, shows
// the text whole.
int labelWidthFor(QLabel* label, const QString& text);

// A fixed width grows to `need`; a widget that stretches keeps at least
// `need`.
void widenTo(QWidget* widget, int need);

// Makes the line edit at least as wide as it needs to show the text whole.
void makeRoomFor(QLineEdit* edit, const QString& text);
// ... or any hexadecimal number of `digits` digits.
void makeRoomForHex(QLineEdit* edit, int digits);

}  // namespace platform
