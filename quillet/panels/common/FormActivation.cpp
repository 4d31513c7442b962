/*
 * Tracks whether one window counts as active and calls onActivate or onDeactivate only on a change
 * of that state. A filter on the window sees its own activation events. When the window loses
 * activation to a modal dialog, or to no window of the program, the object also filters the whole
 * application (undecided_). The next activation of a non-modal top-level window then settles
 * whether the window is still active.
 */
#include "quillet/panels/common/FormActivation.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>

namespace quillet {

FormActivation::FormActivation(QWidget* window, std::function<void()> onActivate, std::function<void()> onDeactivate)
    : QObject(window), window_(window), onActivate_(std::move(onActivate)), onDeactivate_(std::move(onDeactivate)) {
  window->installEventFilter(this);
}

// Removes the application-wide filter if it is still installed; this does nothing once qApp is
// gone.
FormActivation::~FormActivation() { watchApplication(false); }

bool FormActivation::isModalBox(const QWidget* w) {
  const auto* dialog = qobject_cast<const QDialog*>(w);
  return dialog && dialog->isModal();
}

void FormActivation::watchApplication(bool on) {
  // Repeated calls with the same state do nothing, so the application filter is installed once and
  // removed once.
  if (on == undecided_) return;
  undecided_ = on;
  if (on)
    qApp->installEventFilter(this);
  else if (qApp)
    qApp->removeEventFilter(this);
}

void FormActivation::activated() {
  if (active_) return;
  active_ = true;
  if (onActivate_) onActivate_();
}

void FormActivation::deactivated() {
  if (!active_) return;
  const QWidget* next = QApplication::activeWindow();
  // A null active window means activation left the program. A modal dialog keeps counting as this
  // window's, so neither case deactivates yet.
  if (!next || isModalBox(next)) {
    watchApplication(true);
    return;
  }
  active_ = false;
  if (onDeactivate_) onDeactivate_();
}

bool FormActivation::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Every path returns false: events are only watched, never consumed.
  if (type != QEvent::WindowActivate && type != QEvent::WindowDeactivate) return false;
  if (undecided_) {
    // Application-wide: the first activation of a window that is not a
    // modal box settles where the activation went.
    auto* w = qobject_cast<QWidget*>(watched);
    if (type != QEvent::WindowActivate || !w || !w->isWindow() || isModalBox(w)) return false;
    watchApplication(false);
    // active_ was never cleared, so onActivate does not run again.
    if (w == window_) return false;  // back from the box: still active, nothing runs
    active_ = false;
    if (onDeactivate_) onDeactivate_();
    return false;
  }
  if (watched != window_) return false;
  if (type == QEvent::WindowActivate)
    activated();
  else
    deactivated();
  return false;
}

}  // namespace quillet
