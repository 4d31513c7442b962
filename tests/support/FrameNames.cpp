/*
 * Finds where a screen reader would read the wrong name because of group boxes around a widget.
 * misnamedFrames flags frames whose accessible name equals the title of the group box directly
 * around them, and group boxes read by no name. misnamedControls flags focusable controls with no
 * accessible name of their own whose read name is their parent group box's title, when that box
 * also holds other focusable widgets. Both functions walk every descendant of the window and
 * report each widget through place, a slash path of object names, or class names where a widget
 * has none.
 */
#include "tests/support/FrameNames.h"

#include <QAccessible>
#include <QGroupBox>
#include <algorithm>

namespace testing_support {

namespace {

// A group box's title as a screen reader reads it.
QString titleOf(const QGroupBox* box) { return box ? QString(box->title()).remove(u'&').trimmed() : QString(); }

// A frame: a group box, or a bare frame or panel that holds other widgets.
bool isFrame(const QWidget* w) {
  // A group box always counts. A bare QWidget or QFrame counts only if it has direct child
  // widgets. The exact meta-object is compared, so subclasses of QFrame such as labels never count
  // here.
  if (qobject_cast<const QGroupBox*>(w)) return true;
  const QMetaObject* kind = w->metaObject();
  return (kind == &QWidget::staticMetaObject || kind == &QFrame::staticMetaObject) &&
         !w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
}

// Builds the path from the widget up to `window`, excluding `window` itself, so each step is
// prepended. For example, a widget "ok" inside an unnamed QFrame gives "/QFrame/ok".
std::string place(const QWidget* w, const QWidget* window) {
  std::string path;
  for (; w && w != window; w = w->parentWidget())
    path = "/" +
           (w->objectName().isEmpty() ? std::string(w->metaObject()->className()) : w->objectName().toStdString()) +
           path;
  return path;
}

}  // namespace

std::vector<std::string> misnamedFrames(QWidget* window) {
  std::vector<std::string> faults;
  // The outer-title check runs first, so a group box read by its outer box's title is reported as
  // that fault and not also as unnamed. A plain frame with an empty name is never reported.
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!isFrame(w)) continue;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    const QString name = a ? a->text(QAccessible::Name).trimmed() : QString();
    // Only the immediate parent is considered, and the title comes from titleOf with '&' removed
    // and trimmed, so it can be compared with the read name.
    const QString outer = titleOf(qobject_cast<QGroupBox*>(w->parentWidget()));
    const auto* box = qobject_cast<QGroupBox*>(w);
    const std::string what = place(w, window) + " (" + w->metaObject()->className() +
                             (box ? ", titled '" + titleOf(box).toStdString() + "'" : std::string()) + ")";
    if (!outer.isEmpty() && name == outer)
      faults.push_back(what + " is read by the title of the frame around it, '" + name.toStdString() + "'");
    else if (box && name.isEmpty())
      faults.push_back(what + " is read by no name");
  }
  return faults;
}

std::vector<std::string> misnamedControls(QWidget* window) {
  std::vector<std::string> faults;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    // Controls that cannot take focus are skipped, and so are frames. Controls that have an
    // accessible name of their own are skipped too, because Qt reads that name.
    if (w->focusPolicy() == Qt::NoFocus || isFrame(w) || !w->accessibleName().isEmpty()) continue;
    auto* box = qobject_cast<QGroupBox*>(w->parentWidget());
    const QString outer = titleOf(box);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    if (outer.isEmpty() || !a || a->text(QAccessible::Name).trimmed() != outer) continue;
    // A frame around this one control only names it; beside others it
    // leaves the control unnamed among them.
    const auto others = box->findChildren<QWidget*>();
    // `others` comes from findChildren without FindDirectChildrenOnly, so focusable widgets nested
    // anywhere in the box count. A box holding only this one control is not reported.
    if (std::any_of(others.begin(), others.end(),
                    [w](QWidget* o) { return o != w && o->focusPolicy() != Qt::NoFocus; }))
      faults.push_back(place(w, window) + " (" + w->metaObject()->className() +
                       ") has no name of its own and is read by the title of its frame, '" + outer.toStdString() +
                       "', among the frame's other controls");
  }
  return faults;
}

}  // namespace testing_support
