// The Corvin panel's flag reads, its "Read all", ">All" and "General
// Flags" buttons, and the automatic read with its master and select-all
// boxes, driven through the controls.
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <fstream>

#include "tests/quillet/panels/corvin/CorvinFixture.h"

using quillet::CorvinC;
using testing_support::CorvinFixture;
using testing_support::CorvinWord;
using testing_support::readAll;
using testing_support::TempDir;
using Words = std::vector<CorvinWord>;
using Rows = std::vector<std::string>;

namespace {

// The message expected whenever a transfer fails during a read.
constexpr const char* kCheckCable = "Check the USB cable and restart program";

}  // namespace

// Caches the panel loaded by the base SetUp. ticked() lists the read_auto indices whose box is
// checked, in the container's iteration order, which the expectations take as ascending.
class CorvinReadAll : public CorvinFixture {
 protected:
  void SetUp() override {
    CorvinFixture::SetUp();
    w = &panel();
  }
  std::vector<int> ticked() const {
    std::vector<int> out;
    for (const auto& [i, box] : w->read_auto)
      if (box->isChecked()) out.push_back(i);
    return out;
  }

  CorvinC* w = nullptr;
};

// The three flag buttons send (0xE5, 0x00), (0xE5, 0x80) and (0xDF, 0x00). The interrupt row's
// cells 0-7 follow 0x0F and cells 8-15 follow 0x15.
TEST_F(CorvinReadAll, FlagReadsPaintTheirRowsAndSafeRstOnlyTheUpperHalf) {
  startRecording();
  device->flags[18] = {0x0F, 0x15};
  device->flags[15].low = 0x80;
  device->status = 0xA0;
  w->Cm_RFl[4]->click();  // "Safe INT"
  w->Cm_RFh[4]->click();  // "Safe RST"
  w->Cm_RFl[1]->click();  // "Reg Low"
  EXPECT_EQ(words(), (Words{{0xE5, 0x00}, {0xE5, 0x80}, {0xDF, 0x00}}));
  EXPECT_EQ(w->Interrupts_RFl->count(), 16);
  for (int i = 0; i < 16; ++i) {
    // For example, cell 10 is (0x15 >> 2) & 1 = 1, so it is painted ReadOne, while cell 4 is (0x0F
    // >> 4) & 1 = 0.
    const bool one = i < 8 ? (0x0F >> i) & 1 : (0x15 >> (i - 8)) & 1;
    EXPECT_EQ(w->Interrupts_RFl->cells().colour(i), one ? quillet::colour::ReadOne : quillet::colour::SystemWindow)
        << i;
  }
  // Register 15's flag low byte 0x80 paints only cell 7 of the regulator row.
  EXPECT_EQ(w->Regulator_RFl->cells().colour(7), quillet::colour::ReadOne);
  // A flag read repaints only the upper half of Reg_W, here with status 0xA0.
  EXPECT_EQ(w->Reg_W->cells().value() >> 8, 0xA0u) << "the status half";
  // Each recorded line is name, tab, value, tab and CRLF. High reads record "80" as their value
  // and low reads record nothing.
  EXPECT_EQ(recorded(),
            "Interrupts Read Flag Low\t\t\r\nInterrupts Read Flag High\t80\t\r\nRegulator Read Flag Low\t\t\r\n");

  // The Seq buttons append rows to the sequence lists without sending anything. Row 0 of each list
  // is the header, so it is skipped.
  w->Seq_RFl[7]->click();  // beside "Safe RST"
  w->Seq_RFl[0]->click();
  w->Seq_RFh[3]->click();
  const Rows commands = texts(w->List_Commands);
  EXPECT_EQ(Rows(commands.begin() + 1, commands.end()),
            (Rows{"Interrupts Read Flag High", "Mode RM Read Flag Low", "IO Read Flag High"}));
  const Rows values = texts(w->List_Value);
  EXPECT_EQ(Rows(values.begin() + 1, values.end()), (Rows{"80", "", "80"}));
}

// "Read all" on each tab sends the plan for the ticked device option. A null button means the low
// tab's first "Read all".
TEST_F(CorvinReadAll, ReadAllSendsTheReadsOfTheChosenDevice) {
  struct Case {
    int device;  // opt_vb index
    QPushButton* CorvinC::*button;
    Words words;
  } cases[] = {
      {2,
       nullptr,
       {{0x01, 0},
        {0x0B, 0},
        {0x0D, 0},
        {0x0F, 0},
        {0x11, 0},
        {0x13, 0},
        {0x15, 0},
        {0x17, 0},
        {0x19, 0},
        {0x1B, 0},
        {0x1F, 0},
        {0x21, 0},
        {0x23, 0},
        {0x25, 0},
        {0x27, 0},
        {0x29, 0}}},
      {5,
       nullptr,
       {{0x0B, 0},
        {0x0D, 0},
        {0x0F, 0},
        {0x11, 0},
        {0x13, 0},
        {0x15, 0},
        {0x17, 0},
        {0x19, 0},
        {0x1B, 0},
        {0x1F, 0},
        {0x21, 0},
        {0x23, 0},
        {0x25, 0}}},
      {2,
       &CorvinC::Cm_ReadAll_Rh,
       {{0x1D, 0x80}, {0x21, 0x80}, {0x23, 0x80}, {0x25, 0x80}, {0x27, 0x80}, {0x29, 0x80}}},
      {3, &CorvinC::Cm_ReadAll_Rh, {{0x1D, 0x80}, {0x21, 0x80}, {0x23, 0x80}, {0x25, 0x80}, {0x27, 0x80}}},
      {2,
       &CorvinC::Cm_ReadAll_RFl,
       {{0xDF, 0},
        {0xE1, 0},
        {0xE3, 0},
        {0xE5, 0},
        {0xE7, 0},
        {0xE9, 0},
        {0xDD, 0x80},
        {0xDF, 0x80},
        {0xE1, 0x80},
        {0xE3, 0x80},
        {0xE5, 0x80}}},
      {4,
       &CorvinC::Cm_ReadAll_RFl,
       {{0xDF, 0},
        {0xE1, 0},
        {0xE3, 0},
        {0xE5, 0},
        {0xDD, 0x80},
        {0xDF, 0x80},
        {0xE1, 0x80},
        {0xE3, 0x80},
        {0xE5, 0x80}}},
  };
  for (const auto& c : cases) {
    w->opt_vb[c.device]->setChecked(true);
    mark();
    (c.button ? w->*c.button : w->Cm_ReadAll_Rl[0])->click();
    EXPECT_EQ(words(), c.words) << "device option " << c.device;
  }
  EXPECT_TRUE(dialogs.nothingShown());
}

// Option 4 is CorvinB, which has no LIN, so the high run makes four reads and the flag run nine.
// All thirteen are recorded in the order they were sent.
TEST_F(CorvinReadAll, ReadAllPaintsDecodesAndRecordsLikeItsButtons) {
  startRecording();
  device->registers[18].high = 0xE9;
  device->registers[10].low = 0x33;
  w->opt_vb[4]->setChecked(true);  // CorvinB: no LIN
  w->Cm_ReadAll_Rh->click();
  EXPECT_EQ(w->Mode_Rm_Rh_Label[14]->text(), "5V - CorvinCD - v2.0");
  // Label 8 shows the Init mode because the simulated device starts in Init.
  EXPECT_FALSE(w->Mode_Rm_Rh_Label[8]->isHidden()) << "the simulated device starts in Init";
  w->Cm_ReadAll_RFl->click();
  EXPECT_EQ(recorded(),
            "Mode RM Read High\t80\t\r\nCAN Read High\t80\t\r\nIO Read High\t80\t\r\nInterrupts Read High\t80\t\r\n"
            "Regulator Read Flag Low\t\t\r\nCAN Read Flag Low\t\t\r\nIO Read Flag Low\t\t\r\n"
            "Interrupts Read Flag Low\t\t\r\nMode RM Read Flag High\t80\t\r\nRegulator Read Flag High\t80\t\r\n"
            "CAN Read Flag High\t80\t\r\nIO Read Flag High\t80\t\r\nInterrupts Read Flag High\t80\t\r\n");
  // Register 10's low byte 0x33 ends up in Timer0_Rl's cells.
  w->Cm_ReadAll_Rl[0]->click();
  EXPECT_EQ(w->Timer0_Rl->cells().value(), 0x33u);
}

// A stale USBFailed is tested once, after the plan's first reads: two for CorvinCD (MUX and Init
// Vreg), one for CorvinA, and one for the high and flag runs. It then stops the run.
TEST_F(CorvinReadAll, ReadAllTestsTheAdapterFailureOnceAfterItsFirstReads) {
  g().USBFailed = true;  // left from an earlier failure; the transfers work again
  w->Cm_ReadAll_Rl[0]->click();
  EXPECT_EQ(words(), (Words{{0x01, 0x00}, {0x0B, 0x00}})) << "MUX and Init Vreg, then the stop";
  w->opt_vb[5]->setChecked(true);  // CorvinA: no MUX
  mark();
  w->Cm_ReadAll_Rl[0]->click();
  EXPECT_EQ(words(), (Words{{0x0B, 0x00}}));
  mark();
  w->Cm_ReadAll_Rh->click();
  w->Cm_ReadAll_RFl->click();
  EXPECT_EQ(words(), (Words{{0x1D, 0x80}, {0xDF, 0x00}}));

  // A transfer that fails on the first read stops the run after it.
  g().USBFailed = false;
  adapter->behaviour.dropTransfers = true;
  mark();
  w->Cm_ReadAll_Rh->click();
  EXPECT_EQ(words(), (Words{{0x1D, 0x80}}));
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{kCheckCable});
}

// The ">All" buttons append every row even on CorvinA. Rows follow the click order: 11 flag rows,
// 16 low rows and 6 high rows, which is 34 with the header. No transfer is made.
TEST_F(CorvinReadAll, AllButtonsAppendTheirRowsWhateverTheDevice) {
  w->opt_vb[5]->setChecked(true);  // CorvinA
  w->Seq_All_RFl->click();
  EXPECT_EQ(w->List_Commands->count(), 12) << "eleven rows after the header";
  w->Cm_ReadAll_Rl[2]->click();
  w->Seq_All_Rh->click();
  const Rows commands = texts(w->List_Commands);
  const Rows values = texts(w->List_Value);
  ASSERT_EQ(commands.size(), 1u + 11 + 16 + 6);
  EXPECT_EQ(commands[1], "Mode RM Read Flag High");
  EXPECT_EQ(commands[11], "Interrupts Read Flag High");
  EXPECT_EQ(commands[12], "MUX Read Low");
  EXPECT_EQ(commands[27], "LIN 1 Read Low");
  EXPECT_EQ(commands[28], "Mode RM Read High");
  EXPECT_EQ(commands[33], "LIN 1 Read High");
  EXPECT_EQ(values[2], "");
  EXPECT_EQ(values[3], "80");
  EXPECT_EQ(values[12], "");
  EXPECT_EQ(values[33], "80");
  EXPECT_TRUE(words().empty());
}

// General Flags paints all 16 cells, status 0x81 over flags 0x5A, which gives 0x815A. A regulator
// read then replaces only the upper byte with 0x02, which gives 0x025A.
TEST_F(CorvinReadAll, GeneralFlagsRepaintAllSixteenStatusCellsAReadOnlyTheUpperHalf) {
  device->generalFlags = 0x5A;
  device->status = 0x81;
  w->Cm_ReadAll_Rl[1]->click();
  EXPECT_EQ(words(), (Words{{0xBF, 0x00}}));
  EXPECT_EQ(w->Reg_W->cells().value(), 0x815Au);
  device->status = 0x02;
  device->registers[15].low = 0xFF;
  w->Cm_Regulateur_Rl->click();
  EXPECT_EQ(w->Reg_W->cells().value(), 0x025Au);
}

// Ticking box 37 also ticks master box 34 and box 38, and starts a 500 ms timer. Unticking the
// master clears every box and stops the timer.
TEST_F(CorvinReadAll, MasterAndSelectAllBoxesKeepEachOtherInLine) {
  w->read_auto[37]->setChecked(true);
  EXPECT_EQ(ticked(), (std::vector<int>{34, 37, 38}));
  EXPECT_TRUE(w->timer_auto->isActive());
  EXPECT_EQ(w->timer_auto->interval(), 500);
  w->read_auto[34]->setChecked(false);
  EXPECT_TRUE(ticked().empty());
  EXPECT_FALSE(w->timer_auto->isActive());

  // Box 10 was ticked before select-all box 41, yet ends up unticked, because select-all forces it
  // off.
  w->read_auto[10]->setChecked(true);
  w->read_auto[23]->setChecked(true);
  w->read_auto[41]->setChecked(true);
  std::vector<int> low;
  for (int b : ticked())
    if (b <= 16) low.push_back(b);
  EXPECT_EQ(low, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16})) << "\"Leave DBG\" stays out";
  // Flag select-all box 43 ticks 33 and 35. Unticking it clears 35 but not 23, which is outside
  // its group.
  w->read_auto[43]->setChecked(true);
  EXPECT_TRUE(w->read_auto[35]->isChecked());
  EXPECT_TRUE(w->read_auto[33]->isChecked());
  w->read_auto[43]->setChecked(false);
  EXPECT_TRUE(w->read_auto[23]->isChecked()) << "never touched by the flag tab's box";
  EXPECT_FALSE(w->read_auto[35]->isChecked());
  // High select-all box 42 ticks 22. The master is off, so the timer stays stopped.
  w->read_auto[42]->setChecked(true);
  EXPECT_TRUE(w->read_auto[22]->isChecked());
  EXPECT_FALSE(w->timer_auto->isActive()) << "ticking reads starts nothing";
}

// A pass follows autoReadPass order, not the order of ticking: boxes 0, 17, 30, then 36 for
// General Flags. That gives four words per pass but only three recorded lines, since General Flags
// is not recorded.
TEST_F(CorvinReadAll, ATickRunsTheTickedReadsInOrderAndRecordsThem) {
  startRecording();
  for (int box : {30, 17, 0, 36}) w->read_auto[box]->setChecked(true);
  w->read_auto[38]->setChecked(true);
  w->timer_auto_Timer();
  EXPECT_EQ(words(), (Words{{0x01, 0x00}, {0x1D, 0x80}, {0xDD, 0x80}, {0xBF, 0x00}}));
  w->timer_auto_Timer();
  EXPECT_EQ(words().size(), 8u);
  EXPECT_EQ(recorded(),
            "MUX Read Low\t\t\r\nMode RM Read High\t80\t\r\nMode RM Read Flag High\t80\t\r\n"
            "MUX Read Low\t\t\r\nMode RM Read High\t80\t\r\nMode RM Read Flag High\t80\t\r\n");
  EXPECT_TRUE(w->timer_auto->isActive());
}

// With USBFailed set, the tick reads nothing and stops the timer but leaves the master ticked.
// Unticking and then ticking it restarts the timer.
TEST_F(CorvinReadAll, ATickWithTheAdapterFailedReadsNothingAndStopsTheTimer) {
  w->read_auto[0]->setChecked(true);
  w->read_auto[34]->setChecked(true);
  g().USBFailed = true;
  w->timer_auto_Timer();
  EXPECT_TRUE(words().empty());
  EXPECT_FALSE(w->timer_auto->isActive());
  EXPECT_TRUE(w->read_auto[34]->isChecked()) << "until a master box is ticked again";
  g().USBFailed = false;
  w->read_auto[34]->setChecked(false);
  w->read_auto[34]->setChecked(true);
  EXPECT_TRUE(w->timer_auto->isActive());
}

// withoutDevice makes the tick fail and stop. After reconnecting, ticking master 34 restarts the
// timer, and the next tick reads boxes 0, 1, 17 and 30.
TEST_F(CorvinReadAll, AnAutomaticReadSwitchedOffByAFailureReadsAgainOnceTicked) {
  withoutDevice();
  for (int box : {0, 1, 17, 30, 38}) w->read_auto[box]->setChecked(true);
  w->timer_auto_Timer();
  dialogs.take();
  ASSERT_FALSE(w->timer_auto->isActive());
  // With a device again, ticking a master box reads as before.
  g().USBConnected = true;
  w->read_auto[34]->setChecked(true);
  EXPECT_TRUE(w->timer_auto->isActive());
  w->timer_auto_Timer();
  EXPECT_TRUE(dialogs.nothingShown());
  EXPECT_EQ(words(), (Words{{0x01, 0x00}, {0x0B, 0x00}, {0x1D, 0x80}, {0xDD, 0x80}}));
}

// The message box of the failed read runs a nested tick through onBox. That nested tick must send
// nothing, so only the first read appears.
TEST_F(CorvinReadAll, NoTickRunsInsideAnotherNorUnderAnOpenBox) {
  for (int box : {0, 1}) w->read_auto[box]->setChecked(true);
  // A failed transfer's box runs a nested event loop, in which the timer fires again.
  adapter->behaviour.dropTransfers = true;
  int nested = 0;
  dialogs.onBox = [&] {
    if (nested++ == 0) w->timer_auto_Timer();
  };
  w->timer_auto_Timer();
  EXPECT_EQ(words(), (Words{{0x01, 0x00}})) << "the pass ends at its failed read; none from the nested tick";
  dialogs.onBox = nullptr;
  dialogs.take();

  adapter->behaviour.dropTransfers = false;
  // The failed transfer left USBFailed set, and it is cleared so that the modal-box case reads.
  g().USBFailed = false;
  QDialog box;
  box.setModal(true);
  box.show();
  mark();
  // While a modal dialog is shown, a tick sends nothing. Once it is hidden, the tick reads boxes 0
  // and 1, which is two words.
  w->timer_auto_Timer();
  EXPECT_TRUE(words().empty());
  box.hide();
  w->timer_auto_Timer();
  EXPECT_EQ(words().size(), 2u);
}
