/*
 * Measures texts in a widget's own font and widens controls so those texts fit whole. The
 * widest-text and widest-digit helpers choose by horizontal advance. widestHexNumber repeats the
 * widest digit, and makeRoomForHex measures a string of it as a sample for numbers of that length.
 * labelWidthFor and makeRoomFor turn a text into the width the widget's style needs, and widenTo
 * applies that width without ever shrinking the widget.
 */
#include "platform/qt/TextRoom.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace platform {

QString widestText(const QFont& font, const std::vector<std::string>& texts) {
  const QFontMetrics metrics(font);
  QString widest;
  // Starting at -1 means the first text is taken even at width 0. Only a strictly wider text
  // replaces it, so the first of equal widths wins; an empty list yields an empty string.
  int most = -1;
  for (const std::string& text : texts) {
    const QString shown = QString::fromStdString(text);
    if (const int width = metrics.horizontalAdvance(shown); width > most) most = width, widest = shown;
  }
  return widest;
}

QChar widestHexDigit(const QFont& font) {
  const QFontMetrics metrics(font);
  QChar widest = u'0';
  // Starts from '0'; strict comparison keeps the earlier digit on ties.
  for (QChar digit : QStringLiteral("123456789ABCDEF"))
    if (metrics.horizontalAdvance(digit) > metrics.horizontalAdvance(widest)) widest = digit;
  return widest;
}

std::uint32_t widestHexNumber(const QFont& font, int digits) {
  // For example, a widest digit of 'B' gives 11, and 4 digits give 0→0xB→0xBB→0xBBB→0xBBBB.
  const auto widest = static_cast<std::uint32_t>(QString(widestHexDigit(font)).toUInt(nullptr, 16));
  std::uint32_t number = 0;
  for (int i = 0; i < digits; ++i) number = number * 16 + widest;
  return number;
}

int labelWidthFor(QLabel* label, const QString& text) {
  // The label's own size hint for the text counts its frame, margin and
  // indent as it lays them out.
  const QString shown = label->text();
  label->setText(text);
  const int width = label->sizeHint().width();
  // The caption is put back, so measuring leaves the label showing what it showed before.
  label->setText(shown);
  return width;
}

void widenTo(QWidget* widget, int need) {
  // Equal minimum and maximum mean a fixed width, and it stays fixed. Fixed at 80 with need 95
  // becomes fixed 95; with need 60 it stays 80.
  if (widget->minimumWidth() == widget->maximumWidth())
    widget->setFixedWidth(std::max(widget->minimumWidth(), need));
  else
    widget->setMinimumWidth(std::max(widget->minimumWidth(), need));
}

void makeRoomFor(QLineEdit* edit, const QString& text) {
  QStyleOptionFrame option;
  option.initFrom(edit);
  // The style counts a frame only when the edit draws one.
  option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
  const QMargins margins = edit->textMargins() + edit->contentsMargins();
  // The text, the edit's 2-pixel margin on each side and the cursor after it.
  const QSize contents(edit->fontMetrics().horizontalAdvance(text) + 2 * 2 + 1 + margins.left() + margins.right(),
                       edit->fontMetrics().height());
  // The style adds its own frame and padding around the content size.
  const int need = edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, edit).width();
  widenTo(edit, need);
}

void makeRoomForHex(QLineEdit* edit, int digits) { makeRoomFor(edit, QString(digits, widestHexDigit(edit->font()))); }

}  // namespace platform
