// "Setup Parallel Port" on the simulated port, and the apply over the
// parallel port: checks and messages, pins, port address, resting levels.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>

#include <fstream>

#include "platform/ppdev/PpdevPort.h"
#include "quillet/core/SessionLogList.h"
#include "quillet/core/SimpleCombo.h"
#include "tests/quillet/support/QuilletFixture.h"
#include "tests/support/FakePpdev.h"

using testing_support::QuilletFixture;

namespace {

// Texts are compared whole against what the dialog stub recorded.
constexpr const char* kNotDetected = "A parallel port was not detected.";
// On an unapplied long binary word, the OK/Cancel question adds a line after this notice. On an
// already applied one, the notice is shown alone.
constexpr const char* kHexNotice =
    "You have selected a SPI word length longer than 40 bits.\n"
    "You will only be able to enter your commands in Hex mode.";

class ParallelFixture : public QuilletFixture {
 protected:
  // A port simulated with these LPT1..LPT3 addresses, in place of the default.
  void usePorts(std::array<std::int16_t, 3> addresses) {
    // Replaces the simulated port and points the platform at it. Any later detection, even after
    // start(), sees only these addresses, and a zero slot means no port.
    sim::SimPortConfig config;
    config.lptAddress = addresses;
    port = std::make_unique<sim::SimPort>(config);
    platform.port = port.get();
  }
  // No adapter, the port found: the apply takes the parallel path.
  void startOnTheParallelPort() {
    adapter->behaviour.absent = true;
    start();
    config().Btn_ParallelPort_Click();
    ASSERT_TRUE(g().ParallelPortFound);
    // The log is cleared so tests see only the port calls made after detection.
    port->clearLog();
  }
  quillet::frmConfigureSPI& f() { return config(); }
  // The last value written to the data register.
  int lastDataWrite() {
    // Returns the last value written to the default LPT1 data address, or -1 when nothing was
    // written there.
    int value = -1;
    for (const auto& call : port->log())
      if (call.op == sim::PortCall::Op::Outp && call.a == 0x378) value = call.b;
    return value;
  }
};

class Detection : public ParallelFixture {};

// Zero slots are skipped. Each found port becomes an "LPTn: 0x..." item, the first is selected,
// and LPTAddress keeps all three slots.
TEST_F(Detection, ListsEveryPortFoundAndSelectsTheFirst) {
  usePorts({0x378, 0x278, 0});
  adapter->behaviour.absent = true;
  start();
  EXPECT_FALSE(g().ParallelPortFound);  // nothing is detected at start-up
  f().Btn_ParallelPort_Click();
  EXPECT_TRUE(dialogs.nothingShown());
  ASSERT_EQ(f().cmbPortsAvailable->count(), 2);
  EXPECT_EQ(f().cmbPortsAvailable->itemText(0), "LPT1: 0x378");
  EXPECT_EQ(f().cmbPortsAvailable->itemText(1), "LPT2: 0x278");
  EXPECT_EQ(f().cmbPortsAvailable->currentIndex(), 0);
  EXPECT_TRUE(f().cmbPortsAvailable->isEnabled());
  EXPECT_TRUE(g().ParallelPortFound);
  EXPECT_EQ(g().LPTAddress[0], 0x378);
  EXPECT_EQ(g().LPTAddress[1], 0x278);
  EXPECT_EQ(g().LPTAddress[2], 0);
}

// The message returns on each press because no earlier press in this load found a port.
TEST_F(Detection, NoPortGivesTheMessageOnEveryPress) {
  usePorts({0, 0, 0});
  start();
  for (int press = 0; press < 2; ++press) {
    f().Btn_ParallelPort_Click();
    EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{kNotDetected});
  }
  EXPECT_FALSE(g().ParallelPortFound);
  EXPECT_EQ(f().cmbPortsAvailable->count(), 0);
}

// Once a port has been found in this load, a press that finds none empties the list but raises no
// message and leaves ParallelPortFound true.
TEST_F(Detection, APortFoundEarlierInThisLoadSuppressesTheMessage) {
  start();
  f().Btn_ParallelPort_Click();
  usePorts({0, 0, 0});  // the port has gone
  f().Btn_ParallelPort_Click();
  EXPECT_TRUE(dialogs.nothingShown());
  EXPECT_EQ(f().cmbPortsAvailable->count(), 0);
  EXPECT_TRUE(g().ParallelPortFound);
}

// Once a port has been detected, unchecking USB switches to the parallel layout and the 1-to-160
// range. In the ConfigDialog test without detection, the adapter layout stays.
TEST_F(Detection, UncheckingTheUsbBoxAfterwardsGivesTheParallelLayout) {
  start();
  f().Btn_ParallelPort_Click();
  f().ChkSerialPort->setChecked(false);
  EXPECT_FALSE(f().framePortPins->isHidden());
  EXPECT_FALSE(f().frameStandardPins->isHidden());
  EXPECT_TRUE(f().frameUSBExtraPins->isHidden());
  EXPECT_TRUE(f().frameSPIBaudRate->isHidden());
  EXPECT_TRUE(f().chkHardCodeLPT[0]->isEnabled());
  EXPECT_EQ(f().lblSPIBitRange->text(), "(Anything between 1 and 160)");
}

class ParallelApply : public ParallelFixture {};

// The default pins are CS on bit 0, DI on 1, CLK on 2 and DO on 5. At rest only chip select is
// high, giving 0x01. Type 3 also rests the clock high, so bit 2 is added: 0x01 | 0x04 = 0x05.
TEST_F(ParallelApply, DefaultPinsRestWithChipSelectHighAndAClockHighTypeAddsIt) {
  startOnTheParallelPort();
  f().cmdApply_Click();
  EXPECT_TRUE(dialogs.nothingShown());
  EXPECT_EQ(lastDataWrite(), 0x01);
  EXPECT_EQ(g().LPTBaseAddress, 0x378);
  EXPECT_EQ(g().CSpinBit, 0);
  EXPECT_EQ(g().DIpinBit, 1);
  EXPECT_EQ(g().CLKpinBit, 2);
  EXPECT_EQ(g().DOpinBit, 5);
  EXPECT_EQ(g().CSIdleLevel, 1);
  EXPECT_EQ(configHost->copies().ApplySucceeded, 1);

  f().TabStripSPItype->setCurrentIndex(2);  // type 3: the clock rests high
  f().cmdApply_Click();
  EXPECT_EQ(lastDataWrite(), 0x05);
  EXPECT_EQ(g().SPIType, 3);
}

TEST_F(ParallelApply, AFixedAddressBoxWinsOverTheDetectedPort) {
  startOnTheParallelPort();
  // The box is enabled by hand before checking it. Fixed slot 2 then gives 0x278 instead of the
  // detected 0x378.
  f().chkHardCodeLPT[2]->setEnabled(true);
  f().chkHardCodeLPT[2]->setChecked(true);
  f().cmdApply_Click();
  EXPECT_EQ(g().LPTBaseAddress, 0x278);
}

// One apply case: a name for the test, a function that sets up the form, whether the dialog is
// shown, and the expected refusal, if any.
struct RefusalCase {
  const char* name;
  void (*arrange)(quillet::frmConfigureSPI&);
  bool dialogShown;
  const char* message;  // nullptr: accepted
};

class ParallelRefusal : public ParallelFixture, public ::testing::WithParamInterface<RefusalCase> {};

// A refusal must leave everything as detection left it, since the log was cleared before the
// arrange step. So there are no port calls, the base address stays 0 and the word length stays 8.
TEST_P(ParallelRefusal, ChecksPinsAndAddressBeforeChangingAnything) {
  startOnTheParallelPort();
  const auto& c = GetParam();
  c.arrange(f());
  if (c.dialogShown) f().show();
  f().cmdApply_Click();
  if (c.message) {
    EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{c.message});
    EXPECT_EQ(configHost->copies().ApplySucceeded, 0);
    EXPECT_EQ(g().LPTBaseAddress, 0);
    EXPECT_TRUE(port->log().empty());
    EXPECT_EQ(g().SPIWordLength, 8);
  } else {
    EXPECT_TRUE(dialogs.nothingShown());
    EXPECT_EQ(configHost->copies().ApplySucceeded, 1);
  }
}

// Enables an extra row and picks its pin by the combo's item text.
void dataPin(quillet::frmConfigureSPI& f, int row, const char* pin) {
  f.chkDataPinEnable[row]->setChecked(true);
  f.cmbDataPinAssignment[row]->setCurrentText(pin);
}

void controlPin(quillet::frmConfigureSPI& f, int row, const char* pin) {
  f.chkControlPinEnable[row]->setChecked(true);
  f.cmbControlPinAssignment[row]->setCurrentText(pin);
}

// Two boxes at once, as no click can leave them.
void twoFixedAddresses(quillet::frmConfigureSPI& f) {
  for (int i : {0, 1}) {
    // The blocker keeps the exclusion handler from unchecking the other box, so both stay checked.
    const QSignalBlocker quiet(f.chkHardCodeLPT[i]);
    f.chkHardCodeLPT[i]->setChecked(true);
  }
}

constexpr const char* kConflict = "Pin Conflict!  Please select a different pin configuration.";

// Pin conflicts are only refused while the dialog is shown, so the same two rows on pin 5 pass
// when it is hidden. Chip select on "4", the default CLK pin, conflicts. DO and CS together on 7
// are accepted, as is control pin 1 beside data pin 9. The last lambda names each instance after
// its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParallelRefusal,
    ::testing::Values(
        RefusalCase{"TwoExtraPinsOnOnePinWhileShown", [](auto& f) { dataPin(f, 0, "5"), dataPin(f, 1, "5"); }, true,
                    kConflict},
        RefusalCase{"TwoExtraPinsOnOnePinWhileHidden", [](auto& f) { dataPin(f, 0, "5"), dataPin(f, 1, "5"); },
                    false, nullptr},
        RefusalCase{"ChipSelectOnAnSpiPin", [](auto& f) { f.cmbCS->setCurrentText("4"); }, true, kConflict},
        RefusalCase{"DataOutAndChipSelectBothOnSeven",
                    [](auto& f) { f.cmbDO->setCurrentText("7"), f.cmbCS->setCurrentText("7"); }, true, nullptr},
        RefusalCase{"ControlPinOneBesideDataPins", [](auto& f) { controlPin(f, 0, "1"), dataPin(f, 0, "9"); },
                    true, nullptr},
        RefusalCase{"ExtraPinWithoutAPin", [](auto& f) { f.chkControlPinEnable[2]->setChecked(true); }, true,
                    "No pin assignment was made for one or more Extra Pins."},
        RefusalCase{"TwoFixedAddresses", twoFixedAddresses, true,
                    "Cannot use more than one address for the Parallel Port!"},
        RefusalCase{"NoPortChosen", [](auto& f) { f.cmbPortsAvailable->setCurrentIndex(-1); }, true,
                    "Please Select a Parallel Port."},
        RefusalCase{"TooLong", [](auto& f) { f.cmbSPIWordLength->setEditText("200"); }, true,
                    "The maximum number of SPI bits is 160"}),
    [](const auto& info) { return std::string(info.param.name); });

// Cancel on the question keeps length 8 and Binary. OK applies 48 and switches to Hex. Choosing
// Binary again on the applied long word only shows the notice and forces Hex back.
TEST_F(ParallelApply, ALongBinaryWordAsksForHexAndAnAppliedOneJustSaysSo) {
  startOnTheParallelPort();
  f().cmbSPIWordLength->setEditText("48");
  dialogs.answer(platform::MsgAnswer::Cancel);
  f().cmdApply_Click();
  auto boxes = dialogs.take();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, std::string(kHexNotice) + "\nClick OK to use Hex mode, or click Cancel to discard changes.");
  EXPECT_EQ(boxes[0].title, "WARNING");
  EXPECT_EQ(boxes[0].buttons, platform::MsgButtons::OKCancel);
  EXPECT_EQ(g().SPIWordLength, 8);
  EXPECT_TRUE(f().optBinary->isChecked());

  dialogs.answer(platform::MsgAnswer::OK);
  f().cmdApply_Click();
  EXPECT_EQ(dialogs.take().size(), 1u);
  EXPECT_EQ(g().SPIWordLength, 48);
  EXPECT_EQ(g().HexMode, 1);
  EXPECT_TRUE(f().optHex->isChecked());

  f().optBinary->setChecked(true);
  f().cmdApply_Click();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{kHexNotice});
  EXPECT_TRUE(f().optHex->isChecked());
  EXPECT_EQ(g().HexMode, 1);
}

// With 16 forced over the configured 8, applying 8 asks nothing even though ConfigChanged is set
// and a quick command and log line exist. The list and log keep their single entries.
TEST_F(ParallelApply, TheConfiguredLengthOverAForcedOneAsksNothing) {
  startOnTheParallelPort();
  g().ConfigChanged = 1;
  main().cmbMasterQCList->addItem("Reset");
  main().addLogLines({"line"});
  g().SPIWordLength = 16;  // forced by a device panel
  f().cmdApply_Click();
  EXPECT_TRUE(dialogs.nothingShown());
  EXPECT_EQ(g().SPIWordLength, 8);
  EXPECT_EQ(main().cmbMasterQCList->count(), 1);
  EXPECT_EQ(main().lstSessionLogSingle->count(), 1);
}

// Data row 1 on pin 6 fills DataPortPins[4], and control rows 0–3 fill ControlPortPins bits 0–3.
// The stored level is 0 for bit 2 and 1 for the others, yet every main-window row ends with its
// Low option checked. The five rows take labels 0–4, so label 5 stays hidden.
TEST_F(ParallelApply, ExtraPinsGetTheirRowsAndRestLowAtTheConnector) {
  startOnTheParallelPort();
  dataPin(f(), 1, "6");
  f().txtDataPinName[1]->setText("LED");
  const char* pins[] = {"1", "14", "16", "17"};
  for (int i = 0; i < 4; ++i) {
    controlPin(f(), i, pins[i]);
    f().txtControlPinName[i]->setText(QString("C%1").arg(i));
  }
  for (int r : {0, 3}) {
    // Stale: options showing high, set without their handlers; the apply rests every pin low.
    const QSignalBlocker quiet(main().optSetHighNow[r]);
    main().optSetHighNow[r]->setChecked(true);
  }
  f().cmdApply_Click();
  EXPECT_TRUE(dialogs.nothingShown());
  EXPECT_EQ(g().DataPortPins[4].name, "LED");
  EXPECT_EQ(g().DataPortPins[4].level, 0);
  for (int bit = 0; bit < 4; ++bit) {
    EXPECT_EQ(g().ControlPortPins[bit].name, "C" + std::to_string(bit));
    EXPECT_EQ(g().ControlPortPins[bit].level, bit == 2 ? 0 : 1) << bit;
  }
  const char* rows[] = {"LED", "C0", "C1", "C2", "C3"};
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(main().lblSetNow[r]->text(), rows[r]);
    EXPECT_EQ(main().lblPinName[r]->text(), rows[r]);
    EXPECT_FALSE(main().optSetLowNow[r]->isHidden());
    EXPECT_TRUE(main().optSetLowNow[r]->isChecked()) << r;
  }
  EXPECT_TRUE(main().lblSetNow[5]->isHidden());
}

// Cancel after an Apply brings back the second port, CLK on 8, and data row 2's check, visible pin
// combo, pin 7 and name.
TEST_F(ParallelApply, CancelBringsBackPinsExtraPinsAndThePortChoice) {
  usePorts({0x378, 0x278, 0});
  startOnTheParallelPort();
  f().cmbPortsAvailable->setCurrentIndex(1);
  f().cmbCLK->setCurrentText("8");
  dataPin(f(), 2, "7");
  f().txtDataPinName[2]->setText("LED");
  f().cmdApply_Click();
  EXPECT_EQ(g().LPTBaseAddress, 0x278);

  f().show();
  f().cmbPortsAvailable->setCurrentIndex(0);
  f().cmbCLK->setCurrentText("4");
  f().chkDataPinEnable[2]->setChecked(false);
  f().txtDataPinName[2]->setText("x");
  f().cmdCancel_Click();
  EXPECT_EQ(f().cmbPortsAvailable->currentIndex(), 1);
  EXPECT_EQ(f().cmbCLK->currentText(), "8");
  EXPECT_TRUE(f().chkDataPinEnable[2]->isChecked());
  EXPECT_FALSE(f().cmbDataPinAssignment[2]->isHidden());
  EXPECT_EQ(f().cmbDataPinAssignment[2]->currentText(), "7");
  EXPECT_EQ(f().txtDataPinName[2]->text(), "LED");
}

// Quillet on the ppdev backend, its system calls recorded: the port is held
// only while Quillet uses it, and the word goes out as ppdev calls.
class OnPpdev : public ParallelFixture {
 protected:
  // Builds a proc and dev tree in a temporary directory for the fake kernel. The base-addr file's
  // first number, 888, is 0x378, so that is the address detection lists.
  OnPpdev() {
    std::filesystem::create_directories(dirs.path / "proc/parport0");
    std::ofstream(dirs.path / "proc/parport0/base-addr") << "888\t1912\n";
    kernel.addPort(dirs.file("dev/parport0"));
    ppdev = std::make_unique<platform::PpdevPort>(dirs.file("dev"), dirs.file("proc"), kernel);
    platform.port = ppdev.get();
  }
  // Counts the recorded calls that start with the prefix; rfind at position 0 is a starts-with
  // test.
  int count(const std::vector<std::string>& calls, const std::string& prefix) {
    return std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
  }
  testing_support::TempDir dirs;
  testing_support::FakePpdev kernel;
  std::unique_ptr<platform::PpdevPort> ppdev;
};

// Detection opens nothing it keeps, while Apply claims the port. Sending the 8-bit word reads
// status once per bit, writes data more than twice per bit and ends with only chip select high.
// Closing and then touching the form releases the port and closes its file, in that order.
TEST_F(OnPpdev, ThePortIsHeldFromTheApplyUntilTheDialogForgetsIt) {
  adapter->behaviour.absent = true;
  start();
  f().Btn_ParallelPort_Click();
  ASSERT_EQ(f().cmbPortsAvailable->count(), 1);
  EXPECT_EQ(f().cmbPortsAvailable->itemText(0), "LPT1: 0x378");
  EXPECT_FALSE(kernel.held(dirs.file("dev/parport0"))) << "finding the port does not keep it";

  f().cmdApply_Click();
  EXPECT_TRUE(kernel.held(dirs.file("dev/parport0")));
  kernel.takeCalls();
  kernel.port(dirs.file("dev/parport0")).status = 0x7F;  // pin 12 high: every bit received is 1
  main().cmdSendOnce_Click();
  EXPECT_TRUE(dialogs.nothingShown());
  const auto calls = kernel.takeCalls();
  EXPECT_EQ(count(calls, "PPRSTATUS"), 8);
  EXPECT_GT(count(calls, "PPWDATA"), 16);
  EXPECT_EQ(calls.back(), "PPWDATA 01") << "lines at rest: chip select idle high";
  EXPECT_EQ(g().WordReceived, std::vector<quillet::Integer>(8, 1));

  // Closing the dialog unloads it; its next load forgets the ports found.
  f().close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  configHost->touch();
  EXPECT_FALSE(g().ParallelPortFound);
  EXPECT_FALSE(kernel.held(dirs.file("dev/parport0")));
  EXPECT_EQ(kernel.takeCalls(), (std::vector<std::string>{"PPRELEASE", "close"}));
}

}  // namespace
