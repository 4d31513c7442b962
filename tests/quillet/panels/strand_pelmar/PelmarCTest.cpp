// The PelmarC window driven through its controls on the simulated adapter
// with the PelmarC register model behind it.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include "quillet/core/Colours.h"
#include "quillet/panels/common/ChoiceCombo.h"
#include "quillet/panels/strand_pelmar/PanelWidgets.h"
#include "sim/adapter/StrandPelmarDevices.h"
#include "tests/quillet/panels/strand_pelmar/PanelFixture.h"
#include "tests/support/AccessibleText.h"

using quillet::PelmarC;
using testing_support::kWordFailures;
using testing_support::messageOf;
using testing_support::nameOf;
using testing_support::reachesTheAdapter;
using testing_support::Transfer;
using testing_support::WordFailure;

namespace {

// The two colours a flag cell takes, set and clear, compared against what row() returns.
constexpr std::uint32_t kSet = quillet::colour::FlagSet, kClear = quillet::colour::Highlight;

class PelmarCPanel : public testing_support::StrandPelmarFixture {
 protected:
  // The register model answers the adapter's transfers. The configured length 16 and type 3 differ
  // from the panel's 8 and 2, so unloading visibly puts them back. The panel is not loaded here;
  // panel() loads it on first use, which lets a test set globals before the load.
  void SetUp() override {
    StrandPelmarFixture::SetUp();
    adapter->behaviour.device = device;
    g().ConfiguredSPIWordLength = 16;
    g().ConfiguredSPIType = 3;
  }
  PelmarC& panel() { return panels->pelmarc.get(); }
  // The on flags and periods of the adapter's PelmarC watchdog commands since mark().
  std::vector<int> watchdog() const {
    std::vector<int> out;
    // Byte 3 of a watchdog command is 2 when the refresh is on and 0 when off, so halving it gives
    // 1 or 0.
    for (const auto& f : watchdogCommands()) out.push_back(f[3] / 2);
    return out;
  }
  std::vector<int> periods() const {
    std::vector<int> out;
    // Byte 5 carries the refresh period that was in force when the command went out.
    for (const auto& f : watchdogCommands()) out.push_back(f[5]);
    return out;
  }
  std::vector<std::uint32_t> row(int base) {
    std::vector<std::uint32_t> out;
    // Reads the four cells from base, bit 0 first, so row(4) with status 3 starts with two set
    // cells.
    for (int bit = 0; bit < 4; ++bit) out.push_back(panel().displayReadFlags[base + bit]->colour());
    return out;
  }
  std::string cellText(int cell) { return panel().displayReadFlags[cell]->text().toStdString(); }

  // Shared with the adapter, so changing its statuses in a test changes what later replies carry.
  std::shared_ptr<sim::PelmarCDevice> device = std::make_shared<sim::PelmarCDevice>();
};

TEST_F(PelmarCPanel, LoadForcesItsFormatAndClearsTheFailureUnloadStopsTheRefreshFirst) {
  // Both globals are set before the first panel() call, so the load itself is what clears them.
  g().USBFailed = true;
  g().PelmarCStopWD = 1;
  PelmarC& p = panel();
  EXPECT_EQ(g().PelmarCPanelOpen, 1);
  EXPECT_EQ(g().SPIWordLength, 8);
  EXPECT_EQ(g().SPIType, 2);
  EXPECT_EQ(g().WordToSend, std::vector<quillet::Integer>(8, 0));
  EXPECT_FALSE(g().USBFailed);
  EXPECT_EQ(g().PelmarCStopWD, 0);
  EXPECT_EQ(p.WdPrescalerFactor, 1);
  // With WdPrescalerFactor 1 the shown period is twice the bar: 6 gives 12 ms.
  EXPECT_EQ(p.wd_time->value(), 6);
  EXPECT_EQ(p.wd_aff[0]->text(), "T = 12ms");

  p.OptMcr[3]->setChecked(true);  // the refresh runs
  EXPECT_TRUE(adapter->watchdogs().pelmarc.on);
  int lengthAtStop = 0;
  const auto readPeriod = app->senderHooks.pelmarcWdTime;
  // The hook wraps the period read made by the stop command and records the word length at that
  // moment. Seeing 8 there shows the off command went out while the panel's format was still in
  // force.
  app->senderHooks.pelmarcWdTime = [&] {
    lengthAtStop = g().SPIWordLength;
    return readPeriod();
  };
  mark();
  ASSERT_TRUE(panels->pelmarc.unload());
  // One command: code 4 in byte 1, byte 3 zero for off, and the period 6 in byte 5.
  EXPECT_EQ(watchdogCommands(), (std::vector<platform::Frame8>{{0x00, 0x04, 0x00, 0x00, 0x03, 0x06, 0x02, 0x00}}));
  EXPECT_FALSE(adapter->watchdogs().pelmarc.on);
  EXPECT_EQ(lengthAtStop, 8) << "the refresh stops before the length goes back";
  EXPECT_EQ(g().PelmarCPanelOpen, 0);
  EXPECT_EQ(g().SPIWordLength, 16);
  EXPECT_EQ(g().SPIType, 3);
  EXPECT_EQ(g().WordToSend, std::vector<quillet::Integer>(16, 0));

  // A word from the main window no longer carries the panel's byte 7.
  g().PelmarCStopWD = 1;
  g().SPIWordLength = 8;
  g().resizeWordToSend(8);
  ASSERT_TRUE(app->engine.SendSPI());
  EXPECT_EQ(adapter->frames().back()[7], 0);
}

TEST_F(PelmarCPanel, EverySendWithTheDesignState) {
  PelmarC& p = panel();
  for (QPushButton* b :
       {p.CmdMcr, p.CmdWucr, p.CmdLincr, p.CmdHscr, p.CmdLscr, p.CmdTimcr, p.CmdAmuxcr, p.CmdCfr, p.CmdImr})
    b->click();
  // One default word per register tab, from MCR to IMR, matching the defaults in the core's table.
  const std::vector<int> want{0x08, 0x2F, 0x40, 0x60, 0x80, 0xA0, 0xC8, 0xD0, 0xEF};
  EXPECT_EQ(words(), want);
  // The word is taken from t itself, so only the length, type and byte 7 are checked.
  for (const Transfer& t : transfers()) EXPECT_EQ(t, (Transfer{8, 2, t.word, 0}));
  EXPECT_TRUE(watchdogCommands().empty());
}

TEST_F(PelmarCPanel, WritesFromTheTabsChoices) {
  struct Case {
    const char* name;
    std::function<void(PelmarC&)> choose;
    // A pointer to the button member, so each case clicks its own tab's send button on the fresh
    // panel.
    QPushButton* PelmarC::*button;
    int word;
  } cases[] = {
      {"MCR watchdog clear, shutdown disabled",
       [](PelmarC& p) {
         p.OptMcr[3]->setChecked(true);
         p.OptMcr[5]->setChecked(true);
       },
       &PelmarC::CmdMcr, 0x03},
      {"WUCR L1 and L3",
       [](PelmarC& p) {
         // Unchecking L2 and L4 leaves L1 and L3 in bits 0 and 2, so the word is 0x20 | 0x5 =
         // 0x25.
         p.CheckWucr[1]->setChecked(false);
         p.CheckWucr[3]->setChecked(false);
       },
       &PelmarC::CmdWucr, 0x25},
      {"LINCR fast, rx only, J2602 off",
       [](PelmarC& p) {
         p.OptLincr[2]->setChecked(true);
         p.OptLincr[6]->setChecked(true);
         p.OptLincr[5]->setChecked(true);
       },
       &PelmarC::CmdLincr, 0x4E},
      {"HSCR HS1 on under PWM, HS2 on",
       [](PelmarC& p) {
         // The three choices set bits 0-2 of the HSCR nibble: 0x60 | 0x7 = 0x67.
         p.OptHscr[4]->setChecked(true);
         p.OptHscr[0]->setChecked(true);
         p.OptHscr[6]->setChecked(true);
       },
       &PelmarC::CmdHscr, 0x67},
      {"LSCR LS2 under PWM", [](PelmarC& p) { p.OptLscr[2]->setChecked(true); }, &PelmarC::CmdLscr, 0x88},
      {"TIMCR cyclic sense 140ms",
       [](PelmarC& p) {
         // OptCswd[1] switches TIMCR to its cyclic sense view, and OptTimcr[15] is interval code
         // 7, so the word is 0xA0 | 8 | 7 = 0xAF.
         p.OptCswd[1]->setChecked(true);
         p.OptTimcr[15]->setChecked(true);
       },
       &PelmarC::CmdTimcr, 0xAF},
      {"TIMCR prescaler 14 whatever the hidden interval",
       [](PelmarC& p) {
         // Without the cyclic sense view the prescaler option decides: OptTimcr[7] gives code 7,
         // and the interval OptTimcr[12] chosen before it is not used.
         p.OptTimcr[12]->setChecked(true);
         p.OptTimcr[7]->setChecked(true);
       },
       &PelmarC::CmdTimcr, 0xA7},
      {"AMUXCR reserved, divider 1",
       [](PelmarC& p) {
         p.OptAmuxcr[1]->setChecked(true);
         p.OptAmuxcr[9]->setChecked(true);
       },
       &PelmarC::CmdAmuxcr, 0xC1},
      {"CFR 14.5 and every box",
       [](PelmarC& p) {
         p.OptCfr[1]->setChecked(true);
         for (int i : {1, 2, 3}) p.CheckCfr[i]->setChecked(true);
       },
       &PelmarC::CmdCfr, 0xDF},
      {"IMR without the LIN mask", [](PelmarC& p) { p.CheckImr[1]->setChecked(false); }, &PelmarC::CmdImr, 0xED},
  };
  for (const auto& c : cases) {
    // Each case unloads and reloads the panel, so it starts from the default state rather than the
    // previous case's choices.
    ASSERT_TRUE(panels->pelmarc.unload());
    PelmarC& p = panel();
    c.choose(p);
    // Marking after the choices keeps anything they send out of the compared transfers.
    mark();
    (p.*(c.button))->click();
    EXPECT_EQ(transfers(), (std::vector<Transfer>{{8, 2, c.word, 0}})) << c.name;
  }
}

TEST_F(PelmarCPanel, AWordGoesOutWhole_WhateverAnotherWindowLeftInForce) {
  PelmarC& p = panel();
  // Another window's 32-bit, type 1, LSB-first format and a set element 20 stay in force. The
  // panel's byte still goes out as 8 bits of type 2, and all of that format is intact afterwards.
  g().SPIWordLength = 32;
  g().SPIType = 1;
  g().MSBFirst = g().FlagOff;
  g().resizeWordToSend(32);
  g().WordToSend[20] = 1;
  p.CmdImr->click();
  EXPECT_EQ(transfers(), (std::vector<Transfer>{{8, 2, 0xEF, 0}}));
  EXPECT_EQ(g().SPIWordLength, 32);
  EXPECT_EQ(g().SPIType, 1);
  EXPECT_EQ(g().WordToSend[20], 1);
}

TEST_F(PelmarCPanel, RepliesPaintTheRowsTheEchoesAndTheShutdownCells) {
  PelmarC& p = panel();
  device->systemStatus = 0x9;  // VMS and LSS
  // VSR (address 1) reports 3 and HSSR (address 7) reports 0xF.
  device->setStatus(0x1, 0x3);
  device->setStatus(0x7, 0xF);
  p.CmdMcr->click();
  EXPECT_EQ(p.Label_Liste[0]->text(), "Sent : 08");
  // The reply's high nibble is the system status 9 and its low nibble the VSR status 3, hence
  // 0x93.
  EXPECT_EQ(p.Label_Liste[1]->text(), "Read : 93");
  EXPECT_EQ(testing_support::accessibleName(p.Label_Liste[0]), "Sent word");
  EXPECT_EQ(testing_support::accessibleText(p.Label_Liste[0]), "Sent : 08");
  EXPECT_EQ(testing_support::accessibleName(p.Label_Liste[1]), "Received word");
  EXPECT_EQ(testing_support::accessibleText(p.Label_Liste[1]), "Read : 93");
  // Row 4 takes the low nibble 3, setting its first two cells. Row 24 takes the system status 9 =
  // 0b1001, setting its first and last cells.
  EXPECT_EQ(row(4), (std::vector<std::uint32_t>{kSet, kSet, kClear, kClear}));
  EXPECT_EQ(row(24), (std::vector<std::uint32_t>{kSet, kClear, kClear, kSet}));

  EXPECT_TRUE(p.displayReadFlags[33]->isHidden());
  p.CmdHscr->click();
  EXPECT_FALSE(p.displayReadFlags[33]->isHidden());
  EXPECT_EQ(row(28), std::vector<std::uint32_t>(4, kSet));
  // 0xF and 0xB differ only in bit 2, so that HSSR bit alone decides whether shutdown cell 33
  // shows.
  device->setStatus(0x7, 0xB);
  p.CmdReadReg2[quillet::pelmarc::HSSR]->click();
  EXPECT_TRUE(p.displayReadFlags[33]->isHidden());
  device->setStatus(0x9, 0xF);
  p.CmdReadReg2[quillet::pelmarc::LSSR]->click();
  // The LSSR read shows cell 32 and leaves cell 33 as the HSSR read left it.
  EXPECT_FALSE(p.displayReadFlags[32]->isHidden());
  EXPECT_TRUE(p.displayReadFlags[33]->isHidden());

  // AMUXCR and CFR: only the system status and the echoes.
  const auto before = row(16);
  device->systemStatus = 0x2;
  p.CmdAmuxcr->click();
  EXPECT_EQ(p.Label_Liste[0]->text(), "Sent : C8");
  EXPECT_EQ(p.Label_Liste[1]->text(), "Read : 20");
  // The new system status 2 sets only the second cell of row 24.
  EXPECT_EQ(row(24), (std::vector<std::uint32_t>{kClear, kSet, kClear, kClear}));
  EXPECT_EQ(row(16), before);
}

TEST_F(PelmarCPanel, TheInterruptSourceComesFromTheIsrCells) {
  PelmarC& p = panel();
  // Cell 34 holds the source text and starts as No Interrupt before any read.
  EXPECT_EQ(cellText(34), "No Interrupt");
  struct Case {
    int nibble;
    const char* text;
  } cases[] = {{0x6, "Forced Wake-up"},
               {0x7, "Not defined"},
               {0xF, "Not defined"},
               {0x1, "Lx Wake-up from Stop and Sleep Mode"},
               {0x0, "No Interrupt"}};
  for (const auto& c : cases) {
    // Each ISR read decodes its nibble at once, and 7 and 15 both fall to Not defined.
    device->setStatus(0xF, static_cast<std::uint8_t>(c.nibble));
    p.CmdReadReg2[quillet::pelmarc::ISR]->click();
    EXPECT_EQ(cellText(34), c.text) << c.nibble;
    // Assistive technology reads the source as the text of the cell that
    // keeps saying what it is.
    EXPECT_EQ(testing_support::accessibleName(p.displayReadFlags[34]), "Interrupt source") << c.nibble;
    EXPECT_EQ(testing_support::accessibleText(p.displayReadFlags[34]), c.text) << c.nibble;
  }
  // An IMR write paints the ISR cells but leaves the text to the next ISR read.
  device->setStatus(0xF, 0x2);
  p.CmdImr->click();
  // The IMR reply's low nibble 2 sets only the second ISR cell.
  EXPECT_EQ(row(20), (std::vector<std::uint32_t>{kClear, kSet, kClear, kClear}));
  EXPECT_EQ(cellText(34), "No Interrupt");
  p.decod_ISR();  // the cells hold 2
  EXPECT_EQ(cellText(34), "HS Interrupt (Over-temperature)");
}

TEST_F(PelmarCPanel, ReadAllFollowsTheVariantAndStopsOnAFailure) {
  PelmarC& p = panel();
  p.CmdReadAll->click();
  // The seven status reads in order from VSR to ISR. Choosing PelmarA with Pelmar[2] drops the
  // LSSR read 0x90.
  EXPECT_EQ(words(), (std::vector<int>{0x10, 0x30, 0x50, 0x70, 0x90, 0xB0, 0xF0}));
  p.Pelmar[2]->setChecked(true);
  mark();
  p.CmdReadAll->click();
  EXPECT_EQ(words(), (std::vector<int>{0x10, 0x30, 0x50, 0x70, 0xB0, 0xF0}));

  // A failure seen before: the first read still goes out.
  g().USBFailed = true;
  mark();
  p.CmdReadAll->click();
  EXPECT_EQ(words(), (std::vector<int>{0x10}));
  // The first read fails: nothing further.
  g().USBFailed = false;
  // Every transfer now fails, so only the first read is tried and a single box is shown.
  adapter->behaviour.dropTransfers = true;
  mark();
  p.CmdReadAll->click();
  EXPECT_EQ(words(), (std::vector<int>{0x10}));
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Check the USB cable and restart program"});
}

TEST_F(PelmarCPanel, AutomaticReadBlinksItsIndicatorAndKeepsOneTimer) {
  PelmarC& p = panel();
  EXPECT_FALSE(p.timer_auto_read->isActive());
  p.OptRead[2]->setChecked(true);
  // Clicking the already chosen option again must not start a second timer.
  p.OptRead[2]->click();
  EXPECT_TRUE(p.timer_auto_read->isActive());
  EXPECT_EQ(p.timer_auto_read->interval(), 500);
  const auto first = p.ShpRead[1]->colour();
  // One tick runs a full read-all of seven words and flips the indicator colour; a second tick
  // flips it back.
  p.timer_auto_read_Timer();
  EXPECT_EQ(words().size(), 7u);
  const auto second = p.ShpRead[1]->colour();
  EXPECT_NE(second, first);
  p.timer_auto_read_Timer();
  EXPECT_EQ(p.ShpRead[1]->colour(), first);
  p.timer_auto_read_Timer();
  // Three ticks leave the second colour, and choosing OptRead[3] stops the timer without
  // repainting the indicator.
  p.OptRead[3]->setChecked(true);
  EXPECT_FALSE(p.timer_auto_read->isActive());
  EXPECT_EQ(p.ShpRead[1]->colour(), second) << "keeps its last colour";

  // A failure's box spins an event loop in which the timer fires: no nested tick.
  adapter->behaviour.dropTransfers = true;
  mark();
  // The box callback runs a tick while the failing tick's box is up. Only one word reaches the
  // adapter, so the nested tick sends nothing.
  dialogs.onBox = [&] { p.timer_auto_read_Timer(); };
  p.timer_auto_read_Timer();
  dialogs.onBox = nullptr;
  EXPECT_EQ(words().size(), 1u);
  dialogs.take();
}

// What sends several words in a row, and how it is set going.
enum class PelmarCRun { AutoRead, ReadAll, LowPowerEntry };
// Indexed by PelmarCRun, so its order must follow the enum's.
constexpr const char* kPelmarCRunNames[] = {"AutoRead", "ReadAll", "LowPowerEntry"};

// Runs every failure kind against each of the three ways of sending several words.
class PelmarCFailedWord : public PelmarCPanel,
                          public ::testing::WithParamInterface<std::tuple<WordFailure, PelmarCRun>> {};

// Whatever made the first word fail makes every later one fail the same
// way: the run says so once and stops there, and the automatic read
// switches itself OFF, as the user would.
TEST_P(PelmarCFailedWord, SaysItOnceAndStops) {
  const auto [kind, run] = GetParam();
  PelmarC& p = panel();
  if (run == PelmarCRun::AutoRead) p.OptRead[2]->setChecked(true);
  failWords(kind);
  // Taken before the run, so the automatic read can be shown to leave the indicator unpainted.
  const auto indicator = p.ShpRead[1]->colour();
  mark();
  switch (run) {
    case PelmarCRun::AutoRead:
      tickWhileRunning(p.timer_auto_read, [&p] { p.timer_auto_read_Timer(); });
      EXPECT_TRUE(p.OptRead[3]->isChecked());
      EXPECT_FALSE(p.timer_auto_read->isActive());
      EXPECT_EQ(p.ShpRead[1]->colour(), indicator) << "nothing was read";
      break;
    case PelmarCRun::ReadAll: p.CmdReadAll->click(); break;
    case PelmarCRun::LowPowerEntry:
      // Stop mode with list item 1 gets past the entry's checks, so the failure comes from its
      // first write.
      p.OptMcr[1]->setChecked(true);
      p.CyclicSenseCombo->choose(1);
      p.CmdMcr2->click();
      // Still in the wake-up view, with "Stop WD" lowered again.
      EXPECT_FALSE(p.wakeUpModeSelectFrame->isHidden());
      EXPECT_EQ(g().PelmarCStopWD, 0);
      break;
  }
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{messageOf(kind)});
  // One transfer is expected exactly when reachesTheAdapter holds for the kind, and none
  // otherwise, so no second word follows the failure.
  EXPECT_EQ(words().size(), reachesTheAdapter(kind) ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, PelmarCFailedWord,
                         ::testing::Combine(::testing::ValuesIn(kWordFailures),
                                            ::testing::Values(PelmarCRun::AutoRead, PelmarCRun::ReadAll,
                                                              PelmarCRun::LowPowerEntry)),
                         [](const auto& info) {
                           // Joins the failure's name to the run's name from kPelmarCRunNames.
                           return std::string(nameOf(std::get<0>(info.param))) +
                                  kPelmarCRunNames[static_cast<int>(std::get<1>(info.param))];
                         });

TEST_F(PelmarCPanel, ModeOptionsEnableTheAdapterRefresh) {
  PelmarC& p = panel();
  // OptMcr[3] enables the refresh controls and starts the refresh, sending an on command with the
  // bar's 6.
  p.OptMcr[3]->setChecked(true);
  EXPECT_TRUE(p.wd_en[0]->isEnabled());
  EXPECT_TRUE(p.wd_en[0]->isChecked());
  EXPECT_TRUE(p.wd_time->isEnabled());
  EXPECT_TRUE(p.wd_aff[0]->isEnabled());
  p.wd_time->setValue(18);
  // The shown period is twice the bar, so 18 gives 36 ms.
  EXPECT_EQ(p.wd_aff[0]->text(), "T = 36 ms");
  EXPECT_EQ(testing_support::accessibleName(p.wd_aff[0]), "Watch-Dog period");
  EXPECT_EQ(testing_support::accessibleText(p.wd_aff[0]), "T = 36 ms");
  p.OptMcr[0]->setChecked(true);
  EXPECT_FALSE(p.wd_en[0]->isEnabled());
  EXPECT_FALSE(p.wd_en[0]->isChecked());
  EXPECT_FALSE(p.wd_time->isEnabled());
  // Moving the bar with the refresh off sends the off command each time.
  p.wd_time->setValue(20);
  p.wd_time->setValue(21);
  // On with 6 when the mode was chosen, on with 18 when the bar moved, off with 18 when OptMcr[0]
  // was chosen, then off with 20 and 21 as the bar moved again.
  EXPECT_EQ(watchdog(), (std::vector<int>{1, 1, 0, 0, 0}));
  EXPECT_EQ(periods(), (std::vector<int>{6, 18, 18, 20, 21}));
  EXPECT_EQ(watchdogCommands().front(), (platform::Frame8{0x00, 0x04, 0x00, 0x02, 0x03, 0x06, 0x02, 0x00}));
  EXPECT_FALSE(adapter->watchdogs().pelmarc.on);
  // None of these changes sends a register transfer.
  EXPECT_TRUE(words().empty());
}

TEST_F(PelmarCPanel, ThePrescalerRescalesThePeriod) {
  PelmarC& p = panel();
  struct Step {
    int option, period;
  } steps[] = {{2, 24}, {0, 6}, {7, 84}, {1, 12}, {8 + 3, 12}};
  for (const auto& s : steps) {
    p.OptTimcr[s.option]->setChecked(true);
    EXPECT_EQ(p.wd_time->value(), s.period) << s.option;
  }
  p.wd_time->setValue(7);
  p.OptTimcr[8 + 5]->setChecked(true);
  EXPECT_EQ(p.wd_time->value(), 8) << "7 / 2 = 3.5 rounds to 4";
  p.wd_time->setValue(19);
  p.OptTimcr[0]->setChecked(true);  // base 10 (19 / 2 = 9.5)
  // Factor 14 on the base of 10 gives 140.
  p.OptTimcr[7]->setChecked(true);
  EXPECT_EQ(p.wd_time->value(), 140);
  p.OptTimcr[0]->setChecked(true);
  // Back at factor 1 the bar is set to 19 directly, so factor 14 would give 266, and the value
  // stops at 255.
  p.wd_time->setValue(19);
  p.OptTimcr[7]->setChecked(true);
  EXPECT_EQ(p.wd_time->value(), 255) << "14 x 19 is past the bar";
}

TEST_F(PelmarCPanel, WatchdogClearViewAndTheResistor) {
  PelmarC& p = panel();
  p.OptTimcr[4]->setChecked(true);  // prescaler 8
  EXPECT_EQ(p.wd_time->value(), 48);
  // The clear view resets the prescaler to option 0, taking 48 at factor 8 back to 6. It also
  // selects WakeUpModeOpt[2] with OptTimcr[8].
  p.CmdSelectWDClear->click();
  EXPECT_TRUE(p.OptTimcr[0]->isChecked());
  EXPECT_EQ(p.wd_time->value(), 6);
  EXPECT_TRUE(p.WakeUpModeOpt[2]->isChecked());
  EXPECT_TRUE(p.OptTimcr[8]->isChecked());
  EXPECT_FALSE(p.Frame32->isHidden());
  EXPECT_TRUE(p.frameMode->isHidden());
  EXPECT_TRUE(p.CmdSelectWDClear->isHidden());

  mark();
  struct Case {
    const char* text;
    const char* caption;
    int bar;
  } cases[] = {
      {"270", "Watch-Dog Clear Period : 126 ms", 47},
      {"1", "Watch-Dog Clear Period : 126 ms", 47},  // bar value 0: nothing
      {"10", "Watch-Dog Clear Period : 5 ms", 2},
      {"100", "Watch-Dog Clear Period : 47 ms", 18},
      {"24", "Watch-Dog Clear Period : 12 ms", 4},
      {"320", "Watch-Dog Clear Period : 12 ms", 4},
      {"abc", "Watch-Dog Clear Period : 12 ms", 4},
      {"", "Watch-Dog Clear Period : 12 ms", 4},
      {"319", "Watch-Dog Clear Period : 149 ms", 56},
  };
  // An accepted text sets both the caption and the bar. 1, 320, abc and the empty text leave the
  // previous values, so they show as repeats of the case before.
  for (const auto& c : cases) {
    p.WDConfResistor->setText(c.text);
    EXPECT_EQ(p.WDPeriod->text().toStdString(), c.caption) << c.text;
    EXPECT_EQ(testing_support::accessibleText(p.WDPeriod), c.caption) << c.text;
    EXPECT_EQ(p.wd_time->value(), c.bar) << c.text;
  }
  // Five accepted values give five commands, and the rejected texts send none.
  EXPECT_EQ(periods(), (std::vector<int>{47, 2, 18, 4, 56})) << "one command per change of the bar";
  // Command7 leaves the clear view and shows the mode frame again.
  p.Command7->click();
  EXPECT_TRUE(p.Frame32->isHidden());
  EXPECT_FALSE(p.frameMode->isHidden());
}

TEST_F(PelmarCPanel, StopModeNeedsAnIntervalAndSendsNothingWithout) {
  PelmarC& p = panel();
  // HS1 goes under PWM first, so the entry's effect on it shows even though the entry is refused.
  p.OptHscr[0]->setChecked(true);
  p.OptMcr[1]->setChecked(true);
  EXPECT_FALSE(p.wakeUpModeSelectFrame->isHidden());
  EXPECT_TRUE(p.frameMode->isHidden());
  EXPECT_EQ(p.wakeUpModeSelectFrame->title(), "Select Wake-Up Modes before enter in Stop Mode");
  EXPECT_EQ(p.CmdMcr2->text(), "Enter in Stop Mode");
  EXPECT_TRUE(p.WakeUpModeOpt[0]->isChecked());
  EXPECT_EQ(p.CyclicSenseCombo->currentIndex(), -1);
  EXPECT_EQ(p.CyclicSenseCombo->placeholderText(), "Interval");
  EXPECT_TRUE(p.OptCswd[1]->isChecked());
  // With the default WakeUpModeOpt[0] and no interval chosen, the entry stops at a box and sends
  // no word.
  p.CmdMcr2->click();
  const auto boxes = dialogs.take();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Please choice an Interval");
  EXPECT_EQ(boxes[0].title, "Interval");
  EXPECT_TRUE(words().empty());
  EXPECT_TRUE(p.OptHscr[1]->isChecked()) << "HS1 has left PWM control all the same";
  EXPECT_FALSE(p.wakeUpModeSelectFrame->isHidden());

  // With cyclic sense and an interval now chosen, the missing high side is what gets refused.
  p.WakeUpModeOpt[1]->setChecked(true);
  p.CyclicSenseCombo->choose(0);
  p.CmdMcr2->click();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Please choice Select at least one High-Side"});
  EXPECT_TRUE(words().empty());
}

TEST_F(PelmarCPanel, StopModeEntryWritesTheWakeUpSourcesThenTheModeWithStopWD) {
  PelmarC& p = panel();
  p.OptMcr[3]->setChecked(true);  // the refresh is running
  p.OptRead[2]->setChecked(true);
  p.OptMcr[1]->setChecked(true);
  p.CyclicSenseCombo->choose(1);  // 40ms
  EXPECT_TRUE(p.OptTimcr[10]->isChecked());
  mark();
  p.CmdMcr2->click();
  // WUCR, CFR, TIMCR 0xA8 | 2 = 0xAA, HSCR, then the stop-mode MCR 0x09, in the plan's order. Only
  // the mode write carries byte 7 = 1.
  EXPECT_EQ(transfers(), (std::vector<Transfer>{
                             {8, 2, 0x2F, 0}, {8, 2, 0xD0, 0}, {8, 2, 0xAA, 0}, {8, 2, 0x60, 0}, {8, 2, 0x09, 1}}));
  // The refresh gets a single off command, and Stop WD is lowered again once the entry is done.
  EXPECT_EQ(watchdog(), (std::vector<int>{0}));
  EXPECT_FALSE(adapter->watchdogs().pelmarc.on);
  EXPECT_FALSE(p.wd_en[0]->isChecked());
  EXPECT_EQ(g().PelmarCStopWD, 0);
  EXPECT_FALSE(p.timer_auto_read->isActive());
  EXPECT_TRUE(p.OptRead[3]->isChecked());
  EXPECT_TRUE(p.wakeUpModeSelectFrame->isHidden());
  EXPECT_FALSE(p.frameMode->isHidden());
}

TEST_F(PelmarCPanel, SleepWithoutScheduledWakeUpLeavesTheRefreshAlone) {
  PelmarC& p = panel();
  p.OptMcr[3]->setChecked(true);
  p.OptMcr[2]->setChecked(true);
  EXPECT_EQ(p.CmdMcr2->text(), "Enter in Sleep Mode");
  // This interval is dropped when no scheduled wake-up is picked, which also disables the list and
  // selects OptTimcr[8].
  p.CyclicSenseCombo->choose(2);
  p.WakeUpModeOpt[2]->setChecked(true);
  EXPECT_EQ(p.CyclicSenseCombo->currentIndex(), -1);
  EXPECT_FALSE(p.CyclicSenseCombo->isEnabled());
  EXPECT_TRUE(p.OptTimcr[8]->isChecked());
  // Unchecking wd_en[1] unchecks and disables wd_en[3]; checking it again restores both.
  p.wd_en[1]->setChecked(false);
  EXPECT_FALSE(p.wd_en[3]->isChecked());
  EXPECT_FALSE(p.wd_en[3]->isEnabled());
  p.WakeUpModeCheck[5]->setChecked(true);  // HS2 on
  mark();
  p.CmdMcr2->click();
  // WUCR, TIMCR 0xA8, HSCR 0x62 with HS2 on, then sleep 0x0A. No CFR is written without a
  // scheduled wake-up, and the refresh keeps running with no watchdog command.
  EXPECT_EQ(words(), (std::vector<int>{0x2F, 0xA8, 0x62, 0x0A}));
  for (const auto& t : transfers()) EXPECT_EQ(t.byte7, 0);
  EXPECT_TRUE(watchdogCommands().empty());
  EXPECT_TRUE(adapter->watchdogs().pelmarc.on);
  EXPECT_TRUE(p.wd_en[0]->isChecked());
  p.wd_en[1]->setChecked(true);
  EXPECT_TRUE(p.wd_en[3]->isChecked());
  EXPECT_TRUE(p.wd_en[3]->isEnabled());
}

TEST_F(PelmarCPanel, CyclicSenseWithTheSecondHighSideAndTheWakeUpViewFromNormalMode) {
  PelmarC& p = panel();
  // Opened from normal mode, the view's title names no mode to enter.
  p.CmdSelectWakeUp->click();
  EXPECT_EQ(p.wakeUpModeSelectFrame->title(), "Select Wake-Up Modes");
  p.WakeUpModeOpt[1]->setChecked(true);
  EXPECT_FALSE(p.Frame29->isHidden());
  EXPECT_FALSE(p.Label9->isHidden());
  p.WakeUpModeCheck[5]->setChecked(true);
  p.CyclicSenseCombo->choose(6);  // 140ms
  p.CmdMcr2->click();
  // TIMCR keeps the prescaler view: the interval is in the hidden frame.
  EXPECT_EQ(words(), (std::vector<int>{0x2F, 0xD0, 0xA0, 0x62, 0x08}));
  // The final MCR write 0x08 keeps normal mode yet still carries byte 7 = 1.
  EXPECT_EQ(transfers().back().byte7, 1);
}

TEST_F(PelmarCPanel, EveryIntervalChosenFromTheListSelectsItsTimcrOption) {
  PelmarC& p = panel();
  p.OptMcr[1]->setChecked(true);
  p.CyclicSenseCombo->choose(1);  // 40ms
  EXPECT_TRUE(p.OptTimcr[10]->isChecked());
  p.OptTimcr[12]->setChecked(true);  // 80ms, by hand on the TIMCR tab
  ASSERT_EQ(p.CyclicSenseCombo->currentIndex(), 1) << "the list still shows 40ms";
  // Choosing the item the list already shows must still select its option, here putting 40 ms back
  // over the hand-picked 80 ms.
  p.CyclicSenseCombo->choose(1);
  EXPECT_TRUE(p.OptTimcr[10]->isChecked()) << "the interval it shows, chosen again";
  p.CyclicSenseCombo->choose(6);
  EXPECT_TRUE(p.OptTimcr[15]->isChecked());
  // An item shown from code is no choice.
  p.OptTimcr[12]->setChecked(true);
  p.CyclicSenseCombo->showItem(2);
  EXPECT_TRUE(p.OptTimcr[12]->isChecked());
}

TEST_F(PelmarCPanel, WakeUpChoicesStayInStepWithTheRegisterTabs) {
  PelmarC& p = panel();
  // Each wake-up check and its WUCR check follow each other in both directions.
  p.WakeUpModeCheck[2]->setChecked(false);
  EXPECT_FALSE(p.CheckWucr[2]->isChecked());
  p.CheckWucr[2]->setChecked(true);
  EXPECT_TRUE(p.WakeUpModeCheck[2]->isChecked());
  // The high-side wake-up checks follow the HSCR options in the same way. HS2's check follows
  // OptHscr[6]. Going back from cyclic sense to WakeUpModeOpt[0] clears it, puts OptHscr[7] back
  // and hides Frame29.
  p.WakeUpModeCheck[4]->setChecked(true);
  EXPECT_TRUE(p.OptHscr[4]->isChecked());
  p.OptHscr[7]->setChecked(true);
  p.OptHscr[6]->setChecked(true);
  EXPECT_TRUE(p.WakeUpModeCheck[5]->isChecked());
  p.OptHscr[5]->setChecked(true);
  EXPECT_FALSE(p.WakeUpModeCheck[4]->isChecked());
  p.WakeUpModeOpt[1]->setChecked(true);
  p.WakeUpModeOpt[0]->setChecked(true);
  EXPECT_FALSE(p.WakeUpModeCheck[5]->isChecked());
  EXPECT_TRUE(p.OptHscr[7]->isChecked());
  EXPECT_TRUE(p.Frame29->isHidden());
  // WU_opt_x8 and CFR box 2 mirror each other, and Label14 shows while they are checked.
  p.WU_opt_x8->setChecked(true);
  EXPECT_TRUE(p.CheckCfr[2]->isChecked());
  EXPECT_FALSE(p.Label14->isHidden());
  p.CheckCfr[2]->setChecked(false);
  EXPECT_FALSE(p.WU_opt_x8->isChecked());
  EXPECT_TRUE(p.Label14->isHidden());
  // OptCswd[1] swaps TIMCR's prescaler frame for its interval frame.
  p.OptCswd[1]->setChecked(true);
  EXPECT_TRUE(p.FrameTimcr[0]->isHidden());
  EXPECT_FALSE(p.FrameTimcr[1]->isHidden());
  p.Command6->click();
  // None of these choices sends a word.
  EXPECT_TRUE(words().empty());
}

TEST_F(PelmarCPanel, VariantsDisableWhatTheyLackAndRelabelItsCells) {
  PelmarC& p = panel();
  p.Pelmar[2]->setChecked(true);  // PelmarA
  // On PelmarA the L2-L4 inputs are disabled and unchecked both on the WUCR tab and in the wake-up
  // view, so the WUCR write is L1 only: 0x21.
  for (int i : {1, 2, 3}) {
    EXPECT_FALSE(p.CheckWucr[i]->isEnabled()) << i;
    EXPECT_FALSE(p.CheckWucr[i]->isChecked()) << i;
    EXPECT_FALSE(p.WakeUpModeCheck[i]->isChecked()) << i;
  }
  EXPECT_FALSE(p.CmdLscr->isEnabled());
  EXPECT_FALSE(p.CmdReadReg2[quillet::pelmarc::LSSR]->isEnabled());
  EXPECT_FALSE(p.CheckImr[2]->isEnabled());
  EXPECT_EQ(cellText(13), "-");
  EXPECT_EQ(cellText(24), "-");
  EXPECT_EQ(cellText(8), "-");
  EXPECT_EQ(cellText(30), "HS2CL");
  p.CmdWucr->click();
  EXPECT_EQ(words(), (std::vector<int>{0x21}));

  // Choices that PelmarB lacks are set before switching to it.
  p.OptAmuxcr[3]->setChecked(true);
  p.CheckCfr[3]->setChecked(true);
  p.OptHscr[6]->setChecked(true);
  p.OptHscr[2]->setChecked(true);
  p.Pelmar[1]->setChecked(true);  // PelmarB
  // On PelmarB, L2 comes back checked, the HS2 wake-up check is disabled and CFR box 3 is cleared.
  EXPECT_TRUE(p.CheckWucr[1]->isChecked());
  EXPECT_FALSE(p.CheckWucr[3]->isEnabled());
  EXPECT_FALSE(p.WakeUpModeCheck[5]->isEnabled());
  EXPECT_FALSE(p.CheckCfr[3]->isChecked());
  EXPECT_EQ(cellText(13), "L2");
  EXPECT_EQ(cellText(14), "-");
  EXPECT_EQ(cellText(31), "-");
  EXPECT_EQ(cellText(8), "LS1CL");
  EXPECT_TRUE(p.CmdLscr->isEnabled());
  mark();
  p.CmdHscr->click();
  p.CmdAmuxcr->click();
  // With the second high side forced off HSCR is 0x60, and with the AMUX channel back at Disabled
  // AMUXCR is the default 0xC8.
  EXPECT_EQ(words(), (std::vector<int>{0x60, 0xC8}));

  p.OptCfr[1]->setChecked(true);
  p.OptLscr[4]->setChecked(true);
  p.Pelmar[0]->setChecked(true);  // back to PelmarC
  // Back on PelmarC the inputs return checked and enabled, and both low sides are forced off. The
  // CFR choice made on PelmarB is back at option 0, with option 1 enabled again.
  for (int i : {1, 2, 3}) EXPECT_TRUE(p.CheckWucr[i]->isChecked() && p.CheckWucr[i]->isEnabled()) << i;
  EXPECT_TRUE(p.OptLscr[5]->isChecked() && p.OptLscr[7]->isChecked());
  EXPECT_TRUE(p.OptAmuxcr[0]->isChecked()) << "the channel stays Disabled";
  EXPECT_TRUE(p.OptCfr[0]->isChecked());
  EXPECT_TRUE(p.OptCfr[1]->isEnabled());
  EXPECT_EQ(cellText(14), "L3");
  EXPECT_EQ(cellText(24), "LSS");
  // A "-" cell is painted like any other.
  p.Pelmar[2]->setChecked(true);
  device->systemStatus = 0x1;
  mark();
  p.CmdReadReg2[quillet::pelmarc::VSR]->click();
  // System status 1 sets bit 0, which paints cell 24.
  EXPECT_EQ(p.displayReadFlags[24]->colour(), kSet);
}

}  // namespace
