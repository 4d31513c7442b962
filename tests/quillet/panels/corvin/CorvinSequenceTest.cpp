// The Corvin panel's sequence lists and file, the recording of executed
// commands, and the save question when the panel closes from its sequence
// tab.
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>
#include <fstream>

#include "quillet/panels/common/ChoiceCombo.h"
#include "tests/quillet/panels/corvin/CorvinFixture.h"

using platform::MsgAnswer;
using quillet::CorvinC;
using testing_support::CorvinFixture;
using testing_support::readAll;
using testing_support::ShownBox;
using testing_support::TempDir;

// Adds to the Corvin fixture a filler for the sequence lists that uses only the watchdog ">SEQ"
// buttons, a reader of the titles of shown boxes, and a temporary folder whose paths the tests
// write, load and record into.
class CorvinSequence : public CorvinFixture {
 protected:
  // Appends the rows the watchdog ">SEQ" buttons make.
  void appendWatchdogRows(CorvinC& w) {
    w.watchdog[1]->click();  // nothing chosen: the combos' prompts
    // With mode 2 and timer 4 chosen, the second click appends "Enhanced 2" with "10ms", as the
    // expected lists in the save test show.
    w.wd_config[0]->choose(2);
    w.wd_config[1]->choose(4);
    w.watchdog[1]->click();
    // These six buttons add one row each, in this order, so the helper leaves the header plus
    // eight rows: two from watchdog[1] and six from here.
    for (int i : {3, 5, 7, 13, 9, 11}) w.watchdog[i]->click();
  }
  // Title of each box shown since the last take, in order.
  std::vector<std::string> titles() {
    std::vector<std::string> out;
    // take() empties the record of shown boxes, so each call sees only those shown since the
    // previous take or takeMessages.
    for (const ShownBox& b : dialogs.take()) out.push_back(b.title);
    return out;
  }
  // Each test gets its own folder; file() gives a path inside it, so tests never read each other's
  // files.
  TempDir files;
};

TEST_F(CorvinSequence, TheListsOpenWithTheirHeadersAndRowNumbers) {
  CorvinC& w = panel();
  EXPECT_EQ(texts(w.List_Commands), std::vector<std::string>{"Commands"});
  EXPECT_EQ(texts(w.List_Value), std::vector<std::string>{"Value in Hex"});
  EXPECT_EQ(texts(w.List_Val_read1), std::vector<std::string>{"MSB in binary (hex)"});
  EXPECT_EQ(texts(w.List_Val_read0), std::vector<std::string>{"LSB in binary (hex)"});
  // Numbers below 10 carry two leading spaces and those from 10 on carry none; the arrow on row 1
  // marks the first row after header row 0.
  const auto numbers = texts(w.List1);
  ASSERT_EQ(numbers.size(), 42u);
  EXPECT_EQ(numbers[0], "  0");
  EXPECT_EQ(numbers[1], "  1  ---->");
  EXPECT_EQ(numbers[9], "  9");
  EXPECT_EQ(numbers[10], "10");
  EXPECT_EQ(numbers[41], "41");
}

TEST_F(CorvinSequence, SavedBytesAreExactAndARoundTripIsLossless) {
  CorvinC& w = panel();
  const std::string first = files.file("first.txt");
  dialogs.file(first);
  // The save dialog takes its path from dialogs.file; the file holds a fixed first line, then list
  // row 0 onward, each as command, TAB, value, TAB, CRLF.
  w.Cm_SAVE_Seq->click();
  EXPECT_EQ(titles(), std::vector<std::string>{"Save Sequence"});
  EXPECT_EQ(readAll(first), "Command\tValue\r\nCommands\tValue in Hex\t\r\n");

  // Clearing asks a Yes/No question first, so the answer set here decides whether the lists are
  // emptied.
  dialogs.answer(MsgAnswer::No);
  w.Cm_CLEAR_lists->click();
  EXPECT_EQ(texts(w.List_Value), std::vector<std::string>{"Value in Hex"}) << "No keeps the lists";
  dialogs.answer(MsgAnswer::Yes);
  w.Cm_CLEAR_lists->click();
  const auto boxes = dialogs.take();
  // Both clears asked, so two boxes have gathered since the last take; the second is the one
  // answered Yes.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, "Clear the sequence?");
  EXPECT_EQ(boxes[1].buttons, platform::MsgButtons::YesNo);

  appendWatchdogRows(w);
  const std::vector<std::string> commands{"Commands",
                                          "WatchDog mode",
                                          "Enhanced 2",
                                          "Stop Watchdog",
                                          "Start Watchdog Current",
                                          "Stop Watchdog Current",
                                          "One Simple Watchdog",
                                          "Start Watchdog Current",
                                          "Stop Watchdog Current"};
  // After a clear the value header reads "Value in Hexa", not the "Value in Hex" the panel opens
  // with, and a save writes whichever header the list holds.
  const std::vector<std::string> values{"Value in Hexa", "WatchDog timer", "10ms", "", "", "", "", "", ""};
  ASSERT_EQ(texts(w.List_Commands), commands);
  ASSERT_EQ(texts(w.List_Value), values);

  const std::string second = files.file("second.txt");
  dialogs.file(second);
  w.Cm_SAVE_Seq->click();
  EXPECT_EQ(readAll(second),
            "Command\tValue\r\nCommands\tValue in Hexa\t\r\nWatchDog mode\tWatchDog timer\t\r\n"
            "Enhanced 2\t10ms\t\r\nStop Watchdog\t\t\r\nStart Watchdog Current\t\t\r\n"
            "Stop Watchdog Current\t\t\r\nOne Simple Watchdog\t\t\r\nStart Watchdog Current\t\t\r\n"
            "Stop Watchdog Current\t\t\r\n");

  w.List_Val_read1->addItem("a reply");
  // A reply line and a moved marker are planted so the load below can be seen to reset both.
  w.List1->item(3)->setText("  3  ---->");
  dialogs.answer(MsgAnswer::Yes);
  w.Cm_CLEAR_lists->click();
  dialogs.file(second);
  w.Cm_LOAD_Seq->click();
  // The middle box is the clear question, which has an empty title.
  EXPECT_EQ(titles(), (std::vector<std::string>{"Save Sequence", "", "Load sequence"}));
  EXPECT_EQ(texts(w.List_Commands), commands);
  EXPECT_EQ(texts(w.List_Value), values);
  // Loading empties the reply lists back to their headers, spelled "(hexa)" rather than the
  // "(hex)" shown when the panel opens.
  EXPECT_EQ(texts(w.List_Val_read1), std::vector<std::string>{"MSB in binary (hexa)"});
  EXPECT_EQ(texts(w.List_Val_read0), std::vector<std::string>{"LSB in binary (hexa)"});
  EXPECT_EQ(w.List_Commands->currentRow(), 8) << "the last row read is selected";
  // The row-number column keeps its 42 entries whatever the number of rows loaded.
  EXPECT_EQ(w.List1->count(), 42);
}

TEST_F(CorvinSequence, ALoadThatStopsEarlySaysWhereAndKeepsTheListsInStep) {
  CorvinC& w = panel();
  std::string text = "Command\tValue\r\n";
  for (int i = 2; i <= 1200; ++i) text += "Wait\t" + std::to_string(i) + "\t\r\n";
  const std::string longFile = files.file("long.txt");
  // Written in binary so the CRLF endings reach the file unchanged on every platform.
  std::ofstream(longFile, std::ios::binary) << text;
  dialogs.file(longFile);
  w.Cm_LOAD_Seq->click();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Loading stopped at line 1002 of " + longFile +
                                                             ": a sequence file holds at most 1000 rows. "
                                                             "1000 rows were loaded."});
  EXPECT_EQ(w.List_Commands->count(), 1000);
  EXPECT_EQ(w.List_Value->count(), 1000);
  EXPECT_EQ(w.List_Value->item(999)->text(), "1001");

  struct Case {
    const char* bytes;
    int rowsAfter;  // -1: lists unchanged
    std::string message;
  } cases[] = {
      {"Command\tValue\r\nCommands\tValue in Hexa\t\r\nIO Write\t3,5\t\r\n", 1,
       "Loading stopped at line 3 of " + files.file("bad.txt") +
           ": a comma splits the line, and sequence lines cannot hold one. 1 row was loaded."},
      {"Command\tValue\r\nCommands\tValue in Hexa\t\r\nWait\t10\r\n", 1,
       "Loading stopped at line 3 of " + files.file("bad.txt") +
           ": the line is not a command, a TAB, a value and a TAB. 1 row was loaded."},
      {"", -1, files.file("bad.txt") + " holds no sequence. The lists are unchanged."},
      {"Command\tValue\r\n", 0, ""},
  };
  for (const auto& c : cases) {
    std::ofstream(files.file("bad.txt"), std::ios::binary) << c.bytes;
    const int before = w.List_Commands->count();
    dialogs.file(files.file("bad.txt"));
    w.Cm_LOAD_Seq->click();
    const auto boxes = dialogs.take();
    // Besides the file dialog, a box appears only for a case with a message; a header-only file
    // loads zero rows silently.
    ASSERT_EQ(boxes.size(), c.message.empty() ? 1u : 2u) << c.bytes;
    if (!c.message.empty()) { EXPECT_EQ(boxes[1].text, c.message); }
    EXPECT_EQ(w.List_Commands->count(), c.rowsAfter < 0 ? before : c.rowsAfter) << c.bytes;
    EXPECT_EQ(w.List_Value->count(), w.List_Commands->count()) << c.bytes;
  }

  // A file that cannot be read, and a cancelled dialog, change nothing.
  appendWatchdogRows(w);
  // The lists as they stand, to show the unreadable file and both cancels leave them alone.
  const auto kept = texts(w.List_Commands);
  dialogs.file(files.file("missing.txt"));
  w.Cm_LOAD_Seq->click();
  EXPECT_EQ(dialogs.takeMessages(),
            std::vector<std::string>{"The sequence file " + files.file("missing.txt") + " could not be read."});
  // A null path stands for a cancelled file dialog.
  dialogs.file(std::nullopt);
  w.Cm_LOAD_Seq->click();
  dialogs.file(std::nullopt);
  w.Cm_SAVE_Seq->click();
  // The unreadable file's message was taken above, so only the two cancelled dialogs remain and
  // neither adds a message.
  EXPECT_EQ(titles(), (std::vector<std::string>{"Load sequence", "Save Sequence"}));
  EXPECT_EQ(texts(w.List_Commands), kept);
}

TEST_F(CorvinSequence, AFailedSaveSaysSoAndKeepsTheOldFile) {
  CorvinC& w = panel();
  const std::string inFolder = files.file("folder");
  // A folder at the chosen path makes the write fail.
  std::filesystem::create_directory(inFolder);
  dialogs.file(inFolder);
  w.Cm_SAVE_Seq->click();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"The sequence could not be written to " + inFolder +
                                                             ". The file was left as it was."});
  // The path is still a folder afterwards.
  EXPECT_TRUE(std::filesystem::is_directory(inFolder));
}

TEST_F(CorvinSequence, RecordingWritesEveryExecutedCommandAsASequenceLine) {
  CorvinC& w = panel();
  // No recording file is known before one is chosen.
  EXPECT_FALSE(w.TesterPresenceFichier());
  const std::string recording = files.file("recording.txt");
  dialogs.file(recording);
  // Ticking box 39 asks for the file once and ticks box 40 with it.
  w.read_auto[39]->setChecked(true);
  EXPECT_EQ(titles(), std::vector<std::string>{"Auto-Save Sequence"}) << "one dialog for both boxes";
  EXPECT_TRUE(w.read_auto[40]->isChecked());
  EXPECT_TRUE(w.LogCommands);
  EXPECT_TRUE(w.TesterPresenceFichier());
  // A new recording starts with the same two lines a save writes, the header row here spelled
  // "Value in Hexa".
  EXPECT_EQ(readAll(recording), "Command\tValue\r\nCommands\tValue in Hexa\t\r\n");

  // The simple refresh on the first tab records before its word, the one on
  // the sequence tab after it; a failed transfer keeps the line written first.
  adapter->behaviour.dropTransfers = true;
  w.watchdog[14]->click();
  // The dropped transfer shows a message, taken here; the line was already in the file.
  dialogs.takeMessages();
  std::string expected = "Command\tValue\r\nCommands\tValue in Hexa\t\r\nOne Simple Watchdog\t\t\r\n";
  EXPECT_EQ(readAll(recording), expected);
  adapter->behaviour.dropTransfers = false;
  w.watchdog[12]->click();
  expected += "One Simple Watchdog\t\t\r\n";
  EXPECT_EQ(readAll(recording), expected);
  // words() holds both 0x5A 0x00 words, the one whose transfer was dropped as well.
  EXPECT_EQ(words(), (std::vector<testing_support::CorvinWord>{{0x5A, 0x00}, {0x5A, 0x00}}));
  w.watchdog[13]->click();  // ">SEQ" records nothing
  EXPECT_EQ(readAll(recording), expected);

  // Unticking either box stops the recording, with no dialog.
  w.read_auto[40]->setChecked(false);
  // Unticking box 40 unticks box 39 as well.
  EXPECT_FALSE(w.read_auto[39]->isChecked());
  EXPECT_FALSE(w.LogCommands);
  // With recording off, a refresh adds no line and shows nothing.
  w.watchdog[12]->click();
  EXPECT_EQ(readAll(recording), expected);
  EXPECT_TRUE(dialogs.nothingShown());

  // The recording loads as a sequence whose row 0 is the header.
  dialogs.file(recording);
  w.Cm_LOAD_Seq->click();
  dialogs.take();
  // Row 0 comes from the recording's header line, and rows 1 and 2 are the two recorded refreshes.
  EXPECT_EQ(texts(w.List_Commands),
            (std::vector<std::string>{"Commands", "One Simple Watchdog", "One Simple Watchdog"}));
}

TEST_F(CorvinSequence, ACancelBeforeAnyFileWasChosenSwitchesTheRecordingOff) {
  CorvinC& w = panel();
  dialogs.file(std::nullopt);
  // Ticking box 40 alone opens the same file dialog as box 39.
  w.read_auto[40]->setChecked(true);
  EXPECT_EQ(titles(), std::vector<std::string>{"Auto-Save Sequence"});
  EXPECT_FALSE(w.read_auto[39]->isChecked());
  EXPECT_FALSE(w.read_auto[40]->isChecked());
  EXPECT_FALSE(w.LogCommands);
  // No file was ever chosen, so the refresh neither records nor asks.
  w.watchdog[12]->click();
  EXPECT_TRUE(dialogs.nothingShown());
}

TEST_F(CorvinSequence, ACancelAfterAFileWasChosenKeepsRecordingIntoIt) {
  CorvinC& w = panel();
  const std::string recording = files.file("recording.txt");
  dialogs.file(recording);
  w.read_auto[39]->setChecked(true);
  w.watchdog[12]->click();
  // Unticking then ticking asks for a file again; the cancel keeps the file chosen before.
  w.read_auto[39]->setChecked(false);
  dialogs.file(std::nullopt);
  w.read_auto[39]->setChecked(true);
  EXPECT_EQ(titles(), (std::vector<std::string>{"Auto-Save Sequence", "Auto-Save Sequence"}));
  EXPECT_TRUE(w.read_auto[40]->isChecked());
  EXPECT_TRUE(w.LogCommands);
  w.watchdog[12]->click();
  // The file was not started over: its two header lines appear once, followed by both recorded
  // lines.
  EXPECT_EQ(readAll(recording),
            "Command\tValue\r\nCommands\tValue in Hexa\t\r\nOne Simple Watchdog\t\t\r\nOne Simple Watchdog\t\t\r\n");
}

TEST_F(CorvinSequence, ARecordingFileThatCannotBeWrittenSaysSoOnceAndStopsTheRecording) {
  CorvinC& w = panel();
  // The parent folder does not exist, so the recording file cannot be created.
  const std::string nowhere = files.file("no-such-folder/recording.txt");
  dialogs.file(nowhere);
  w.read_auto[39]->setChecked(true);
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"The recording file " + nowhere +
                                                             " could not be created. Recording is switched off."});
  EXPECT_FALSE(w.read_auto[39]->isChecked());
  EXPECT_FALSE(w.read_auto[40]->isChecked());
  EXPECT_FALSE(w.LogCommands);

  // A file that goes away under the recording: one message, then off.
  const std::string recording = files.file("recording.txt");
  dialogs.file(recording);
  w.read_auto[39]->setChecked(true);
  dialogs.take();
  // The file vanishes between choosing it and the next command.
  std::filesystem::remove(recording);
  w.watchdog[12]->click();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"The command could not be recorded in " + recording +
                                                             ". Recording is switched off."});
  EXPECT_FALSE(w.LogCommands);
  EXPECT_FALSE(w.read_auto[40]->isChecked());
  // After the one message the recording is off, so a second refresh is silent.
  w.watchdog[12]->click();
  EXPECT_TRUE(dialogs.nothingShown());
  // The failed write does not create the file again.
  EXPECT_FALSE(std::filesystem::exists(recording));
}

TEST_F(CorvinSequence, ClosingFromTheSequenceTabAsksWhetherToSave) {
  CorvinC& w = panel();
  // Index 1 is the sequence tab; only from there does unloading ask to save.
  w.tab_CorvinC[0]->setCurrentIndex(1);
  const std::string saved = files.file("saved.txt");
  dialogs.answer(MsgAnswer::Yes);
  dialogs.file(saved);
  // Unload answers true here, after the Yes answer and the save dialog.
  ASSERT_TRUE(host->form.unload());
  const auto boxes = dialogs.take();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Save the sequence before exit?");
  EXPECT_EQ(boxes[0].title, "Quit CorvinC - CorvinB - CorvinA Interface");
  EXPECT_EQ(boxes[0].buttons, platform::MsgButtons::YesNo);
  EXPECT_EQ(boxes[1].title, "Save Sequence");
  // The lists were never cleared, so the saved header row keeps the "Value in Hex" spelling.
  EXPECT_EQ(readAll(saved), "Command\tValue\r\nCommands\tValue in Hex\t\r\n");
  // Closing puts the word length back to the configured one and clears the panel-open flag.
  EXPECT_EQ(g().SPIWordLength, g().ConfiguredSPIWordLength);
  EXPECT_EQ(g().CorvinCPanelOpen, 0);
}
