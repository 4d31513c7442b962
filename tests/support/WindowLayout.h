#pragma once
// What a person sees of a window: whether every visible control shows its
// text whole and lies where the window shows it (or a scroll bar of a
// scroll area around it can bring it into view), and the offscreen screen
// the window tests run on.
#include <QSize>
#include <QString>
#include <set>
#include <string>
#include <vector>

class QFont;
class QWidget;

namespace testing_support {

// Makes the QApplication created later in this process run offscreen on
// one screen of `size` (the offscreen platform reads its screens from a
// JSON file named in QT_QPA_PLATFORM). Construct it at namespace scope, so
// it runs before any test creates the application.
class OffscreenScreen {
 public:
  explicit OffscreenScreen(QSize size);
  ~OffscreenScreen();
  OffscreenScreen(const OffscreenScreen&) = delete;
  OffscreenScreen& operator=(const OffscreenScreen&) = delete;

 private:
  std::string file_;
};

// One line per fault of the window as it is shown now: the control (class,
// object name, accessible name), its text and the sizes that do not fit.
// The window must be shown.
std::vector<std::string> layoutFaults(QWidget* window);

// layoutFaults on every page: each tab of each tab bar in the window is
// selected in turn (tabs inside a page while that page shows), and every
// fault found on the way is returned once, naming the tab it was found on.
// The tabs are left as they were.
std::vector<std::string> layoutFaultsOnEveryPage(QWidget* window);

// The scroll bars shown on every page, walked as layoutFaultsOnEveryPage
// walks them: one line per shown bar, naming the tab it shows on, its
// scroll area (by its place among its parents' children, so the same area
// is named alike in every state of the window) and its direction. A bar
// that shows in a later state of the window and not at its opening is one
// the user now needs to see what the window showed whole before. Lists and
// texts count only across: they grow down with the lines they take in.
std::set<std::string> scrollBarsOnEveryPage(QWidget* window);

// Of `texts`, the index of the widest in `font` (a text of several lines
// counts its widest line); the first of equally wide ones. Where a value's
// texts come from a table, this picks the one that needs the most room in
// the very font of the control that shows it: pass a widget for its font.
std::size_t widestTextIndex(const QFont& font, const std::vector<QString>& texts);
std::size_t widestTextIndex(const QWidget* widget, const std::vector<QString>& texts);
// The widest text itself (an empty text when there is none).
QString widestText(const QFont& font, const std::vector<QString>& texts);
QString widestText(const QWidget* widget, const std::vector<QString>& texts);

// The faults one to a line, for a test's failure message.
std::string faultLines(const std::vector<std::string>& faults);

// Lays out and paints what is pending, so geometry is what a person sees.
void settle();

}  // namespace testing_support
