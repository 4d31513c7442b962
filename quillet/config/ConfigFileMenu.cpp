#include "quillet/config/ConfigFileMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>

#include "platform/base/TextFile.h"
#include "platform/qt/ReplaceFile.h"
#include "quillet/config/frmConfigureSPI.h"
#include "quillet/core/QuickCommands.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/core/SessionLogList.h"
#include "quillet/core/SimpleCombo.h"
#include "quillet/core/frmMain.h"

namespace quillet {

namespace {

// The hourglass for as long as a file is read or written.
struct BusyCursor {
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// The device tab each enable key stands for, in file order.
struct TabKey {
  DeviceKind device;
  QCheckBox* frmConfigureSPI::*box;
  void (frmMain::*add)();
};
constexpr TabKey kTabKeys[] = {
    {DeviceKind::Strand, &frmConfigureSPI::CheckEnableStrand, &frmMain::AddStrandTab},
    {DeviceKind::Tessel, &frmConfigureSPI::CheckEnableTessel, &frmMain::AddTesselTab},
    {DeviceKind::CorvinC, &frmConfigureSPI::CheckEnableCorvinC, &frmMain::AddCorvinCTab},
    {DeviceKind::Halder, &frmConfigureSPI::CheckEnableHalder, &frmMain::AddHalderTab},
    {DeviceKind::PelmarC, &frmConfigureSPI::CheckEnablePelmarC, &frmMain::AddPelmarCTab},
};

// A list's item of that text; a text the list does not hold is not a
// value the control takes, so it is skipped like an unknown key.
void choose(QComboBox* box, const std::string& text) {
  const int index = box->findText(QString::fromStdString(text));
  if (index >= 0) box->setCurrentIndex(index);
}

// The adapter clock codes, by the index of their option.
constexpr Integer kBaudCodes[] = {0, 64, 128, 192};

}  // namespace

std::string configFileReadFailedMessage(const std::string& path) {
  return "The configuration file " + path + " could not be read.";
}

std::string configFileWriteFailedMessage(const std::string& path) {
  return "The configuration could not be written to " + path + ". The file was left as it was.";
}

ConfigFileMenu::ConfigFileMenu(QuilletApp& app, ConfigDialogHost& dialog) : app_(app), dialog_(dialog) {}

frmMain& ConfigFileMenu::main() { return app_.mainForm.get(); }
frmConfigureSPI& ConfigFileMenu::form() { return dialog_.form(); }

// ---------------------------------------------------------------- Open

std::optional<std::string> ConfigFileMenu::pathToOpen() {
  Globals& g = app_.g;
  if (g.OpenFromCommandLine) {
    g.OpenFromCommandLine = false;
    return app_.commandLine;
  }
  const auto name = app_.platform.dialogs->openFile(configFileOpenDialog());
  if (!name || name->empty()) {
    app_.platform.dialogs->message(kNothingToOpenMessage);
    return std::nullopt;
  }
  return name;
}

void ConfigFileMenu::itemOpen_Click() {
  Globals& g = app_.g;
  platform::Dialogs& dialogs = *app_.platform.dialogs;
  main().cmdStopContinuous_Click();
  const auto path = pathToOpen();
  if (!path) return;

  // The file in use and its changed flag stay as they were until the file
  // is known to be a configuration file.
  const auto bytes = platform::readTextFile(*path);
  if (!bytes) {
    dialogs.message(configFileReadFailedMessage(*path));
    return;
  }
  const std::vector<std::string> lines = configFileLines(*bytes);
  version_ = lines.empty() ? ConfigVersion::Invalid : configVersion(lines.front());
  if (version_ == ConfigVersion::Invalid) {
    dialogs.message(kInvalidFileFormatMessage);
    return;
  }
  g.ConfigChanged = 0;
  g.ConfigFileName = *path;

  const BusyCursor busy;
  clearConfiguration();
  applied_ = false;
  listsStale_ = false;
  for (std::size_t i = 1; i < lines.size(); ++i) readLine(lines[i]);
  // Both name lists at once: filling them line by line would cost as much
  // again for every command.
  if (listsStale_) main().refillQuickCommandLists();
}

void ConfigFileMenu::clearConfiguration() {
  Globals& g = app_.g;
  frmMain& m = main();
  frmConfigureSPI& f = form();
  m.ResetTabs();
  for (const TabKey& t : kTabKeys) (f.*t.box)->setChecked(false);
  // The table goes with its name lists, so that after a file without
  // "[ApplyNow]" the program holds exactly the file's quick commands: none.
  clearQuickCommands(g.QuickCommandArray.rows());
  m.lstCommandsToSend->clear();
  m.clearBatches();
  m.lstSessionLogMult->clear();
  m.lstSessionLogSingle->clear();
}

void ConfigFileMenu::clearQuickCommands(int rows) {
  Globals& g = app_.g;
  g.QuickCommandArray.recreate(rows, 2);
  g.QuickCommandArrayEmpty = g.FlagOn;
  main().refillQuickCommandLists();
}

void ConfigFileMenu::readLine(const std::string& line) {
  const ConfigRecord record = readConfigRecord(line);
  switch (record.kind) {
    case ConfigRecord::Kind::Skip: return;
    case ConfigRecord::Kind::Setting: putSetting(record); return;
    case ConfigRecord::Kind::QuickCommand: readQuickCommand(record.text); return;
    case ConfigRecord::Kind::CommandToSend: readCommandToSend(record.text); return;
    case ConfigRecord::Kind::BatchItem: readBatchItem(record.text); return;
  }
}

void ConfigFileMenu::putSetting(const ConfigRecord& r) {
  Globals& g = app_.g;
  frmConfigureSPI& f = form();
  const int i = r.row->index;
  const QString text = QString::fromStdString(r.text);
  // Extra-pin rows 0-4 are the data pins, 5-8 the control pins.
  const bool data = i < 5;
  const int pin = data ? i : i - 5;
  switch (r.row->kind) {
    case SettingKind::PartName: f.txtPartName->setText(text); break;
    case SettingKind::EnableTab: {
      if (r.number != 1) break;
      const TabKey& t = kTabKeys[i];
      if (!main().IsTabActive(t.device)) (main().*t.add)();
      (f.*t.box)->setChecked(true);
      break;
    }
    case SettingKind::WordLength: f.cmbSPIWordLength->setEditText(text); break;
    case SettingKind::HardCodeLPT: {
      {
        const QSignalBlocker quiet(f.chkHardCodeLPT.at(i));
        f.chkHardCodeLPT.at(i)->setChecked(r.number == 1);
      }
      f.chkHardCodeLPT_Click(i);
      break;
    }
    case SettingKind::BinaryMode: (r.flag ? f.optBinary : f.optHex)->setChecked(true); break;
    // A change runs chkSerialPort_Click, which may open the adapter.
    case SettingKind::SerialMode: f.ChkSerialPort->setChecked(r.number == 1); break;
    case SettingKind::Pin: {
      // An open adapter has no pins to choose.
      QComboBox* const pins[] = {f.cmbCS, f.cmbDI, f.cmbDO, f.cmbCLK};
      if (!g.USBConnected) choose(pins[i], r.text);
      break;
    }
    case SettingKind::Positive: {
      QRadioButton* const positive[] = {f.optCSpositive, f.optDIpolarity_pos, f.optDOpolarity_pos};
      QRadioButton* const negative[] = {f.optCSnegative, f.optDIpolarity_neg, f.optDOpolarity_neg};
      (r.flag ? positive[i] : negative[i])->setChecked(true);
      break;
    }
    case SettingKind::MSBFirst: (r.flag ? f.optMSBfirst : f.optLSBfirst)->setChecked(true); break;
    case SettingKind::SPIType: f.selectSpiTypeTab(r.number); break;
    case SettingKind::ExtraPinEnable:
      (data ? f.chkDataPinEnable : f.chkControlPinEnable).at(pin)->setChecked(r.number == 1);
      break;
    case SettingKind::ExtraPinName: (data ? f.txtDataPinName : f.txtControlPinName).at(pin)->setText(text); break;
    case SettingKind::ExtraPinAssignment:
      if (!r.text.empty()) choose((data ? f.cmbDataPinAssignment : f.cmbControlPinAssignment).at(pin), r.text);
      break;
    case SettingKind::EnableLog: {
      {
        const QSignalBlocker quiet(f.chkEnableLog);
        f.chkEnableLog->setChecked(r.number == 1);
      }
      f.chkEnableLog_Click();
      break;
    }
    case SettingKind::LogOption: {
      // Choosing one option clears the other two.
      QRadioButton* const options[] = {f.optLogOff, f.optLogForever, f.optLogFixedNumber};
      if (r.flag) options[i]->setChecked(true);
      break;
    }
    case SettingKind::MessageLimit: f.txtMessageLimit->setText(text); break;
    case SettingKind::BaudRate:
      g.SPIBaudCode = r.number;
      for (int k = 0; k < 4; ++k)
        if (kBaudCodes[k] == r.number) f.SPIBaudRate.at(k)->setChecked(true);
      break;
    case SettingKind::ApplyNow: ApplyNow(); break;
  }
}

void ConfigFileMenu::ApplyNow() {
  Globals& g = app_.g;
  // The name lists stay empty until the end of the file, so the apply does
  // not ask whether to destroy quick commands that go whatever it does.
  dialog_.hide();
  dialog_.cmdApply_Click();
  // The quick commands that follow are in the word length now configured;
  // any read before go, from the table and both lists.
  clearQuickCommands(g.ConfiguredSPIWordLength + 1);
  listsStale_ = false;
  applied_ = true;
}

void ConfigFileMenu::readQuickCommand(const std::string& value) {
  // Before an apply the table's bit rows need not be the word length the
  // lines were written in.
  if (!applied_) return;
  Globals& g = app_.g;
  QuickTable& table = g.QuickCommandArray;
  const int bits = quickCommandBitRows(table);
  auto pieces = splitQuickCommand(value, bits);
  if (!pieces) return;
  if (version_ == ConfigVersion::V2) pieces->name = v2QuickCommandName(pieces->name);
  // The cells keep what the file gives, so that the file saves back as it
  // was; loading a cell that is not 0 or 1 is refused where it is loaded.
  const int column = storeQuickCommand(g, std::nullopt, {}, pieces->name);
  for (int r = 0; r < bits; ++r) table.at(r, column) = std::move(pieces->bits[r]);
  listsStale_ = true;
}

void ConfigFileMenu::readCommandToSend(const std::string& value) {
  if (version_ == ConfigVersion::V2) {
    if (const auto line = v2CommandToSend(value)) main().appendCommandToSend(*line);
    return;
  }
  main().appendCommandToSend(value);
}

void ConfigFileMenu::readBatchItem(const std::string& value) {
  // BatchStore takes the numbers 1 to NextBatchIndex and ignores the rest.
  if (const auto item = splitBatchItem(value)) main().readBatchItem(item->batch, item->text);
}

// ---------------------------------------------------------------- Save

ConfigFileContents ConfigFileMenu::contentsToSave() {
  const Globals& g = app_.g;
  ConfigFileContents c;
  c.settings = dialog_.copies().Applied;
  // These two act as soon as they are chosen, with no apply.
  c.settings.enableLog = g.EnableLog;
  c.settings.baudCode = g.SPIBaudCode;
  // The table has as many bit rows as the configured word length, which is
  // what "[SPIWordLength]" holds and what the reader splits the lines by.
  c.quickCommands = &g.QuickCommandArray;
  c.quickCommandCount = quickCommandCount(g);
  c.quickCommandBits = g.ConfiguredSPIWordLength;
  frmMain& m = main();
  c.commandsToSend = m.commandsToSendLines();
  c.batches = m.lstBatchList.all();
  return c;
}

void ConfigFileMenu::itemSave_Click() {
  Globals& g = app_.g;
  platform::Dialogs& dialogs = *app_.platform.dialogs;
  main().cmdStopContinuous_Click();
  if (g.ConfigFileName.empty()) {
    const auto name = dialogs.saveFile(configFileSaveDialog(""));
    if (!name) return;
    g.ConfigFileName = *name;
    if (g.ConfigFileName.empty()) {
      dialogs.message(kCannotSaveMessage);
      return;
    }
  }
  bool written;
  {
    const BusyCursor busy;
    written = platform::replaceFile(g.ConfigFileName, formatConfigurationFile(contentsToSave()));
  }
  if (!written) {
    dialogs.message(configFileWriteFailedMessage(g.ConfigFileName));
    return;
  }
  g.ConfigChanged = 0;
}

void ConfigFileMenu::itemSaveAs_Click() {
  Globals& g = app_.g;
  const auto name = app_.platform.dialogs->saveFile(configFileSaveDialog(g.ConfigFileName));
  if (!name) return;
  g.ConfigFileName = *name;
  itemSave_Click();
}

}  // namespace quillet
