// The Corvin panel's registers at addresses 10 to 20 driven through their
// controls: the timer lists, the watchdog refresh and Mode registers with
// the low-power options, Regulator, CAN, I/O, Interrupts with the device
// identification, and the two LIN registers: exact words, painted cells,
// the cascades between cells and aids, sequence rows and recorded lines.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <fstream>

#include "quillet/panels/common/ChoiceCombo.h"
#include "tests/quillet/panels/corvin/CorvinFixture.h"

using quillet::CorvinC;
using testing_support::CorvinFixture;
using testing_support::CorvinWord;
using testing_support::readAll;
using testing_support::TempDir;
using Words = std::vector<CorvinWord>;
using Rows = std::vector<std::string>;

namespace {

// Returns the key of the first checked option whose key lies between first and last inclusive, or
// -1 when none in that range is checked. The range lets one call inspect a single group inside a
// map that holds several groups, as with R_Can's groups 0-1, 2-3, 4-7 and 8-11. The defaults cover
// every key.
int selected(const std::map<int, QRadioButton*>& options, int first = 0, int last = 99) {
  for (const auto& [i, o] : options)
    if (i >= first && i <= last && o->isChecked()) return i;
  return -1;
}

}  // namespace

// Each test starts from a newly built panel given by CorvinFixture, and w points into that panel.
// If a test tears the fixture down and sets it up again, w has to be taken again.
class CorvinRegisterGroups : public CorvinFixture {
 protected:
  void SetUp() override {
    CorvinFixture::SetUp();
    // Taken only after the base SetUp has run, so w points at this test's panel.
    w = &panel();
  }
  // Box 6 of Ch_Init_Misc switches SPI parity. While it is on, a write sets the low bit of its
  // command byte when the data byte holds an even count of ones. For example, 0xFF (eight ones)
  // goes out as 0x55 instead of 0x54, while 0xE3 (five ones) keeps 0x54.
  void parity(bool on) { w->Ch_Init_Misc[6]->setChecked(on); }
  // Drops the first `from` rows, by default the list's heading row, so only rows the test added
  // are compared. from must not exceed the row count.
  Rows tail(const QListWidget* list, std::size_t from = 1) const {
    const Rows all = texts(list);
    return {all.begin() + static_cast<long>(from), all.end()};
  }

  CorvinC* w = nullptr;
};

TEST_F(CorvinRegisterGroups, TimerListsSetTheirFieldsByIndexAndTheWriteSendsThem) {
  startRecording();
  EXPECT_EQ(w->Combo_Wd->currentIndex(), -1) << "nothing chosen at start";
  EXPECT_EQ(w->Combo_Wd->currentText(), "Select WD Timer ");
  w->Combo_Wd->choose(12);       // "20 ms"
  w->Combo_Imcu_Stp->choose(7);  // "32 ms"
  EXPECT_EQ(w->Combo_Wd->currentText(), "20 ms");
  EXPECT_EQ(w->Timer0_W->cells().value(), 0xE3u);
  // The first write goes out with parity off and the second with parity on. Both send 0x54 because
  // 0xE3 holds an odd count of ones.
  w->Cm_Timer0_W->click();
  parity(true);  // 0xE3 holds five ones: no parity bit
  w->Cm_Timer0_W->click();
  // A write's command byte is 0x40 plus twice the register number. Timer 0 is register 10, the one
  // its read fills, so 0x40 + 20 = 0x54.
  EXPECT_EQ(words(), (Words{{0x54, 0xE3}, {0x54, 0xE3}}));
  EXPECT_EQ(recorded(), "Timer 0 Write\tE3\t\r\nTimer 0 Write\tE3\t\r\n");

  w->Combo_Wd->choose(31);  // "512 ms": bits 0-4 only
  EXPECT_EQ(w->Timer0_W->cells().value(), 0xFFu);
  // mark() sets the point from which words() reports, so the next check sees only this write.
  mark();
  w->Cm_Timer0_W->click();  // eight ones: the parity bit
  EXPECT_EQ(words(), (Words{{0x55, 0xFF}}));
  w->Combo_Fwu->choose(7);  // "542 ms" by its index: PRE 3, TIM 1
  w->Combo_Wd_Stp->choose(5);
  EXPECT_EQ(w->Timer2_W->cells().value(), 0xABu);
  // Index 0 in both lists brings Timer 2 back to 0x00, so each list rewrites its whole field
  // rather than adding bits to it.
  w->Combo_Fwu->choose(0);
  w->Combo_Wd_Stp->choose(0);
  EXPECT_EQ(w->Timer2_W->cells().value(), 0x00u);
  w->Combo_Cyc_Int->choose(15);
  w->Combo_Cyc_Sense->choose(1);
  EXPECT_EQ(w->Timer1_W->cells().value(), 0x8Fu);

  // Typing into a list's text, Enter included, changes no cell; nor does a click on a cell.
  QTest::keyClicks(w->Combo_Cyc_Int->lineEdit(), "3");
  QTest::keyClick(w->Combo_Cyc_Int->lineEdit(), Qt::Key_Return);
  w->Timer1_W->click(0);
  w->Timer1_W->click(6);
  EXPECT_EQ(w->Timer1_W->cells().value(), 0x8Fu);

  // Each sequence button appends one row to List_Commands and one to List_Value. The value is the
  // staged byte in hex without a leading zero, so Timer 2 at 0x00 gives "0", and a read row has an
  // empty value.
  w->Seq_Timer_W[0]->click();
  w->Seq_Timer_W[2]->click();
  w->Seq_Timer2_Rl->click();
  EXPECT_EQ(tail(w->List_Commands), (Rows{"Timer 0 Write", "Timer 2 Write", "Timer 2 Read Low"}));
  EXPECT_EQ(tail(w->List_Value), (Rows{"FF", "0", ""}));
  EXPECT_EQ(w->Seq_Timer2_Rl->text(), ">SEG");
  EXPECT_EQ(w->Combo_Fwu->itemText(11), "2096 ms");
}

TEST_F(CorvinRegisterGroups, TimerReadsPaintTheirRowsAndLeaveTheListsAndWriteRows) {
  startRecording();
  // Cyc_Sense is staged before the reads so the test can show that the reads leave both the write
  // row (0x90) and the list text ("8 ms") as they were.
  w->Combo_Cyc_Sense->choose(3);
  // The simulated device answers each read low with the low byte of the register read. Registers
  // 10 to 12 hold timers 0 to 2.
  device->registers[10].low = 0x81;
  device->registers[11].low = 0x42;
  device->registers[12].low = 0x24;
  mark();
  // A read low's command byte is twice the register number plus one, with data 0x00. Register 10
  // gives 0x15, 11 gives 0x17 and 12 gives 0x19.
  for (QPushButton* b : {w->Cm_Timer0_Rl, w->Cm_Timer1_Rl, w->Cm_Timer2_Rl}) b->click();
  EXPECT_EQ(words(), (Words{{0x15, 0x00}, {0x17, 0x00}, {0x19, 0x00}}));
  EXPECT_EQ(w->Timer0_Rl->cells().value(), 0x81u);
  EXPECT_EQ(w->Timer2_Rl->cells().value(), 0x24u);
  // Timer 1's read row shows a received 1 in its light blue, which is not the write colour.
  EXPECT_EQ(w->Timer1_Rl->cells().colour(1), quillet::colour::ReadOne);
  // Bit 0 of 0x42 is clear, so cell 0 keeps the window colour.
  EXPECT_EQ(w->Timer1_Rl->cells().colour(0), quillet::colour::SystemWindow);
  EXPECT_EQ(w->Timer1_W->cells().value(), 0x90u) << "the write row is not changed by a read";
  EXPECT_EQ(w->Combo_Cyc_Sense->currentText(), "8 ms");
  // Each recorded line is the command name, a tab, the value, a tab and CRLF. Read lows leave the
  // value empty.
  EXPECT_EQ(recorded(), "Timer 0 Read Low\t\t\r\nTimer 1 Read Low\t\t\r\nTimer 2 Read Low\t\t\r\n");
}

TEST_F(CorvinRegisterGroups, LowPowerModeOptionsStageTheModeCells) {
  EXPECT_EQ(w->Mode_Rm_W->cells().value(), 0x80u) << "cell 7 at start";
  EXPECT_TRUE(w->s_mode[1]->isChecked());
  // The steps run in order, and each one acts on the cells the one before left. After each action
  // the whole Mode row is checked, together with whether options 2 and 3 are enabled. The table
  // shows those two options are enabled only while Stop is chosen.
  struct Step {
    std::function<void()> act;
    unsigned value;
    bool featuresEnabled;
  } steps[] = {
      {[&] { w->s_mode[0]->setChecked(true); }, 0x60, false},      // Sleep
      {[&] { w->opt_s_mode[0]->setChecked(true); }, 0x70, false},  // FWU
      {[&] { w->opt_s_mode[1]->setChecked(true); }, 0x78, false},  // CYC_Sense
      {[&] { w->s_mode[1]->setChecked(true); }, 0x80, true},       // Stop clears the boxes
      {[&] { w->opt_s_mode[0]->setChecked(true); }, 0xC0, true},
      {[&] { w->opt_s_mode[3]->setChecked(true); }, 0xC8, true},
      {[&] { w->Mode_Rm_W->click(0); }, 0xC9, true},  // a cell click changes no option
  };
  for (const auto& s : steps) {
    s.act();
    EXPECT_EQ(w->Mode_Rm_W->cells().value(), s.value);
    EXPECT_EQ(w->opt_s_mode[2]->isEnabled(), s.featuresEnabled);
    EXPECT_EQ(w->opt_s_mode[3]->isEnabled(), s.featuresEnabled);
  }
  EXPECT_TRUE(w->opt_s_mode[3]->isChecked());
  w->s_mode[0]->setChecked(true);
  EXPECT_EQ(w->Mode_Rm_W->cells().value(), 0x60u) << "a mode choice clears the random and hand-set cells";
  // The mode choice also unchecks all four low-power options.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(w->opt_s_mode[i]->isChecked());
}

TEST_F(CorvinRegisterGroups, ModeWritesWakeUpAndTheirRows) {
  startRecording();
  w->opt_s_mode[2]->setChecked(true);
  // Under Stop, the start value 0x80 plus option 2's 0x10 stages 0x90. Button 0 sends that row as
  // it stands to register 14 (0x5C).
  w->Cm_Mode_RM_W[0]->click();
  // Button 1 sends 0x10 and clears the mode and option controls, leaving the row at 0x10, as the
  // checks below show.
  w->Cm_Mode_RM_W[1]->click();  // "Wake up by CSb"
  EXPECT_EQ(words(), (Words{{0x5C, 0x90}, {0x5C, 0x10}}));
  EXPECT_FALSE(w->s_mode[0]->isChecked());
  EXPECT_FALSE(w->s_mode[1]->isChecked());
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(w->opt_s_mode[i]->isChecked());
  EXPECT_EQ(w->Mode_Rm_W->cells().value(), 0x10u);
  // With no mode chosen, the boxes stage the Stop cells: FWU sets cell 6,
  // the clear CYC_Int box clears cell 4.
  w->opt_s_mode[0]->setChecked(true);
  EXPECT_EQ(w->Mode_Rm_W->cells().value(), 0x40u);
  parity(true);
  mark();
  w->Cm_Mode_RM_W[1]->click();
  EXPECT_EQ(words(), (Words{{0x5C, 0x10}})) << "0x10 holds one one: no parity bit";
  // Button 1's writes are recorded as well, so there are three lines: one from button 0 and two
  // from button 1.
  EXPECT_EQ(recorded(), "Mode RM Write\t90\t\r\nMode RM Write\t10\t\r\nMode RM Write\t10\t\r\n");

  w->Mode_Rm_W->click(0);
  w->Cm_Mode_RM_W[2]->click();  // ">SEQ WU CSb": "10" whatever the cells hold
  // Button 1 left the row at 0x10 and the cell 0 click made it 0x11. The sequence row therefore
  // shows "11", while button 2's row is "10" regardless of the cells.
  w->Seq_Mode_RM_W->click();
  w->Seq_Wd_Refresh_W->click();
  EXPECT_EQ(tail(w->List_Commands), (Rows{"Mode RM Write", "Mode RM Write", "One Simple Watchdog"}));
  EXPECT_EQ(tail(w->List_Value), (Rows{"10", "11", ""}));
}

TEST_F(CorvinRegisterGroups, WatchdogRefreshWriteAndModeReadLowRecordAsChosen) {
  startRecording();
  // Cells 1 and 7 stage 0x82, which goes to register 13 as 0x5A (0x40 + 26).
  w->Wd_Refresh_W->click(1);
  w->Wd_Refresh_W->click(7);
  w->Cm_Wd_Refresh_W->click();
  device->registers[13].low = 0x0F;
  device->registers[14].low = 0x5C;
  w->Cm_Wd_Refresh_Rl->click();
  w->Cm_Mode_Rm_Rl->click();  // "Leave DBG"
  EXPECT_EQ(words(), (Words{{0x5A, 0x82}, {0x1B, 0x00}, {0x1D, 0x00}}));
  // 0x0F has bit 0 set, so cell 0 of the refresh read row takes the read colour.
  EXPECT_EQ(w->Wd_Refresh_Rl->cells().colour(0), quillet::colour::ReadOne);
  EXPECT_EQ(w->Mode_Rm_Rl->cells().value(), 0x5Cu);
  EXPECT_EQ(recorded(), "Wd Refresh Read Low\t\t\r\nMode RM Read Low\t\t\r\n")
      << "the single WD write stays unrecorded";
  EXPECT_EQ(w->Cm_Wd_Refresh_W->text(), "Single WD write command");
}

TEST_F(CorvinRegisterGroups, ModeReadHighNamesTheModeFromItsCells) {
  startRecording();
  // Collects the texts of the visible labels 8 to 13. Each case expects exactly one of them.
  const auto shown = [&] {
    std::vector<std::string> out;
    for (int k = 8; k <= 13; ++k)
      if (!w->Mode_Rm_Rh_Label[k]->isHidden()) out.push_back(w->Mode_Rm_Rh_Label[k]->text().toStdString());
    return out;
  };
  EXPECT_TRUE(shown().empty()) << "all hidden at start";
  struct {
    std::uint16_t reply;
    const char* name;
  } cases[] = {{0x1B, "Normal Mode"},
               {0x03, "Init Mode"},
               {0x0B, "Flash Mode"},
               {0x13, "Normal Request Mode"},
               {0x80, "Low Power Vdd On Mode (Stop)"},
               {0xFF, "Low Power Vdd On Mode (Stop)"},
               {0x20, "Other Mode"},
               {0x78, "Other Mode"}};
  for (const auto& c : cases) {
    // Each case scripts the one reply the read high receives. The cells then hold that reply, and
    // exactly one label names it. 0x80 and 0xFF both name Stop, while 0x20 and 0x78 both give
    // "Other Mode".
    device->scriptedReplies = {c.reply};
    mark();
    w->Cm_Mode_Rm_Rh->click();
    EXPECT_EQ(words(), (Words{{0x1D, 0x80}}));
    EXPECT_EQ(w->Mode_Rm_Rh->cells().value(), c.reply);
    // std::hex makes a failing case print its reply in hex.
    EXPECT_EQ(shown(), std::vector<std::string>{c.name}) << std::hex << c.reply;
  }
  // A read low leaves the name as it is.
  w->Cm_Mode_Rm_Rl->click();
  EXPECT_EQ(shown(), std::vector<std::string>{"Other Mode"});
  // The 21 characters compared are the first line up to its second tab: "Mode RM Read High" is 17
  // characters, plus a tab, "80" and a tab.
  EXPECT_EQ(recorded().substr(0, 21), "Mode RM Read High\t80\t");
}

TEST_F(CorvinRegisterGroups, TheSimulatedDeviceAnswersItsModeToTheModeReadHigh) {
  // With no scripted reply, the simulated device answers with its own mode, which starts as Init
  // and shows label 8.
  w->Cm_Mode_Rm_Rh->click();
  EXPECT_FALSE(w->Mode_Rm_Rh_Label[8]->isHidden()) << "Init Mode";
  w->watchdog[14]->click();  // a refresh takes Init to Normal
  w->Cm_Mode_Rm_Rh->click();
  EXPECT_FALSE(w->Mode_Rm_Rh_Label[11]->isHidden()) << "Normal Mode";
  w->opt_s_mode[3]->setChecked(true);
  w->Cm_Mode_RM_W[0]->click();  // enter Stop with WD_Enable
  w->Cm_Mode_Rm_Rh->click();
  EXPECT_FALSE(w->Mode_Rm_Rh_Label[12]->isHidden()) << "Low Power Vdd On Mode (Stop)";
  // The simulated device's Stop reply here is 0x88. Like 0x80 and 0xFF, it shows label 12.
  EXPECT_EQ(w->Mode_Rm_Rh->cells().value(), 0x88u);
}

TEST_F(CorvinRegisterGroups, RegulatorCanAndIoCellsAndAidsDescribeOneAnother) {
  // Options 3 and 6 together stage 0x98.
  w->R_Reg[3]->setChecked(true);
  w->R_Reg[6]->setChecked(true);
  EXPECT_EQ(w->Regulator_W->cells().value(), 0x98u);
  // A cell click changes only that bit: 0x98 + 0x20 = 0xB8.
  w->Regulator_W->click(5);
  EXPECT_EQ(w->Regulator_W->cells().value(), 0xB8u) << "cell 5 alone";
  // Each cell click below is followed by the group it belongs to. 0xB8 loses 0x08 and then 0x80
  // and gains 0x02, and Ch_Reg[2] adds 0x04, ending at 0x36.
  w->Regulator_W->click(3);
  EXPECT_EQ(selected(w->R_Reg, 0, 3), 2);
  w->Regulator_W->click(7);
  EXPECT_EQ(selected(w->R_Reg, 4, 7), 4);
  w->Regulator_W->click(1);
  EXPECT_TRUE(w->Ch_Reg[1]->isChecked());
  w->Ch_Reg[2]->setChecked(true);
  EXPECT_EQ(w->Regulator_W->cells().value(), 0x36u);

  // CAN: options 6 and 7 both read "SLOW" and stage codes 2 and 3.
  EXPECT_EQ(w->R_Can[6]->text(), w->R_Can[7]->text());
  w->R_Can[7]->setChecked(true);
  EXPECT_EQ(w->Can_W->cells().value(), 0x30u);
  w->R_Can[6]->setChecked(true);
  EXPECT_EQ(w->Can_W->cells().value(), 0x20u);
  // Cells 0 and 3 take the row from 0x20 to 0x29, and groups 0-1 and 2-3 follow to options 1 and
  // 3.
  w->Can_W->click(0);
  w->Can_W->click(3);
  EXPECT_EQ(selected(w->R_Can, 0, 1), 1);
  EXPECT_EQ(selected(w->R_Can, 2, 3), 3);
  w->R_Can[0]->setChecked(true);  // cell 0 cleared, cell 3 still set
  w->R_Can[10]->setChecked(true);
  w->Can_W->click(1);  // re-selects the CAN_INT and wake-up options, leaves the others
  EXPECT_EQ(selected(w->R_Can, 0, 1), 0);
  EXPECT_EQ(selected(w->R_Can, 2, 3), 3);
  EXPECT_EQ(selected(w->R_Can, 4, 7), 6);
  EXPECT_EQ(selected(w->R_Can, 8, 11), 10);
  // After option 0 cleared cell 0, the row was 0x28. Option 10 added 0x80 and cell 1 added 0x02,
  // giving 0xAA.
  EXPECT_EQ(w->Can_W->cells().value(), 0xAAu);
  // Clearing cell 7 moves group 8-11 back to option 8.
  w->Can_W->click(7);
  EXPECT_EQ(selected(w->R_Can, 8, 11), 8);

  // I/O: the options selected at start stage nothing.
  EXPECT_EQ(selected(w->R_I_O, 8, 11), 8);
  EXPECT_EQ(w->IO_W->cells().value(), 0u);
  // Cell 5 stages 0x20 and moves group 8-11 to option 10. Option 7 then adds 0x0C to make 0x2C.
  w->IO_W->click(5);
  EXPECT_EQ(selected(w->R_I_O, 8, 11), 10);
  EXPECT_EQ(w->R_I_O[10]->text(), "N/A");
  w->R_I_O[7]->setChecked(true);
  EXPECT_EQ(w->IO_W->cells().value(), 0x2Cu);

  // With parity off, registers 15, 16 and 17 give command bytes 0x5E, 0x60 and 0x62. With parity
  // on, 0x2C (three ones) keeps 0x62, while 0x36 (four ones) becomes 0x5F.
  w->Cm_Regulator_W->click();
  w->Cm_Can_W->click();
  w->Cm_Io_W->click();
  parity(true);
  w->Cm_Io_W->click();         // 0x2C holds three ones
  w->Cm_Regulator_W->click();  // 0x36 four
  EXPECT_EQ(words(), (Words{{0x5E, 0x36}, {0x60, 0x2A}, {0x62, 0x2C}, {0x62, 0x2C}, {0x5F, 0x36}}));
}

TEST_F(CorvinRegisterGroups, RegulatorCanAndIoReadsAndRows) {
  startRecording();
  device->registers[15].low = 0x81;
  // Registers are set as {low, high}. A read high sends data 0x80 and paints the high byte.
  device->registers[16] = {0x42, 0xC0};
  device->registers[17] = {0x18, 0x01};
  for (QPushButton* b : {w->Cm_Regulateur_Rl, w->Cm_CAN_Rl, w->Cm_CAN_Rh, w->Cm_Io_Rl, w->Cm_I0_Rh}) b->click();
  EXPECT_EQ(words(), (Words{{0x1F, 0x00}, {0x21, 0x00}, {0x21, 0x80}, {0x23, 0x00}, {0x23, 0x80}}));
  // 0x81 has bit 7 set, 0x18 has bit 3 set and IO's high byte 0x01 has bit 0 set, so those cells
  // take the read colour.
  EXPECT_EQ(w->Regulateur_Rl->cells().colour(7), quillet::colour::ReadOne);
  EXPECT_EQ(w->CAN_Rl->cells().value(), 0x42u);
  EXPECT_EQ(w->CAN_Rh->cells().value(), 0xC0u);
  EXPECT_EQ(w->IO_Rl->cells().colour(3), quillet::colour::ReadOne);
  EXPECT_EQ(w->IO_Rh->cells().colour(0), quillet::colour::ReadOne);
  // Read high lines record their data byte 0x80 as "80", while read lows record an empty value.
  EXPECT_EQ(recorded(),
            "Regulator Read Low\t\t\r\nCAN Read Low\t\t\r\nCAN Read High\t80\t\r\nIO Read Low\t\t\r\n"
            "IO Read High\t80\t\r\n");
  // Option 1 stages 0x08, which the Regulator sequence row shows as "8".
  w->R_Reg[1]->setChecked(true);
  for (QPushButton* b :
       {w->Seq_Regulator_W, w->Seq_Regulateur_Rl, w->Seq_Can_W, w->Seq_Can_Rh, w->Seq_IO_Rl, w->Seq_IO_Rh, w->Seq_Io_W})
    b->click();
  EXPECT_EQ(tail(w->List_Commands), (Rows{"Regulator Write", "Regulator Read Low", "CAN Write", "CAN Read High",
                                          "IO Read Low", "IO Read High", "IO Write"}));
  EXPECT_EQ(tail(w->List_Value), (Rows{"8", "", "0", "80", "", "80", "0"}));
  EXPECT_EQ(w->Seq_IO_Rh->text(), ">SEG");
}

TEST_F(CorvinRegisterGroups, InterruptBoxesAndCellsAndTheDeviceIdentification) {
  // Cell 2 checks box 2 even though that box is hidden.
  w->Interrupts_W->click(2);
  EXPECT_TRUE(w->Ch_interrupts[2]->isChecked()) << "the hidden SAFE INT box";
  EXPECT_TRUE(w->Ch_interrupts[2]->isHidden());
  w->Ch_interrupts[7]->setChecked(true);
  w->Ch_interrupts[2]->setChecked(false);
  EXPECT_EQ(w->Interrupts_W->cells().value(), 0x80u);
  // Filling an unrelated row with 0xFF shows that the Interrupts sequence row reads no row but its
  // own.
  w->CAN_RFl->change([](quillet::CellRow& cells) { cells.setValue(0xFF); });
  w->Seq_Interrupts_W->click();
  EXPECT_EQ(tail(w->List_Value), Rows{"80"}) << "the Interrupts cells only";
  w->Cm_Interrupts_W->click();
  // Interrupts is register 18: 0x40 + 36 = 0x64.
  EXPECT_EQ(words(), (Words{{0x64, 0x80}}));

  startRecording();
  // Each case puts its ID in register 18's high byte and reads it with 0x25, 0x80. Label 14 shows
  // the text picked from that byte, and 0x00 gives the setup warning.
  struct {
    std::uint8_t id;
    const char* text;
  } cases[] = {{0xE9, "5V - CorvinCD - v2.0"},
               {0x18, "3.3V - CorvinA - v4.-1"},
               {0x47, "3.3V - CorvinCS - v1.6"},
               {0x00, "Make sure set up is correct"}};
  for (const auto& c : cases) {
    device->registers[18].high = c.id;
    mark();
    w->Cm_Interrupts_Rh->click();
    EXPECT_EQ(words(), (Words{{0x25, 0x80}}));
    EXPECT_EQ(w->Mode_Rm_Rh_Label[14]->text().toStdString(), c.text);
    EXPECT_EQ(w->interrupts_Rh->cells().value(), c.id);
  }
  std::string lines;
  // Every read high is recorded the same way, so the four cases give four identical lines.
  for (int k = 0; k < 4; ++k) lines += "Interrupts Read High\t80\t\r\n";
  EXPECT_EQ(recorded(), lines) << "recorded whatever the byte, the empty one too";
}

TEST_F(CorvinRegisterGroups, LinCellsBoxesAndOptionsWriteWithAndWithoutParity) {
  startRecording();
  // Cells 0, 2 and 6 stage 0x45, and the boxes and option group 4-7 follow.
  for (int cell : {0, 2, 6}) w->Lin0_W->click(cell);
  EXPECT_TRUE(w->Ch_Lin[0]->isChecked()) << "LIN 1 termination Switch ON";
  EXPECT_TRUE(w->Ch_Lin[2]->isChecked()) << "LIN 1 side: below 6V";
  EXPECT_FALSE(w->Ch_Lin[1]->isChecked());
  EXPECT_EQ(selected(w->R_Lin0, 4, 7), 5) << "\"Not used\"";
  w->Cm_Lin0_W->click();
  w->Ch_Init_Misc[6]->setChecked(true);  // "Enable SPI Parity"
  // Clearing cell 6 leaves 0x05, two ones, so with parity on register 19's command becomes 0x67.
  // The recorded value drops the leading zero: "5".
  w->Lin0_W->click(6);
  EXPECT_EQ(selected(w->R_Lin0, 4, 7), 4);
  w->Cm_Lin0_W->click();
  EXPECT_EQ(words(), (Words{{0x66, 0x45}, {0x67, 0x05}}));
  EXPECT_EQ(recorded(), "LIN 0 Write\t45\t\r\nLIN 0 Write\t5\t\r\n");

  // Option 3 adds 0x30, option 7 adds 0xC0 and option 0 takes the 0x30 back out, so the row goes
  // 0x35, 0xF5, 0xC5.
  w->R_Lin0[3]->setChecked(true);  // "Fast"
  EXPECT_EQ(w->Lin0_W->cells().value(), 0x35u);
  w->R_Lin0[7]->setChecked(true);  // "Tx Rx (transmitter enable if Tx recessive)"
  EXPECT_EQ(w->Lin0_W->cells().value(), 0xF5u);
  w->R_Lin0[0]->setChecked(true);  // "20kb/s"
  EXPECT_EQ(w->Lin0_W->cells().value(), 0xC5u);
  // Setting cell 5 makes 0xE5 and moves group 0-3 to option 2.
  w->Lin0_W->click(5);
  EXPECT_EQ(selected(w->R_Lin0, 0, 3), 2) << "N/A";

  // Cell 2 stages 0x04, and cells 1 and 3 bring it to 0x0E.
  w->Lin1_W->click(2);
  EXPECT_TRUE(w->Ch_Lin[1]->isChecked()) << "LIN 2 termination Switch ON";
  w->Lin1_W->click(1);
  w->Lin1_W->click(3);
  EXPECT_EQ(w->Lin1_W->cells().value(), 0x0Eu);
  w->Ch_Lin[3]->setChecked(true);
  EXPECT_EQ(w->Lin1_W->cells().value(), 0x0Fu) << "the LIN 2 side's low-supply box sets LIN 1 cell 0";
  // The LIN 1 row keeps the 0xE5 it had before.
  EXPECT_EQ(w->Lin0_W->cells().value(), 0xE5u);
}

TEST_F(CorvinRegisterGroups, LinReadsAndRows) {
  device->registers[19] = {0x11, 0x80};
  device->registers[20] = {0x22, 0x40};
  // LIN registers 19 and 20 give read bytes 0x27 and 0x29. A read high sends data 0x80.
  for (QPushButton* b : {w->Cm_Lin0_Rl, w->CM_Lin0_Rh, w->Cm_Lin1_Rl, w->Cm_Lin1_Rh}) b->click();
  EXPECT_EQ(words(), (Words{{0x27, 0x00}, {0x27, 0x80}, {0x29, 0x00}, {0x29, 0x80}}));
  EXPECT_EQ(w->Lin0_Rl->cells().colour(0), quillet::colour::ReadOne);
  EXPECT_EQ(w->Lin0_Rh->cells().colour(7), quillet::colour::ReadOne);
  EXPECT_EQ(w->Lin1_Rl->cells().value(), 0x22u);
  EXPECT_EQ(w->Lin1_Rh->cells().value(), 0x40u);
  EXPECT_EQ(w->Cm_Lin1_Rh->text(), "Lin 2");
  // Cell 4 stages 0x10, which the LIN 1 write row shows as "10".
  w->Lin1_W->click(4);
  for (QPushButton* b : {w->Seq_Lin1_W, w->Seq_Lin0_Rl, w->Seq_Lin1_Rh}) b->click();
  EXPECT_EQ(tail(w->List_Commands), (Rows{"LIN 1 Write", "LIN 0 Read Low", "LIN 1 Read High"}));
  EXPECT_EQ(tail(w->List_Value), (Rows{"10", "", "80"}));
}
