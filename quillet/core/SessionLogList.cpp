/*
 * Draws the log as fixed-height text rows in a scroll area. The vertical scroll bar's value is the
 * first row on screen, counted in whole rows. Adding lines extends the range, selects the last
 * line and scrolls to it. Clearing drops the lines, bumps the generation and removes the
 * selection. Painting, hit-testing and row rectangles all derive from that value and rowHeight,
 * and each change is announced to a screen reader when one listens.
 */
#include "quillet/core/SessionLogList.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace quillet {

SessionLogList::SessionLogList(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  // The scroll value counts rows, not pixels, so one step is one row.
  verticalScrollBar()->setSingleStep(1);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// Font height plus a one-pixel gap between rows.
int SessionLogList::rowHeight() const { return fontMetrics().height() + 1; }

// At least one row even when the viewport is shorter than a row, so paging and the range never
// work with zero.
int SessionLogList::visibleRows() const { return std::max(1, viewport()->height() / rowHeight()); }

void SessionLogList::updateScrollRange() {
  QScrollBar* bar = verticalScrollBar();
  bar->setPageStep(visibleRows());
  // E.g. 100 lines with 20 visible give the range 0 to 80, so the last page is full.
  bar->setRange(0, std::max(0, count() - visibleRows()));
}

void SessionLogList::scrollToRow(int row) {
  QScrollBar* bar = verticalScrollBar();
  // Scrolls as little as needed: a row above becomes the top, a row below becomes the bottom; e.g.
  // value 0, 20 visible, row 25 gives value 6.
  if (row < bar->value())
    bar->setValue(row);
  else if (row >= bar->value() + visibleRows())
    bar->setValue(row - visibleRows() + 1);
}

void SessionLogList::addLines(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  lines_.insert(lines_.end(), lines.begin(), lines.end());
  updateScrollRange();
  setSelectedIndex(count() - 1);
  announceRows();
}

void SessionLogList::clear() {
  lines_.clear();
  // Releases the memory of a large log, not just its size.
  lines_.shrink_to_fit();
  selected_ = -1;
  // Lets holders of row numbers, such as the accessibility rows, see that their rows are gone.
  ++generation_;
  updateScrollRange();
  viewport()->update();
  announceRows();
}

void SessionLogList::announceRows() {
  if (!QAccessible::isActive()) return;
  // ObjectReorder tells listeners the set of rows changed.
  QAccessibleEvent rows(this, QAccessible::ObjectReorder);
  QAccessible::updateAccessibility(&rows);
  if (selected_ >= 0) {
    QAccessibleEvent selection(this, QAccessible::Selection);
    selection.setChild(selected_);
    QAccessible::updateAccessibility(&selection);
  }
}

QRect SessionLogList::rowRect(int row) const {
  const int first = verticalScrollBar()->value();
  // row == first + visibleRows passes, which is the partly shown row at the bottom.
  if (row < first || row >= count() || row > first + visibleRows()) return {};
  return QRect(0, (row - first) * rowHeight(), viewport()->width(), rowHeight());
}

int SessionLogList::rowAt(QPoint position) const {
  if (position.y() < 0 || position.y() >= viewport()->height()) return -1;
  // E.g. value 10, row height 14, y 30 gives row 12; a row past the last line gives -1.
  const int row = verticalScrollBar()->value() + position.y() / rowHeight();
  return row < count() ? row : -1;
}

void SessionLogList::setSelectedIndex(int index) {
  // Any index outside the lines clears the selection.
  selected_ = index >= 0 && index < count() ? index : -1;
  if (selected_ >= 0) scrollToRow(selected_);
  viewport()->update();
}

void SessionLogList::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const int height = rowHeight();
  const int first = verticalScrollBar()->value();
  // The +1 paints the partly shown row at the bottom.
  const int last = std::min(count(), first + visibleRows() + 1);
  // Three pixels of margin, moved left by the horizontal scroll.
  const int indent = 3 - horizontalScrollBar()->value();
  int widest = 0;
  for (int row = first; row < last; ++row) {
    const QRect rect(0, (row - first) * height, viewport()->width(), height);
    const QString text = QString::fromStdString(lines_[row]);
    widest = std::max(widest, fontMetrics().horizontalAdvance(text));
    const bool selected = row == selected_;
    if (selected) painter.fillRect(rect, palette().brush(QPalette::Highlight));
    painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(rect.adjusted(indent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
  }
  // The horizontal range follows the widest line on screen.
  horizontalScrollBar()->setRange(0, std::max(0, widest + 6 - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
}

void SessionLogList::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollRange();
}

void SessionLogList::mousePressEvent(QMouseEvent* event) {
  const int row = rowAt(event->position().toPoint());
  if (row >= 0) setSelectedIndex(row);
}

void SessionLogList::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    // From no selection (-1), Down selects row 0 and Up also gives 0; with no lines every key ends
    // at -1.
    case Qt::Key_Up: setSelectedIndex(std::max(0, selected_ - 1)); break;
    case Qt::Key_Down: setSelectedIndex(std::min(count() - 1, selected_ + 1)); break;
    case Qt::Key_PageUp: setSelectedIndex(std::max(0, selected_ - visibleRows())); break;
    case Qt::Key_PageDown: setSelectedIndex(std::min(count() - 1, selected_ + visibleRows())); break;
    case Qt::Key_Home: setSelectedIndex(count() ? 0 : -1); break;
    case Qt::Key_End: setSelectedIndex(count() - 1); break;
    // Other keys go to the scroll area, which scrolls without changing the selection.
    default: QAbstractScrollArea::keyPressEvent(event);
  }
}

}  // namespace quillet
