#include "quillet/panels/common/HeldDeletion.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace quillet {

HeldDeletion::HeldDeletion(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

void HeldDeletion::run(const std::function<void()>& handler) {
  ++depth_;
  struct Leave {
    HeldDeletion& held;
    ~Leave() {
      if (--held.depth_ == 0 && held.pending_) {
        // The held deletion, from the application object's queue (the
        // window's own deferred delete has been used up).
        held.pending_ = false;
        QMetaObject::invokeMethod(
            qApp, [window = QPointer<QWidget>(held.window_)] { delete window.data(); }, Qt::QueuedConnection);
      }
    }
  } leave{*this};
  handler();
}

bool HeldDeletion::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::DeferredDelete && depth_ > 0) {
    pending_ = true;
    return true;
  }
  return false;
}

}  // namespace quillet
