// The File menu's configuration file in the program: Open through the
// dialog's controls, handlers and apply; Save and Save As of the applied
// settings; the file named on the command line; the refusals and failures.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabBar>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "quillet/core/QuickCommands.h"
#include "quillet/core/SessionLogList.h"
#include "quillet/core/SimpleCombo.h"
#include "tests/quillet/support/DefaultConfigFile.h"
#include "tests/quillet/support/QuilletFixture.h"

using testing_support::defaultConfigurationFile;
using testing_support::QuilletFixture;
using testing_support::ShownBox;
using testing_support::TempDir;
using namespace std::string_literals;

namespace {

// The opening line a file must have. The open refuses the same words in other letter case.
constexpr const char* kHeader = "\"Quillet Configuration File (Version 3.x.x)\",\"Verification Line\"\r\n";
// Lines before this one only fill the dialog's controls. The apply happens when this line is read.
const std::string kApplyNow = "\"[ApplyNow]\",\"This applies the Config Form changes above\"\r\n";

// Lines of the file, CR LF after each.
std::string crlf(std::initializer_list<std::string> lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\r\n";
  return out;
}

// Binary mode keeps CR LF as they are. A missing file reads as an empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The temporary stream closes at the end of the statement, so the bytes are on disk before the
// next line runs.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The default file with some of its lines replaced: each pair is a key as
// written (quoted) and the whole line that takes its place.
std::string defaultWith(int serialMode, const std::vector<std::pair<std::string, std::string>>& lines) {
  std::string text = defaultConfigurationFile(serialMode);
  for (const auto& [key, line] : lines) {
    const auto start = text.find("\"" + key + "\",");
    EXPECT_NE(start, std::string::npos) << key;
    const auto end = text.find("\r\n", start);
    text.replace(start, end - start, line);
  }
  return text;
}

// Device tabs only: the first two tabs are always present, as the tab counts checked below show.
std::vector<std::string> tabCaptions(QTabBar* strip) {
  std::vector<std::string> out;
  for (int i = 2; i < strip->count(); ++i) out.push_back(strip->tabText(i).toStdString());
  return out;
}

}  // namespace

class ConfigFileMenu : public QuilletFixture {
 protected:
  // Opens `bytes` as a file through the open dialog; the texts of the
  // boxes shown after it.
  std::vector<std::string> open(const std::string& bytes, const std::string& name = "in.spi") {
    writeFile(files.file(name), bytes);
    dialogs.file(files.file(name));
    main().itemOpen_Click();
    return boxesAfterTheFileDialog(ShownBox::OpenFile);
  }
  // Saves through Save As and gives the bytes written.
  std::string saveAs(const std::string& name = "out.spi") {
    dialogs.file(files.file(name));
    main().itemSaveAs_Click();
    EXPECT_TRUE(boxesAfterTheFileDialog(ShownBox::SaveFile).empty());
    return readFile(files.file(name));
  }
  // The first box shown must be the file dialog of `kind`. Only the later boxes are returned, by
  // their text.
  std::vector<std::string> boxesAfterTheFileDialog(ShownBox::Kind kind) {
    const auto boxes = dialogs.take();
    EXPECT_FALSE(boxes.empty());
    if (boxes.empty()) return {};
    EXPECT_EQ(boxes[0].kind, kind);
    std::vector<std::string> after;
    for (std::size_t i = 1; i < boxes.size(); ++i) after.push_back(boxes[i].text);
    return after;
  }
  std::string text(QLineEdit* box) { return box->text().toStdString(); }

  // What the program holds of the three lists.
  struct Lists {
    std::vector<std::string> quickCommands, commandsToSend;
    std::vector<std::vector<std::string>> batches;
    bool operator==(const Lists&) const = default;
    friend void PrintTo(const Lists& l, std::ostream* out) {
      const auto line = [out](const std::vector<std::string>& v) {
        *out << "{";
        for (const auto& s : v) *out << " \"" << s.substr(0, 40) << "\"";
        *out << " }";
      };
      line(l.quickCommands);
      line(l.commandsToSend);
      for (const auto& b : l.batches) line(b);
    }
  };
  // Quick command names, the Commands To Send lines, and each batch with its name first and then
  // its items.
  Lists lists() { return {quillet::quickCommandNames(g()), main().commandsToSendLines(), main().lstBatchList.all()}; }
  // The name lists show the table's commands, the drop-down the batches,
  // and the table has the configured word length's bit rows.
  void expectConsistent(const std::string& what) {
    const auto names = quillet::quickCommandNames(g());
    std::vector<std::string> box, available, batchBox, batchNames;
    for (int i = 0; i < main().cmbMasterQCList->count(); ++i)
      box.push_back(main().cmbMasterQCList->itemText(i).toStdString());
    for (int i = 0; i < main().lstCommandsAvailable->count(); ++i)
      available.push_back(main().lstCommandsAvailable->item(i)->text().toStdString());
    for (int i = 0; i < main().cmbBatches->count(); ++i)
      batchBox.push_back(main().cmbBatches->itemText(i).toStdString());
    for (const auto& batch : main().lstBatchList.all()) batchNames.push_back(batch.at(0));
    EXPECT_EQ(box, names) << what;
    EXPECT_EQ(available, names) << what;
    EXPECT_EQ(batchBox, batchNames) << what;
    const quillet::QuickTable& table = g().QuickCommandArray;
    EXPECT_EQ(quillet::quickCommandBitRows(table), g().ConfiguredSPIWordLength) << what;
    EXPECT_EQ(table.cols(), std::max<int>(static_cast<int>(names.size()) + 1, 2)) << what;
    EXPECT_EQ(g().QuickCommandArrayEmpty == 1, names.empty()) << what;
    EXPECT_EQ(static_cast<int>(g().WordToSend.size()), g().SPIWordLength) << what;
  }

  TempDir files;
};

TEST_F(ConfigFileMenu, TheDefaultConfigurationSavesAsTheFiftySixLinesWithSerialModeFromTheAdapter) {
  // Each pass starts afresh. The saved SerialMode is 1 with the adapter and 0 without it.
  for (const bool adapterPresent : {false, true}) {
    adapter->behaviour.absent = !adapterPresent;
    start();
    dialogs.file(files.file("default.spi"));
    main().itemSave_Click();
    const auto boxes = dialogs.take();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, ShownBox::SaveFile);
    EXPECT_EQ(boxes[0].title, "Save Configuration");
    EXPECT_EQ(boxes[0].text, "SPI Config Files (*.spi)|*.spi|All Files (*.*)|*.*");
    // Save with no name yet goes through Save As, which sets ConfigFileName to the chosen path.
    EXPECT_EQ(readFile(files.file("default.spi")), defaultConfigurationFile(adapterPresent ? 1 : 0)) << adapterPresent;
    EXPECT_EQ(g().ConfigFileName, files.file("default.spi"));

    // The name is known now: the next save asks for none.
    writeFile(files.file("default.spi"), "");
    main().itemSave_Click();
    EXPECT_TRUE(dialogs.nothingShown());
    EXPECT_EQ(readFile(files.file("default.spi")), defaultConfigurationFile(adapterPresent ? 1 : 0));
  }
}

TEST_F(ConfigFileMenu, OpeningPutsEverySettingIntoTheDialogAppliesItAndSavesBackTheSameFile) {
  start();
  // The part name holds quotes and a comma, so quoting must survive a read and a write.
  const std::string file = defaultWith(1, {
                                              {"[PartName]", R"("[PartName]","Board "B", rev 2")"},
                                              {"[EnableCorvinC]", R"("[EnableCorvinC]",1)"},
                                              {"[SPIWordLength]", R"("[SPIWordLength]","16")"},
                                              {"[BinaryMode]", R"("[BinaryMode]",#FALSE#)"},
                                              {"[CSpositive]", R"("[CSpositive]",#TRUE#)"},
                                              {"[DIpositive]", R"("[DIpositive]",#FALSE#)"},
                                              {"[MSBFirst]", R"("[MSBFirst]",#FALSE#)"},
                                              {"[SPIType]", R"("[SPIType]",3)"},
                                              {"[Data2Enable]", R"("[Data2Enable]",1)"},
                                              {"[Data2Name]", R"("[Data2Name]","Reset, low")"},
                                              {"[Data2Assignment]", R"("[Data2Assignment]","6")"},
                                              {"[Control1Enable]", R"("[Control1Enable]",1)"},
                                              {"[Control1Assignment]", R"("[Control1Assignment]","14")"},
                                              {"[LogFixedNumber]", R"("[LogFixedNumber]",#FALSE#)"},
                                              {"[LogForever]", R"("[LogForever]",#TRUE#)"},
                                              {"[MessageLimit]", R"("[MessageLimit]","12")"},
                                              {"[SPIBaudRate]", R"("[SPIBaudRate]",192)"},
                                          });
  // The dialog is shown first so the test can check that opening hides it.
  config().show();
  EXPECT_TRUE(open(file).empty());

  quillet::frmConfigureSPI& f = config();
  EXPECT_TRUE(f.isHidden());
  EXPECT_EQ(text(f.txtPartName), "Board \"B\", rev 2");
  EXPECT_TRUE(f.CheckEnableCorvinC->isChecked());
  EXPECT_TRUE(f.optHex->isChecked());
  EXPECT_TRUE(f.optCSpositive->isChecked());
  EXPECT_TRUE(f.optDIpolarity_neg->isChecked());
  EXPECT_TRUE(f.optLSBfirst->isChecked());
  EXPECT_EQ(f.TabStripSPItype->currentIndex(), 2);
  EXPECT_TRUE(f.chkDataPinEnable[2]->isChecked());
  // The name box is shown only because opening ran the enable box's handler, not just its checked
  // state.
  EXPECT_FALSE(f.txtDataPinName[2]->isHidden());  // the enable box's handler ran
  EXPECT_EQ(text(f.txtDataPinName[2]), "Reset, low");
  EXPECT_EQ(f.cmbDataPinAssignment[2]->currentText(), "6");
  EXPECT_EQ(f.cmbControlPinAssignment[1]->currentText(), "14");
  EXPECT_TRUE(f.optLogForever->isChecked());
  EXPECT_TRUE(f.SPIBaudRate[3]->isChecked());

  // Applied over the adapter.
  EXPECT_EQ(g().SPIWordLength, 16);
  EXPECT_EQ(g().ConfiguredSPIWordLength, 16);
  EXPECT_EQ(g().HexMode, 1);
  EXPECT_EQ(g().CSActiveLevel, 1);
  EXPECT_EQ(g().MSBFirst, 0);
  EXPECT_EQ(g().SPIType, 3);
  EXPECT_EQ(g().SPIBaudCode, 192);
  // With LogForever chosen, the limit in force is the log's capacity, not the file's 12.
  EXPECT_EQ(g().MessageLimit, g().LogCapacity);
  EXPECT_EQ(main().labelMainTitle->text(), "Board \"B\", rev 2 Quillet");
  EXPECT_EQ(tabCaptions(main().TabStripMain), std::vector<std::string>{"SBC Corvin Family"});
  EXPECT_EQ(g().ConfigFileName, files.file("in.spi"));
  EXPECT_EQ(g().ConfigChanged, 1);  // the apply over the adapter counts as a change

  // The bytes written equal the file that was read, and a successful save clears the changed flag.
  EXPECT_EQ(saveAs(), file);
  EXPECT_EQ(g().ConfigChanged, 0);
}

TEST_F(ConfigFileMenu, AFileWithoutApplyNowFillsTheControlsAndAppliesNothing) {
  start();
  // A file with no ApplyNow line: the dialog takes "Unapplied" and "24", but the settings in force
  // stay at the default 8 bits and "Generic".
  EXPECT_TRUE(open(std::string(kHeader) + "\"[PartName]\",\"Unapplied\"\r\n\"[SPIWordLength]\",\"24\"\r\n").empty());
  EXPECT_EQ(text(config().txtPartName), "Unapplied");
  EXPECT_EQ(config().cmbSPIWordLength->currentText(), "24");
  EXPECT_EQ(g().SPIWordLength, 8);
  EXPECT_EQ(g().PartName, "Generic");
  EXPECT_EQ(g().ConfigChanged, 0);
  // Save writes what is in force.
  EXPECT_EQ(saveAs(), defaultConfigurationFile(1));
}

TEST_F(ConfigFileMenu, SaveWritesTheAppliedSettingsAndTheConfiguredWordLength) {
  start();
  // Applies 12 bits with the Halder tab. The edits after it are never applied.
  config().txtPartName->setText("Applied");
  config().cmbSPIWordLength->setEditText("12");
  config().CheckEnableHalder->setChecked(true);
  config().cmdApply_Click();
  // Edits never applied, and the Halder tab's 32 bits in force.
  config().txtPartName->setText("Typed");
  config().cmbSPIWordLength->setEditText("8");
  config().CheckEnableHalder->setChecked(false);
  config().TabStripSPItype->setCurrentIndex(4);
  main().TabStripMain->setCurrentIndex(2);
  // The Halder tab selected on the main strip puts 32 bits in force. The save must still write the
  // applied name and the configured 12 bits, not the typed edits.
  ASSERT_EQ(g().SPIWordLength, 32);
  EXPECT_EQ(saveAs(), defaultWith(1, {{"[PartName]", R"("[PartName]","Applied")"},
                                      {"[EnableHalder]", R"("[EnableHalder]",1)"},
                                      {"[SPIWordLength]", R"("[SPIWordLength]","12")"}}));
}

TEST_F(ConfigFileMenu, EnableKeysAddEachDeviceTabOnce) {
  // A key named twice still adds one tab. Without ApplyNow the tabs come in file order, and with
  // it in the apply's own order, which puts PelmarC before Halder.
  struct Case {
    std::vector<std::string> keys;
    bool applyNow;
    std::vector<std::string> tabs;
  } cases[] = {
      {{"[EnableTessel]", "[EnableTessel]"}, false, {"Tessel"}},
      {{"[EnableTessel]", "[EnableTessel]"}, true, {"Tessel"}},
      {{"[EnableStrand]", "[EnableTessel]", "[EnableCorvinC]", "[EnableHalder]", "[EnablePelmarC]"},
       false,
       {"Strand", "Tessel", "SBC Corvin Family", "Halder", "PelmarC - SBC LIN 2.5G"}},
      // The apply adds them in its own order.
      {{"[EnableStrand]", "[EnableTessel]", "[EnableCorvinC]", "[EnableHalder]", "[EnablePelmarC]"},
       true,
       {"Strand", "Tessel", "SBC Corvin Family", "PelmarC - SBC LIN 2.5G", "Halder"}},
  };
  for (const auto& c : cases) {
    start();
    config().CheckEnableStrand->setChecked(true);
    // The open must remove this Strand tab. The Strand tab in the first two cases' results would
    // come only from the file's keys.
    config().cmdApply_Click();  // a tab of the old configuration, which the open removes
    std::string file = kHeader;
    for (const auto& key : c.keys) file += "\"" + key + "\",1\r\n";
    file += "\"[EnableStrand]\",7\r\n";  // any other value leaves a tab alone
    if (c.applyNow) file += "\"[ApplyNow]\",\"This applies the Config Form changes above\"\r\n";
    EXPECT_TRUE(open(file).empty());
    EXPECT_EQ(tabCaptions(main().TabStripMain), c.tabs) << c.applyNow;
    // The two fixed tabs plus the expected device tabs, so no tab is left over.
    EXPECT_EQ(main().TabStripMain->count(), 2 + static_cast<int>(c.tabs.size()));
  }
}

// Without the adapter, the pin boxes take the file's values. With it, they keep 2, 3, 12 and 4
// whatever the file says. An unknown pin name raises no message in either case.
TEST_F(ConfigFileMenu, PinKeysCountOnlyWhileNoAdapterIsOpen) {
  for (const bool adapterPresent : {false, true}) {
    adapter->behaviour.absent = !adapterPresent;
    start();
    EXPECT_TRUE(open(std::string(kHeader) +
                     "\"[CSpin]\",\"5\"\r\n\"[SIpin]\",\"6\"\r\n\"[SOpin]\",\"13\"\r\n\"[CLKpin]\",\"7\"\r\n"
                     "\"[DIpin]\",\"no such pin\"\r\n")
                    .empty());
    const std::vector<std::string> want =
        adapterPresent ? std::vector<std::string>{"2", "3", "12", "4"} : std::vector<std::string>{"5", "6", "13", "7"};
    quillet::frmConfigureSPI& f = config();
    EXPECT_EQ((std::vector<std::string>{f.cmbCS->currentText().toStdString(), f.cmbDI->currentText().toStdString(),
                                        f.cmbDO->currentText().toStdString(), f.cmbCLK->currentText().toStdString()}),
              want)
        << adapterPresent;
  }
}

// The adapter is absent at start and plugged in before the open. SerialMode 1 connects it before
// CSpin is read, so CS keeps the adapter's pin 2 and not the file's 5.
TEST_F(ConfigFileMenu, SerialModeOneOpensTheAdapterBeforeThePinKeys) {
  adapter->behaviour.absent = true;
  start();
  adapter->behaviour.absent = false;  // plugged in since
  EXPECT_TRUE(open(std::string(kHeader) + "\"[SerialMode]\",1\r\n\"[CSpin]\",\"5\"\r\n").empty());
  EXPECT_TRUE(g().USBConnected);
  EXPECT_TRUE(config().ChkSerialPort->isChecked());
  EXPECT_EQ(config().cmbCS->currentText(), "2");
}

// Codes 0, 64, 128 and 192 select options 0 to 3. Code 100 matches none, so option 2, checked
// beforehand, stays checked while SPIBaudCode still takes 100.
TEST_F(ConfigFileMenu, TheClockCodeChoosesItsOption) {
  struct Case {
    int code;
    int option;  // -1: the options stay as they were
  } cases[] = {{0, 0}, {64, 1}, {128, 2}, {192, 3}, {100, -1}};
  for (const auto& c : cases) {
    start();
    config().SPIBaudRate[2]->setChecked(true);
    EXPECT_TRUE(open(std::string(kHeader) + "\"[SPIBaudRate]\"," + std::to_string(c.code) + "\r\n").empty());
    EXPECT_EQ(g().SPIBaudCode, c.code);
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(config().SPIBaudRate[k]->isChecked(), k == (c.option < 0 ? 2 : c.option)) << c.code << " " << k;
  }
}

// No adapter is present and the file sets SerialMode 0. The open fills the dialog but applies
// nothing, so ConfigChanged stays 0 and closing asks nothing and ends the program once.
TEST_F(ConfigFileMenu, WithNeitherTransportTheOpenLeavesTheConfigurationUnchanged) {
  adapter->behaviour.absent = true;
  start();
  EXPECT_TRUE(open(defaultWith(0, {{"[PartName]", R"("[PartName]","Other")"}})).empty());
  EXPECT_EQ(g().ConfigChanged, 0);
  EXPECT_EQ(text(config().txtPartName), "Other");
  // Closing the window right away asks nothing.
  main().close();
  EXPECT_TRUE(dialogs.nothingShown());
  EXPECT_EQ(programEnds, 1);
}

// Each refusal shows the open dialog and then one message. It keeps the file name, the changed
// flag, the session log's line and the part name. The missing-file and folder cases share a "could
// not be read" message built from the path.
TEST_F(ConfigFileMenu, RefusedOpensKeepTheFileInUseAndItsChangedFlag) {
  struct Case {
    const char* what;
    std::optional<std::string> bytes;  // nothing: the dialog is cancelled
    std::string name;
    std::string message;
  } cases[] = {
      {"cancelled", std::nullopt, "", "No filename selected.  Nothing to open."},
      {"empty", std::string(), "empty.spi", "Invalid File Format."},
      {"wrong header", std::string("\"[PartName]\",\"Generic\"\r\n"), "bad.spi", "Invalid File Format."},
      {"header in other case",
       std::string("\"quillet configuration file (version 3.x.x)\",\"Verification Line\"\r\n\"[PartName]\",\"X\"\r\n"),
       "case.spi", "Invalid File Format."},
      {"missing", std::nullopt, "missing.spi", ""},
      {"folder", std::nullopt, "folder", ""},
  };
  for (const auto& c : cases) {
    start();
    std::filesystem::create_directories(files.file("folder"));
    g().ConfigFileName = "/kept.spi";
    g().ConfigChanged = 1;
    main().lstSessionLogSingle->addLine("kept");
    if (c.bytes) writeFile(files.file(c.name), *c.bytes);
    // An empty name stands for a cancelled dialog, given as an empty optional.
    dialogs.file(c.name.empty() ? std::nullopt : std::optional<std::string>(files.file(c.name)));
    main().itemOpen_Click();
    const std::string message =
        c.message.empty() ? "The configuration file " + files.file(c.name) + " could not be read." : c.message;
    const auto boxes = dialogs.take();
    ASSERT_EQ(boxes.size(), 2u) << c.what;
    EXPECT_EQ(boxes[0].kind, ShownBox::OpenFile);
    EXPECT_EQ(boxes[0].title, "Open Configuration");
    EXPECT_EQ(boxes[1].text, message) << c.what;
    EXPECT_EQ(g().ConfigFileName, "/kept.spi") << c.what;
    EXPECT_EQ(g().ConfigChanged, 1) << c.what;
    EXPECT_EQ(main().lstSessionLogSingle->count(), 1) << c.what;
    EXPECT_EQ(text(config().txtPartName), "Generic") << c.what;
  }
}

// The path lies in a folder that does not exist, so the write fails. The message names the path,
// and both the name and the changed flag are kept.
TEST_F(ConfigFileMenu, AFailedSaveNamesThePathAndKeepsTheChangedFlag) {
  start();
  const std::string path = files.file("no such folder/out.spi");
  g().ConfigFileName = path;
  g().ConfigChanged = 1;
  main().itemSave_Click();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"The configuration could not be written to " + path +
                                                             ". The file was left as it was."});
  EXPECT_EQ(g().ConfigChanged, 1);
  EXPECT_EQ(g().ConfigFileName, path);
}

// A cancelled Save with no name shows only its dialog and leaves the name empty. Save As asks even
// when a name is already known, and a cancel there writes no file.
TEST_F(ConfigFileMenu, CancelledSavesWriteNothingAndKeepTheName) {
  start();
  g().ConfigChanged = 1;
  dialogs.file(std::nullopt);
  main().itemSave_Click();
  EXPECT_EQ(dialogs.take().size(), 1u);
  EXPECT_EQ(g().ConfigFileName, "");
  EXPECT_EQ(g().ConfigChanged, 1);

  g().ConfigFileName = files.file("kept.spi");
  dialogs.file(std::nullopt);
  main().itemSaveAs_Click();
  const auto boxes = dialogs.take();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Save Configuration");
  EXPECT_EQ(g().ConfigFileName, files.file("kept.spi"));
  EXPECT_FALSE(std::filesystem::exists(files.file("kept.spi")));
}

// A plain path on the command line opens with no dialog and clears OpenFromCommandLine afterwards.
// The folder and the quoted path each give one message and leave the defaults.
TEST_F(ConfigFileMenu, TheCommandLineOpensAFileAndRefusesAFolderOrAQuotedPath) {
  writeFile(files.file("line.spi"), defaultWith(1, {{"[PartName]", R"("[PartName]","From the line")"}}));
  struct Case {
    std::string line;
    bool opens;
  } cases[] = {
      {files.file("line.spi"), true},
      {files.path.string(), false},
      {"\"" + files.file("line.spi") + "\"", false},
  };
  for (const auto& c : cases) {
    start(c.line);
    if (c.opens) {
      EXPECT_TRUE(dialogs.nothingShown()) << c.line;
      EXPECT_EQ(g().ConfigFileName, c.line);
      EXPECT_EQ(g().PartName, "From the line");
      EXPECT_FALSE(g().OpenFromCommandLine);
    } else {
      EXPECT_EQ(dialogs.takeMessages(),
                std::vector<std::string>{"Invalid configuration file name specified on the command line."})
          << c.line;
      EXPECT_EQ(g().ConfigFileName, "");
      EXPECT_EQ(g().PartName, "Generic");
    }
  }
}

TEST_F(ConfigFileMenu, QuickCommandsCommandsToSendAndBatchesRoundTripExactly) {
  start();
  // The lines cover quotes inside names, a Latin-1 byte, cells that are not 0 or 1, a lone CR, an
  // empty command line and batch items with empty or name-only entries.
  const std::string file =
      defaultConfigurationFile(1) +
      crlf(
          {R"("[QuickCommand]","1 0 1 0 0 1 0 1 Reset")", R"("[QuickCommand]","0 0 0 0 0 0 0 1 Read "status", reg 2 ")",
           "\"[QuickCommand]\",\"1 1 1 1 1 1 1 1 Temp\xe9rature\"",
           R"("[QuickCommand]","0 1 2 -1 1.5 0 0 0 Odd cells")", "\"[QuickCommand]\",\"0 2.5\rx 0 0 0 0 0 1 Lone\rCR\"",
           R"("[CommandToSend]","Reset")", R"("[CommandToSend]","* Pause")", R"("[CommandToSend]","* Wait 10 ms")",
           R"("[CommandToSend]","")", R"("[CommandToSend]","* Set HIGH: Data 0")", R"("[BatchItem]","1 Start up")",
           R"("[BatchItem]","1 Reset")", R"("[BatchItem]","1 ")", R"("[BatchItem]","1 * Pause")",
           R"("[BatchItem]","2 Name only")", R"("[BatchItem]","3 Third, "quoted"")", R"("[BatchItem]","3 Reset")"});
  EXPECT_TRUE(open(file).empty());
  expectConsistent("round trip");
  // The single byte \xe9 is held as its two-byte UTF-8 form. The exact save below shows it is
  // written back as one byte.
  const Lists want{{"Reset", "Read \"status\", reg 2 ", "Temp\xc3\xa9rature", "Odd cells", "Lone\rCR"},
                   {"Reset", "* Pause", "* Wait 10 ms", "", "* Set HIGH: Data 0"},
                   {{"Start up", "Reset", "", "* Pause"}, {"Name only"}, {"Third, \"quoted\"", "Reset"}}};
  EXPECT_EQ(lists(), want);
  // Three batches were read, so the next new batch is number 4.
  EXPECT_EQ(main().lstBatchList.NextBatchIndex(), 4);
  // Bit 7 first in the line.
  EXPECT_EQ(quillet::quickCommandWord(g().QuickCommandArray, 0, 8),
            (std::vector<quillet::Integer>{1, 0, 1, 0, 0, 1, 0, 1}));
  EXPECT_EQ(quillet::quickCommandWord(g().QuickCommandArray, 1, 8),
            (std::vector<quillet::Integer>{1, 0, 0, 0, 0, 0, 0, 0}));
  // A cell that is not a whole number keeps its text, lone CR included.
  EXPECT_EQ(g().QuickCommandArray.at(6, 4), quillet::QuickCell(std::string("2.5\rx")));

  EXPECT_EQ(saveAs(), file);

  // A second open of another file leaves none of the first.
  EXPECT_TRUE(open(defaultConfigurationFile(1), "plain.spi").empty());
  EXPECT_EQ(lists(), Lists{});
  expectConsistent("plain");
  EXPECT_EQ(saveAs("plain-out.spi"), defaultConfigurationFile(1));
}

// A quick command is written with the configured 8 bits even while Halder puts 32 in force.
// Reading the save back therefore gives the same single command.
TEST_F(ConfigFileMenu, QuickCommandsAreSavedWithTheConfiguredBitsWhateverLengthIsInForce) {
  start();
  EXPECT_TRUE(open(defaultConfigurationFile(1) + crlf({R"("[QuickCommand]","1 0 1 0 0 1 0 1 Reset")"})).empty());
  config().CheckEnableHalder->setChecked(true);
  config().cmdApply_Click();
  main().TabStripMain->setCurrentIndex(2);  // 32 bits in force
  ASSERT_EQ(g().SPIWordLength, 32);
  const std::string saved = saveAs();
  EXPECT_NE(saved.find("\"[SPIWordLength]\",\"8\"\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\n\"[QuickCommand]\",\"1 0 1 0 0 1 0 1 Reset\"\r\n"), std::string::npos);
  main().TabStripMain->setCurrentIndex(0);
  EXPECT_TRUE(open(saved, "again.spi").empty());
  EXPECT_EQ(quillet::quickCommandNames(g()), std::vector<std::string>{"Reset"});
}

// In a version 2 file, "* Init" becomes "+ Init" and a bare "Pause" becomes "* Pause". "* Pause"
// becomes "+ Pause" and "Trigger" is dropped. "*Plain", with no space, stays, and so do the batch
// items.
TEST_F(ConfigFileMenu, VersionTwoFilesConvertTheirStarLinesPauseAndTrigger) {
  start();
  const std::string v2 =
      crlf({R"("Quillet Configuration File","Verification Line")", R"("[SPIWordLength]","8")", R"("[ApplyNow]","")",
            R"("[QuickCommand]","0 0 0 0 0 0 0 1 * Init")", R"("[QuickCommand]","0 0 0 0 0 0 1 0 *Plain")",
            R"("[CommandToSend]","* Init")", R"("[CommandToSend]","Pause")", R"("[CommandToSend]","Trigger")",
            R"("[CommandToSend]","*Plain")", R"("[CommandToSend]","* Pause")", R"("[BatchItem]","1 Old")",
            R"("[BatchItem]","1 Pause")"});
  EXPECT_TRUE(open(v2).empty());
  expectConsistent("version 2");
  EXPECT_EQ(lists(), (Lists{{"+ Init", "*Plain"}, {"+ Init", "* Pause", "*Plain", "+ Pause"}, {{"Old", "Pause"}}}));
  // Saved as a version-3 file.
  EXPECT_EQ(saveAs().rfind(kHeader, 0), 0u);

  // The same lines in a version-3 file stay as they are.
  const std::string v3 = crlf({R"x("Quillet Configuration File (Version 3.x.x)","")x", R"("[ApplyNow]","")",
                               R"("[QuickCommand]","0 0 0 0 0 0 0 1 * Init")", R"("[CommandToSend]","Pause")",
                               R"("[CommandToSend]","Trigger")"});
  EXPECT_TRUE(open(v3, "v3.spi").empty());
  EXPECT_EQ(lists(), (Lists{{"* Init"}, {"Pause", "Trigger"}, {}}));
}

TEST_F(ConfigFileMenu, MalformedAndHostileFilesLeaveTheListsAndTheTableConsistent) {
  // Each case checks its messages, the lists and the configured length. It then saves and reads
  // the save back, which must raise no message and give the same lists.
  const std::string longName(200000, 'n');
  struct Case {
    const char* what;
    std::string body;  // after the header
    std::vector<std::string> messages;
    Lists lists;
    int configuredLength = 8;
  } cases[] = {
      {"quick command before any apply", crlf({R"("[QuickCommand]","1 0 1 0 0 1 0 1 Early")"}) + kApplyNow, {}, {}},
      {"too few pieces or no name",
       kApplyNow + crlf({R"("[QuickCommand]","1 0 1 Short")", R"("[QuickCommand]","1 0 1 0 0 1 0 1 ")",
                         R"("[QuickCommand]","1 0 1 0 0 1 0 1")", R"("[QuickCommand]","")", R"("[QuickCommand]",17)",
                         R"("[QuickCommand]")"}),
       {},
       {}},
      {"a second apply starts the quick commands afresh",
       kApplyNow + crlf({R"("[QuickCommand]","1 0 1 0 0 1 0 1 Eight")", R"("[SPIWordLength]","16")"}) + kApplyNow +
           crlf({R"("[QuickCommand]","1 0 1 0 0 1 0 1 Eight again")",
                 R"("[QuickCommand]","0 0 0 0 0 0 0 0 1 0 1 0 0 1 0 1 Sixteen")"}),
       {},
       {{"Sixteen"}, {}, {}},
       16},
      {"batch numbers out of turn",
       crlf({R"("[BatchItem]","0 Zero")", R"("[BatchItem]","-1 Minus")", R"("[BatchItem]","2 Ahead")",
             R"("[BatchItem]","99999 Far")", R"("[BatchItem]","x Letter")", R"("[BatchItem]","1")",
             R"("[BatchItem]","1 First")", R"("[BatchItem]","3 Skipped")", R"("[BatchItem]","2 Second")",
             R"("[BatchItem]","1 line")", R"("[BatchItem]",1)"}),
       {},
       {{}, {}, {{"First", "line"}, {"Second"}}}},
      {"refused word lengths",
       crlf({R"("[SPIWordLength]","0")"}) + kApplyNow + crlf({R"("[SPIWordLength]","abc")"}) + kApplyNow +
           crlf({R"("[SPIWordLength]","1e9")"}) + kApplyNow + crlf({R"("[SPIWordLength]","41")"}) + kApplyNow +
           crlf({R"("[QuickCommand]","1 0 1 0 0 1 0 1 Still eight")"}),
       {"The minimum number of SPI bits is 1", "The minimum number of SPI bits is 1",
        "The maximum number of SPI bits is 160", "USB Mode only supports 40 bits maximum at this time."},
       {{"Still eight"}, {}, {}}},
      {"garbage lines",
       std::string(
           "\r\n,\r\n,,,\r\n\"\r\n\"\"\"\r\n\"[PartName]\r\n[CommandToSend],bare\r\n\"[CommandToSend]\",\"\"\"\r\n") +
           "\"[CommandToSend]\",\"nul\0byte\"\r\n"s + "\x81\x8d\xff\xfe\r\n\"[QuickCommand]\",\"\x01\x02\"\r\n" +
           "\"[CommandToSend]\",\"last line, no line end\"",
       {},
       {{}, {"bare", "\"", std::string("nul\0byte", 8), "last line, no line end"}, {}}},
      {"a very long line",
       kApplyNow + "\"[QuickCommand]\",\"1 1 1 1 1 1 1 1 " + longName + "\"\r\n",
       {},
       {{longName}, {}, {}}},
      {"LF line ends",
       std::string("\"[ApplyNow]\",\"\"\n\"[QuickCommand]\",\"0 0 0 0 0 0 0 1 One\"\n\"[CommandToSend]\",\"One\"\n"),
       {},
       {{"One"}, {"One"}, {}}},
  };
  // start() resets the program, so no case sees another case's lists.
  for (const auto& c : cases) {
    start();
    EXPECT_EQ(open(kHeader + c.body), c.messages) << c.what;
    expectConsistent(c.what);
    EXPECT_EQ(lists(), c.lists) << c.what;
    EXPECT_EQ(g().ConfiguredSPIWordLength, c.configuredLength) << c.what;
    // What was read saves and reads back as it is.
    const std::string saved = saveAs();
    EXPECT_TRUE(open(saved, "again.spi").empty()) << c.what;
    EXPECT_EQ(lists(), c.lists) << c.what;
    expectConsistent(std::string(c.what) + ", read again");
  }
}
