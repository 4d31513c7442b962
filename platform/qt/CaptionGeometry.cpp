#include "platform/qt/CaptionGeometry.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLabel>
#include <QRawFont>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace platform {

namespace {

// The rectangle a label lays its text into: the contents rectangle less the
// margin, and less the indent on the sides the text is aligned to. A framed
// label with no indent set is indented to half an 'x' beyond its margin.
QRect textRect(const QLabel& label, Qt::Alignment visual) {
  QRect r = label.contentsRect();
  const int margin = label.margin();
  r.adjust(margin, margin, -margin, -margin);
  int indent = label.indent();
  if (indent < 0 && label.frameWidth() > 0)
    indent = label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin;
  if (indent > 0) {
    if (visual & Qt::AlignLeft) r.setLeft(r.left() + indent);
    if (visual & Qt::AlignRight) r.setRight(r.right() - indent);
    if (visual & Qt::AlignTop) r.setTop(r.top() + indent);
    if (visual & Qt::AlignBottom) r.setBottom(r.bottom() - indent);
  }
  return r;
}

// A character's box between two edges on its line (in either order),
// rounded so that the boxes of neighbours meet.
QRect box(qreal edge, qreal otherEdge, qreal top, qreal bottom) {
  if (otherEdge < edge) std::swap(edge, otherEdge);
  const int left = qRound(edge), t = qRound(top);
  return {left, t, qRound(otherEdge) - left, qRound(bottom) - t};
}

// The box of character `at` of a laid-out line whose origin is `origin`:
// from where its glyph is drawn, as wide as the text advances over it. (The
// cursor's edges alone do not say where: at the start of a run that reads
// the other way they stand at the run's near end, not at the character.) A
// tab has no glyph and reaches to the next tab stop; a line break has no
// width.
QRect characterBox(const QTextLine& line, int at, QChar c, QPointF origin) {
  const qreal top = origin.y() + line.y();
  const qreal bottom = top + line.ascent() + line.descent();
  const qreal leading = origin.x() + line.cursorToX(at);
  if (c == u'\t') return box(leading, origin.x() + line.cursorToX(at + 1), top, bottom);
  qreal left = std::numeric_limits<qreal>::max();
  qreal glyphAdvance = 0;
  for (const QGlyphRun& run : line.glyphRuns(at, 1)) {
    const QList<QPointF> positions = run.positions();
    const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
    for (qsizetype k = 0; k < positions.size() && k < advances.size(); ++k) {
      left = std::min(left, positions[k].x());
      glyphAdvance += advances[k].x();
    }
  }
  if (c == QChar::LineSeparator || c == u'\n' || left == std::numeric_limits<qreal>::max())
    return box(leading, leading, top, bottom);
  // Kerning moves the next character closer than the glyph's own advance.
  const qreal advance = std::abs(origin.x() + line.cursorToX(at, QTextLine::Trailing) - leading);
  left += origin.x();
  return box(left, left + (advance > 0 ? advance : glyphAdvance), top, bottom);
}

// A plain label draws its caption as the painter draws text into a
// rectangle: lines one under the other from whole pixels, the block aligned
// vertically, each line on its own horizontally; a carriage return
// is a blank. The direction is the text's own, whatever the label's.
std::vector<QRect> paintedBoxes(const QLabel& label, const QString& caption) {
  const Qt::LayoutDirection direction = caption.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
  const Qt::Alignment align = QStyle::visualAlignment(direction, label.alignment());
  const QRect r = textRect(label, align);

  // A tab goes to the next stop of eight x widths where the text starts at
  // the rectangle's edge it reads from, and is a blank elsewhere.
  const QFontMetricsF metrics(label.font(), &label);
  const bool tabStops = direction == Qt::LeftToRight ? bool(align & Qt::AlignLeft) : bool(align & Qt::AlignRight);
  QString shown = caption;
  for (QChar& c : shown) {
    if ((c == u'\t' && !tabStops) || c == u'\r')
      c = u' ';
    else if (c == u'\n')
      c = QChar::LineSeparator;
  }
  QTextLayout layout(shown, label.font(), &label);
  QTextOption option;
  option.setTextDirection(direction);
  option.setTabStopDistance(qRound(metrics.horizontalAdvance(u'x') * 8));
  layout.setTextOption(option);
  const qreal leading = metrics.leading();
  const qreal lineWidth = label.wordWrap() ? std::max<qreal>(0, r.width()) : 0x01000000;
  qreal height = -leading;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(lineWidth);
    height = std::ceil(height + leading);
    line.setPosition({0, height});
    height += line.ascent() + line.descent();
    if (height >= r.height()) break;  // no line is drawn below the rectangle
  }
  layout.endLayout();

  qreal top = r.y();
  if (align & Qt::AlignBottom)
    top += r.height() - height;
  else if (align & Qt::AlignVCenter)
    top += (r.height() - height) / 2;
  std::vector<QRect> boxes;
  for (int i = 0; i < shown.size(); ++i) {
    const QTextLine line = layout.lineForTextPosition(i);
    if (!line.isValid()) {
      boxes.emplace_back();
      continue;
    }
    qreal left = r.x();
    if (align & Qt::AlignRight)
      left += r.width() - line.horizontalAdvance();
    else if (align & Qt::AlignHCenter)
      left += (r.width() - line.horizontalAdvance()) / 2;
    boxes.push_back(characterBox(line, i, shown[i], {left, top}));
  }
  return boxes;
}

// A selectable label lays its caption out as a document as wide as its text
// rectangle, one paragraph a line, and places the document at the
// rectangle's left, aligned vertically within it while it fits.
std::vector<QRect> documentBoxes(const QLabel& label, const QString& caption) {
  QTextDocument document;
  document.setDefaultFont(label.font());
  document.setPlainText(caption);
  QTextOption option = document.defaultTextOption();
  option.setAlignment(label.alignment());
  option.setWrapMode(label.wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
  document.setDefaultTextOption(option);
  document.setDocumentMargin(0);
  const QRect r = textRect(label, QStyle::visualAlignment(option.textDirection(), label.alignment()));
  document.setTextWidth(r.width());

  const qreal height = document.documentLayout()->documentSize().height();
  qreal top = 0;
  if (label.alignment() & Qt::AlignVCenter)
    top = std::max<qreal>((r.height() - height) / 2, 0);
  else if (label.alignment() & Qt::AlignBottom)
    top = std::max<qreal>(r.height() - height, 0);
  const QPoint origin = QRectF(r.x(), r.y() + top, r.width(), r.height()).toAlignedRect().topLeft();

  std::vector<QRect> boxes;
  int position = 0;  // in the document, where a CR LF pair is one paragraph break
  for (int i = 0; i < caption.size(); ++i) {
    const bool pairedReturn = caption[i] == u'\r' && i + 1 < caption.size() && caption[i + 1] == u'\n';
    const QTextBlock block = document.findBlock(position);
    const QTextLayout* layout = block.layout();
    const int at = position - block.position();
    const QTextLine line = layout->lineForTextPosition(at);
    // The label clips the document to its text rectangle.
    if (line.isValid() && layout->position().y() + line.y() < r.height())
      boxes.push_back(
          characterBox(line, at, at == block.length() - 1 ? QChar(u'\n') : caption[i], origin + layout->position()));
    else
      boxes.emplace_back();
    if (!pairedReturn) ++position;
  }
  return boxes;
}

}  // namespace

CaptionGeometry::CaptionGeometry(const QLabel& label) {
  const QString caption = label.text();
  const Qt::TextFormat format = label.textFormat();
  if (format == Qt::RichText || format == Qt::MarkdownText || (format == Qt::AutoText && Qt::mightBeRichText(caption)))
    return;
  if (label.buddy() && caption.contains(u'&')) return;  // a mnemonic: the '&' is not shown
  const bool selectable = label.textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  boxes_ = selectable ? documentBoxes(label, caption) : paintedBoxes(label, caption);
}

QRect CaptionGeometry::characterRect(int offset) const {
  return offset >= 0 && offset < static_cast<int>(boxes_.size()) ? boxes_[static_cast<std::size_t>(offset)] : QRect();
}

int CaptionGeometry::offsetAt(QPoint point) const {
  const auto found = std::find_if(boxes_.begin(), boxes_.end(), [point](const QRect& b) { return b.contains(point); });
  return found == boxes_.end() ? -1 : static_cast<int>(found - boxes_.begin());
}

}  // namespace platform
