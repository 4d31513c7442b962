#pragma once
// What assistive technology sees of the main window's own widgets: the
// session-log list as a list of its rows, and cells whose caption is a value
// (the single-word tab's bit cells with their "0"/"1"/"x", the received hex
// word) named by what they hold. The interfaces are made only when a screen
// reader or a test asks for them.
class QAbstractButton;
class QLabel;
class QString;

namespace quillet {

// Installs the interface factory once per program; every window may call it.
void installAccessibility();

// A cell whose caption is a value: `name` is its accessible name and its
// caption its accessible value; a button cell can be pressed.
void makeValueCell(QAbstractButton* button, const QString& name);
void makeValueCell(QLabel* label, const QString& name);

}  // namespace quillet
