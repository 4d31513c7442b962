// The Halder panel on the simulated adapter and Halder device: its
// lifecycle, the word display, the RAM, INIT, SPE_MODE and W/D Refresh
// tabs, driven through their controls.
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>

#include "quillet/panels/common/ChoiceCombo.h"
#include "quillet/panels/halder/HalderRegisters.h"
#include "sim/port/ClockedHalderDevice.h"
#include "tests/quillet/panels/halder/HalderFixture.h"
#include "tests/support/AccessibleText.h"
#include "tests/quillet/parallel/ParallelFixture.h"

using namespace quillet::halder;
using testing_support::HalderFixture;

namespace {
// With the panel-forced 32-bit, type 1 format these differ on both counts, so the checks below can
// tell a restore from a force.
constexpr std::uint32_t kConfiguredLength = 16;
constexpr int kConfiguredType = 3;
}  // namespace

class HalderPanel : public HalderFixture {
 protected:
  // A configuration other than the panel's, as if applied in the dialog.
  void configure() {
    // Both the configured and the current values are set, because deactivation and unload put back
    // the configured pair, and the checks read the current pair.
    g().ConfiguredSPIWordLength = g().SPIWordLength = kConfiguredLength;
    g().ConfiguredSPIType = g().SPIType = kConfiguredType;
    // WordToSend is resized with the length, so expectConfigured can check that the word buffer
    // matches the configured length as well as the settings.
    g().resizeWordToSend(kConfiguredLength);
  }
  // The tab strip counts from 0 while SPI types count from 1, so index 2 means type 3.
  int shownSpiTypeTab() { return config().TabStripSPItype->currentIndex() + 1; }
  // These are the values the panel must leave behind when it is not in force: the flag is cleared
  // and the configured length, type, buffer size and shown tab are all back.
  void expectConfigured() {
    EXPECT_EQ(g().HalderPanelActive, 0);
    EXPECT_EQ(g().SPIWordLength, kConfiguredLength);
    EXPECT_EQ(g().SPIType, kConfiguredType);
    EXPECT_EQ(g().WordToSend.size(), kConfiguredLength);
    EXPECT_EQ(shownSpiTypeTab(), kConfiguredType);
  }
  // These are the values the panel puts in force: the flag is set, with 32 bits, type 1, a
  // 32-entry word buffer, and the type 1 tab both shown and recorded as selected.
  void expectForced() {
    EXPECT_EQ(g().HalderPanelActive, 1);
    EXPECT_EQ(g().SPIWordLength, 32);
    EXPECT_EQ(g().SPIType, 1);
    EXPECT_EQ(g().WordToSend.size(), 32u);
    EXPECT_EQ(shownSpiTypeTab(), 1);
    EXPECT_EQ(g().SelectedSPITypeTab, 1);
  }
};

TEST_F(HalderPanel, LoadAndActivationForceTheWordAndDeactivationAndUnloadRestoreIt) {
  // The configuration is set before the panel is loaded, so loading alone must force the 32-bit
  // type 1 format.
  configure();
  quillet::Halder& p = panel();
  expectForced();
  EXPECT_FALSE(p.PanelUnloaded);

  // Activating the panel and then the main window is one deactivation, which must restore what
  // configure set.
  QApplication::setActiveWindow(&p);
  QApplication::setActiveWindow(&main());
  expectConfigured();
  QApplication::setActiveWindow(&p);
  expectForced();

  // A message box over the panel is no deactivation, nor is its closing an activation.
  QMessageBox box;
  // The box is modal, so activating it takes the focus from the panel without being treated as a
  // deactivation.
  box.setModal(true);
  QApplication::setActiveWindow(&box);
  expectForced();
  // The settings are changed under the box. If closing the box counted as an activation, the
  // length would be forced back to 32, and the next check would fail.
  configure();  // anything an activation would change again
  QApplication::setActiveWindow(&p);
  EXPECT_EQ(g().SPIWordLength, kConfiguredLength);

  QApplication::setActiveWindow(&p);
  // Unloading while the panel is active must restore the configured values, just as a deactivation
  // does.
  host->unload();
  expectConfigured();
  EXPECT_EQ(host->ifLoaded(), nullptr);
  // No window is left active, so later tests start without an activation pending.
  QApplication::setActiveWindow(nullptr);
}

TEST_F(HalderPanel, TheWordDisplayPaintsTheReplyAndNeverLoadsThePanel) {
  // Not loaded: a 32-bit transfer while the flag is set creates nothing.
  g().HalderPanelActive = 1;
  g().SPIWordLength = 32;
  g().resizeWordToSend(32);
  ASSERT_TRUE(main().SendSPI());
  EXPECT_EQ(host->ifLoaded(), nullptr);

  device->model.registers[kInit] = 0x000001;
  device->model.status = 0x80;
  click("Btn_Read_Init_reg");
  // The INIT read word is 0x03000000. The caption splits the 32 bits into two groups of four hex
  // digits.
  EXPECT_EQ(sentCaption(), "SPI Word Sent:0300-0000");
  // The reply carries the device status in its top byte and the register in its low 24 bits:
  // status 0x80 with INIT 0x000001 gives 0x80000001.
  EXPECT_EQ(rcvdCaption(), "SPI Word Rcvd:8000-0001");
  // Assistive technology reads both words by their names, with the caption as text.
  EXPECT_EQ(testing_support::accessibleName(panel().SPIWordSent), "SPI word sent in hex");
  EXPECT_EQ(testing_support::accessibleText(panel().SPIWordSent), "SPI Word Sent:0300-0000");
  EXPECT_EQ(testing_support::accessibleName(panel().SPIWordRcvd), "SPI word received in hex");
  EXPECT_EQ(testing_support::accessibleText(panel().SPIWordRcvd), "SPI Word Rcvd:8000-0001");
  // The SPI_Word row shows the whole reply, status byte included. Init_Reg gets only the register
  // part.
  EXPECT_EQ(cellsValue("SPI_Word"), 0x80000001u);
  EXPECT_EQ(cellsValue("Init_Reg"), 0x000001u);

  // While the panel is not active the display is not repainted.
  g().HalderPanelActive = 0;
  // With the flag cleared, the register cells still take the new value 0x000002, but the received
  // caption keeps the earlier reply.
  device->model.registers[kInit] = 0x000002;
  click("Btn_Read_Init_reg");
  EXPECT_EQ(rcvdCaption(), "SPI Word Rcvd:8000-0001");
  EXPECT_EQ(cellsValue("Init_Reg"), 0x000002u);
}

TEST_F(HalderPanel, EveryWordGoesOutIn32BitsAndType1AndWhatWasInForceComesBack) {
  panel();
  configure();  // as after a deactivation
  // One bit is marked in the configured 16-bit buffer. The panel's own 32-bit transfer must
  // neither use this buffer nor clobber it, as the checks on element 3 show.
  g().WordToSend[3] = 1;
  click("Btn_Write_Init_reg");
  // Each panel word goes out with 32 bits and type 1, even though configure left 16 bits and type
  // 3 in the settings.
  EXPECT_EQ(takeTransfers(), (std::vector<Sent>{{0x43000000, 1}}));
  EXPECT_EQ(g().SPIWordLength, kConfiguredLength);
  EXPECT_EQ(g().SPIType, kConfiguredType);
  ASSERT_EQ(g().WordToSend.size(), kConfiguredLength);
  EXPECT_EQ(g().WordToSend[3], 1);
  EXPECT_EQ(sentCaption(), "SPI Word Sent:4300-0000");
  // The whole frame: 32 bits, mode 0 with the configured polarities and clock.
  EXPECT_EQ(adapter->frames().back(), (platform::Frame8{0x20, 0x70, 0x00, 0x43, 0x00, 0x00, 0x00, 0x00}));
}

TEST_F(HalderPanel, TheConfiguredBitOrderIsKept) {
  panel();
  // Turning most-significant-bit-first off makes the wire carry bit 0 first.
  g().MSBFirst = g().FlagOff;
  device->model.registers[kInit] = 0x000001;
  click("Btn_Write_Init_reg");
  // Least significant bit first: bit 0 leads, so the device takes the word reversed.
  EXPECT_EQ(takeWords(), std::vector<std::uint32_t>{0x000000C2});
  EXPECT_EQ(g().MSBFirst, g().FlagOff);
  // The reversed word is not an INIT write to the device, so INIT keeps 0x000001, while the
  // caption still shows the word as the panel built it.
  EXPECT_EQ(device->model.registers[kInit], 0x000001u);
  EXPECT_EQ(sentCaption(), "SPI Word Sent:4300-0000");
}

TEST_F(HalderPanel, RegisterTabsSendTheirWords) {
  struct Case {
    const char* what;
    std::function<void(quillet::Halder&)> act;
    // Each case lists the words the adapter must carry, in order, for that case's clicks.
    std::vector<std::uint32_t> words;
  } cases[] = {
      {"INIT write after start", [](auto& p) { p.button("Btn_Write_Init_reg")->click(); }, {0x43000000}},
      {"INIT read", [](auto& p) { p.button("Btn_Read_Init_reg")->click(); }, {0x03000000}},
      {"INIT RA and Enhanced 4",
       [](auto& p) {
         p.option("SAFEB_Option", 4)->click();
         p.option("WD_spi_Option", 3)->click();
         p.button("Btn_Write_Init_reg")->click();
       },
       {0x43070600}},
      {"INIT RB2 and VAUX tracking",
       [](auto& p) {
         p.option("SAFEB_Option", 2)->click();
         p.option("VAUX3_5_Option", 2)->click();
         p.button("Btn_Write_Init_reg")->click();
       },
       {0x43050006}},
      {"an option changes only its own cells",
       [](auto& p) {
         // Cell 7 is set before the option. The option rewrites only its own cells, so the word
         // keeps 0x80 from the cell and adds 0x18 from the option: 0x98.
         p.cells("Init_Reg")->click(7);
         p.option("VDDrstD_Option", 3)->click();
         p.button("Btn_Write_Init_reg")->click();
       },
       {0x43000098}},
      {"SPE_MODE read and write",
       [](auto& p) {
         p.button("Btn_Read_SPE_MODE")->click();
         p.button("Btn_Write_SPE_MODE")->click();
       },
       {0x04000000, 0x4400005A}},
      {"RAM A all cells",
       [](auto& p) {
         // Clicking all 24 cells sets the RAM A row to 0xFFFFFF.
         for (int i = 0; i < 24; ++i) p.RAM_A_Click(i);
         p.button("WriteRAM_A")->click();
       },
       {0x41FFFFFF}},
      {"RAM B all cells",
       [](auto& p) {
         for (int i = 0; i < 24; ++i) p.cells("RAM_B")->click(i);
         p.button("WriteRAM_B")->click();
       },
       {0x42FFFFFF}},
      {"RAM reads",
       [](auto& p) {
         p.button("ReadRAM_A")->click();
         p.button("ReadRAM_B")->click();
       },
       {0x01000000, 0x02000000}},
      {"Send Simple Refresh", [](auto& p) { p.button("Btn_Write_WD_Refresh")->click(); }, {0x47000000}},
      {"Out of Watchdog Inhibit", [](auto& p) { p.button("Btn_Out_of_WD_Inhibit")->click(); }, {0x5E000000}},
      {"Acknowledge Safe Condition", [](auto& p) { p.button("Btn_Ack_Safe_Cond")->click(); }, {0x5F000000}},
      {"INT Request", [](auto& p) { p.button("Btn_INT_Request")->click(); }, {0x48000100}},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh device model, so what one case wrote cannot shape the replies
    // of the next.
    device->model = {};
    // The panel is loaded again after the previous case's unload, so each case starts from the
    // panel's default controls.
    host->form();
    c.act(panel());
    EXPECT_EQ(takeWords(), c.words) << c.what;
    host->unload();
    // Deferred deletions are flushed here, so nothing from the unloaded panel lives on into the
    // next case.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    takeTransfers();  // the unload's watchdog stop sends no transfer
  }
}

TEST_F(HalderPanel, ReadsPaintTheirCellsAndLeaveTheAidsAndTheWriteCells) {
  // The device holds a value in INIT and in RAM B before the panel loads, so the reads below have
  // something to paint.
  device->model.registers[kInit] = 0x000018;
  device->model.registers[kRamB] = 0xA50F0F;
  quillet::Halder& p = panel();
  p.option("VDDrstD_Option", 1)->click();
  click("Btn_Read_Init_reg");
  EXPECT_EQ(cellsValue("Init_Reg"), 0x18u);
  // A read paints the register cells but leaves the option buttons as the user set them.
  EXPECT_TRUE(p.option("VDDrstD_Option", 1)->isChecked());
  // RAM B has a write row and a read row. The click sets bit 0 in the write row, which the read
  // must leave alone.
  p.RAM_B_Click(0);
  click("ReadRAM_B");
  EXPECT_EQ(cellsValue("RAM_B_Read"), 0xA50F0Fu);
  EXPECT_EQ(cellsValue("RAM_B"), 0x1u);
  EXPECT_EQ(cellsValue("RAM_A_Read"), 0u);
  // A click after a read toggles the painted value; a second restores it.
  p.cells("Init_Reg")->click(3);
  EXPECT_EQ(cellsValue("Init_Reg"), 0x10u);
  p.cells("Init_Reg")->click(3);
  EXPECT_EQ(cellsValue("Init_Reg"), 0x18u);
}

TEST_F(HalderPanel, SecuredModeChangesWriteTheComplementOfTheCodeRead) {
  struct Case {
    const char* button;
    // When no reply is scripted, the device answers the read with its own code, 5A.
    std::optional<std::uint32_t> readReply;  // scripted; else the device's code 5A answers
    std::vector<std::uint32_t> words;
  } cases[] = {
      {"Btn_GotoInitMode", 0x00000000, {0x04000000, 0x440001FF}},
      {"Btn_GotoResetMode", 0x00000000, {0x04000000, 0x440000FF}},
      {"Btn_GotoInitMode", 0x00000700, {0x04000000, 0x440001FF}},  // the reply's mode bits are overwritten
      {"Btn_GotoFlashMode", 0x0000003C, {0x04000000, 0x440002C3}},
      {"Btn_ResetSgInputs", std::nullopt, {0x04000000, 0x440003A5}},
      {"Btn_GotoInitModeWithWD", std::nullopt, {0x47000000, 0x04000000, 0x440001A5}},
      {"Btn_Goto_Init_and_Send_Init", std::nullopt, {0x04000000, 0x440001A5, 0x43000000}},
  };
  for (const auto& c : cases) {
    device->model = {};
    device->replies.clear();
    // A scripted reply stands in for the device's answer to the read, so the panel computes its
    // complement from a code the device does not hold.
    if (c.readReply) device->replies.push_back(sim::dataFromWord(32, *c.readReply));
    host->form();
    click(c.button);
    EXPECT_EQ(takeWords(), c.words) << c.button;
    // The device takes exactly the writes that answer its own code.
    EXPECT_EQ(device->model.modeChanges, c.readReply ? 0 : 1) << c.button;
    EXPECT_EQ(device->model.rejectedModeChanges, c.readReply ? 1 : 0) << c.button;
    const std::uint32_t last = c.words.back();
    // The expected caption is built from the last word sent, for example 0x440001FF shown as
    // "4400-01FF".
    EXPECT_EQ(sentCaption(), "SPI Word Sent:" + HexPadded(last >> 16, 4) + "-" + HexPadded(last & 0xFFFF, 4));
    // The cells show the word written, not the device's new code.
    std::uint32_t speModeWrite = 0;
    for (std::uint32_t w : c.words)
      if ((w >> 24) == 0x44) speModeWrite = w;
    // The row holds the low eleven bits of the word written, for example 0x1FF from 0x440001FF,
    // not the new code the device takes up.
    EXPECT_EQ(cellsValue("SPE_MODE_Reg"), speModeWrite & 0x7FF) << c.button;
    host->unload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(HalderPanel, AFailedTransferShowsNothingAndAModeChangeStopsAtItsRead) {
  quillet::Halder& p = panel();
  // A successful write sets the sent caption, and the later failures must leave that caption
  // unchanged.
  click("Btn_Write_Init_reg");
  takeWords();
  p.RAM_A_Click(0);
  // From here on every transfer is dropped, so each click below fails on its first word.
  adapter->behaviour.dropTransfers = true;
  click("ReadRAM_A");
  click("Btn_GotoInitMode");
  // Each failed click shows the same message once: one for the RAM read and one for the mode
  // change.
  EXPECT_EQ(dialogs.takeMessages(), (std::vector<std::string>{"Check the USB cable and restart program",
                                                              "Check the USB cable and restart program"}));
  // The mode change sends only its read, 0x04000000, and stops there. With no code read, it sends
  // no write.
  EXPECT_EQ(takeWords(), (std::vector<std::uint32_t>{0x01000000, 0x04000000}));
  EXPECT_EQ(sentCaption(), "SPI Word Sent:4300-0000");
  EXPECT_EQ(cellsValue("SPE_MODE_Reg"), 0u);
  // A failure does not give up the panel's forced 32-bit length.
  EXPECT_EQ(g().SPIWordLength, 32);
}

TEST_F(HalderPanel, TheRamBoxTakesSixHexDigitsAndFollowsTheCells) {
  quillet::Halder& p = panel();
  // Typed hex letters are stored in upper case.
  QTest::keyClicks(p.HexRAM_A, "ab1");
  EXPECT_EQ(p.HexRAM_A->text(), "AB1");
  click("SetBitsRAM_A");
  // 0xAB1 is binary 1010 1011 0001, so its set bits are 0, 4, 5, 7, 9 and 11.
  EXPECT_EQ(cellsValue("RAM_A"), 0xAB1u);  // cells 0, 4, 5, 7, 9 and 11
  // At "AB1CDE" the box holds six characters. The F then replaces the last character instead of
  // growing the text, which gives AB1CDF.
  QTest::keyClicks(p.HexRAM_A, "CDEF");
  EXPECT_EQ(p.HexRAM_A->text(), "AB1CDF");
  // A backspace at six characters cuts two, leaving four: AB1CDF becomes AB1C.
  QTest::keyClick(p.HexRAM_A, Qt::Key_Backspace);
  EXPECT_EQ(p.HexRAM_A->text(), "AB1C");
  EXPECT_TRUE(dialogs.nothingShown());
  // A non-hex key beeps and shows a message. Because the box holds fewer than six characters,
  // nothing is cut.
  QTest::keyClicks(p.HexRAM_A, "g");
  const auto shown = dialogs.take();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].kind, testing_support::ShownBox::Beep);
  EXPECT_EQ(shown[1].text, "Please enter a valid hexadecimal number");
  EXPECT_EQ(p.HexRAM_A->text(), "AB1C");
  // A cell click shows the cells' value; Set Bits reads the first six characters.
  p.RAM_A_Click(0);
  EXPECT_EQ(p.HexRAM_A->text(), "AB0");
  // A paste skips the key filter, so nine digits reach the box. Set Bits uses only the first six
  // of them, 0x123456.
  p.HexRAM_B->setText("123456789");  // pasted
  click("SetBitsRAM_B");
  EXPECT_EQ(cellsValue("RAM_B"), 0x123456u);
  // Set Bits on an empty box clears every cell of the row.
  p.HexRAM_B->clear();
  click("SetBitsRAM_B");
  EXPECT_EQ(cellsValue("RAM_B"), 0u);
  // Cells 4 and 0 make 0x11. Clicking cell 0 again clears bit 0, which leaves 0x10.
  p.RAM_B_Click(4);
  p.RAM_B_Click(0);
  EXPECT_EQ(p.HexRAM_B->text(), "11");
  p.RAM_B_Click(0);
  EXPECT_EQ(p.HexRAM_B->text(), "10");
}

TEST_F(HalderPanel, TheFixedCommandsShowTheirWordAndTheReply) {
  // The status lands in the top byte of the reply, which is why the received caption starts with
  // 4000.
  device->model.status = 0x40;
  click("Btn_INT_Request");
  EXPECT_EQ(sentCaption(), "SPI Word Sent:4800-0100");
  EXPECT_EQ(rcvdCaption(), "SPI Word Rcvd:4000-0000");
  click("Btn_Write_WD_Refresh");
  EXPECT_EQ(device->model.refreshes, 1);
  click("Btn_Ack_Safe_Cond");
  click("Btn_Out_of_WD_Inhibit");
  // Each command button leaves exactly one matching count in the device model.
  EXPECT_EQ(device->model.safeAcknowledges, 1);
  EXPECT_EQ(device->model.outOfInhibitCommands, 1);
  EXPECT_EQ(sentCaption(), "SPI Word Sent:5E00-0000");
}

TEST_F(HalderPanel, WatchdogStartNeedsBothChoicesAndShowsOnOnlyWhenAcknowledged) {
  quillet::Halder& p = panel();
  const auto status = [&] { return p.Watchdog_Status->text().toStdString(); };
  const auto refresh = [&] { return adapter->watchdogs().halder; };
  EXPECT_EQ(status(), "Watchdog is Off");
  // Only the mode is chosen. Start must refuse while the timing is unset, record the request, and
  // send no command.
  p.combo("Watchdog_Mode")->choose(2);
  click("Btn_Start_Watchdog");
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Please set watchdog mode and timing values."});
  EXPECT_TRUE(g().WatchdogStartRequest);
  EXPECT_TRUE(takeCommands().empty());
  EXPECT_EQ(status(), "Watchdog is Off");

  // Advanced 2 every 100 ms, but the adapter does not answer.
  p.combo("Watchdog_Timing")->choose(6);
  // The adapter ignores command 0x16, so the start frame goes out but gets no answer. That is
  // treated as a USB failure, and the status stays Off.
  adapter->behaviour.dropCommands.insert(0x16);
  click("Btn_Start_Watchdog");
  // The frame carries mode 10 and period 6 in bytes 3 and 4, the same values the adapter's refresh
  // state reports once the start succeeds.
  EXPECT_EQ(takeCommands(), (std::vector<platform::Frame8>{{0, 0x16, 0, 0x0A, 0x06, 0, 0, 0}}));
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Check the USB cable and restart program"});
  EXPECT_TRUE(g().USBFailed);
  EXPECT_EQ(status(), "Watchdog is Off");

  adapter->behaviour.dropCommands.clear();
  click("Btn_Start_Watchdog");
  EXPECT_EQ(takeCommands(), (std::vector<platform::Frame8>{{0, 0x16, 0, 0x0A, 0x06, 0, 0, 0}}));
  // The status shows ON only after the adapter answered the start command.
  EXPECT_EQ(status(), "Watch Dog is ON");
  EXPECT_EQ(testing_support::accessibleName(p.Watchdog_Status), "Watchdog state");
  EXPECT_EQ(testing_support::accessibleText(p.Watchdog_Status), "Watch Dog is ON");
  EXPECT_TRUE(refresh().on);
  EXPECT_EQ(refresh().mode, 10);
  EXPECT_EQ(refresh().period, 6);
  click("Btn_Stop_Watchdog");
  // Stop sends the same command with mode and period zero, and that turns the adapter's refresh
  // off.
  EXPECT_EQ(takeCommands(), (std::vector<platform::Frame8>{{0, 0x16, 0, 0, 0, 0, 0, 0}}));
  EXPECT_EQ(status(), "Watch Dog is OFF");
  EXPECT_FALSE(refresh().on);

  // Clearing the box disables the five elements and stops; checking it sends nothing.
  p.Check_UseSpiDongleForWD->setChecked(false);
  EXPECT_FALSE(p.button("Btn_Start_Watchdog")->isEnabled());
  EXPECT_FALSE(p.combo("Watchdog_Mode")->isEnabled());
  EXPECT_FALSE(p.Watchdog_Status->isEnabled());
  EXPECT_EQ(takeCommands().size(), 1u);
  // Checking the box again enables the controls and sends nothing.
  p.Check_UseSpiDongleForWD->setChecked(true);
  EXPECT_TRUE(p.button("Btn_Stop_Watchdog")->isEnabled());
  EXPECT_TRUE(takeCommands().empty());

  // Without the adapter nothing goes out; STOP still shows the state asked for.
  click("Btn_Start_Watchdog");
  EXPECT_EQ(status(), "Watch Dog is ON");
  // With the adapter disconnected, Stop still shows OFF, but a later Start cannot show ON. Only
  // the Start sent while still connected reaches the adapter.
  g().USBConnected = false;
  click("Btn_Stop_Watchdog");
  EXPECT_EQ(status(), "Watch Dog is OFF");
  click("Btn_Start_Watchdog");
  EXPECT_EQ(status(), "Watch Dog is OFF");
  EXPECT_EQ(takeCommands().size(), 1u);
  // The unload stops the refresh.
  g().USBConnected = true;
  // The connection is back, so unloading can send the stop frame.
  host->unload();
  EXPECT_EQ(takeCommands(), (std::vector<platform::Frame8>{{0, 0x16, 0, 0, 0, 0, 0, 0}}));
  EXPECT_FALSE(refresh().on);
}

TEST_F(HalderPanel, ThePanelOpensAsLargeAsItsLargestRegisterTabAsTheScreenAllows) {
  quillet::Halder& p = panel();
  QSize largest;
  // The tabs hold scroll areas, so the size wanted is the largest size hint of their contents.
  for (int i = 0; i < p.RegisterTabs->count(); ++i)
    largest = largest.expandedTo(static_cast<QScrollArea*>(p.RegisterTabs->widget(i))->widget()->sizeHint());
  const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
  // Each dimension is the lesser of the largest tab and the available screen.
  EXPECT_GE(p.width(), std::min(largest.width(), screen.width()));
  EXPECT_GE(p.height(), std::min(largest.height(), screen.height()));
  EXPECT_LE(p.height(), screen.height());
  // Shown, it stays within the screen, so the word display at its foot can
  // be seen.
  p.show();
  QApplication::processEvents();
  EXPECT_LE(p.height(), screen.height());
}

TEST_F(HalderPanel, TheSenderReadsTheListsOnlyOfALoadedPanel) {
  // With no panel loaded, the hook does not load one. It answers kNoValue.
  EXPECT_EQ(app->senderHooks.halderWatchdogMode(), quillet::kNoValue);
  EXPECT_EQ(host->ifLoaded(), nullptr);
  panel().combo("Watchdog_Timing")->choose(9);
  // Once the panel is loaded, the hook reads the timing from its list, while the mode, never
  // chosen, still reads kNoValue.
  EXPECT_EQ(app->senderHooks.halderWatchdogTiming(), 9);
  EXPECT_EQ(app->senderHooks.halderWatchdogMode(), quillet::kNoValue);
}

TEST_F(HalderPanel, TheDeviceTabAndThePageButtonOpenThePanelInItsFormat) {
  configure();
  main().AddHalderTab();
  // AddHalderTab adds the device tab, here at index 2. Selecting it must load and show the panel
  // in the forced format.
  main().TabStripMain->setCurrentIndex(2);
  ASSERT_NE(host->ifLoaded(), nullptr);
  EXPECT_FALSE(host->ifLoaded()->isHidden());
  expectForced();
  host->unload();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  expectConfigured();
  // The page button loads the panel again after an unload.
  main().OpenHalderWindow_Click();
  ASSERT_NE(host->ifLoaded(), nullptr);
  expectForced();
}

TEST_F(HalderPanel, TheMarkerFileShowsTestModeAndTheTestMultiplexerChannels) {
  {
    quillet::Halder& p = panel();
    // Without the marker file, the test mode button is hidden and the device selection list has 20
    // entries.
    EXPECT_TRUE(p.button("Btn_Test_Mode")->isHidden());
    EXPECT_EQ(p.combo("Combo_Dev_Selection")->count(), 20);
    host->unload();
  }
  // A directory with the marker's name is not a marker.
  std::filesystem::create_directory(cRoot.path / "HalderTM.TXT");  // a folder does not count
  EXPECT_TRUE(panel().button("Btn_Test_Mode")->isHidden());
  host->unload();
  std::filesystem::remove(cRoot.path / "HalderTM.TXT");
  // An empty regular file is enough: its presence counts, not its content.
  std::ofstream(cRoot.path / "HalderTM.TXT") << "";
  quillet::Halder& p = panel();
  EXPECT_FALSE(p.button("Btn_Test_Mode")->isHidden());
  EXPECT_TRUE(p.TestModeMarkerFound);
  // The marker adds 25 test multiplexer channels, making 45, with "Vcp divided by 5" as the last
  // one.
  ASSERT_EQ(p.combo("Combo_Dev_Selection")->count(), 45);
  EXPECT_EQ(p.combo("Combo_Dev_Selection")->itemText(44), "Vcp divided by 5");
}

TEST_F(HalderPanel, WordsGoOverTheParallelPortAlike) {
  // The device on the parallel port shares the model kept below, so its mode change can be checked
  // after the panel has used it.
  auto onPort = std::make_unique<sim::ClockedHalderDevice>();
  sim::HalderModel& model = onPort->model;
  port->attach(std::move(onPort));
  // With the USB adapter marked disconnected and the data port toggled on, panel words go over the
  // port instead.
  g().USBConnected = false;
  parallel_test::applyDefaults(g(), 1, true, 32);
  ASSERT_TRUE(main().ToggleDataPort());
  model.registers[kInit] = 0x00A5A5;
  model.status = 0x20;
  click("Btn_Read_Init_reg");
  EXPECT_EQ(cellsValue("Init_Reg"), 0x00A5A5u);
  EXPECT_EQ(rcvdCaption(), "SPI Word Rcvd:2000-A5A5");
  click("Btn_GotoFlashMode");
  EXPECT_EQ(model.modeChanges, 1);
  EXPECT_EQ(model.mode, 2);
  // Nothing reached the USB adapter, because the read and the mode change went over the parallel
  // port.
  EXPECT_TRUE(takeWords().empty());  // nothing went to the adapter
}
