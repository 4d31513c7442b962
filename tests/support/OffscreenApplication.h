#pragma once
// The one application of a test program, its widgets drawn offscreen: on the
// screen the program chose (OffscreenScreen) or on the platform's own.
#include <QApplication>

namespace testing_support {

inline QApplication& offscreenApplication() {
  static int argc = 1;
  static char name[] = "tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen:")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

}  // namespace testing_support
