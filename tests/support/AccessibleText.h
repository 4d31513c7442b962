#pragma once
// What assistive technology reads of a widget in-process: its accessible
// name and what it shows through the Text interface, the one way a label's
// text reaches a screen reader over the AT-SPI bus.
#include <QAccessible>
#include <QWidget>
#include <string>

namespace testing_support {

inline std::string accessibleName(QWidget* w) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  return a ? a->text(QAccessible::Name).toStdString() : "(no interface)";
}

// The whole text of the widget's Text interface.
inline std::string accessibleText(QWidget* w) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  QAccessibleTextInterface* text = a ? a->textInterface() : nullptr;
  return text ? text->text(0, text->characterCount()).toStdString() : "(no text interface)";
}

}  // namespace testing_support
