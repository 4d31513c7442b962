#pragma once
// A panel window is unloaded with deleteLater. While one of its handlers is
// still on the stack (waiting in a box, or yielding in a sequence run), the
// deletion is held and made once the outermost handler has returned, so no
// handler ever runs on in a destroyed window.
#include <QObject>
#include <QWidget>
#include <functional>

namespace quillet {

class HeldDeletion final : public QObject {
 public:
  // Watches `window`'s deferred deletion; owned by the window.
  explicit HeldDeletion(QWidget* window);

  // Runs a handler of the window as one event of it.
  void run(const std::function<void()>& handler);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  int depth_ = 0;
  bool pending_ = false;
};

}  // namespace quillet
