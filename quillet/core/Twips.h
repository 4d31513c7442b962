#pragma once
// Window geometry is kept in twips (1/1440 inch), the unit the layouts were
// drawn in; at 96 dots per inch a pixel is 15 twips.
#include <QRect>

namespace quillet {

inline int twips(int t) { return (t + 7) / 15; }
inline QRect twipRect(int left, int top, int width, int height) {
  return QRect(twips(left), twips(top), twips(width), twips(height));
}

}  // namespace quillet
