// The Halder test-mode and flag windows on the simulated adapter and Halder
// device: how the panel opens them and what its unload does to them, the
// word they force on the program, and the words and cells of each control.
#include <QAccessible>
#include <QPushButton>
#include <fstream>

#include "quillet/panels/halder/HalderRegisters.h"
#include "quillet/panels/halder/HalderTestRegisters.h"
#include "tests/quillet/panels/halder/HalderFixture.h"

using namespace quillet::halder;
using quillet::HalderReadFlags;
using quillet::HalderTestMode;
using testing_support::HalderFixture;

namespace {
// Message texts are compared exactly as the windows show them.
constexpr const char* kNotConfigured = "Test-mode access code is not configured.";
constexpr const char* kCheckCable = "Check the USB cable and restart program";
}  // namespace

// Opens the two windows through the panel's buttons on the simulated adapter and device. It also
// sets and checks the SPI configuration the windows force.
class HalderTestWindows : public HalderFixture {
 protected:
  // Clicking the panel button returns the window the host holds, so a second call gives the same
  // window while it stays loaded.
  HalderTestMode& testMode() {
    click("Btn_Test_Mode");
    return host->testMode.get();
  }
  HalderReadFlags& flags() {
    click("Btn_Read_Flags");
    return host->readFlags.get();
  }
  // value() packs a row's cells with cell k as bit k, so a click on cell 3 reads back as 0x8.
  std::uint32_t tmCells(const std::string& row) { return host->testMode.get().cells(row)->cells().value(); }
  std::uint32_t flagCells(const std::string& row) { return host->readFlags.get().cells(row)->cells().value(); }
  // Runs pending deleteLater deletions, so a closed or unloaded window is really gone before
  // loaded() is checked.
  void settle() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  // A configuration other than the panel's, as after a deactivation.
  void configure() {
    // Sets both the configured and the current values to 16 bits and type 3, unlike the 32 bits
    // and type 1 the windows force.
    g().ConfiguredSPIWordLength = g().SPIWordLength = 16;
    g().ConfiguredSPIType = g().SPIType = 3;
    g().resizeWordToSend(16);
  }
  // The strip's index 0 stands for SPI type 1.
  void expectForced() {
    EXPECT_EQ(g().HalderPanelActive, 1);
    EXPECT_EQ(g().SPIWordLength, 32);
    EXPECT_EQ(g().SPIType, 1);
    EXPECT_EQ(g().WordToSend.size(), 32u);
    EXPECT_EQ(config().TabStripSPItype->currentIndex() + 1, 1);
  }
};

TEST_F(HalderTestWindows, ThePanelOpensBothAndItsUnloadOnlyHidesTheTestModeWindow) {
  std::ofstream(cRoot.file("HalderTM.TXT")) << "";
  EXPECT_FALSE(panel().button("Btn_Test_Mode")->isHidden());
  EXPECT_FALSE(host->testMode.loaded());
  EXPECT_FALSE(host->readFlags.loaded());

  HalderTestMode& t = testMode();
  EXPECT_FALSE(t.isHidden());
  EXPECT_EQ(t.windowTitle(), "Halder Test Mode");
  HalderReadFlags& f = flags();
  EXPECT_FALSE(f.isHidden());
  EXPECT_EQ(f.windowTitle(), "Halder Flags");
  EXPECT_TRUE(takeWords().empty()) << "opening sends nothing";

  // Cell 3 gives TM2 the value 0x8, which shows that the unload hides the window without clearing
  // it.
  t.cells("TM2")->click(3);
  host->unload();
  settle();
  ASSERT_TRUE(host->testMode.loaded());
  EXPECT_TRUE(t.isHidden());
  EXPECT_EQ(tmCells("TM2"), 0x8u) << "hidden, not unloaded";
  ASSERT_TRUE(host->readFlags.loaded());
  EXPECT_FALSE(f.isHidden()) << "the flag window stays as the user left it";

  // Without the panel the flag window still reads, and loads no panel.
  f.Btn_Read_All_Flags->click();
  // A Read All with the panel gone still sends all seven words and does not reload the panel.
  EXPECT_EQ(takeWords().size(), 7u);
  EXPECT_EQ(host->ifLoaded(), nullptr);

  // The panel's button shows the same test-mode window again.
  EXPECT_EQ(&testMode(), &t);
  // Shown again with its cells as the user left them.
  EXPECT_FALSE(t.isHidden());
  EXPECT_EQ(tmCells("TM2"), 0x8u);

  // Closing either window unloads it: the next one starts with clear cells.
  device->model.flags[kMode] = 0x3FF;
  // A read first fills the MODE cells, so the clear cells after closing show the window was
  // unloaded.
  f.Btn_Read_All_Flags->click();
  EXPECT_EQ(flagCells("MODE_Flags"), 0x3FFu);
  t.close();
  f.close();
  settle();
  EXPECT_FALSE(host->testMode.loaded());
  EXPECT_FALSE(host->readFlags.loaded());
  // The panel's unload creates no test-mode window to hide.
  host->unload();
  // The unload runs again with both windows closed.
  settle();
  EXPECT_FALSE(host->testMode.loaded());
  EXPECT_EQ(testMode().cells("TM2")->cells().value(), 0u);
  EXPECT_EQ(flags().cells("MODE_Flags")->cells().value(), 0u);
}

TEST_F(HalderTestWindows, LoadAndActivationForceTheWordAndNothingIsRestoredByTheWindows) {
  for (bool testModeWindow : {true, false}) {
    SCOPED_TRACE(testModeWindow ? "test mode" : "flags");
    configure();
    // The same checks run for each window, with the configuration reset first.
    QWidget& w = testModeWindow ? static_cast<QWidget&>(testMode()) : flags();
    expectForced();
    // Activation forces the word again, not only opening.
    QApplication::setActiveWindow(&w);
    configure();
    QApplication::setActiveWindow(&main());
    EXPECT_EQ(g().SPIWordLength, 16) << "the window's deactivation restores nothing";
    QApplication::setActiveWindow(&w);
    expectForced();

    // Its words go out in 32 bits and type 1 whatever is in force, and what
    // was in force stays.
    configure();
    if (testModeWindow)
      host->testMode.get().button("Btn_Write_TM0")->click();
    else
      host->readFlags.get().Btn_Read_All_Flags->click();
    const auto sent = takeTransfers();
    ASSERT_FALSE(sent.empty());
    // Each transfer goes out as type 1 while the globals still read 16 bits and type 3, and the
    // transfer leaves them that way.
    for (const Sent& s : sent) EXPECT_EQ(s.spiType, 1);  // takeTransfers checks the 32 bits
    EXPECT_EQ(g().SPIWordLength, 16);
    EXPECT_EQ(g().SPIType, 3);

    w.close();
    settle();
    EXPECT_EQ(g().SPIWordLength, 16) << "closing restores nothing";
    // No window is left active for the next pass.
    QApplication::setActiveWindow(nullptr);
  }
}

TEST_F(HalderTestWindows, ReadAllSendsTheSevenFlagReadsAndPaintsEachRowFromItsReply) {
  // The status byte becomes the top byte of every reply, as in the received caption 8100-4002.
  device->model.status = 0x81;
  device->model.flags[kRegulator] = 0xFFFFFF;
  // MODE_Flags has 10 cells, so 0xFFFFFF paints 0x3FF.
  device->model.flags[kMode] = 0xFFFFFF;  // only bits 0-9 are painted
  device->model.flags[kInterrupt] = 0x1234;
  device->model.flags[kCan01] = 0x00F0;
  // CAN1's reply comes from its own model field, answering the 0x8B800000 read.
  device->model.can1Flags = 0x0F00;
  device->model.flags[kLin01] = 0x8001;
  device->model.flags[kLin23] = 0x4002;
  HalderReadFlags& f = flags();
  f.Btn_Read_All_Flags->click();
  EXPECT_EQ(takeWords(), (std::vector<std::uint32_t>{0x8A000000, 0x89000000, 0x88000080, 0x8B000000, 0x8B800000,
                                                     0x8C000000, 0x8D000000}));
  EXPECT_EQ(flagCells("Regulator_Flag"), 0xFFFFFFu) << "hidden cells too";
  EXPECT_EQ(flagCells("MODE_Flags"), 0x3FFu);
  EXPECT_EQ(flagCells("Interrupt_Flag"), 0x1234u);
  EXPECT_EQ(flagCells("CAN0_Flags"), 0x00F0u);
  EXPECT_EQ(flagCells("CAN1_Flags"), 0x0F00u);
  EXPECT_EQ(flagCells("LIN01_Flags"), 0x8001u);
  EXPECT_EQ(flagCells("LIN23_Flags"), 0x4002u);
  // The panel shows the last word sent and every reply, ending on LIN23's.
  EXPECT_EQ(sentCaption(), "SPI Word Sent:8D00-0000");
  // A caption shows the word as two groups of four hex digits joined by a dash.
  EXPECT_EQ(rcvdCaption(), "SPI Word Rcvd:8100-4002");
  // The panel's SPI_Word cells hold the whole last reply: status 0x81 and LIN23's 0x4002.
  EXPECT_EQ(cellsValue("SPI_Word"), 0x81004002u);
  // The cells only show.
  f.cells("LIN23_Flags")->click(0);
  // The click on cell 0 left the value unchanged.
  EXPECT_EQ(flagCells("LIN23_Flags"), 0x4002u);
  EXPECT_TRUE(f.cells("Regulator_Flag")->cellHidden(20));
  EXPECT_TRUE(f.cells("Interrupt_Flag")->cellHidden(12));
}

TEST_F(HalderTestWindows, TheSentCaptionChangesOnlyAfterTheLastRead) {
  HalderReadFlags& f = flags();
  panel().SPIWordSent->setText("before");
  // The caption seen when each reply comes back (the sim answers inside the transfer).
  std::vector<std::string> captions;
  // The hook runs once per reply and records the sent caption at that moment.
  app->panels.halderUpdateSpiWordDisplay = [&] { captions.push_back(sentCaption()); };
  f.Btn_Read_All_Flags->click();
  // "before" at all seven replies means the caption is set once, after the seventh read.
  EXPECT_EQ(captions, std::vector<std::string>(7, "before"));
  EXPECT_EQ(sentCaption(), "SPI Word Sent:8D00-0000");
}

TEST_F(HalderTestWindows, EachRowReadsAndWritesItsRegister) {
  for (const TestModeRow& row : TestModeRows()) {
    SCOPED_TRACE(row.frame);
    // A fresh device model for each row, so a write before any read sends zero data.
    device->model = {};
    HalderTestMode& t = testMode();
    // A write before any read sends data 0.
    if (row.writable) {
      // Button names are built from the row's stem, as in Btn_Write_Fuse_Address.
      t.button("Btn_Write_" + row.stem)->click();
      EXPECT_EQ(takeWords(), std::vector<std::uint32_t>{row.writeWord(0)});
    }
    device->model.registers[row.address] = 0xFFFF5A;
    t.button("Btn_Read_" + row.stem)->click();
    // 0xFFFF5A shows as 0x5A in the 8-cell rows and as 0x15A in Fuse Address.
    const std::uint32_t shown = 0xFFFF5A & row.mask();  // bits 0-7, Fuse Address 0-8
    EXPECT_EQ(tmCells(row.name), shown);
    // The upper 16 bits of the read word in four hex digits: 0x31000000 gives "3100".
    EXPECT_EQ(sentCaption(), "SPI Word Sent:" + HexPadded(row.readWord() >> 16, 4) + "-0000");
    if (row.writable) {
      t.button("Btn_Write_" + row.stem)->click();
      // The words were not drained after the read, so the read word comes first.
      EXPECT_EQ(takeWords(), (std::vector<std::uint32_t>{row.readWord(), row.writeWord(shown)}));
      EXPECT_EQ(device->model.registers[row.address], shown);
    } else {
      EXPECT_EQ(takeWords(), std::vector<std::uint32_t>{row.readWord()});
      // Passcode has no write button.
      EXPECT_EQ(t.buttons().count("Btn_Write_" + row.stem), 0u);
    }
    // Closing unloads the window, so the next row gets a fresh one.
    t.close();
    settle();
  }
  EXPECT_EQ(TestModeRowOf(kFuseAddress).writeWord(0x1FF), 0x790001FFu);
}

TEST_F(HalderTestWindows, CellClicksToggleTheWritableRowsAndSendNothing) {
  HalderTestMode& t = testMode();
  for (const TestModeRow& row : TestModeRows()) {
    SCOPED_TRACE(row.frame);
    // The top cell is 7, or 8 for Fuse Address. Passcode is read-only, so its click leaves 0.
    const int last = row.count() - 1;
    t.cells(row.name)->click(last);
    EXPECT_EQ(tmCells(row.name), row.writable ? 1u << last : 0u);
    t.cells(row.name)->click(last);
    EXPECT_EQ(tmCells(row.name), 0u);
  }
  EXPECT_TRUE(takeWords().empty());
  // The ninth Fuse Address cell goes out as data bit 8.
  t.cells("TM_Fuse_Address")->click(8);
  // Cells 8 and 0 make 0x101, which goes out as 0x79000101.
  t.cells("TM_Fuse_Address")->click(0);
  t.button("Btn_Write_Fuse_Address")->click();
  EXPECT_EQ(takeWords(), std::vector<std::uint32_t>{0x79000101});
}

TEST_F(HalderTestWindows, TheOscillatorButtonWritesTm1WithoutTouchingItsCells) {
  HalderTestMode& t = testMode();
  t.cells("TM1")->click(0);
  // The oscillator word is fixed and ignores TM1's cells: with cell 0 set, it still sends
  // 0x72000010.
  t.button("Btn_7MHz_Always_On")->click();
  EXPECT_EQ(takeWords(), std::vector<std::uint32_t>{0x72000010});
  EXPECT_EQ(sentCaption(), "SPI Word Sent:7200-0010");
  EXPECT_EQ(tmCells("TM1"), 0x1u);
  // Writing TM1 sends its cells, 0x1.
  t.button("Btn_Write_TM1")->click();
  EXPECT_EQ(takeWords(), std::vector<std::uint32_t>{0x72000001});
}

TEST_F(HalderTestWindows, SendPasscodeSendsTheConfiguredCodeAndRefusesWithoutOne) {
  HalderTestMode& t = testMode();
  for (const char* setting : {"", "12345", "0x123456", "12345G"}) {
    // The empty string leaves the setting unset. The others are stored but are not six hex digits.
    if (*setting) settings.setValue(kSettingTestModeCode, setting);
    t.button("Btn_Send_Passcode")->click();
    const auto shown = dialogs.take();
    ASSERT_EQ(shown.size(), 1u) << setting;
    EXPECT_EQ(shown[0].text, kNotConfigured);
    // An empty title means the box carries the program's title.
    EXPECT_EQ(shown[0].title, "") << "the program's title";
    EXPECT_EQ(shown[0].buttons, platform::MsgButtons::OK);
    EXPECT_TRUE(takeWords().empty()) << setting;
  }
  settings.setValue(kSettingTestModeCode, "a1B2c3");
  // The access register reads 1, so the read paints Passcode as 0x1 before the send.
  device->model.registers[kTestModeAccess] = 0x000001;
  t.button("Btn_Read_Passcode")->click();
  t.button("Btn_Send_Passcode")->click();
  EXPECT_TRUE(dialogs.nothingShown());
  EXPECT_EQ(takeWords(), (std::vector<std::uint32_t>{0x30000000, 0x70A1B2C3}));
  EXPECT_EQ(tmCells("Passcode"), 0x1u) << "the send leaves the Passcode row as it was";
  EXPECT_EQ(sentCaption(), "SPI Word Sent:70A1-B2C3");
}

TEST_F(HalderTestWindows, AReadPaintsOnlyItsRowsBitsAndAFailedOneNothing) {
  HalderTestMode& t = testMode();
  // Queues one reply for the next transfer. 0xFFFFFE7F has bits 7 and 8 clear, so TM3 (8 bits)
  // shows 0x7F and Fuse Address (9 bits) shows 0x07F.
  device->replies.push_back(sim::dataFromWord(32, 0xFFFFFE7F));
  t.button("Btn_Read_TM3")->click();
  EXPECT_EQ(tmCells("TM3"), 0x7Fu);
  EXPECT_EQ(rcvdCaption(), "SPI Word Rcvd:FFFF-FE7F") << "the whole reply is shown on the panel";
  device->replies.push_back(sim::dataFromWord(32, 0xFFFFFE7F));
  t.button("Btn_Read_Fuse_Address")->click();
  EXPECT_EQ(tmCells("TM_Fuse_Address"), 0x07Fu);
  takeWords();

  // A transfer that failed paints nothing; Read All stops at its first.
  adapter->behaviour.dropTransfers = true;
  // The failed read keeps TM3's earlier 0x7F and shows the cable message.
  t.button("Btn_Read_TM3")->click();
  EXPECT_EQ(tmCells("TM3"), 0x7Fu);
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{kCheckCable});
  HalderReadFlags& f = flags();
  f.cells("LIN01_Flags")->change([](quillet::CellRow& c) { c.setValue(0x5); });
  f.Btn_Read_All_Flags->click();
  // Two words: the failed TM3 read and the first flag read, after which Read All stops with one
  // message.
  EXPECT_EQ(takeWords().size(), 2u);
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{kCheckCable});
  EXPECT_EQ(flagCells("LIN01_Flags"), 0x5u);
  // The caption still shows 0x39000000, the Fuse Address read word from before the failures.
  EXPECT_EQ(sentCaption(), "SPI Word Sent:3900-0000") << "nothing is shown as sent";
}

TEST_F(HalderTestWindows, EveryControlHasAnAccessibleName) {
  HalderTestMode& t = testMode();
  HalderReadFlags& f = flags();
  for (QWidget* w : {static_cast<QWidget*>(&t), static_cast<QWidget*>(&f)}) {
    SCOPED_TRACE(w->windowTitle().toStdString());
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
      EXPECT_FALSE(b->accessibleName().isEmpty()) << b->objectName().toStdString();
      // The button's preferred width must fit within its actual width.
      EXPECT_LE(b->sizeHint().width(), b->width()) << "caption fits: " << b->text().toStdString();
    }
    for (quillet::BitCellRow* r : w->findChildren<quillet::BitCellRow*>())
      EXPECT_FALSE(r->accessibleName().isEmpty()) << r->objectName().toStdString();
  }
  EXPECT_EQ(t.button("Btn_Read_Fuse_Mirror")->accessibleName(), "Read - Fuse Mirror");
  EXPECT_EQ(t.cells("TM_Fuse_Mirror_Address")->accessibleName(), "Fuse Mirror");
  EXPECT_EQ(f.cells("CAN1_Flags")->accessibleName(), "CAN1 Flags");
  // Each cell is named by its caption.
  QAccessibleInterface* row = QAccessible::queryAccessibleInterface(t.cells("TM1"));
  // The accessible interface of the TM1 row has one child per cell.
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->childCount(), 8);
  // Cell 7's caption is "     SG     SS", and its accessible name is "SG SS", with the runs of
  // blanks reduced.
  EXPECT_EQ(row->child(7)->text(QAccessible::Name), "SG SS");
}
