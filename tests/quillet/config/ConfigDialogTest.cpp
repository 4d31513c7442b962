// The configuration dialog's defaults, its pages and handlers, OK and
// Cancel with the copies of the last apply, and its load and unload.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include "quillet/core/SessionLogList.h"
#include "tests/quillet/support/QuilletFixture.h"

using testing_support::QuilletFixture;

namespace {

// Fixture that reaches the configuration form through config(). Its helpers turn line-edit and
// word-length text into std::string so EXPECT_EQ can compare them with string literals.
class ConfigDialog : public QuilletFixture {
 protected:
  quillet::frmConfigureSPI& f() { return config(); }
  std::string text(QLineEdit* box) { return box->text().toStdString(); }
  // The word-length combo is editable, so after setEditText the typed text is what currentText
  // returns.
  std::string wordLengthText() { return f().cmbSPIWordLength->currentText().toStdString(); }
  // Changes every control that Cancel restores away from its applied value.
  void disturbEverything() {
    f().txtPartName->setText("Other");
    f().cmbSPIWordLength->setEditText("24");
    f().optCSpositive->setChecked(true);
    f().optDIpolarity_neg->setChecked(true);
    f().optDOpolarity_neg->setChecked(true);
    // Tab index 5 is the sixth type. SelectedSPITypeTab counts from 1, so Cancel must hide picture
    // 6 and bring back picture 1.
    f().TabStripSPItype->setCurrentIndex(5);
    f().optHex->setChecked(true);
    f().optLSBfirst->setChecked(true);
    f().optLogOff->setChecked(true);
    f().txtMessageLimit->setText("9");
    // Checking data row 2 and blanking two names makes Cancel restore both check states and the
    // default names "Data 2" and "Control 1".
    f().chkDataPinEnable[2]->setChecked(true);
    f().txtDataPinName[2]->setText("");
    f().txtControlPinName[1]->setText("");
  }
};

// Checks the form and the globals right after start() and before the dialog is shown. There are
// five data rows, unchecked, unassigned (index -1) and with hidden names, then four control names
// and nine Check boxes.
TEST_F(ConfigDialog, StartsWithItsDefaultsApplied) {
  start();
  EXPECT_EQ(text(f().txtPartName), "Generic");
  EXPECT_EQ(wordLengthText(), "8");
  EXPECT_TRUE(f().optBinary->isChecked());
  EXPECT_EQ(f().cmbCS->currentText(), "2");
  EXPECT_EQ(f().cmbDI->currentText(), "3");
  EXPECT_EQ(f().cmbDO->currentText(), "12");
  EXPECT_EQ(f().cmbCLK->currentText(), "4");
  for (QRadioButton* o : {f().optMSBfirst, f().optCSnegative, f().optDIpolarity_pos, f().optDOpolarity_pos,
                          f().optLogFixedNumber, f().SPIBaudRate[0]})
    EXPECT_TRUE(o->isChecked()) << o->text().toStdString();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(text(f().txtDataPinName[i]), "Data " + std::to_string(i));
    EXPECT_FALSE(f().chkDataPinEnable[i]->isChecked());
    EXPECT_EQ(f().cmbDataPinAssignment[i]->currentIndex(), -1);
    EXPECT_TRUE(f().txtDataPinName[i]->isHidden());
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(text(f().txtControlPinName[i]), "Control " + std::to_string(i));
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(f().Check[i]->isChecked());
  EXPECT_TRUE(f().chkEnableLog->isChecked());
  EXPECT_EQ(text(f().txtMessageLimit), "5");
  EXPECT_EQ(f().TabStripSPItype->currentIndex(), 0);
  EXPECT_FALSE(f().frameSPIpicture[1]->isHidden());
  EXPECT_FALSE(f().FrameConfig[1]->isHidden());
  // FrameConfig counts from 1 like SelectedConfigTab, so only frame 1 is visible while page tab 0
  // is current.
  for (int n = 2; n <= 4; ++n) EXPECT_TRUE(f().FrameConfig[n]->isHidden());
  EXPECT_EQ(f().windowTitle(), " SPI Configuration");
  EXPECT_TRUE(f().isHidden());

  EXPECT_EQ(g().SPIWordLength, 8);
  EXPECT_EQ(g().ConfiguredSPIWordLength, 8);
  EXPECT_EQ(g().SPIBaudCode, 64);  // while "4 MHz" shows selected, until an option is picked
  EXPECT_EQ(g().MessageLimit, 5);
  EXPECT_EQ(g().PartName, "Generic");
  EXPECT_EQ(main().labelMainTitle->text(), "Generic Quillet");
  // The start-up apply leaves ConfigChanged at 0, and no message box was raised.
  EXPECT_EQ(g().ConfigChanged, 0);
  EXPECT_TRUE(dialogs.nothingShown());
}

// Cancel brings back what the last apply took, whichever transport that
// was; without an adapter the start-up apply's copies are the defaults.
class CancelAfterStartUp : public ConfigDialog, public ::testing::WithParamInterface<bool> {};

// The parameter says whether an adapter is present. The absent flag must be set before start() so
// the start-up apply, whose copies Cancel restores, takes the matching path. The dialog is shown
// first so the check that Cancel hides it means something.
TEST_P(CancelAfterStartUp, RestoresTheAppliedControlsAndHides) {
  adapter->behaviour.absent = !GetParam();
  start();
  f().show();
  disturbEverything();
  f().cmdCancel_Click();
  EXPECT_TRUE(f().isHidden());
  EXPECT_EQ(text(f().txtPartName), "Generic");
  EXPECT_EQ(wordLengthText(), "8");
  for (QRadioButton* o : {f().optCSnegative, f().optDIpolarity_pos, f().optDOpolarity_pos, f().optBinary,
                          f().optMSBfirst, f().optLogFixedNumber})
    EXPECT_TRUE(o->isChecked()) << o->text().toStdString();
  EXPECT_EQ(f().TabStripSPItype->currentIndex(), 0);
  // The type tab index is zero-based while SelectedSPITypeTab is one-based, so tab 0 reads back as
  // 1.
  EXPECT_EQ(g().SelectedSPITypeTab, 1);
  EXPECT_FALSE(f().frameSPIpicture[1]->isHidden());
  EXPECT_TRUE(f().frameSPIpicture[6]->isHidden());
  // The fixed-number limit comes back from MessageLimit with a leading blank.
  EXPECT_EQ(text(f().txtMessageLimit), " 5");
  // The restored fixed-number option re-enables the limit box through its handler.
  EXPECT_TRUE(f().txtMessageLimit->isEnabled());
  EXPECT_FALSE(f().chkDataPinEnable[2]->isChecked());
  EXPECT_TRUE(f().txtDataPinName[2]->isHidden());
  EXPECT_EQ(text(f().txtDataPinName[2]), "Data 2");
  EXPECT_EQ(text(f().txtControlPinName[1]), "Control 1");
  EXPECT_TRUE(dialogs.nothingShown());
}

// Bool() runs the Cancel test once with the adapter absent and once with it present.
INSTANTIATE_TEST_SUITE_P(AdapterPresent, CancelAfterStartUp, ::testing::Bool());

// With "forever" applied, MessageLimit equals LogCapacity. Picking Off and then cancelling must
// restore Forever, and through its handler disable both the limit box and its label.
TEST_F(ConfigDialog, CancelBringsBackTheLogOptionThatWasApplied) {
  start();
  f().optLogForever->setChecked(true);
  f().cmdApply_Click();
  EXPECT_EQ(g().MessageLimit, g().LogCapacity);
  f().optLogOff->setChecked(true);
  f().cmdCancel_Click();
  EXPECT_TRUE(f().optLogForever->isChecked());
  EXPECT_FALSE(f().txtMessageLimit->isEnabled());
  EXPECT_FALSE(f().lblMessageLimit->isEnabled());
}

// One OK case: the typed word length and the single refusal message expected, if any.
struct OkCase {
  const char* length;
  const char* message;  // nullptr: accepted
};

class OkButton : public ConfigDialog, public ::testing::WithParamInterface<OkCase> {};

// The click goes through QTest so the button's own signal path runs. A refusal must raise exactly
// one message, keep the dialog visible, leave the ApplySucceeded copy at 0 and leave SPIWordLength
// at 8.
TEST_P(OkButton, HidesTheDialogOnlyWhenTheApplySucceeded) {
  start();
  f().show();
  f().cmbSPIWordLength->setEditText(GetParam().length);
  QTest::mouseClick(f().cmdOK, Qt::LeftButton);
  if (GetParam().message) {
    EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{GetParam().message});
    EXPECT_FALSE(f().isHidden());
    EXPECT_EQ(configHost->copies().ApplySucceeded, 0);
    EXPECT_EQ(g().SPIWordLength, 8);
  } else {
    EXPECT_TRUE(f().isHidden());
    EXPECT_EQ(configHost->copies().ApplySucceeded, 1);
  }
}

// The adapter is present by default here. So "48" passes the 160-bit maximum but meets the 40-bit
// limit, and "none" reads as length 0, which is below the minimum.
INSTANTIATE_TEST_SUITE_P(Cases, OkButton,
                         ::testing::Values(OkCase{"16", nullptr},
                                           OkCase{"200", "The maximum number of SPI bits is 160"},
                                           OkCase{"48", "USB Mode only supports 40 bits maximum at this time."},
                                           OkCase{"none", "The minimum number of SPI bits is 1"}));

// Apply stores "Chip". The later unapplied name and page 3 live only in the form that close()
// schedules for deletion. sendPostedEvents runs that deferred delete so the form is really
// unloaded before the reload.
TEST_F(ConfigDialog, TheCloseBoxUnloadsAndTheNextTouchReloadsWithTheAppliedValues) {
  start();
  f().txtPartName->setText("Chip");
  f().cmdApply_Click();
  f().show();
  f().txtPartName->setText("Unapplied");
  f().TabStripConfig->setCurrentIndex(2);
  // Page tab index 2 reads back as SelectedConfigTab 3.
  EXPECT_EQ(g().SelectedConfigTab, 3);
  f().close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(configHost->loaded());

  // Setting this after the unload shows that the reload itself clears ParallelPortFound.
  g().ParallelPortFound = true;  // as after a detection in the old window
  // The engine reads the USB box on every transfer: that access reloads it.
  EXPECT_TRUE(configHost->usbChecked());
  // The reload shows the form with the applied name, no detected ports and page 1, with no message
  // box.
  ASSERT_TRUE(configHost->loaded());
  EXPECT_FALSE(f().isHidden());
  EXPECT_EQ(text(f().txtPartName), "Chip");
  EXPECT_FALSE(g().ParallelPortFound);
  EXPECT_EQ(f().cmbPortsAvailable->count(), 0);
  EXPECT_EQ(g().SelectedConfigTab, 1);
  EXPECT_FALSE(f().FrameConfig[1]->isHidden());
  EXPECT_TRUE(f().FrameConfig[3]->isHidden());
  EXPECT_TRUE(dialogs.nothingShown());
}

// After Apply on type tab 1 and an unload, touch() reloads the form. It comes back on the same tab
// with picture 2 shown and picture 1 hidden.
TEST_F(ConfigDialog, AFreshWindowShowsThePictureOfThePendingType) {
  start();
  f().TabStripSPItype->setCurrentIndex(1);
  f().cmdApply_Click();  // copies "Type 2"
  f().close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  configHost->touch();
  EXPECT_EQ(f().TabStripSPItype->currentIndex(), 1);
  EXPECT_FALSE(f().frameSPIpicture[2]->isHidden());
  EXPECT_TRUE(f().frameSPIpicture[1]->isHidden());
}

TEST_F(ConfigDialog, PagesAndTypeTabsShowOneFrameEach) {
  start();
  // The click lands on the centre of the second tab's rect, so the mouse path changes the page.
  QTest::mouseClick(f().TabStripConfig, Qt::LeftButton, {}, f().TabStripConfig->tabRect(1).center());
  EXPECT_EQ(g().SelectedConfigTab, 2);
  EXPECT_FALSE(f().FrameConfig[2]->isHidden());
  EXPECT_TRUE(f().FrameConfig[1]->isHidden());

  f().TabStripSPItype->setCurrentIndex(2);
  EXPECT_EQ(g().SelectedSPITypeTab, 3);
  EXPECT_FALSE(f().frameSPIpicture[3]->isHidden());
  EXPECT_TRUE(f().frameSPIpicture[1]->isHidden());
  // Calling the handler while the current tab is unchanged must not hide the picture it already
  // shows.
  f().TabStripSPItype_Click();  // the same tab again changes nothing
  EXPECT_FALSE(f().frameSPIpicture[3]->isHidden());
  EXPECT_EQ(g().SPIType, 1);  // nothing in force until the apply
  f().cmdApply_Click();
  EXPECT_EQ(g().SPIType, 3);
  EXPECT_EQ(g().ConfiguredSPIType, 3);
  // After applying type 3, labels 5–8 are visible and label 4 is hidden, and the polarity note for
  // type 3 is displayed.
  for (int n = 5; n <= 8; ++n) EXPECT_FALSE(f().lblNonStandard[n]->isHidden());
  EXPECT_TRUE(f().lblNonStandard[4]->isHidden());
  EXPECT_EQ(f().lblSPINotePolarity[3]->text(), "CLK is high before and after transfer.");
}

// Without an adapter, after detection, one fixed-address box disables the detected list. Checking
// another unchecks the first, and unchecking the last one enables the list again.
TEST_F(ConfigDialog, FixedAddressBoxesExcludeEachOtherAndTheDetectedList) {
  adapter->behaviour.absent = true;
  start();
  f().Btn_ParallelPort_Click();
  f().chkHardCodeLPT[0]->setChecked(true);
  EXPECT_FALSE(f().cmbPortsAvailable->isEnabled());
  f().chkHardCodeLPT[2]->setChecked(true);
  EXPECT_FALSE(f().chkHardCodeLPT[0]->isChecked());
  EXPECT_FALSE(f().cmbPortsAvailable->isEnabled());
  f().chkHardCodeLPT[2]->setChecked(false);
  EXPECT_TRUE(f().cmbPortsAvailable->isEnabled());
}

// With the adapter present and no port detected, unchecking USB keeps the adapter pin frame and
// the 1-to-40 range text.
TEST_F(ConfigDialog, UncheckingTheUsbBoxBeforeAnyPortWasFoundKeepsTheAdapterLayout) {
  start();
  f().ChkSerialPort->setChecked(false);
  EXPECT_FALSE(f().frameUSBExtraPins->isHidden());
  EXPECT_TRUE(f().framePortPins->isHidden());
  EXPECT_EQ(f().lblSPIBitRange->text(), "(Anything between 1 and 40)");
}

// The box updates EnableLog and enables or disables the main window's session-log controls at the
// same moment, without Apply.
TEST_F(ConfigDialog, SessionLogBoxSwitchesLoggingAndTheLogControls) {
  start();
  f().chkEnableLog->setChecked(false);
  EXPECT_EQ(g().EnableLog, 0);
  EXPECT_TRUE(f().frameDataLogging->isHidden());
  EXPECT_FALSE(main().lstSessionLogSingle->isEnabled());
  EXPECT_FALSE(main().cmdClearLogMult->isEnabled());
  EXPECT_FALSE(main().frameSessionLogMult->isEnabled());
  f().chkEnableLog->setChecked(true);
  EXPECT_EQ(g().EnableLog, 1);
  EXPECT_TRUE(main().lstSessionLogMult->isEnabled());
}

TEST_F(ConfigDialog, ExtraPinRowsShowTheirControlsWhenEnabled) {
  start();
  // Checking a control row shows its name box and pin combo, and unchecking hides the combo again.
  f().chkControlPinEnable[3]->setChecked(true);
  EXPECT_FALSE(f().txtControlPinName[3]->isHidden());
  EXPECT_FALSE(f().cmbControlPinAssignment[3]->isHidden());
  f().chkControlPinEnable[3]->setChecked(false);
  EXPECT_TRUE(f().cmbControlPinAssignment[3]->isHidden());
}

// Of the three log options, only the fixed number enables the limit box.
TEST_F(ConfigDialog, LogOptionsEnableTheLimitOnlyForAFixedNumber) {
  start();
  f().optLogOff->setChecked(true);
  EXPECT_FALSE(f().txtMessageLimit->isEnabled());
  f().optLogFixedNumber->setChecked(true);
  EXPECT_TRUE(f().txtMessageLimit->isEnabled());
  f().optLogForever->setChecked(true);
  EXPECT_FALSE(f().lblMessageLimit->isEnabled());
}

TEST_F(ConfigDialog, ClockRateOptionsSetTheCodeAtOnce) {
  start();
  // Option i sets the code to 64 * i, for example option 3 gives 192.
  const int codes[] = {0, 64, 128, 192};
  // Option 0 is already checked at start-up, and checking it again would emit no toggle. The loop
  // therefore starts at 2 so that every pick, 0 included, is a real change.
  for (int i : {2, 3, 0, 1}) {
    f().SPIBaudRate[i]->setChecked(true);
    EXPECT_EQ(g().SPIBaudCode, codes[i]);
  }
}

}  // namespace
