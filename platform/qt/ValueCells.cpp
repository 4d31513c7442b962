/*
 * Gives labels and buttons an accessible face as value cells or toggle cells. makeCell attaches a
 * CellState child to the widget, stores it in a dynamic property, and installs, once per process,
 * a factory that builds a CellAccessible for any widget carrying that property. CellState watches
 * the widget's paint events. While accessibility is active, it sends a text update when a value
 * cell's text changed since the last paint, or a state change when a toggle's checked value
 * changed. CellAccessible reads text, checked state and the press action from the state, and
 * locates characters through CaptionGeometry.
 */
#include "platform/qt/ValueCells.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QVariant>
#include <algorithm>
#include <utility>

#include "platform/qt/CaptionGeometry.h"

namespace platform {

namespace {

// The dynamic property through which cellState finds a widget's state.
constexpr const char* kCellProperty = "platformValueCell";

// What a cell is and what it showed at its last repaint; a child of the cell,
// watching its paint events.
class CellState final : public QObject {
 public:
  // Snapshots the text and checked value now, so the first paint reports only changes made after
  // makeCell.
  CellState(QWidget* cell, std::function<bool()> checked)
      : QObject(cell), cell_(cell), checked_(std::move(checked)), shownText_(text()), shownChecked_(isChecked()) {
    cell->installEventFilter(this);
  }

  bool isToggle() const { return static_cast<bool>(checked_); }
  bool isChecked() const { return checked_ && checked_(); }
  QAbstractButton* button() const { return qobject_cast<QAbstractButton*>(cell_); }
  const QLabel* label() const { return qobject_cast<const QLabel*>(cell_); }
  QString text() const {
    if (const QLabel* l = label()) return l->text();
    if (auto* b = button()) return b->text();
    return {};
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning false lets the paint go on; the check runs before the widget paints.
    if (watched == cell_ && event->type() == QEvent::Paint) tellChanges();
    return false;
  }

 private:
  // The new snapshot is stored before the accessibility check, so changes made while no client
  // listens are never reported later.
  void tellChanges() {
    const QString before = std::exchange(shownText_, text());
    const bool wasChecked = std::exchange(shownChecked_, isChecked());
    if (!QAccessible::isActive()) return;
    // A toggle reports only its checked change, never a text change.
    if (isToggle() && wasChecked != shownChecked_) {
      QAccessible::State changed;
      changed.checked = true;
      QAccessibleStateChangeEvent event(cell_, changed);
      QAccessible::updateAccessibility(&event);
    } else if (!isToggle() && before != shownText_) {
      // The update describes the whole old text being replaced by the new one, starting at offset
      // 0.
      QAccessibleTextUpdateEvent event(cell_, 0, before, shownText_);
      QAccessible::updateAccessibility(&event);
    }
  }

  QWidget* cell_;
  std::function<bool()> checked_;
  QString shownText_;
  bool shownChecked_;
};

CellState* cellState(const QObject* object) {
  // An object without the property yields a null QObject, and dynamic_cast of that gives null.
  return dynamic_cast<CellState*>(object->property(kCellProperty).value<QObject*>());
}

// The cell as assistive technology sees it: a value cell is a label whose
// text is its caption, a toggle cell a check box.
class CellAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  CellAccessible(QWidget* cell, CellState* state)
      : QAccessibleWidget(cell, state->isToggle() ? QAccessible::CheckBox : QAccessible::StaticText), state_(state) {}

  QString text(QAccessible::Text t) const override {
    // In-process clients (and other platforms' bridges) read the value here.
    if (t == QAccessible::Value && state_) return state_->text();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    if (state_ && state_->isToggle()) {
      s.checkable = true;
      s.checked = state_->isChecked();
      // A cell that is not a button has nothing to click, so it is read only.
      s.readOnly = !state_->button();
    }
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // Only value cells offer the text interface; toggles are read through their state.
    if (type == QAccessible::TextInterface && state_ && !state_->isToggle())
      return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    // Button cells list toggle and press first, and both click the button.
    if (state_ && state_->button()) names = QStringList{toggleAction(), pressAction()} + names;
    return names;
  }
  void doAction(const QString& name) override {
    if (QAbstractButton* b = state_ ? state_->button() : nullptr;
        b && (name == toggleAction() || name == pressAction()))
      b->click();
    else
      QAccessibleWidget::doAction(name);
  }

  const CellState* cell() const { return state_; }

  // The Text interface: the caption, read only, nothing selected, each
  // character where the label paints it.
  QString text(int startOffset, int endOffset) const override {
    const QString all = caption();
    // For example, with caption "abc": (1,-1) gives "bc"; (2,1) clamps the end to the start and
    // gives "".
    const auto start = std::clamp<qsizetype>(startOffset, 0, all.size());
    const auto end = endOffset < 0 ? all.size() : std::clamp<qsizetype>(endOffset, start, all.size());
    return all.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(caption().size()); }
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  int selectionCount() const override { return 0; }
  void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  // Where the label paints each character, on the screen.
  QRect characterRect(int offset) const override {
    // The geometry is rebuilt on each call, so it follows the label's current text, font and size.
    const QLabel* label = state_ ? state_->label() : nullptr;
    if (!label) return {};
    const QRect box = CaptionGeometry(*label).characterRect(offset);
    // A null box (offset out of range, line not painted, rich or mnemonic caption) stays empty;
    // any other box is mapped to screen coordinates.
    return box.isNull() ? QRect() : QRect(label->mapToGlobal(box.topLeft()), box.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QLabel* label = state_ ? state_->label() : nullptr;
    // The point arrives in screen coordinates and is mapped into the label's.
    return label ? CaptionGeometry(*label).offsetAt(label->mapFromGlobal(point)) : -1;
  }
  void scrollToSubstring(int, int) override {}
  // The whole caption is one run with no attributes.
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
  }

 private:
  QString caption() const { return state_ ? state_->text() : QString(); }
  // QPointer turns null once the CellState is deleted, for example when makeCell replaces it;
  // every method then falls back to the plain widget.
  QPointer<CellState> state_;
};

QAccessibleInterface* cellFactory(const QString&, QObject* object) {
  // Returning null lets Qt use the next factory or its default interface.
  if (!object || !object->isWidgetType()) return nullptr;
  CellState* state = cellState(object);
  return state ? new CellAccessible(static_cast<QWidget*>(object), state) : nullptr;
}

void makeCell(QWidget* cell, const QString& name, std::function<bool()> checked) {
  // The static initializer runs once, on the first call.
  static const bool factoryInstalled = (QAccessible::installFactory(cellFactory), true);
  (void)factoryInstalled;
  // Deleting the old state also removes its event filter; for a widget without a state this
  // deletes null and does nothing.
  delete cellState(cell);
  cell->setProperty(kCellProperty, QVariant::fromValue<QObject*>(new CellState(cell, std::move(checked))));
  cell->setAccessibleName(name);
  // An interface made before (while the widget was built) is a plain one, or
  // one of an earlier state; the next query makes the cell's.
  QAccessibleInterface* made = QAccessible::queryAccessibleInterface(cell);
  const auto* ours = dynamic_cast<CellAccessible*>(made);
  if (made && (!ours || ours->cell() != cellState(cell)))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace

void makeValueCell(QLabel* label, const QString& name) { makeCell(label, name, {}); }

void makeToggleCell(QWidget* cell, const QString& name, std::function<bool()> checked) {
  // An empty callback is replaced so the cell still counts as a toggle, always unchecked.
  if (!checked) checked = [] { return false; };
  makeCell(cell, name, std::move(checked));
}

}  // namespace platform
