#pragma once
// A window's Activate and Deactivate as the program's own windows see them:
// the window becomes active when the window system activates it coming from
// another window of the program, and stops being active when the window
// system activates another window of the program. Modal boxes (message
// boxes, file dialogs, input boxes), whoever shows them, do not count: the
// window stays active while one is up and when it closes, unless the
// activation then goes to another window. Leaving the program for another
// application does not count either; coming back to another of the
// program's windows does.
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace quillet {

class FormActivation final : public QObject {
 public:
  FormActivation(QWidget* window, std::function<void()> onActivate, std::function<void()> onDeactivate);
  ~FormActivation() override;

  bool active() const { return active_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static bool isModalBox(const QWidget* w);
  void activated();
  void deactivated();
  void watchApplication(bool on);

  QPointer<QWidget> window_;
  std::function<void()> onActivate_, onDeactivate_;
  bool active_ = false;
  // The activation went to a modal box or out of the program: the next
  // activation of a window of the program decides.
  bool undecided_ = false;
};

}  // namespace quillet
