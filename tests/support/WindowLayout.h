#pragma once
// What a person sees of a window: whether every visible control shows its
// text whole and lies where the window shows it (or a scroll bar of a
// scroll area around it can bring it into view), and the offscreen screen
// the window tests run on.
#include <QSize>
#include <QString>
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

// The faults one to a line, for a test's failure message.
std::string faultLines(const std::vector<std::string>& faults);

// Lays out and paints what is pending, so geometry is what a person sees.
void settle();

// The first of the texts that takes the most room across in the font (an
// empty text when there is none).
QString widestText(const QFont& font, const std::vector<QString>& texts);

}  // namespace testing_support
