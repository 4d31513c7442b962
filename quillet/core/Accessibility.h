#pragma once
// What assistive technology sees of the main window's own widgets: the
// session-log list as a list of its rows. Cells that show a value (the
// single-word tab's bit cells, the received hex word) are made with
// platform/qt/ValueCells. The interfaces are made only when a screen reader
// or a test asks for them.
namespace quillet {

// Installs the interface factory once per program; every window may call it.
void installAccessibility();

}  // namespace quillet
