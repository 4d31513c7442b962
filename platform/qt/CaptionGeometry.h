#pragma once
// Where a label paints each character of its caption, for a screen magnifier
// or a screen reader's review mode: the box of a character and the character
// at a point, in the label's own coordinates.
//
// A label lays its caption out in one of two ways, and the boxes follow the
// one it paints with: a plain label draws the text into its contents
// rectangle less margin and indent (a framed label's default indent
// included), aligned and wrapped as set, in the direction the text itself
// reads, a tab drawn as a blank; a selectable label lays the text out as a
// document (a tab goes to the next tab stop) and places the document the
// same way. Rich text and mnemonic captions are not laid out here: their
// characters on the screen are not those of the caption, and they have no
// boxes.
#include <QRect>
#include <vector>

class QLabel;

namespace platform {

class CaptionGeometry {
 public:
  // The caption of `label` as it paints it now: its text, font, size and
  // settings.
  explicit CaptionGeometry(const QLabel& label);

  // The box of the character at `offset`: as wide as the text advances over
  // it, as high as its line. Null for an offset out of the caption, a
  // character the label does not paint (a line below its bottom edge) and a
  // caption not laid out here. The boxes of neighbouring characters meet and
  // do not overlap; a line break's box is empty.
  QRect characterRect(int offset) const;

  // The character whose box holds `point`, -1 where there is none.
  int offsetAt(QPoint point) const;

 private:
  std::vector<QRect> boxes_;
};

}  // namespace platform
