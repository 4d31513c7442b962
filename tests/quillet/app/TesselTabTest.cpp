// The Tessel tab: its PSPI frames, flag rows, CAN failure text, the free
// hex byte and the refresh that runs only on the Tessel tab.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <map>

#include "quillet/core/Colours.h"
#include "quillet/core/TesselTab.h"
#include "tests/quillet/support/QuilletFixture.h"
#include "tests/support/AccessibleText.h"

using platform::Frame8;
using testing_support::QuilletFixture;
namespace colour = quillet::colour;

// Each test starts the app, enables the Tessel and Halder panels, applies, and selects tab index
// 2. The ASSERT ends the test early if that index selects no device tab.
class Tessel : public QuilletFixture {
 protected:
  void SetUp() override {
    start();
    config().CheckEnableTessel->setChecked(true);
    config().CheckEnableHalder->setChecked(true);
    config().cmdApply_Click();
    main().TabStripMain->setCurrentIndex(2);  // the Tessel tab
    ASSERT_NE(main().selectedDeviceTab(), nullptr);
  }
  // tab() reaches the Tessel page, lastFrame() is the most recent frame the adapter recorded, and
  // frames() counts them, so a test can tell whether anything was sent.
  quillet::TesselTab& tab() { return *main().tessel; }
  Frame8 lastFrame() { return adapter->frames().back(); }
  std::size_t frames() { return adapter->frames().size(); }
};

// Checks the page as built: four enabled mode buttons, captioned flag cells in the system window
// colour, no CAN failure, every read-back bit 0, and the 500 ms refresh switched off.
TEST_F(Tessel, ThePageStartsAsDesignedWithEveryFlagCellCaptioned) {
  const std::vector<std::string> modes{"Standby", "Listen Only", "Normal Mode", "Go to Sleep  and Sleep Mode"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(tab().mode[i]->text().toStdString(), modes[i]);
    EXPECT_TRUE(tab().mode[i]->isEnabled()) << i;
  }
  // Row: bit -> caption; bits not listed have no cell.
  const std::map<int, std::map<int, std::string>> rows{
      {1, {{0, "CAN F"}, {1, "VMONF"}, {2, "CAN WU"}, {3, "LxWU"}, {4, "BATFAIL"}}},
      {2, {{1, "SPIerr"}, {2, "Test/def"}, {3, "WILS"}}},
      {3, {{0, "CANF0"}, {1, "CANF1"}, {2, "CANF2"}, {3, "Tx-PD"}, {4, "Rx-PR"}, {5, "Bus Dom"}}},
      {4, {{0, "VDD Low"}, {1, "VIO Low"}, {2, "VSUV"}, {3, "VSOV"}, {4, "CAN cur"}, {5, "VDD Temp"}}}};
  // Each row must hold exactly the listed bits, so a cell for an unlisted bit fails the size
  // check.
  for (const auto& [row, cells] : rows) {
    ASSERT_EQ(tab().flag_line[row].size(), cells.size()) << row;
    for (const auto& [bit, caption] : cells) {
      QLabel* cell = tab().flag_line[row].at(bit);
      EXPECT_EQ(cell->text().toStdString(), caption) << row << ":" << bit;
      EXPECT_EQ(cell->accessibleName().toStdString(), caption) << row << ":" << bit;
      EXPECT_EQ(tab().cellColour(row, bit), colour::SystemWindow) << row << ":" << bit;
      // The caption fits its cell, frame included.
      EXPECT_LE(cell->fontMetrics().horizontalAdvance(cell->text()) + 2 * cell->frameWidth(), cell->width()) << caption;
    }
  }
  EXPECT_EQ(tab().can_fail_text->text().toStdString(), "No CAN BUS failure");
  EXPECT_EQ(tab().canFailColour(), colour::SystemButtonFace);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(tab().bit_read[i]->text(), "0") << i;
  EXPECT_EQ(tab().byte_to_send->text(), "00");
  EXPECT_TRUE(tab().opt_en[0]->isChecked() && tab().opt_nstb[0]->isChecked() && tab().sr_opt[0]->isChecked());
  EXPECT_FALSE(tab().crank_opt->isChecked() || tab().can_wu_opt->isChecked() || tab().nerr_opt->isChecked());
  EXPECT_TRUE(tab().auto_opt[1]->isChecked());
  EXPECT_FALSE(tab().timer_flag->isActive());
  EXPECT_EQ(tab().timer_flag->interval(), 500);
  EXPECT_EQ(tab().HScroll1->minimum(), 20);
  EXPECT_EQ(tab().HScroll1->maximum(), 10000);
  EXPECT_EQ(tab().HScroll1->value(), 500);
  EXPECT_EQ(tab().refresh_aff->text(), "500");
  EXPECT_EQ(tab().TesselMode, quillet::tessel::Standby);
  EXPECT_FALSE(tab().PspiChangeState);
  EXPECT_EQ(tab().PspiDataByte, 0);
  EXPECT_TRUE(dialogs.nothingShown());
}

TEST_F(Tessel, ModeButtonsSendTheStateChangeAndSetTheOptions) {
  struct Case {
    int index;
    std::uint8_t modeByte;
    int nstb, en;
  } cases[] = {{3, 0x02, 0, 1}, {0, 0x00, 0, 0}, {1, 0x01, 1, 0}, {2, 0x03, 1, 1}};
  // Worked from the cases, byte 2 of the frame carries the NSTB option index in bit 0 and the EN
  // option index in bit 1. So index 3 (NSTB 0, EN 1) sends 0x02 and index 2 (1, 1) sends 0x03. The
  // clicked button is the only one disabled.
  for (const auto& c : cases) {
    tab().mode_Click(c.index);
    EXPECT_EQ(lastFrame(), (Frame8{0x08, 0x04, c.modeByte, 0x00, 0, 0, 0, 0})) << c.index;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tab().mode[i]->isEnabled(), i != c.index) << c.index;
    EXPECT_TRUE(tab().opt_nstb[c.nstb]->isChecked());
    EXPECT_TRUE(tab().opt_en[c.en]->isChecked());
    EXPECT_FALSE(tab().PspiChangeState);
    EXPECT_FALSE(g().USBAckReceived);
  }
  // OK sends the mode the options give, with the buttons left as they are.
  tab().opt_nstb[0]->setChecked(true);
  tab().opt_en[1]->setChecked(true);
  // opt_valid_Click sends the mode from the options, NSTB 0 with EN 1 giving 0x02. The mode
  // buttons keep their state from the last click, so mode[2] stays disabled.
  tab().opt_valid_Click();
  EXPECT_EQ(lastFrame()[2], 0x02);
  EXPECT_FALSE(tab().mode[2]->isEnabled());
}

// Each option box sends at once, with 0x04 in byte 2 and the option byte in byte 3. The cases give
// 0x20 with only sr_opt[0], 0x21 with crank added, 0x22 with can_wu added, and 0x39 for crank,
// nerr and sr_opt[2] together.
TEST_F(Tessel, OptionBoxesSendTheOptionByteWithBit2OfTheModeSet) {
  tab().crank_opt->setChecked(true);
  EXPECT_EQ(lastFrame(), (Frame8{0x08, 0x04, 0x04, 0x21, 0, 0, 0, 0}));
  tab().nerr_opt->setChecked(true);
  tab().sr_opt[2]->setChecked(true);
  EXPECT_EQ(lastFrame()[3], 0x39);
  tab().crank_opt->setChecked(false);
  tab().nerr_opt->setChecked(false);
  tab().sr_opt[0]->setChecked(true);
  EXPECT_EQ(lastFrame()[3], 0x20);
  // Control3 high puts bit 7 into byte 0.
  g().ExtraPinBits[1] = 1;
  tab().can_wu_opt->setChecked(true);
  EXPECT_EQ(lastFrame(), (Frame8{0x88, 0x04, 0x04, 0x22, 0, 0, 0, 0}));
}

// Each flag-row refresh sends a read with its own byte 3, then paints each cell whose reply bit is
// set in the desktop colour. Reply 0x05 on row 3 sets bits 0 and 2, which lights CANF0 and CANF2
// and gives the CANH-to-ground text.
TEST_F(Tessel, FlagRowsPaintTheirCellsAndRow3DecodesTheCanFailure) {
  adapter->behaviour.pspiReply = 0x05;
  tab().flag_line3_ref_Click();
  EXPECT_EQ(lastFrame(), (Frame8{0x08, 0x04, 0x04, 0x40, 0, 0, 0, 0}));
  EXPECT_EQ(tab().cellColour(3, 0), colour::SystemDesktop);
  EXPECT_EQ(tab().cellColour(3, 1), colour::SystemWindow);
  EXPECT_EQ(tab().cellColour(3, 2), colour::SystemDesktop);
  EXPECT_EQ(tab().can_fail_text->text().toStdString(), "CANH short to gnd");
  EXPECT_EQ(tab().canFailColour(), 0x0000FFu);
  EXPECT_EQ(g().PspiReply, 0x05);
  // Assistive technology reads the lit cells as checked boxes named by their
  // flags, the failure and the read-back bits as texts of named labels.
  for (int bit : {0, 1, 2}) {
    QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(tab().flag_line[3].at(bit));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->role(), QAccessible::CheckBox) << bit;
    EXPECT_EQ(cell->text(QAccessible::Name), QString("CANF%1").arg(bit));
    EXPECT_EQ(cell->state().checked, bit != 1) << bit;
  }
  EXPECT_EQ(testing_support::accessibleName(tab().can_fail_text), "CAN bus failure");
  EXPECT_EQ(testing_support::accessibleText(tab().can_fail_text), "CANH short to gnd");
  EXPECT_EQ(testing_support::accessibleName(tab().bit_read[2]), "Bit Read PSPI bit 2");
  EXPECT_EQ(testing_support::accessibleText(tab().bit_read[2]), "1");
  EXPECT_EQ(testing_support::accessibleText(tab().bit_read[1]), "0");

  // Row 2 paints cells 1 to 3 only; bit 0 shows in bit_read 0 alone.
  adapter->behaviour.pspiReply = 0x0B;
  // Reply 0x0B sets bits 0, 1 and 3. Cells 1 and 3 light and cell 2 stays plain; bit 0 has no cell
  // in row 2, so it shows only in bit_read[0].
  tab().flag_line2_ref_Click();
  EXPECT_EQ(lastFrame()[3], 0x1F);
  EXPECT_EQ(tab().bit_read[0]->text(), "1");
  EXPECT_EQ(tab().bit_read[2]->text(), "0");
  EXPECT_EQ(tab().cellColour(2, 1), colour::SystemDesktop);
  EXPECT_EQ(tab().cellColour(2, 2), colour::SystemWindow);
  EXPECT_EQ(tab().cellColour(2, 3), colour::SystemDesktop);
  EXPECT_EQ(tab().flag_line[2].count(0), 0u);

  struct Case {
    int row;
    std::uint8_t data;
  } reads[] = {{1, 0x00}, {4, 0x5F}};
  // Reply 0x3F sets bits 0 to 5, so every cell of rows 1 and 4 lights. The loop also checks the
  // read byte each row sends.
  for (const auto& r : reads) {
    adapter->behaviour.pspiReply = 0x3F;
    r.row == 1 ? tab().flag_line1_ref_Click() : tab().flag_line4_ref_Click();
    EXPECT_EQ(lastFrame()[3], r.data);
    for (const auto& [bit, label] : tab().flag_line[r.row])
      EXPECT_EQ(tab().cellColour(r.row, bit), colour::SystemDesktop);
  }

  // Without a reply the CAN failure text is worked out again from the cells.
  adapter->behaviour.pspiReply = 0x00;
  tab().flag_line3_ref_Click();
  EXPECT_EQ(tab().can_fail_text->text().toStdString(), "No CAN BUS failure");
  EXPECT_EQ(tab().canFailColour(), colour::SystemButtonFace);
  EXPECT_TRUE(dialogs.nothingShown());
}

// Dropping command 0x04 makes the mode change time out: one cable message, USBFailed set and
// PspiChangeState left true. The next read then sends TesselMode alone, 0x01, without the 4 that
// the other reads add to the mode.
TEST_F(Tessel, AFailedStateChangeLeavesTheBareModeForTheNextExchanges) {
  adapter->behaviour.dropCommands = {0x04};
  tab().mode_Click(1);
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Check the USB cable and restart program"});
  EXPECT_TRUE(g().USBFailed);
  EXPECT_TRUE(tab().PspiChangeState);
  adapter->behaviour.dropCommands.clear();
  tab().flag_line1_ref_Click();
  EXPECT_EQ(lastFrame()[2], 0x01) << "TesselMode, not + 4";
}

// A row-4 read stores its byte 0x5F as PspiDataByte. The next mode change sends that byte after
// mode 0x03, leaving the main window's bit array as it was.
TEST_F(Tessel, TheDataByteIsTheTabsOwnAndAStateChangeSendsTheLastOne) {
  g().SingleWordBits[0] = 1;
  tab().flag_line4_ref_Click();
  EXPECT_EQ(tab().PspiDataByte, 0x5F);
  tab().mode_Click(2);
  EXPECT_EQ(lastFrame(), (Frame8{0x08, 0x04, 0x03, 0x5F, 0, 0, 0, 0}));
  EXPECT_EQ(g().SingleWordBits[0], 1) << "the composed word is untouched";
}

// Only one or two hex digits are accepted. An empty box, non-hex letters, three digits, a prefix
// and a sign each give the message and send nothing; "a5" and "7" are sent as 0xA5 and 0x07.
TEST_F(Tessel, SendPspiTakesOneOrTwoHexDigitsOnly) {
  for (const char* text : {"", "XY", "123", "0x1", "-1"}) {
    const auto before = frames();
    tab().byte_to_send->setText(text);
    tab().send_pspi_Click();
    EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Not a valid hex number!"}) << text;
    EXPECT_EQ(frames(), before) << text;
  }
  // Reply 0x81 sets bits 7 and 0, so those read-back labels show 1 and bit 1 shows 0. A free send
  // paints no flag row.
  adapter->behaviour.pspiReply = 0x81;
  for (const auto& [text, data] : std::vector<std::pair<const char*, std::uint8_t>>{{"a5", 0xA5}, {"7", 0x07}}) {
    tab().byte_to_send->setText(text);
    tab().send_pspi_Click();
    EXPECT_EQ(lastFrame(), (Frame8{0x08, 0x04, 0x04, data, 0, 0, 0, 0})) << text;
  }
  EXPECT_EQ(tab().bit_read[7]->text(), "1");
  EXPECT_EQ(tab().bit_read[0]->text(), "1");
  EXPECT_EQ(tab().bit_read[1]->text(), "0");
  EXPECT_EQ(tab().cellColour(1, 0), colour::SystemWindow) << "no row is painted";
}

// The scroll bar sets the timer interval and the shown period together. One tick sends the four
// row reads in order, with byte 3 being 0x00, 0x1F, 0x40 and 0x5F.
TEST_F(Tessel, TheRefreshRunsOnlyOnTheTesselTabAndStopsOnOff) {
  tab().HScroll1->setValue(20);
  EXPECT_EQ(tab().timer_flag->interval(), 20);
  EXPECT_EQ(tab().refresh_aff->text(), "20");
  EXPECT_EQ(testing_support::accessibleName(tab().refresh_aff), "Refresh period");
  EXPECT_EQ(testing_support::accessibleText(tab().refresh_aff), "20");

  tab().auto_opt[0]->setChecked(true);
  EXPECT_TRUE(tab().timer_flag->isActive());
  auto before = frames();
  tab().timer_flag_Timer();
  ASSERT_EQ(frames(), before + 4);
  const std::uint8_t rows[] = {0x00, 0x1F, 0x40, 0x5F};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(adapter->frames()[before + i][3], rows[i]);

  // On another tab the ticks do nothing, and ON/OFF change nothing.
  main().TabStripMain->setCurrentIndex(0);
  // On tab 0 a tick sends nothing and OFF leaves the timer running. Back on tab 2, ON then OFF
  // stops it.
  before = frames();
  tab().timer_flag_Timer();
  EXPECT_EQ(frames(), before);
  tab().auto_opt[1]->setChecked(true);
  EXPECT_TRUE(tab().timer_flag->isActive());

  main().TabStripMain->setCurrentIndex(2);
  tab().auto_opt[0]->setChecked(true);
  tab().auto_opt[1]->setChecked(true);
  EXPECT_FALSE(tab().timer_flag->isActive());
}

// One adapter failure gives one message, stops the timer and selects OFF. This holds whether the
// failure comes from a refresh tick or from the Halder watchdog command sent while another tab is
// selected.
TEST_F(Tessel, AnAdapterFailureStopsTheRefreshOnAnyTabWithOneMessage) {
  tab().auto_opt[0]->setChecked(true);
  // A failing tick: the first row's time-out switches the refresh off and
  // the rest of the pass is not sent.
  adapter->behaviour.dropCommands = {0x04};
  const auto before = frames();
  tab().timer_flag_Timer();
  EXPECT_EQ(frames(), before + 1);
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Check the USB cable and restart program"});
  EXPECT_FALSE(tab().timer_flag->isActive());
  EXPECT_TRUE(tab().auto_opt[1]->isChecked());

  // A Halder watchdog time-out while tab 1 is selected stops it as well.
  adapter->behaviour.dropCommands = {0x16};
  tab().auto_opt[0]->setChecked(true);
  main().TabStripMain->setCurrentIndex(0);
  app->senders.SendHalderWatchdogCmd();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Check the USB cable and restart program"});
  EXPECT_FALSE(tab().timer_flag->isActive());
  EXPECT_TRUE(tab().auto_opt[1]->isChecked());
}

// onBox runs as each box appears; on the first one it records USBFailed and fires a tick. One box,
// USBFailed already true and two frames show that the tick sent one read and failed without a
// second box, and that the refresh stopped.
TEST_F(Tessel, ATransfersTimeOutAndARefreshTickUnderItsBoxShowOneMessage) {
  // The refresh runs; a transfer loses its reply, and while its box is open
  // a refresh tick loses its reply too.
  tab().auto_opt[0]->setChecked(true);
  adapter->behaviour.dropTransfers = true;
  adapter->behaviour.dropCommands = {0x04};
  std::vector<bool> failedWhenShown;
  dialogs.onBox = [this, &failedWhenShown] {
    failedWhenShown.push_back(g().USBFailed);
    if (failedWhenShown.size() == 1) tab().timer_flag_Timer();
  };
  const auto before = frames();
  EXPECT_FALSE(main().SendSPI());
  dialogs.onBox = nullptr;
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Check the USB cable and restart program"});
  EXPECT_EQ(failedWhenShown, std::vector<bool>{true}) << "USBFailed is set before the one box";
  EXPECT_EQ(frames(), before + 2) << "the transfer, then one PSPI read of the tick";
  EXPECT_TRUE(g().USBFailed);
  EXPECT_FALSE(tab().timer_flag->isActive());
  EXPECT_TRUE(tab().auto_opt[1]->isChecked());
}

// The simulated device's flags are read back one entry per row, the first for row 1. So 0x10 on
// row 1 lights bit 4 only, 0x03 on row 3 gives the CANL-to-Vbat text, and 0x24 on row 4 lights
// bits 2 and 5; mode and options arrive as sent.
TEST_F(Tessel, TheSimulatedDeviceTakesTheModeAndOptionsAndReportsItsFlags) {
  auto device = std::make_shared<sim::TesselDevice>();
  device->flags = {0x10, 0x02, 0x03, 0x24};
  adapter->behaviour.tessel = device;
  tab().mode_Click(2);
  EXPECT_EQ(device->mode, quillet::tessel::Normal);
  tab().can_wu_opt->setChecked(true);
  EXPECT_EQ(device->options, 0x22);
  tab().flag_line3_ref_Click();
  EXPECT_EQ(tab().can_fail_text->text().toStdString(), "CANL short to Vbat");
  tab().flag_line1_ref_Click();
  EXPECT_EQ(tab().cellColour(1, 4), colour::SystemDesktop);  // BATFAIL
  EXPECT_EQ(tab().cellColour(1, 0), colour::SystemWindow);
  tab().flag_line4_ref_Click();
  EXPECT_EQ(tab().cellColour(4, 2), colour::SystemDesktop);  // VSUV
  EXPECT_EQ(tab().cellColour(4, 5), colour::SystemDesktop);  // VDD Temp
  EXPECT_TRUE(dialogs.nothingShown());
}
