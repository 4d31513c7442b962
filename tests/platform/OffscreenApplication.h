#pragma once
// The one application of a test program whose widgets are drawn offscreen.
#include <QApplication>

namespace testing_support {

inline QApplication& offscreenApplication() {
  static int argc = 1;
  static char name[] = "platform-qt-tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

}  // namespace testing_support
