// Quillet: compose SPI words and send them through the USB SPI adapter or
// the PC parallel port. The backends are chosen by QUILLET_ADAPTER and
// QUILLET_LPT (see the README).
#include <QApplication>
#include <QProcess>

#include "platform/base/Registry.h"
#include "platform/base/Settings.h"
#include "platform/qt/QtDialogs.h"
#include "quillet/backends/Backends.h"
#include "quillet/config/frmConfigureSPI.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/panels/corvin/CorvinPanelHost.h"
#include "quillet/panels/halder/HalderHost.h"
#include "quillet/panels/strand_pelmar/StrandPelmarPanels.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(quillet::kProgramTitle);

  // Settings live in quillet.ini under the per-user config directory.
  const std::string configDir = platform::userConfigDir("quillet");
  platform::IniSettings settings(configDir + "/quillet.ini");
  platform::QtDialogs dialogs(quillet::kProgramTitle);
  platform::SystemClock clock(&platform::processQtEvents);
  auto usb = quillet::makeAdapterBackend(clock, settings);
  auto port = quillet::makePortIo();
  platform::FileRegistry registry(platform::registryFilePath());

  // endProgram sets ended. If the app asks to end while Main runs, QApplication::exit does nothing
  // because no event loop runs yet, so main returns 0 instead of entering exec.
  bool ended = false;
  platform::Platform p;
  p.dialogs = &dialogs;
  p.clock = &clock;
  p.settings = &settings;
  p.usb = usb.get();
  p.port = port.get();
  p.registry = &registry;
  p.startProgram = [](const std::string& program) {
    return QProcess::startDetached(QString::fromStdString(program), {});
  };
  // The C root comes from the settings, with the c folder under the config directory as its
  // default.
  p.cRoot = settings.value(platform::kSettingCRoot, configDir + "/c");
  p.endProgram = [&ended] {
    ended = true;
    QApplication::exit(0);
  };

  // Every object the Platform points to is a local of main declared before app, so each outlives
  // it. The config dialog and the panel hosts are built before Main runs.
  quillet::QuilletApp app(p);
  quillet::ConfigDialogHost configDialog(app);
  app.configDialog = &configDialog;
  quillet::CorvinPanelHost corvin(app);
  quillet::StrandPelmarPanels strandPelmarPanels(app);
  quillet::HalderHost halder(app);
  app.Main(quillet::joinCommandLine(argc, argv));
  if (ended) return 0;
  return application.exec();
}
