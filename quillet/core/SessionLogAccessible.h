#pragma once
// The session log as assistive technology sees it: a list whose items are
// its rows, each row's line its name. The list's interface exists only once
// something asks for it, and a row's only once that row is asked for, so
// appending lines costs nothing more without a screen reader.
#include <QAccessibleWidget>
#include <QPointer>
#include <map>

namespace quillet {

class SessionLogList;

class SessionLogAccessible final : public QAccessibleWidget {
 public:
  explicit SessionLogAccessible(SessionLogList* list);
  ~SessionLogAccessible() override;

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;

 private:
  // The list, or null once it is gone; drops stale rows first.
  SessionLogList* logList() const;
  void dropRows() const;

  QPointer<SessionLogList> list_;
  mutable unsigned generation_;
  mutable std::map<int, QAccessible::Id> rows_;
};

}  // namespace quillet
