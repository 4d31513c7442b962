#include "quillet/core/Accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

#include "quillet/core/SessionLogAccessible.h"
#include "quillet/core/SessionLogList.h"

namespace quillet {

namespace {

constexpr const char* kValueCellProperty = "quilletValueCell";

// A value cell: named by what it holds, its caption is its value; the
// button variant can be pressed.
class ValueCellAccessible final : public QAccessibleWidget {
 public:
  ValueCellAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) {
      if (auto* button = qobject_cast<QAbstractButton*>(widget())) return button->text();
      if (auto* label = qobject_cast<QLabel*>(widget())) return label->text();
    }
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (qobject_cast<QAbstractButton*>(widget())) names.prepend(pressAction());
    return names;
  }
  void doAction(const QString& name) override {
    if (auto* button = qobject_cast<QAbstractButton*>(widget()); button && name == pressAction())
      button->click();
    else
      QAccessibleWidget::doAction(name);
  }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (auto* list = dynamic_cast<SessionLogList*>(widget)) return new SessionLogAccessible(list);
  if (widget->property(kValueCellProperty).toBool())
    return new ValueCellAccessible(
        widget, qobject_cast<QAbstractButton*>(widget) ? QAccessible::Button : QAccessible::StaticText);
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

namespace {
void makeValueCell(QWidget* widget, const QString& name) {
  widget->setProperty(kValueCellProperty, true);
  widget->setAccessibleName(name);
  // Setting a caption while the widget was built already made (and cached)
  // the plain interface; the next query makes the value cell's.
  if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
      made && !dynamic_cast<ValueCellAccessible*>(made))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}
}  // namespace

void makeValueCell(QAbstractButton* button, const QString& name) { makeValueCell(static_cast<QWidget*>(button), name); }

void makeValueCell(QLabel* label, const QString& name) { makeValueCell(static_cast<QWidget*>(label), name); }

}  // namespace quillet
