#pragma once
// One running Quillet: the program-wide state, the platform it runs on, the
// adapter link, the SPI engine and the windows. Main is the start-up.
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Platform.h"
#include "quillet/core/AdapterLink.h"
#include "quillet/core/AdapterSenders.h"
#include "quillet/core/ConfigDialogLink.h"
#include "quillet/core/FormHost.h"
#include "quillet/core/Globals.h"
#include "quillet/core/PanelHooks.h"
#include "quillet/core/PanelOpeners.h"
#include "quillet/core/SenderHooks.h"
#include "quillet/core/SpiEngine.h"

namespace quillet {

class frmAddWait;
class frmMain;
class frmSaveBatch;

inline constexpr const char* kProgramTitle = "Quillet";
inline constexpr int kBuildNumber = 4457;
inline constexpr const char* kInvalidCommandLineMessage =
    "Invalid configuration file name specified on the command line.";

class QuilletApp {
 public:
  explicit QuilletApp(platform::Platform& platform);
  ~QuilletApp();
  QuilletApp(const QuilletApp&) = delete;
  QuilletApp& operator=(const QuilletApp&) = delete;

  // The start-up: state, main window (hidden) with the adapter attempt,
  // configuration dialog with its defaults and their apply, layout, the main
  // window shown, then the configuration file named on the command line.
  void Main(const std::string& commandLine);
  void SetBuildNumber() { g.BuildNumber = kBuildNumber; }
  // Marker files named "C:\..." are looked up under the platform's C root.
  bool FileExists(const std::string& path) const;
  // Ends the program. The event loop ends only once the handler on the stack
  // returns, so every run that waits further down the stack (the command
  // lists, a panel's sequence) looks at `ending` and stops.
  void End();

  Globals g;
  platform::Platform& platform;
  AdapterLink adapter;
  PanelHooks panels;
  EngineLinks engineLinks;
  SpiEngine engine;
  // The device panels' layers fill these before Main: what the adapter
  // command senders read of them, and how the main window shows them.
  SenderHooks senderHooks;
  PanelOpeners panelOpeners;
  AdapterSenders senders;
  FormHost<frmMain> mainForm;
  // The batch tab's two small dialogs: "Add Wait..." and the batch's "Save...".
  FormHost<frmAddWait> addWaitForm;
  FormHost<frmSaveBatch> saveBatchForm;
  // Registered by the configuration layer before Main runs.
  ConfigDialogLink* configDialog = nullptr;
  // The configuration file's open, save and save as (File menu) and the
  // About box; set by the configuration layer.
  std::function<void()> openConfigurationFile;
  std::function<void()> saveConfigurationFile;
  std::function<void()> saveConfigurationFileAs;
  std::function<void()> showAboutBox;
  // Set by End: the program is ending.
  bool ending = false;
  // The command line Main was given: the configuration file an open from
  // the command line reads.
  std::string commandLine;
};

// The program's command line: the arguments after the program name joined
// by single blanks, quotation marks kept.
std::string joinCommandLine(int argc, char** argv);

}  // namespace quillet
