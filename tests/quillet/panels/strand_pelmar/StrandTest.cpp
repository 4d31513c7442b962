// The Strand window driven through its controls on the simulated adapter
// with the Strand register model behind it.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include "quillet/core/Colours.h"
#include "quillet/core/NumberText.h"
#include "quillet/panels/strand_pelmar/PanelWidgets.h"
#include "sim/adapter/StrandPelmarDevices.h"
#include "tests/quillet/panels/strand_pelmar/PanelFixture.h"
#include "tests/support/AccessibleText.h"

using quillet::Strand;
using testing_support::kWordFailures;
using testing_support::messageOf;
using testing_support::nameOf;
using testing_support::reachesTheAdapter;
using testing_support::Transfer;
using testing_support::WordFailure;

namespace {

// Fixture that answers the adapter from a simulated Strand device. It sets a configured 16-bit
// length, a configured type 3 and a current type 4 before each test, so tests can tell what the
// window forces at load from what it restores at unload.
class StrandPanel : public testing_support::StrandPelmarFixture {
 protected:
  void SetUp() override {
    StrandPelmarFixture::SetUp();
    // Without the device, transfers and status reads would have no register model to answer them.
    adapter->behaviour.device = device;
    g().ConfiguredSPIWordLength = 16;
    g().ConfiguredSPIType = 3;
    g().SPIType = 4;  // as the Strand tab's record leaves it
  }
  // The first call loads the window, and the tests rely on that to reload it after unload().
  Strand& panel() { return panels->strand.get(); }
  // The on flags of the adapter's Strand watchdog commands since mark().
  std::vector<int> watchdog() const {
    std::vector<int> out;
    // Byte 3 of each watchdog frame is its on flag, 0x01 or 0x00, as the frames expected in the
    // period-bar test show.
    for (const auto& f : watchdogCommands()) out.push_back(f[3]);
    return out;
  }
  // The four flag cells of one register, bit 0 first.
  std::vector<std::uint32_t> cellColours(int reg) {
    std::vector<std::uint32_t> out;
    for (int bit = 0; bit < 4; ++bit) out.push_back(panel().flagCells[reg][bit]->colour());
    return out;
  }

  // A fresh device per test, so status set by one test never reaches another.
  std::shared_ptr<sim::StrandDevice> device = std::make_shared<sim::StrandDevice>();
};

// The colours a read paints for a 1 bit and for a 0 bit.
constexpr std::uint32_t kSet = quillet::colour::FlagSet, kClear = quillet::colour::Highlight;

// Loading forces 8-bit words, keeps the current type 4 and sizes WordToSend to eight zeros.
// Unloading puts back 16 bits, the configured type 3 and sixteen zeros, and sends no watchdog
// command.
TEST_F(StrandPanel, LoadForcesEightBitsKeepingTheTypeAndUnloadRestoresTheConfiguredOnes) {
  panel();
  EXPECT_EQ(g().StrandPanelOpen, 1);
  EXPECT_EQ(g().SPIWordLength, 8);
  EXPECT_EQ(g().SPIType, 4);
  EXPECT_EQ(g().WordToSend, std::vector<quillet::Integer>(8, 0));
  ASSERT_TRUE(panels->strand.unload());
  EXPECT_EQ(g().StrandPanelOpen, 0);
  EXPECT_EQ(g().SPIWordLength, 16);
  EXPECT_EQ(g().SPIType, 3);
  EXPECT_EQ(g().WordToSend, std::vector<quillet::Integer>(16, 0));
  EXPECT_TRUE(watchdog().empty()) << "closing leaves the adapter's refresh as it is";
}

// Each case reloads the window with SPIType 4 in force, makes its choices and marks only then, so
// the only transfer left to check is the one the button sends. That transfer must be 8 bits of
// type 4 carrying the word.
TEST_F(StrandPanel, SendButtonsSendTheTabsWordsWithTheTypeInForceAtLoad) {
  struct Case {
    const char* name;
    std::function<void(Strand&)> choose;
    QPushButton* Strand::*button;
    int word;
  } cases[] = {
      {"RCR defaults", [](Strand&) {}, &Strand::CmdRcr, 0x38},
      {"RCR all 1",
       [](Strand& p) {
         // Checking options 1, 3, 5 and 7 sets all four RCR data bits, taking the default 0x38 to
         // 0x3F.
         for (int i : {1, 3, 5, 7}) p.OptRcr[i]->setChecked(true);
       },
       &Strand::CmdRcr, 0x3F},
      {"CAN sleep, wake-up disabled, clear",
       [](Strand& p) {
         p.OptCan[1]->setChecked(true);
         p.OptSC[5]->setChecked(true);
         p.OptCan[3]->setChecked(true);
       },
       &Strand::CmdCan, 0x5B},
      {"CAN normal, slew rate 2", [](Strand& p) { p.OptSC[2]->setChecked(true); }, &Strand::CmdCan, 0x54},
      {"IOR HS on", [](Strand& p) { p.OptIor[1]->setChecked(true); }, &Strand::CmdIor, 0x74},
      {"WUR low level and both levels",
       [](Strand& p) {
         p.OptL01[2]->setChecked(true);
         p.OptL23[3]->setChecked(true);
       },
       &Strand::CmdWur, 0x9E},
      {"TIM1 350 ms with the window watchdog",
       [](Strand& p) {
         p.OptWd[3]->setChecked(true);
         p.OptWd[5]->setChecked(true);
       },
       &Strand::CmdTim1, 0xB7},
      {"TIM2 400 ms", [](Strand& p) { p.OptTim2[7]->setChecked(true); }, &Strand::CmdTim2, 0xBF},
      {"LPC FWU and HS1AUTO",
       [](Strand& p) {
         p.OptLpc[5]->setChecked(true);
         p.OptLpc[1]->setChecked(true);
       },
       &Strand::CmdLpc, 0xD5},
      {"INTR VSUPLOW and CANF masks",
       [](Strand& p) {
         p.OptIntr[7]->setChecked(true);
         p.OptIntr[1]->setChecked(true);
       },
       &Strand::CmdIntr, 0xF9},
      {"MCR enter / leave debug mode", [](Strand& p) { p.OptMcr[0]->setChecked(true); }, &Strand::CmdMcr, 0x10},
  };
  // Unloading first lets every case start from a freshly loaded window with default choices.
  for (const auto& c : cases) {
    ASSERT_TRUE(panels->strand.unload());
    g().SPIType = 4;
    Strand& p = panel();
    c.choose(p);
    mark();
    (p.*(c.button))->click();
    EXPECT_EQ(transfers(), (std::vector<Transfer>{{8, 4, c.word, 0}})) << c.name;
    // The label shows "Sent : " and then the word in hex, and its accessible text must match.
    EXPECT_EQ(p.Label_Liste[0]->text().toStdString(), "Sent : " + quillet::hexText(c.word)) << c.name;
    EXPECT_EQ(testing_support::accessibleText(p.Label_Liste[0]), "Sent : " + quillet::hexText(c.word)) << c.name;
    EXPECT_EQ(testing_support::accessibleName(p.Label_Liste[0]), "Sent word") << c.name;
    // The data added to the register's base (TIM2's base 0xB8 holds its D3).
    EXPECT_EQ(g().StrandDataBits, c.button == &Strand::CmdTim2 ? c.word - 0xB8 : c.word & 0xF) << c.name;
  }
}

// A send still goes out as 8 bits of type 4 after another window has forced 16 bits, type 2, LSB
// first and its own WordToSend. The send leaves all of those settings as that window set them.
TEST_F(StrandPanel, AWordGoesOutWhole_WhateverAnotherWindowLeftInForce) {
  Strand& p = panel();
  // Another window has since forced its own word and an LSB-first order.
  g().SPIWordLength = 16;
  g().SPIType = 2;
  g().MSBFirst = g().FlagOff;
  g().resizeWordToSend(16);
  g().WordToSend[9] = 1;
  p.CmdRcr->click();
  EXPECT_EQ(transfers(), (std::vector<Transfer>{{8, 4, 0x38, 0}}));
  EXPECT_EQ(g().SPIWordLength, 16);
  EXPECT_EQ(g().SPIType, 2);
  EXPECT_EQ(g().MSBFirst, g().FlagOff);
  EXPECT_EQ(g().WordToSend[9], 1);
}

// Before any read the cells show the window colour. MCR status 0x9 (1001) paints bits 0 and 3 as
// set, CAN 0x6 (0110) paints bits 1 and 2, and RCR, never set, reads all clear. Read-all sends the
// eight read words in register order.
TEST_F(StrandPanel, ReadsPaintTheFlagCellsFromTheReply) {
  Strand& p = panel();
  EXPECT_EQ(cellColours(quillet::strand::CAN), std::vector<std::uint32_t>(4, quillet::colour::SystemWindow));
  device->setStatus(quillet::strand::MCR, 0x9);
  device->setStatus(quillet::strand::CAN, 0x6);
  device->setStatus(quillet::strand::INTR, 0xF);
  p.CmdReadAll->click();
  EXPECT_EQ(words(), (std::vector<int>{0x00, 0x20, 0x40, 0x60, 0x80, 0xA0, 0xC0, 0xE0}));
  EXPECT_EQ(cellColours(quillet::strand::MCR), (std::vector<std::uint32_t>{kSet, kClear, kClear, kSet}));
  EXPECT_EQ(cellColours(quillet::strand::CAN), (std::vector<std::uint32_t>{kClear, kSet, kSet, kClear}));
  EXPECT_EQ(cellColours(quillet::strand::RCR), std::vector<std::uint32_t>(4, kClear));
  EXPECT_EQ(cellColours(quillet::strand::INTR), std::vector<std::uint32_t>(4, kSet));
  EXPECT_EQ(p.flagCells[quillet::strand::MCR][0]->accessibleDescription(), "High");
}

// OptSbc[0] selects Orrin. That relabels flags, hides the frames and cells Orrin lacks, and
// disables the LPC read button. Read-all then skips 0xA0 (TIM) and 0xC0 (LPC). Calling the TIM
// read handler directly also sends nothing, so the handler itself checks the variant.
TEST_F(StrandPanel, TheOrrinVariantRelabelsAndSkipsTheTimAndLpcFlags) {
  Strand& p = panel();
  p.OptSbc[0]->setChecked(true);
  EXPECT_EQ(p.LblTitle->text(), "SBC high speed Orrin");
  EXPECT_EQ(p.flagCells[quillet::strand::RCR][1]->text(), "SAFE");
  EXPECT_EQ(p.flagCells[quillet::strand::CAN][0]->text(), "THERM");
  EXPECT_EQ(p.flagCells[quillet::strand::CAN][2]->text(), "TXF");
  EXPECT_TRUE(p.FrmRcr[2]->isHidden());
  EXPECT_FALSE(p.FrmRcr[4]->isHidden());
  EXPECT_TRUE(p.FrmCan[3]->isHidden());
  EXPECT_TRUE(p.FrmLpc[4]->isHidden());
  EXPECT_TRUE(p.flagCells[quillet::strand::TIM][0]->isHidden());
  EXPECT_FALSE(p.CmdReadReg[quillet::strand::LPC]->isEnabled());
  p.CmdReadAll->click();
  EXPECT_EQ(words(), (std::vector<int>{0x00, 0x20, 0x40, 0x60, 0x80, 0xE0}));
  mark();
  p.CmdReadReg_Click(quillet::strand::TIM);
  EXPECT_TRUE(words().empty());

  // OptSbc[1] brings back the Strand captions, cells and buttons.
  p.OptSbc[1]->setChecked(true);
  EXPECT_EQ(p.LblTitle->text(), "Brisel high speed Strand");
  EXPECT_EQ(p.flagCells[quillet::strand::CAN][1]->text(), "CAN-UF");
  EXPECT_FALSE(p.flagCells[quillet::strand::LPC][3]->isHidden());
  EXPECT_TRUE(p.CmdReadReg[quillet::strand::TIM]->isEnabled());
}

TEST_F(StrandPanel, ControlsAreNamedForAssistiveTechnology) {
  Strand& p = panel();
  EXPECT_EQ(p.CmdTim2->accessibleName(), "SEND TIM2");
  EXPECT_EQ(p.CmdMcr->accessibleName(), "SEND MCR");
  EXPECT_EQ(p.HscWd->accessibleName(), "Watchdog period setting");
  EXPECT_EQ(p.flagCells[quillet::strand::WUR][2]->accessibleName(), "L2WU");
  // A cell never read describes itself as "Not read", while a cell read as set says "High".
  EXPECT_EQ(p.flagCells[quillet::strand::WUR][2]->accessibleDescription(), "Not read");
}

// Frame 1 goes with normal CAN mode and frame 2 with sleep.
TEST_F(StrandPanel, TheCanModeShowsItsOwnFrame) {
  Strand& p = panel();
  EXPECT_FALSE(p.FrmCan[1]->isHidden());
  EXPECT_TRUE(p.FrmCan[2]->isHidden());
  p.OptCan[1]->setChecked(true);
  EXPECT_TRUE(p.FrmCan[1]->isHidden());
  EXPECT_FALSE(p.FrmCan[2]->isHidden());
  p.OptCan[3]->setChecked(true);  // any option of the array looks again
  EXPECT_TRUE(p.FrmCan[1]->isHidden());
}

// OptWd[2] gives period index 2 and OptWd[5] the window bit 4, so the data is 6 and the word 0xB6.
// Switching the refresh on sends 0xB6 with the bar's 3, moving the bar to 100 resends with 100,
// and switching off sends the off frame. Option changes while off send nothing. Moving the bar to
// 3 switches the refresh on with word 0xB0 and period 3. Per the frames, bytes 3, 4 and 5 hold the
// on flag, word and period.
TEST_F(StrandPanel, WatchdogOptionsAndThePeriodBarSendTheAdapterCommand) {
  using F = platform::Frame8;
  Strand& p = panel();
  p.OptWd[2]->setChecked(true);
  p.OptWd[5]->setChecked(true);
  p.OptWdEn[1]->setChecked(true);
  EXPECT_EQ(g().StrandDataBits, 6);
  p.HscWd->setValue(100);
  EXPECT_EQ(p.LblWd[4]->text(), " 200");
  EXPECT_EQ(testing_support::accessibleName(p.LblWd[4]), "Watchdog period in ms");
  EXPECT_EQ(testing_support::accessibleText(p.LblWd[4]), " 200");
  p.OptWdEn[0]->setChecked(true);
  p.OptWd[0]->setChecked(true);
  p.OptWd[4]->setChecked(true);
  p.HscWd->setValue(3);
  EXPECT_EQ(p.LblWd[4]->text(), " 6");
  EXPECT_TRUE(p.OptWdEn[1]->isChecked()) << "moving the bar switches the refresh on";
  EXPECT_EQ(watchdogCommands(), (std::vector<F>{
                                    {0x00, 0x04, 0x00, 0x01, 0xB6, 0x03, 0x01, 0x00},
                                    {0x00, 0x04, 0x00, 0x01, 0xB6, 100, 0x01, 0x00},  // on again: the new period
                                    {0x00, 0x04, 0x00, 0x00, 0xB6, 100, 0x01, 0x00},
                                    {0x00, 0x04, 0x00, 0x01, 0xB0, 0x03, 0x01, 0x00},
                                }));
  EXPECT_TRUE(adapter->watchdogs().strand.on);
  EXPECT_EQ(adapter->watchdogs().strand.word, 0xB0);
  EXPECT_EQ(adapter->watchdogs().strand.period, 3);
  EXPECT_TRUE(words().empty()) << "no transfer";
}

// Command 0x04 is the one the watchdog frames carry in byte 1. Dropping it makes switching on
// report the USB message and set USBFailed. The window stays shown, and a later send still goes
// out.
TEST_F(StrandPanel, ALostWatchdogReplySaysSoAndThePanelGoesOn) {
  Strand& p = panel();
  p.show();
  adapter->behaviour.dropCommands.insert(0x04);
  p.OptWdEn[1]->setChecked(true);
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Check the USB cable and restart program"});
  EXPECT_TRUE(g().USBFailed);
  EXPECT_FALSE(p.isHidden());
  adapter->behaviour.dropCommands.clear();
  p.CmdRcr->click();
  EXPECT_EQ(words(), (std::vector<int>{0x38}));
}

// The normal-mode write 0x11 switches the refresh on, checks OptWdEn[1] and leaves TIM1 data 1
// behind. The write 0x14 switches the refresh off, and the write 0x16 sends no second off command.
TEST_F(StrandPanel, ModeWritesSwitchTheWatchdog) {
  Strand& p = panel();
  p.OptMcr[1]->setChecked(true);
  p.CmdMcr->click();
  EXPECT_EQ(watchdog(), (std::vector<int>{1}));
  EXPECT_TRUE(p.OptWdEn[1]->isChecked());
  EXPECT_EQ(g().StrandDataBits, 1) << "TIM1 data: 45 ms";
  p.OptMcr[4]->setChecked(true);
  p.CmdMcr->click();
  EXPECT_EQ(watchdog(), (std::vector<int>{1, 0}));
  EXPECT_TRUE(p.OptWdEn[0]->isChecked());
  p.OptMcr[6]->setChecked(true);
  p.CmdMcr->click();
  EXPECT_EQ(watchdog(), (std::vector<int>{1, 0})) << "already off";
  EXPECT_EQ(words(), (std::vector<int>{0x11, 0x14, 0x16}));
}

// Entering stop writes normal mode (0x11), writes RCR (0x30), reads all eight registers, shows one
// box and then writes stop (0x13). The refresh goes on for normal mode and off for stop.
TEST_F(StrandPanel, StopModeEntryReadsTheFlagsAsksThenEntersStop) {
  Strand& p = panel();
  p.CmdEnterStop->click();
  EXPECT_EQ(words(), (std::vector<int>{0x11, 0x30, 0x00, 0x20, 0x40, 0x60, 0x80, 0xA0, 0xC0, 0xE0, 0x13}));
  const auto boxes = dialogs.take();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Flags read, ready to enter in Stop Mode !");
  EXPECT_EQ(boxes[0].title, "Enter in Stop Mode");
  EXPECT_EQ(watchdog(), (std::vector<int>{1, 0}));
  EXPECT_TRUE(p.OptMcr[3]->isChecked());
  EXPECT_TRUE(p.OptRcr[6]->isChecked());
}

// Auto read arms a 500 ms timer and shows the status frame. A tick only reads while the refresh is
// on, and then it reads all eight registers and changes the read indicator's colour. Switching
// auto read off stops the timer, hides the frame and makes a direct tick send nothing.
TEST_F(StrandPanel, AutomaticReadRunsOnlyWithTheWatchdogOn) {
  Strand& p = panel();
  p.OptRead[1]->setChecked(true);
  EXPECT_TRUE(p.Timer_auto_read->isActive());
  EXPECT_EQ(p.Timer_auto_read->interval(), 500);
  EXPECT_FALSE(p.FrmStatus[2]->isHidden());
  p.Timer_auto_read_Timer();
  EXPECT_TRUE(words().empty()) << "watchdog OFF";
  p.OptWdEn[1]->setChecked(true);
  const auto before = p.ShpRead->colour();
  p.Timer_auto_read_Timer();
  EXPECT_EQ(words().size(), 8u);
  EXPECT_NE(p.ShpRead->colour(), before);
  p.OptRead[0]->setChecked(true);
  EXPECT_FALSE(p.Timer_auto_read->isActive());
  EXPECT_TRUE(p.FrmStatus[2]->isHidden());
  mark();
  p.Timer_auto_read_Timer();
  EXPECT_TRUE(words().empty()) << "Auto Read OFF";
}

// What sends several words in a row, and how it is set going.
enum class StrandRun { AutoRead, ReadAll, EnterStop };
// Indexed by the StrandRun value, so the order must match the enum for the test names built below.
constexpr const char* kStrandRunNames[] = {"AutoRead", "ReadAll", "EnterStop"};

// Runs every failure kind against every multi-word run.
class StrandFailedWord : public StrandPanel,
                         public ::testing::WithParamInterface<std::tuple<WordFailure, StrandRun>> {};

// Whatever made the first word fail makes every later one fail the same
// way: the run says so once and stops there, and the automatic read
// switches itself OFF, as the user would.
TEST_P(StrandFailedWord, SaysItOnceAndStops) {
  const auto [kind, run] = GetParam();
  Strand& p = panel();
  p.OptWdEn[1]->setChecked(true);  // the automatic read reads only with the watchdog on
  if (run == StrandRun::AutoRead) p.OptRead[1]->setChecked(true);
  // From here every word fails in the given way.
  failWords(kind);
  std::vector<std::string> boxes{messageOf(kind)};
  // "Normal mode" switches the adapter's watchdog refresh on first; that
  // command is no word, and its own time-out says so too.
  if (run == StrandRun::EnterStop && kind == WordFailure::UpdateMode) boxes.insert(boxes.begin(), messageOf(kind));
  mark();
  switch (run) {
    case StrandRun::AutoRead:
      // Ticks until the timer stops. The failure must switch auto read off, or this would keep
      // ticking.
      tickWhileRunning(p.Timer_auto_read, [&p] { p.Timer_auto_read_Timer(); });
      EXPECT_TRUE(p.OptRead[0]->isChecked());
      EXPECT_FALSE(p.Timer_auto_read->isActive());
      break;
    case StrandRun::ReadAll: p.CmdReadAll->click(); break;
    case StrandRun::EnterStop:
      // No "ready to enter in Stop Mode" box after it.
      p.CmdEnterStop->click();
      break;
  }
  EXPECT_EQ(dialogs.takeMessages(), boxes);
  // The run stops after its first word. That word counts only when the failure kind still lets it
  // reach the adapter.
  EXPECT_EQ(words().size(), reachesTheAdapter(kind) ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, StrandFailedWord,
                         ::testing::Combine(::testing::ValuesIn(kWordFailures),
                                            ::testing::Values(StrandRun::AutoRead, StrandRun::ReadAll,
                                                              StrandRun::EnterStop)),
                         [](const auto& info) {
                           // Test name: the failure kind's name followed by the run's name.
                           return std::string(nameOf(std::get<0>(info.param))) +
                                  kStrandRunNames[static_cast<int>(std::get<1>(info.param))];
                         });

// A failing read's box triggers one nested tick, guarded by the counter, and that tick must send
// nothing, so only the failed read counts. A shown modal dialog must also block ticks, and once it
// is hidden a tick reads all eight registers.
TEST_F(StrandPanel, ATickNeverRunsInsideAnotherNorUnderAnOpenBox) {
  Strand& p = panel();
  p.OptWdEn[1]->setChecked(true);
  p.OptRead[1]->setChecked(true);
  // A failed transfer's box runs a nested event loop, in which the timer fires again.
  adapter->behaviour.dropTransfers = true;
  int nested = 0;
  dialogs.onBox = [&] {
    if (nested++ == 0) p.Timer_auto_read_Timer();
  };
  p.Timer_auto_read_Timer();
  EXPECT_EQ(words().size(), 1u) << "the read that failed, none from the nested tick";
  dialogs.onBox = nullptr;
  dialogs.take();

  adapter->behaviour.dropTransfers = false;
  // Checking this again re-arms auto read for the second half.
  p.OptRead[1]->setChecked(true);  // the failure switched it OFF
  QDialog box;
  box.setModal(true);
  box.show();
  mark();
  p.Timer_auto_read_Timer();
  EXPECT_TRUE(words().empty());
  box.hide();
  p.Timer_auto_read_Timer();
  EXPECT_EQ(words().size(), 8u);
}

}  // namespace
