/*
 * Registers with Qt one accessibility factory that wraps each SessionLogList in a
 * SessionLogAccessible.
 */
#include "quillet/core/Accessibility.h"

#include <QAccessible>

#include "quillet/core/SessionLogAccessible.h"
#include "quillet/core/SessionLogList.h"

namespace quillet {

namespace {

QAccessibleInterface* factory(const QString&, QObject* object) {
  // Returning nullptr leaves every other object to Qt's other factories and built-in interfaces.
  if (auto* list = dynamic_cast<SessionLogList*>(object)) return new SessionLogAccessible(list);
  return nullptr;
}

}  // namespace

void installAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(factory);
    return true;
  }();
  (void)installed;
}

}  // namespace quillet
