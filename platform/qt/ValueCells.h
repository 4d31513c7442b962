#pragma once
// What assistive technology reads of a cell that shows a value. Qt's AT-SPI
// bridge exports a widget's name, description, role, states and its Text
// interface, but never the value text of a plain widget: a cell named after
// what it is would say nothing of what it shows. So a value cell is a label
// that keeps its name and lends its caption to the Text interface, and a
// cell that is on or off is a check box with the checked state.
//
// The interfaces are made only when a screen reader or a test asks for them.
// At each repaint a cell compares what it shows with what it showed and, when
// that changed, tells a listening screen reader (text changed, state
// changed), so one that keeps what it read stays current.
#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace platform {

// A label that shows a value: named `name` (what it is, whatever it shows),
// its caption read live through the Text interface.
void makeValueCell(QLabel* label, const QString& name);

// A cell that is on or off: a check box named `name`, checked while
// `checked()` holds. A button cell is toggled (clicked) through the
// accessible toggle and press actions; any other cell only shows.
void makeToggleCell(QWidget* cell, const QString& name, std::function<bool()> checked);

}  // namespace platform
