#pragma once
// The File menu's configuration file: Open puts the file's settings into the
// configuration dialog's controls, runs their handlers and, at
// "[ApplyNow]", the dialog's apply, then rebuilds the quick commands,
// Commands To Send and the batches from the lines after it; Save writes the
// settings of the last successful apply with those lists; Save As asks for
// the name first. A file named on the command line is opened through the
// same Open. The format itself is quillet/core/ConfigFile.
#include <optional>
#include <string>
#include <vector>

#include "quillet/core/ConfigFile.h"

namespace quillet {

class ConfigDialogHost;
class QuilletApp;
class frmConfigureSPI;
class frmMain;

std::string configFileReadFailedMessage(const std::string& path);
std::string configFileWriteFailedMessage(const std::string& path);

class ConfigFileMenu {
 public:
  ConfigFileMenu(QuilletApp& app, ConfigDialogHost& dialog);

  void itemOpen_Click();
  void itemSave_Click();
  void itemSaveAs_Click();

  // What Save writes now.
  ConfigFileContents contentsToSave();

 private:
  std::optional<std::string> pathToOpen();
  void clearConfiguration();
  // An empty table of `rows` rows, and its empty name lists.
  void clearQuickCommands(int rows);
  void readLine(const std::string& line);
  void putSetting(const ConfigRecord& record);
  void ApplyNow();
  void readQuickCommand(const std::string& value);
  void readCommandToSend(const std::string& value);
  void readBatchItem(const std::string& value);

  frmMain& main();
  frmConfigureSPI& form();

  QuilletApp& app_;
  ConfigDialogHost& dialog_;
  // While a file is read: its version, and whether an "[ApplyNow]" has
  // made the quick-command table for the word length the lines are in.
  ConfigVersion version_ = ConfigVersion::V3;
  bool applied_ = false;
  bool listsStale_ = false;  // commands stored since the lists were filled
};

}  // namespace quillet
