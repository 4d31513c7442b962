// Kelvo: programs the flash of the adapter's microcontroller through
// Kelvolink once Quillet has put the adapter into its firmware-update mode.
// Arguments: -RegServer or -UnregServer (also with "/") write or remove
// Kelvo's application identity in the registry stand-in and end;
// -Embedding or -Automation keep it running without a window.
#include <QApplication>

#include "kelvo/windows/CManagerApp.h"
#include "platform/base/Registry.h"
#include "platform/qt/QtDialogs.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Kelvo");

  platform::QtDialogs dialogs("Kelvo");
  platform::SystemClock clock(&platform::processQtEvents);
  platform::FileRegistry registry(platform::registryFilePath());
  platform::Platform p;
  p.dialogs = &dialogs;
  p.clock = &clock;
  p.registry = &registry;

  kelvo::CManagerApp app(p);
  const bool keepRunning = app.InitInstance(std::vector<std::string>(argv + 1, argv + argc));
  const int code = keepRunning ? application.exec() : 0;
  app.ExitInstance();
  return code;
}
