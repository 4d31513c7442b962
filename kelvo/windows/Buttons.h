#pragma once
// The command buttons of Kelvo's windows: made with their handler, and found
// again by caption.
#include <QPushButton>
#include <QString>
#include <functional>

namespace kelvo {

// A button that runs `handler` when clicked (nothing for an empty handler);
// Enter in a text box does not press it.
inline QPushButton* AddButton(QWidget* parent, const char* caption, const std::function<void()>& handler) {
  auto* button = new QPushButton(caption, parent);
  button->setAutoDefault(false);
  if (handler) QObject::connect(button, &QPushButton::clicked, parent, handler);
  return button;
}

// The window's button with this caption; null when there is none.
inline QPushButton* FindButton(const QWidget& window, const QString& caption) {
  for (QPushButton* b : window.findChildren<QPushButton*>())
    if (b->text() == caption) return b;
  return nullptr;
}

}  // namespace kelvo
