#pragma once
// Kelvo's application object: the COM layer and its registration switches,
// the server switches, and the main window run modally for the program's
// life.
#include <functional>
#include <string>
#include <vector>

#include "kelvo/core/ComServer.h"
#include "platform/base/Platform.h"

namespace kelvo {

class CManagerDlg;

class CManagerApp {
 public:
  explicit CManagerApp(platform::Platform& platform) : platform_(platform), com_(platform.registry) {}

  // True when the program keeps running without a window (started as an
  // embedded or automation server); false when it ends now: after a
  // registration switch, when COM did not start, or once the main window
  // closed.
  bool InitInstance(const std::vector<std::string>& arguments);
  void ExitInstance();

  bool comInitialised() const { return com_.initialised(); }
  // Runs the main window; tests replace it to drive the window themselves.
  std::function<void(CManagerDlg&)> runMainWindow;

 private:
  platform::Platform& platform_;
  ComModule com_;
};

}  // namespace kelvo
