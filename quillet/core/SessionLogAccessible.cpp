/*
 * Exposes the session log list to Qt accessibility as a list of row items. The list interface
 * makes a row interface only when that row is first requested, registers it with QAccessible and
 * keeps its id in rows_ under the row number. Both the list interface and each row remember the
 * list's generation. After a clear the generation moves on, rows made earlier report invalid, and
 * the list interface deletes them before its next answer. Texts, rectangles and states are read
 * from the list at every call, so appending lines copies nothing here.
 */
#include "quillet/core/SessionLogAccessible.h"

#include "quillet/core/SessionLogList.h"

namespace quillet {

namespace {

// One row of the list: its line is its name and value.
class SessionLogRowAccessible final : public QAccessibleInterface {
 public:
  // The generation is captured at creation and never refreshed, so a clear invalidates this row
  // for good.
  SessionLogRowAccessible(SessionLogList* list, int row) : list_(list), row_(row), generation_(list->generation()) {}

  // Valid only while the list still exists, has not been cleared since this row was made, and
  // still has a line at this row.
  bool isValid() const override { return list_ && list_->generation() == generation_ && row_ < list_->count(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(list_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value)) return {};
    // Name and Value both give the row's line; every other text is empty.
    return QString::fromStdString(list_->lines()[row_]);
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect r = list_->rowRect(row_);
    // rowRect is in viewport coordinates and is mapped to the screen here; an empty rect means the
    // row is not on screen.
    return r.isEmpty() ? QRect() : QRect(list_->viewport()->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.selectable = true;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    s.selected = list_->selectedIndex() == row_;
    // Only the selected row can be focused, and only while the list itself has keyboard focus.
    s.focused = s.selected && list_->hasFocus();
    if (list_->rowRect(row_).isEmpty()) s.offscreen = true;
    return s;
  }
  int row() const { return row_; }

 private:
  QPointer<SessionLogList> list_;
  int row_;
  unsigned generation_;
};

}  // namespace

SessionLogAccessible::SessionLogAccessible(SessionLogList* list)
    : QAccessibleWidget(list, QAccessible::List), list_(list), generation_(list->generation()) {}

// The list may be half destroyed here: only the row interfaces are touched.
SessionLogAccessible::~SessionLogAccessible() { dropRows(); }

SessionLogList* SessionLogAccessible::logList() const {
  if (!list_) return nullptr;
  // Rows made before the list was last cleared are gone with their lines.
  if (list_->generation() != generation_) {
    dropRows();
    // Adopting the new generation after dropping means later rows are made against the cleared
    // list.
    generation_ = list_->generation();
  }
  return list_;
}

int SessionLogAccessible::childCount() const { return logList() ? logList()->count() : 0; }

QAccessibleInterface* SessionLogAccessible::child(int index) const {
  SessionLogList* list = logList();
  if (!list || index < 0 || index >= list->count()) return nullptr;
  // Row interfaces are made on first request and kept until the rows go.
  if (const auto it = rows_.find(index); it != rows_.end()) return QAccessible::accessibleInterface(it->second);
  auto* row = new SessionLogRowAccessible(list, index);
  // The id is kept so dropRows can delete the interface once the rows go.
  rows_[index] = QAccessible::registerAccessibleInterface(row);
  return row;
}

int SessionLogAccessible::indexOfChild(const QAccessibleInterface* child) const {
  // Only list items can be rows; the search is linear over the rows made so far.
  if (!child || child->role() != QAccessible::ListItem) return -1;
  const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
  for (const auto& [row, rowId] : rows_)
    if (rowId == id) return row;
  return -1;
}

QAccessibleInterface* SessionLogAccessible::childAt(int x, int y) const {
  SessionLogList* list = logList();
  if (!list) return nullptr;
  // x and y are screen coordinates, mapped into the viewport before the row is looked up.
  const int row = list->rowAt(list->viewport()->mapFromGlobal(QPoint(x, y)));
  return row >= 0 ? child(row) : nullptr;
}

QAccessibleInterface* SessionLogAccessible::focusChild() const {
  SessionLogList* list = logList();
  // None while the list lacks focus or nothing is selected.
  return list && list->hasFocus() && list->selectedIndex() >= 0 ? child(list->selectedIndex()) : nullptr;
}

void SessionLogAccessible::dropRows() const {
  // Deletes each registered row interface through QAccessible, then forgets the ids.
  for (const auto& [row, id] : rows_) QAccessible::deleteAccessibleInterface(id);
  rows_.clear();
}

}  // namespace quillet
