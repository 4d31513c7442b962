#pragma once
// Where a label paints its caption, found in what it paints: a shot of the
// widget before and after a change of its caption, and the pixels that
// changed. A character's own ink is what changes when it alone is swapped for
// a twin, a character that takes the same room and runs the same direction
// but looks different, so that nothing else of the caption moves.
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

namespace testing_support {

inline QImage shot(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The pixels that differ between two shots of one widget.
inline std::vector<QPoint> changedPixels(const QImage& a, const QImage& b) {
  std::vector<QPoint> changed;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y)
    for (int x = 0; x < std::min(a.width(), b.width()); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) changed.emplace_back(x, y);
  return changed;
}

inline QRect bounds(const std::vector<QPoint>& pixels) {
  QRect r;
  for (QPoint p : pixels) r |= QRect(p, QSize(1, 1));
  return r;
}

// A twin of `c` in `font`: a letter or digit (Latin, or an Arabic letter that
// joins no neighbour) of the same advance and direction. None for blanks and
// punctuation, whose swap could move a line break or the order of a run; in
// a proportional font only digits, which take one width and are not kerned.
inline std::optional<QChar> twin(QChar c, const QFont& font) {
  static const QString digits = QStringLiteral("0123456789");
  static const QString all = digits + QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") +
                             QString::fromUtf8("\u0627\u062F\u0630");
  const QString& pool = QFontInfo(font).fixedPitch() ? all : digits;
  if (!pool.contains(c)) return std::nullopt;
  const QFontMetricsF metrics(font);
  for (QChar other : pool)
    if (other != c && other.direction() == c.direction() &&
        qAbs(metrics.horizontalAdvance(other) - metrics.horizontalAdvance(c)) < 0.001)
      return other;
  return std::nullopt;
}

// The ink of character `offset` of `label`'s caption (in the label's
// coordinates as grabbed from `shown`, the widget shot), or nullopt where
// the character has no twin. `label` shows its caption again afterwards.
inline std::optional<std::vector<QPoint>> inkOf(QLabel& label, int offset, QWidget& shown) {
  const QString caption = label.text();
  const std::optional<QChar> other = twin(caption[offset], label.font());
  if (!other) return std::nullopt;
  const QImage before = shot(shown);
  QString swapped = caption;
  swapped[offset] = *other;
  label.setText(swapped);
  const QImage after = shot(shown);
  label.setText(caption);
  return changedPixels(before, after);
}

}  // namespace testing_support
