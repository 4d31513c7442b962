#pragma once
// A device panel's top-level window: closing it runs onClose, through which
// the panel's host unloads it.
#include <QCloseEvent>
#include <QWidget>
#include <functional>

namespace quillet {

class PanelWindow : public QWidget {
 public:
  PanelWindow() : QWidget(nullptr, Qt::Window) {}
  std::function<void()> onClose;

 protected:
  void closeEvent(QCloseEvent* event) override {
    event->accept();
    if (onClose) onClose();
  }
};

}  // namespace quillet
