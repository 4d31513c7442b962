// The Halder panel's sequence page: its lists and controls, the row every
// "> Seq" button appends, the sequence file, and the hand editing of rows.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <filesystem>
#include <fstream>
#include <set>

#include "quillet/panels/halder/HalderRegisters.h"
#include "tests/quillet/panels/halder/HalderSequenceFixture.h"

using platform::MsgAnswer;
using testing_support::HalderSequenceFixture;
using testing_support::readAll;
using testing_support::ShownBox;
using testing_support::TempDir;

namespace {

// The exact bytes a save writes for the heading row: command, tab, value, a closing tab and CR LF.
// Every saved row ends the same way, as the second save below shows.
const char* const kHeadingFileLine = "Commands\tValue in Hex (data only)\t\r\n";

}  // namespace

// Adds two things to the sequence fixture: a way to drain and compare the message boxes shown, and
// a temporary directory whose paths the stubbed file dialog hands to Save and Load.
class HalderSequence : public HalderSequenceFixture {
 protected:
  // Each box shown since the last take, as its title and text.
  std::vector<std::pair<std::string, std::string>> boxes() {
    std::vector<std::pair<std::string, std::string>> out;
    // take() empties the record, so a later boxes() or nothingShown() sees only what came after
    // this call.
    for (const ShownBox& b : dialogs.take()) out.push_back({b.title, b.text});
    return out;
  }
  // files.file(name) gives a path inside this directory; no sequence file is written anywhere
  // else.
  TempDir files;
};

TEST_F(HalderSequence, ThePageOpensWithItsHeadingsIndexColumnAndLoopControls) {
  quillet::HalderSequence& s = seq();
  // Tab 1 is the sequence page, and its caption is compared letter for letter.
  EXPECT_EQ(panel().tab_Halder->tabText(1), "Sequencial Mode");
  // Each of the three lists opens with only its heading in row 0, so the first command row is row
  // 1.
  EXPECT_EQ(texts(s.List_Commands), Texts{"Commands"});
  EXPECT_EQ(texts(s.List_Value), Texts{"Value in Hex (data only)"});
  EXPECT_EQ(texts(s.List_Val_read), Texts{"Value in Hexadecimal"});
  const Texts index = texts(s.List1);
  // The index column holds 51 entries, 0 to 50. Entries 0 to 9 are padded to the width of 10 to 50
  // ("  9" against "10"), and only row 1 carries the arrow.
  ASSERT_EQ(index.size(), 51u);
  EXPECT_EQ(index[0], "  0");
  EXPECT_EQ(index[1], "  1  ---->");
  EXPECT_EQ(index[9], "  9");
  EXPECT_EQ(index[10], "10");
  EXPECT_EQ(index[50], "50");
  EXPECT_EQ(s.Text_Wait->text(), "6");

  // "Loop Enable" shows and hides the loop's boxes and "Stop Loop", leaving
  // their texts and Stop Loop's state.
  QWidget* loopControls[] = {s.Val_loop[0], s.Val_loop[1], s.Label_Start, s.Label_Stop, s.Cm_Stop_Loop};
  // The loop box starts unchecked, so every loop control starts hidden.
  EXPECT_FALSE(s.Ch_Loop->isChecked());
  for (QWidget* w : loopControls) EXPECT_TRUE(w->isHidden());
  s.Cm_Stop_Loop->click();
  s.Ch_Loop->setChecked(true);
  for (QWidget* w : loopControls) EXPECT_FALSE(w->isHidden());
  EXPECT_EQ(s.Val_loop[0]->text(), "Start Index");
  EXPECT_EQ(s.Val_loop[1]->text(), "Stop Index");
  EXPECT_EQ(s.Label_Start->text(), "Start");
  EXPECT_TRUE(s.StopLoop);
  s.Ch_Loop->setChecked(false);
  for (QWidget* w : loopControls) EXPECT_TRUE(w->isHidden());

  // Clicking a box selects its whole text.
  s.Text_Wait->setCursorPosition(0);
  // The click handler is called directly. With the cursor first put at 0, any selection seen
  // afterwards can only come from the handler.
  s.Text_Wait_Click();
  EXPECT_EQ(s.Text_Wait->selectedText(), "6");
  s.Val_loop_Click(1);
  EXPECT_EQ(s.Val_loop[1]->selectedText(), "Stop Index");

  // Every control is named for assistive technology, no two alike.
  std::set<QString> names;
  // Counts the controls that pass the filter; labels and other widgets are skipped.
  int controls = 0;
  for (QWidget* w : s.findChildren<QWidget*>()) {
    // QCheckBox derives from QAbstractButton, so the loop box passes this filter along with the
    // nine push buttons.
    if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLineEdit*>(w) && !qobject_cast<QListWidget*>(w)) continue;
    ++controls;
    EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
    // set::insert returns false for a name already present, so two controls that share a name fail
    // here.
    EXPECT_TRUE(names.insert(w->accessibleName()).second) << w->accessibleName().toStdString();
  }
  EXPECT_EQ(controls, 17) << "4 lists, 9 buttons, the loop box and 3 text boxes";
}

TEST_F(HalderSequence, EverySeqButtonAppendsItsCommandAndValueAtTheEnd) {
  quillet::Halder& p = panel();
  // Every register cell set, so each write's value shows the register's
  // cell count.
  for (int address : quillet::halder::PatternTabAddresses())
    p.cells(quillet::halder::RegisterTabOf(address).row.name)->change([](quillet::CellRow& c) {
      // All ones in every register. A write's value then shows its register's width after masking,
      // for example SPE_MODE's 440007FF, which is 11 cells.
      c.setValue(0xFFFFFFFF);
    });
  // The rows are in click order, each pairing a button with the command and value it appends. An
  // empty value means a command with no data, and reads carry zero data. INT Request (48000100)
  // keeps its fixed word although the Interrupt register is all ones (4800FFFF). The trailing
  // blank of "Goto Init with WD Refresh " is part of the command.
  const std::vector<std::pair<std::string, std::pair<std::string, std::string>>> table = {
      {"Btn_Seq_Ack_Safe_Cond", {"Ack Safe Condition", "5F000000"}},
      {"Btn_Seq_INT_Request", {"INT Request", "48000100"}},
      {"Btn_Seq_Write_WD_Refresh", {"Simple Watchdog Refresh", "47000000"}},
      {"Btn_Seq_Out_of_WD_Inhibit", {"Out of Watchdog Inhibit", ""}},
      {"Btn_Seq_Wakeup_Via_SPI_Write", {"Wakeup Via SPI Write", ""}},
      {"Btn_SeqGotoFlashMode", {"Goto Flash Mode", ""}},
      {"Btn_SeqGotoInitMode", {"Goto Init Mode", ""}},
      {"Btn_SeqGotoInitModeWithWD", {"Goto Init with WD Refresh ", ""}},
      {"Btn_SeqGotoResetMode", {"Goto Reset Mode", ""}},
      {"Btn_SeqResetSgInputs", {"Reset SG Inputs", ""}},
      {"Btn_Seq_Read_Init_reg", {"Init Reg Read", "03000000"}},
      {"Btn_Seq_Read_SPE_MODE", {"SPE_MODE Reg Read", "04000000"}},
      {"Btn_Seq_Read_TIMER_Reg", {"TIMER Reg Read", "05000000"}},
      {"Btn_Seq_Write_Init_reg", {"Init Reg Write", "43FFFFFF"}},
      {"Btn_Seq_Write_SPE_MODE", {"SPE_MODE Reg Write", "440007FF"}},
      {"Btn_Seq_Write_TIMER_Reg", {"TIMER Reg Write", "45FFFFFF"}},
      {"Btn_Seq_Write_AMUX_Reg", {"AMUX Reg Write", "460001FF"}},
      {"Btn_Seq_Write_Int_Reg", {"Interrupt Reg Write", "4800FFFF"}},
      {"Btn_Seq_Write_MODE_Reg", {"MODE Reg Write", "490000FF"}},
      {"Btn_Seq_Write_Regulator_Reg", {"Regulator Reg Write", "4A0000FF"}},
      {"Btn_Seq_Write_CAN01_reg", {"CAN01 Reg Write", "4B001FFF"}},
      {"Btn_Seq_Write_LIN01_Reg", {"LIN01 Reg Write", "4C0003FF"}},
      {"Btn_Seq_Write_LIN23_Reg", {"LIN23 Reg Write", "4D0003FF"}},
      {"Btn_Seq_Write_SGWU_Reg", {"SGWU Reg Write", "4E00FFFF"}},
      {"Btn_Seq_Write_SGFS_Reg", {"SGFS Reg Write", "4F00FFFF"}},
      {"Btn_Seq_Write_SGWUD_Reg", {"SGWUD Reg Write", "5000FFFF"}},
      {"Btn_Seq_Write_SGM0_Reg", {"SGM0 Reg Write", "51FFFFFF"}},
      {"Btn_Seq_Write_SGM1_Reg", {"SGM1 Reg Write", "52FFFFFF"}},
      {"Btn_Seq_Write_SGMT_Reg", {"SGMT Reg Write", "5300FFFF"}},
      {"Btn_Seq_Write_SGT_Reg", {"SGT Reg Write", "5400FFFF"}},
  };
  std::set<std::string> buttons;
  // rfind at position 0 is a prefix test. Any button named Btn_Seq... that the table lacks makes
  // the comparison fail.
  for (const auto& [name, b] : p.buttons())
    if (name.rfind("Btn_Seq", 0) == 0) buttons.insert(name);
  std::set<std::string> inTable;
  for (const auto& [name, row] : table) inTable.insert(name);
  EXPECT_EQ(buttons, inTable) << "the table covers every \"> Seq\" button";

  // Row 0 is selected, yet each click still appends after the last row.
  seq().List_Commands->setCurrentRow(0);  // the selection does not matter
  Rows expected{{"Commands", "Value in Hex (data only)"}};
  for (const auto& [name, row] : table) {
    EXPECT_TRUE(p.button(name)->isEnabled()) << name;
    EXPECT_EQ(p.button(name)->text(), "> Seq") << name;
    click(name);
    expected.push_back(row);
  }
  // rows() pairs the command and value lists row by row, heading first.
  EXPECT_EQ(rows(), expected);
  EXPECT_TRUE(takeWords().empty()) << "nothing is sent";
  EXPECT_EQ(texts(seq().List_Val_read), Texts{"Value in Hexadecimal"});
  EXPECT_TRUE(dialogs.nothingShown());
}

TEST_F(HalderSequence, SavedBytesAreExactAndTheFileLoadsBackIntoTheSameRows) {
  quillet::HalderSequence& s = seq();
  // With only the heading row, the saved file holds a "Command\tValue" line followed by the
  // heading row.
  const std::string first = files.file("first.txt");
  dialogs.file(first);
  s.Cm_SAVE_Seq->click();
  EXPECT_EQ(readAll(first), std::string("Command\tValue\r\n") + kHeadingFileLine);

  // Cells 0 and 8 give the Interrupt register 0x101, so its write appends 48000101.
  panel().cells("Interrupt_Reg")->click(0);
  panel().cells("Interrupt_Reg")->click(8);
  click("Btn_Seq_Write_Int_Reg");
  click("Btn_SeqGotoInitModeWithWD");
  // The wait text goes into the row unchanged, "2.5" included.
  s.Text_Wait->setText("2.5");
  s.Cm_Wait->click();
  click("Btn_Seq_Read_Init_reg");
  const Rows saved = rows();
  const std::string second = files.file("second.txt");
  dialogs.file(second);
  s.Cm_SAVE_Seq->click();
  // A row with no value is saved as command, two tabs, CR LF.
  EXPECT_EQ(readAll(second), std::string("Command\tValue\r\n") + kHeadingFileLine +
                                 "Interrupt Reg Write\t48000101\t\r\nGoto Init with WD Refresh \t\t\r\n"
                                 "Wait\t2.5\t\r\nInit Reg Read\t03000000\t\r\n");

  // CLEAR lists asks first; No keeps everything.
  s.List_Val_read->addItem("a reply");
  // The queued answer No makes Clear keep the rows and the read-back entry.
  dialogs.answer(MsgAnswer::No);
  s.Cm_CLEAR_lists->click();
  EXPECT_EQ(rows(), saved);
  dialogs.answer(MsgAnswer::Yes);
  // Puts an arrow on row 4 so the check below can show that Clear rebuilds the index column with
  // the arrow on row 1 only.
  s.List1->item(4)->setText("  4  ---->");
  s.Cm_CLEAR_lists->click();
  EXPECT_EQ(rows(), (Rows{{"Commands", "Value in Hex (data only)"}}));
  EXPECT_EQ(texts(s.List_Val_read), Texts{"Value in Hexadecimal"});
  Texts index = texts(s.List1);
  ASSERT_EQ(index.size(), 51u);
  EXPECT_EQ(index[1], "  1  ---->");
  EXPECT_EQ(index[4], "  4");

  // Loading replaces the rows and the read-back column, not the index column.
  s.List_Val_read->addItem("a reply");
  // Changes an index entry to show that Load leaves the index column alone.
  s.List1->item(7)->setText("seven");
  dialogs.file(second);
  s.Cm_LOAD_Seq->click();
  EXPECT_EQ(rows(), saved);
  EXPECT_EQ(texts(s.List_Val_read), Texts{"Value in Hexadecimal"});
  EXPECT_EQ(s.List1->item(7)->text(), "seven");
  // Four rows follow the heading, so the last one read is row 4.
  EXPECT_EQ(s.List_Commands->currentRow(), 4) << "the last row read is selected";

  // Five boxes, in order: the two save dialogs, Clear answered No, Clear answered Yes, and the
  // load dialog. A file dialog's text is its filter, written as description|pattern.
  const auto shown = dialogs.take();
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[0].title, "Save Sequence");
  EXPECT_EQ(shown[0].text, "Sequence file (*.txt)|*.txt");
  EXPECT_EQ(shown[2].text, "Clear the sequence?");
  EXPECT_EQ(shown[2].buttons, platform::MsgButtons::YesNo);
  EXPECT_EQ(shown[2].icon, platform::MsgIcon::None);
  EXPECT_EQ(shown[4].title, "Load sequence");
  EXPECT_EQ(shown[4].text, "Sequence file (*.txt)|*.txt");
}

TEST_F(HalderSequence, ALoadThatCannotReadItsFileChangesNothingOrKeepsTheRowsReadSoFar) {
  quillet::HalderSequence& s = seq();
  click("Btn_Seq_Read_TIMER_Reg");
  const Rows before = rows();
  // Each case gives the file's bytes, the rows expected after the load, and the one message
  // expected.
  struct {
    const char* bytes;
    Rows rows;  // empty: unchanged
    std::string message;
  } cases[] = {
      {"", {}, files.file("f.txt") + " holds no sequence. The lists are unchanged."},
      {"Command\tValue\r\nCommands\tValue in Hex (data only)\t\r\nINT Request\t48,000100\t\r\nWait\t6\t\r\n",
       {{"Commands", "Value in Hex (data only)"}},
       "Loading stopped at line 3 of " + files.file("f.txt") +
           ": a comma splits the line, and sequence lines cannot hold one. 1 row was loaded."},
  };
  for (const auto& c : cases) {
    // Binary mode writes the bytes unchanged. The temporary stream closes at the end of the
    // statement, before the load reads the file.
    std::ofstream(files.file("f.txt"), std::ios::binary) << c.bytes;
    dialogs.file(files.file("f.txt"));
    s.Cm_LOAD_Seq->click();
    EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{c.message});
    EXPECT_EQ(rows(), c.rows.empty() ? before : c.rows) << c.bytes;
  }
  // nullopt stands for a cancelled dialog. Load and Save each still show their dialog, which gives
  // the two boxes checked below.
  dialogs.file(std::nullopt);
  s.Cm_LOAD_Seq->click();
  dialogs.file(std::nullopt);
  s.Cm_SAVE_Seq->click();
  EXPECT_EQ(boxes().size(), 2u);
  EXPECT_EQ(rows(), (Rows{{"Commands", "Value in Hex (data only)"}})) << "cancel changes nothing";
}

TEST_F(HalderSequence, MoveUpMoveDownAndRemoveWorkOnTheSelectedRowBelowTheHeading) {
  quillet::HalderSequence& s = seq();
  // After setRows the heading H is row 0 and A, B, C are rows 1 to 3.
  const Rows start{{"A", "1"}, {"B", "2"}, {"C", "3"}};
  const std::pair<std::string, std::string> H{"Commands", "Value in Hex (data only)"}, A = start[0], B = start[1],
                                                                                       C = start[2];
  struct {
    int selected;  // -1: none
    // Pointer to member: each case names which of the two buttons is clicked through s.*c.button.
    QPushButton* quillet::HalderSequence::*button;
    Rows after;         // empty: unchanged, with the message
    int selectedAfter;  // when moved
  } cases[] = {
      {2, &quillet::HalderSequence::cm_MoveUp, {H, B, A, C}, 1},
      {3, &quillet::HalderSequence::cm_MoveUp, {H, A, C, B}, 2},
      {1, &quillet::HalderSequence::cm_MoveDown, {H, B, A, C}, 2},
      {2, &quillet::HalderSequence::cm_MoveDown, {H, A, C, B}, 3},
      {1, &quillet::HalderSequence::cm_MoveUp, {}, 0},
      {0, &quillet::HalderSequence::cm_MoveUp, {}, 0},
      {-1, &quillet::HalderSequence::cm_MoveUp, {}, 0},
      {3, &quillet::HalderSequence::cm_MoveDown, {}, 0},
      {0, &quillet::HalderSequence::cm_MoveDown, {}, 0},
      {-1, &quillet::HalderSequence::cm_MoveDown, {}, 0},
  };
  for (const auto& c : cases) {
    setRows(start);
    s.List_Val_read->clear();
    // The read-back column gets a second entry so that each case can show that moves never touch
    // it.
    s.List_Val_read->addItems({"Value in Hexadecimal", "read-back"});
    s.List_Commands->setCurrentRow(c.selected);
    // Selecting a row in the command list also selects the same row in the value list.
    EXPECT_EQ(s.List_Value->currentRow(), c.selected) << "a command and its value are selected together";
    (s.*c.button)->click();
    if (c.after.empty()) {
      EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Please select a valid command to move."});
      EXPECT_EQ(rows(), (Rows{H, A, B, C})) << c.selected;
    } else {
      EXPECT_TRUE(dialogs.nothingShown());
      EXPECT_EQ(rows(), c.after) << c.selected;
      EXPECT_EQ(s.List_Commands->currentRow(), c.selectedAfter);
      EXPECT_EQ(s.List_Value->currentRow(), c.selectedAfter);
    }
    EXPECT_EQ(texts(s.List_Val_read), (Texts{"Value in Hexadecimal", "read-back"})) << "never edited";
  }

  // Remove refuses the heading row and an empty selection, changing nothing and showing no
  // message.
  for (int selected : {0, -1}) {
    setRows(start);
    s.List_Commands->setCurrentRow(selected);
    s.Cm_Remove_Line->click();
    EXPECT_EQ(rows(), (Rows{H, A, B, C})) << selected;
  }
  // Removing row 2 (B) leaves A and C and clears the selection.
  s.List_Commands->setCurrentRow(2);
  s.Cm_Remove_Line->click();
  EXPECT_EQ(rows(), (Rows{H, A, C}));
  EXPECT_EQ(s.List_Commands->currentRow(), -1);
  EXPECT_TRUE(dialogs.nothingShown());
}

TEST_F(HalderSequence, InsertWaitPutsANumberAboveTheSelectedRowOrAtTheEnd) {
  quillet::HalderSequence& s = seq();
  const std::pair<std::string, std::string> H{"Commands", "Value in Hex (data only)"}, A{"A", "1"}, B{"B", "2"};
  struct {
    // The selected row is -1 for none; the case's text goes into the wait box.
    int selected;
    const char* text;
    Rows after;  // empty: refused
  } cases[] = {
      {-1, "6", {H, A, B, {"Wait", "6"}}},
      {2, "250", {H, A, {"Wait", "250"}, B}},
      {0, "6", {{"Wait", "6"}, H, A, B}},  // above the heading row, which then runs as row 1
      {-1, " 2.5 ", {H, A, B, {"Wait", " 2.5 "}}},
      {-1, "abc", {}},
      {-1, "", {}},
      {-1, "1,5", {}},
      {-1, "6ms", {}},
  };
  for (const auto& c : cases) {
    setRows({A, B});
    s.List_Commands->setCurrentRow(c.selected);
    s.Text_Wait->setText(c.text);
    s.Cm_Wait->click();
    if (c.after.empty()) {
      EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Enter a numeric value for the wait time."});
      EXPECT_EQ(rows(), (Rows{H, A, B})) << c.text;
    } else {
      EXPECT_EQ(rows(), c.after) << c.text;
      if (c.selected >= 0) {
        // Inserting above the selected row pushes that row down one, for example row 2 becomes row
        // 3.
        EXPECT_EQ(s.List_Commands->currentRow(), c.selected + 1) << "the selected row moved down";
      }
    }
  }
}
