/*
 * Builds the program's parts in dependency order and runs the start-up. Main fills the shared
 * Globals with defaults and sizes the word buffers and the quick-command table from the configured
 * word length. It then has the configuration dialog set and apply its defaults while StartingUp is
 * on, lays out and shows the main window, and finally opens a configuration file named on the
 * command line. End only marks the program as ending and asks the platform to stop it.
 */
#include "quillet/core/QuilletApp.h"

#include "quillet/core/frmAddWait.h"
#include "quillet/core/frmMain.h"
#include "quillet/core/frmSaveBatch.h"

namespace quillet {

QuilletApp::QuilletApp(platform::Platform& p)
    : platform(p),
      adapter(g, p),
      engine(g, p, adapter, panels, engineLinks),
      senders(g, p, adapter, senderHooks),
      mainForm([this] { return new frmMain(*this); }),
      addWaitForm([this] { return new frmAddWait(*this); }),
      saveBatchForm([this] { return new frmSaveBatch(*this); }) {
  // The USB choice is read from the dialog at each call, so it answers false until the
  // configuration layer registers the dialog.
  engineLinks.usbChosen = [this] { return configDialog && configDialog->usbChecked(); };
}

QuilletApp::~QuilletApp() = default;

bool QuilletApp::FileExists(const std::string& path) const {
  return platform::fileExists(platform::mapDrivePath(path, platform.cRoot));
}

void QuilletApp::End() {
  ending = true;
  if (platform.endProgram) platform.endProgram();
}

void QuilletApp::Main(const std::string& line) {
  commandLine = line;
  SetBuildNumber();

  g.FlagOn = 1;
  g.FlagOff = 0;
  g.PinHigh = 1;
  g.PinLow = 0;
  g.SPIBaudCode = 64;
  g.SPIWordLength = 32;
  g.MaxHexWordLength = 160;
  g.SPIType = 1;
  g.SelectedSPITypeTab = 1;
  g.SelectedConfigTab = 1;
  g.FirmwareUpdateRequest = false;
  g.ParallelPortFound = false;
  g.ConfiguredSPIType = 1;
  g.ConfigFileName.clear();
  g.LogFileName.clear();
  g.ConfigChanged = 0;
  g.SingleWordBits.assign(g.SPIWordLength + 1, 0);
  // An empty table: word length + 1 rows (32 bit rows plus the name row) and the two empty columns
  // that go with QuickCommandArrayEmpty = 1.
  g.QuickCommandArray.recreate(g.SPIWordLength + 1, 2);
  g.QuickCommandArrayEmpty = 1;
  g.LogCapacity = 20000;
  g.EnableLog = 1;
  g.MessageLimit = 5;
  g.ContinuousCount = 1;
  g.ContinuousLogOn = 1;
  g.StartingUp = g.FlagOn;
  g.resizeWordToSend(g.SPIWordLength);

  mainForm.hide();
  // configDialog is used without a check, so the configuration layer must register it before Main
  // runs.
  configDialog->touch();
  configDialog->hide();
  configDialog->SetDefaults();
  configDialog->cmdApply_Click();
  // StartingUp is on only across the dialog's defaults and their apply.
  g.StartingUp = g.FlagOff;
  frmMain& main = mainForm.get();
  main.AdjustSPILabels();
  if (g.ParallelPortFound) {
    // Idle lines on a port found before the first show (at start-up no
    // port has been looked for yet, so this writes nothing).
    g.DataPortPins[g.CSpinBit & 7].level = g.CSIdleLevel;
    g.DataPortPins[g.CLKpinBit & 7].level = g.CLKLowLevel;
    g.DataPortPins[g.DIpinBit & 7].level = g.DIZeroLevel;
    main.ToggleDataPort();
    main.ToggleControlPort();
  }
  mainForm.show();

  // An empty command line opens nothing; otherwise the whole joined line is taken as one file
  // path.
  if (!commandLine.empty()) {
    if (FileExists(commandLine)) {
      g.OpenFromCommandLine = true;
      if (openConfigurationFile) openConfigurationFile();
    } else {
      platform.dialogs->message(kInvalidCommandLineMessage);
    }
  }
}

// argv[0] is skipped; arguments "a" and "b c" give "a b c".
std::string joinCommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

}  // namespace quillet
