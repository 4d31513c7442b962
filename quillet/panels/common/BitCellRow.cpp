/*
 * Paints a BitCellRow's cells, turns left clicks and the arrow and space keys into cellClicked,
 * and shows the row to assistive technology. cellRect holds the layout, with bit 0 at the right of
 * the bottom line, and sizeHint, cellAt, captionRoom, painting and the accessible rectangles all
 * go through it. A factory, installed once per process, makes a group interface for each row; its
 * children are per-cell interfaces registered on first request and kept by id in cellIds_, which
 * the destructor frees. Edits that flip a cell's lit state, rename a caption or change a cell's
 * enabled state raise the matching accessibility events.
 */
#include "quillet/panels/common/BitCellRow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <utility>

namespace quillet {

namespace {

constexpr int kSpacing = 2;
constexpr int kByteGap = 6;  // extra room between bits 7 and 8

// Stored colours keep red in the low byte, then green, then blue; the two system colour values are
// taken from the palette instead.
QColor toQColor(std::uint32_t c, const QPalette& palette) {
  if (c == colour::SystemWindow) return palette.color(QPalette::Base);
  if (c == colour::SystemButtonFace) return palette.color(QPalette::Button);
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// simplified() trims both ends and collapses inner runs of whitespace to a single space.
QString trimmed(const std::string& caption) { return QString::fromStdString(caption).simplified(); }

constexpr int kWordWrap = Qt::AlignCenter | Qt::TextWordWrap;
constexpr qreal kSmallestCaption = 5.5;  // points

}  // namespace

// The row's font, made smaller until the caption fits its cell between
// words, else broken anywhere; a name that fits in no size is painted in the
// smallest, broken anywhere, rather than cut at its ends.
BitCellRow::CaptionStyle BitCellRow::captionStyle(int i) const {
  const QString text = trimmed(captions_.at(i));
  const QRect room = captionRoom(i);
  QFont font = this->font();
  // A font sized in pixels reports a point size of -1, so no shrinking is tried and it is used as
  // it stands.
  if (font.pointSizeF() <= 0) return {font, kWordWrap};
  const qreal start = font.pointSizeF();
  // Word breaks only are tried first at each size, then the same sizes again with breaks anywhere.
  // From 8 pt: 8, 7.5 and so on down to 5.5 by words, then 8 down to 5.5 anywhere. If nothing
  // fits, the font stays at the last size tried.
  for (int flags : {kWordWrap, kWordWrap | Qt::TextWrapAnywhere}) {
    for (qreal size = start;; size -= 0.5) {
      font.setPointSizeF(size);
      const QRect needed = QFontMetrics(font).boundingRect(room, flags, text);
      if (needed.width() <= room.width() && needed.height() <= room.height()) return {font, flags};
      if (size - 0.5 < kSmallestCaption) break;
    }
  }
  return {font, kWordWrap | Qt::TextWrapAnywhere};
}

// One cell as assistive technology sees it.
class BitCellAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  BitCellAccessible(BitCellRow* row, int index) : row_(row), index_(index) {}

  // row_ is a QPointer, so once the row is destroyed every query finds the cell invalid and
  // returns empty values.
  bool isValid() const override { return row_ && index_ < row_->count(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return row_ ? row_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(row_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    switch (t) {
      case QAccessible::Name: return trimmed(row_->caption(index_));
      case QAccessible::Description: return QStringLiteral("bit %1").arg(index_);
      // Lit means any colour but the window colour, so a read-back colour that CellRow counts as 0
      // still reads as 1 here.
      case QAccessible::Value: return lit() ? QStringLiteral("1") : QStringLiteral("0");
      default: return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect r = row_->cellRect(index_);
    return QRect(row_->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::CheckBox; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) return s;
    s.checkable = true;
    s.checked = lit();
    s.readOnly = !row_->clickable();
    // A cell counts as disabled, or hidden, when either the cell itself or the whole row is.
    s.disabled = !row_->cellEnabled(index_) || !row_->isEnabled();
    s.invisible = row_->cellHidden(index_) || !row_->isVisible();
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  QStringList actionNames() const override {
    if (!isValid() || !row_->clickable() || !row_->cellEnabled(index_) || !row_->isEnabled()) return {};
    return {toggleAction()};
  }
  void doAction(const QString& name) override {
    // Both action names go through click(), which checks clickability, enabled state and
    // hiddenness again, so an action that is not allowed does nothing.
    if (isValid() && (name == toggleAction() || name == pressAction())) row_->click(index_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  bool lit() const { return row_->cells().colour(index_) != colour::SystemWindow; }
  QPointer<BitCellRow> row_;
  int index_;
};

// The row: a group whose children are its visible cells, bit 0 first.
class BitCellRowAccessible final : public QAccessibleWidget {
 public:
  explicit BitCellRowAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Grouping) {}

  // Children count visible cells only, so child k is bit k only while no lower cell is hidden:
  // with bit 1 hidden, child 1 is bit 2.
  int childCount() const override { return static_cast<int>(visibleCells().size()); }
  QAccessibleInterface* child(int k) const override {
    const auto cells = visibleCells();
    return k >= 0 && k < static_cast<int>(cells.size()) ? cellInterface(cells[k]) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto cells = visibleCells();
    for (int k = 0; k < static_cast<int>(cells.size()); ++k)
      if (cellInterface(cells[k]) == child) return k;
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // Coordinates arrive in screen terms; cellAt gives -1 for a hidden cell or empty space, which
    // means no child.
    const int i = row()->cellAt(row()->mapFromGlobal(QPoint(x, y)));
    return i < 0 ? nullptr : cellInterface(i);
  }

  QAccessibleInterface* cellInterface(int i) const {
    BitCellRow* r = row();
    // The id vector is sized on first use; an id of 0 marks a cell with no registered interface
    // yet. The row's destructor deletes each id registered here.
    if (r->cellIds_.empty()) r->cellIds_.assign(r->count(), 0);
    if (!r->cellIds_[i]) r->cellIds_[i] = QAccessible::registerAccessibleInterface(new BitCellAccessible(r, i));
    return QAccessible::accessibleInterface(r->cellIds_[i]);
  }

 private:
  BitCellRow* row() const { return static_cast<BitCellRow*>(widget()); }
  std::vector<int> visibleCells() const {
    std::vector<int> out;
    for (int i = 0; i < row()->count(); ++i)
      if (!row()->cellHidden(i)) out.push_back(i);
    return out;
  }
};

namespace {
QAccessibleInterface* bitCellRowFactory(const QString& key, QObject* object) {
  if (key == QLatin1String(BitCellRow::staticMetaObject.className()) && object && object->isWidgetType())
    return new BitCellRowAccessible(static_cast<QWidget*>(object));
  return nullptr;
}
}  // namespace

BitCellRow::BitCellRow(const std::vector<std::string>& captions, QWidget* parent)
    : QWidget(parent),
      cells_(static_cast<int>(captions.size())),
      captions_(captions),
      hidden_(captions.size(), false),
      disabled_(captions.size(), false) {
  // The static local runs installFactory only once however many rows are built; the comma
  // expression just gives it a value to start from.
  static const bool factoryInstalled = (QAccessible::installFactory(bitCellRowFactory), true);
  (void)factoryInstalled;
  setFocusPolicy(Qt::StrongFocus);
  QFont small = font();
  // Captions start from 80% of the inherited font, and captionStyle shrinks further from there.
  small.setPointSizeF(small.pointSizeF() * 0.8);
  setFont(small);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

BitCellRow::~BitCellRow() {
  for (unsigned id : cellIds_)
    if (id) QAccessible::deleteAccessibleInterface(id);
}

void BitCellRow::change(const std::function<void(CellRow&)>& edit) {
  // The copy taken before the edit lets a checked-state event go out only for cells whose lit
  // state flipped; a change between two lit colours raises none.
  const CellRow before = cells_;
  edit(cells_);
  update();
  if (!QAccessible::isActive()) return;
  auto* self = static_cast<BitCellRowAccessible*>(QAccessible::queryAccessibleInterface(this));
  // With no row interface from the factory, self is null and no event goes out.
  for (int i = 0; self && i < count(); ++i) {
    if ((before.colour(i) == colour::SystemWindow) == (cells_.colour(i) == colour::SystemWindow)) continue;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(self->cellInterface(i), changed);
    QAccessible::updateAccessibility(&event);
  }
}

void BitCellRow::setCellHidden(int i, bool hidden) {
  if (i < 0 || i >= count()) return;
  // A hidden cell keeps its colour; painting, hit testing and the accessible children skip it.
  hidden_[i] = hidden;
  update();
}

void BitCellRow::setCaption(int i, const std::string& caption) {
  if (i < 0 || i >= count() || captions_[i] == caption) return;
  captions_[i] = caption;
  update();
  if (!QAccessible::isActive()) return;
  if (auto* self = static_cast<BitCellRowAccessible*>(QAccessible::queryAccessibleInterface(this))) {
    QAccessibleEvent event(self->cellInterface(i), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
  }
}

void BitCellRow::setCellEnabled(int i, bool enabled) {
  // An unchanged state returns early, so no state-change event is repeated.
  if (i < 0 || i >= count() || disabled_[i] == !enabled) return;
  disabled_[i] = !enabled;
  update();
  if (!QAccessible::isActive()) return;
  if (auto* self = static_cast<BitCellRowAccessible*>(QAccessible::queryAccessibleInterface(this))) {
    QAccessible::State changed;
    changed.disabled = true;
    QAccessibleStateChangeEvent event(self->cellInterface(i), changed);
    QAccessible::updateAccessibility(&event);
  }
}

void BitCellRow::setCellSize(QSize size) {
  cell_ = size;
  updateGeometry();
  update();
}

void BitCellRow::setCellsPerLine(int perLine) {
  // Values below 1 become 1, which keeps the divisions in cellRect and lines() off zero.
  perLine_ = perLine < 1 ? 1 : perLine;
  updateGeometry();
  update();
}

int BitCellRow::columns() const { return count() < perLine_ ? count() : perLine_; }
// Rounds up: 20 cells at 16 per line make 2 lines.
int BitCellRow::lines() const { return (count() + perLine_ - 1) / perLine_; }

QRect BitCellRow::cellRect(int i) const {
  if (i < 0 || i >= count()) return {};
  const int line = i / perLine_;
  // Cells fill each line from the right. At 16 per line bit 0 takes column 15 and bit 15 column 0,
  // and bit 16 takes column 15 of the line above.
  const int column = columns() - 1 - i % perLine_;  // column 0 at the left
  int x = column * (cell_.width() + kSpacing);
  // The gap shifts the low eight cells of each line right, and only while a line holds more than
  // 8. With 58-wide cells and spacing 2, bit 8 sits at x 420 and bit 7 at 8*60+6 = 486.
  if (columns() > 8 && i % perLine_ < 8) x += kByteGap;  // bits 0-7 right of the gap
  const int y = (lines() - 1 - line) * (cell_.height() + kSpacing);
  return QRect(QPoint(x, y), cell_);
}

QSize BitCellRow::sizeHint() const {
  const int gap = columns() > 8 ? kByteGap : 0;
  // Worked width: 16 cells of 58 with spacing 2 give 16*60-2+6+1 = 965.
  return QSize(columns() * (cell_.width() + kSpacing) - kSpacing + gap + 1,
               lines() * (cell_.height() + kSpacing) - kSpacing + 1);
}

int BitCellRow::cellAt(const QPoint& point) const {
  for (int i = 0; i < count(); ++i)
    if (!hidden_[i] && cellRect(i).contains(point)) return i;
  return -1;
}

void BitCellRow::click(int i) {
  if (clickable_ && isEnabled() && i >= 0 && i < count() && !hidden_[i] && !disabled_[i]) emit cellClicked(i);
}

// Caption text sits 2 pixels in from the cell's left and right edges and 1 from its top and
// bottom.
QRect BitCellRow::captionRoom(int i) const { return cellRect(i).adjusted(2, 1, -2, -1); }

void BitCellRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (int i = 0; i < count(); ++i) {
    if (hidden_[i]) continue;
    const QRect r = cellRect(i);
    p.fillRect(r, toQColor(cells_.colour(i), palette()));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // A disabled cell's caption takes the palette's disabled text colour, while its fill still
    // shows its state.
    p.setPen(palette().color(disabled_[i] ? QPalette::Disabled : QPalette::Current, QPalette::Text));
    const CaptionStyle style = captionStyle(i);
    p.setFont(style.font);
    p.drawText(captionRoom(i), style.flags, trimmed(captions_[i]));
    // The focus frame shows only while the row itself has keyboard focus.
    if (hasFocus() && i == focusCell_) {
      p.setPen(QPen(palette().color(QPalette::Highlight), 2));
      p.drawRect(r.adjusted(1, 1, -2, -2));
    }
  }
}

void BitCellRow::mousePressEvent(QMouseEvent* event) {
  const int i = cellAt(event->position().toPoint());
  // Other buttons, and presses outside every visible cell, go on to QWidget. A left press on a
  // cell also makes it the keyboard focus cell.
  if (event->button() != Qt::LeftButton || i < 0) return QWidget::mousePressEvent(event);
  focusCell_ = i;
  click(i);
}

void BitCellRow::moveFocusCell(int step) {
  // Steps over hidden cells; if no visible cell lies that way, the focus cell stays where it was.
  for (int i = focusCell_ + step; i >= 0 && i < count(); i += step) {
    if (hidden_[i]) continue;
    focusCell_ = i;
    update();
    return;
  }
}

void BitCellRow::keyPressEvent(QKeyEvent* event) {
  // A focus cell that has become hidden first moves to the next visible higher cell.
  if (cellHidden(focusCell_)) moveFocusCell(1);
  switch (event->key()) {
    case Qt::Key_Left: moveFocusCell(1); break;  // higher bits stand to the left
    case Qt::Key_Right: moveFocusCell(-1); break;
    // Up and Down move a whole line, because the line above holds the bits perLine higher.
    case Qt::Key_Up: moveFocusCell(perLine_); break;
    case Qt::Key_Down: moveFocusCell(-perLine_); break;
    case Qt::Key_Space: click(focusCell_); break;
    default: QWidget::keyPressEvent(event); return;
  }
  event->accept();
}

}  // namespace quillet
