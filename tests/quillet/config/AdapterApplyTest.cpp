// The apply over the adapter and with no transport: word length, the
// quick-command warning, levels, the extra-pin rows and the tail.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTest>

#include "quillet/core/SessionLogList.h"
#include "quillet/core/SimpleCombo.h"
#include "tests/quillet/support/QuilletFixture.h"

using testing_support::QuilletFixture;

namespace {

// The expected message texts, compared whole.
constexpr const char* kMax = "The maximum number of SPI bits is 160";
constexpr const char* kUsb = "USB Mode only supports 40 bits maximum at this time.";

struct LengthCase {
  bool adapterPresent;
  const char* text;
  int applied;          // the length in force afterwards
  const char* message;  // nullptr: none
};

// Runs the apply once for each LengthCase, on a fresh start.
class WordLengthApply : public QuilletFixture, public ::testing::WithParamInterface<LengthCase> {};

// The same value must land in SPIWordLength, ConfiguredSPIWordLength and the size of WordToSend.
// The visible bit buttons follow it, up to 40.
TEST_P(WordLengthApply, AppliesTheRoundedLeadingNumberWithinTheLimits) {
  const auto& c = GetParam();
  adapter->behaviour.absent = !c.adapterPresent;
  start();
  config().cmbSPIWordLength->setEditText(c.text);
  config().cmdApply_Click();
  EXPECT_EQ(g().SPIWordLength, c.applied);
  EXPECT_EQ(g().ConfiguredSPIWordLength, c.applied);
  EXPECT_EQ(g().WordToSend.size(), static_cast<size_t>(c.applied));
  if (c.message)
    EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{c.message});
  else
    EXPECT_TRUE(dialogs.nothingShown());
  int columns = 0;
  for (const auto& [i, button] : main().cmdSI_single) columns += !button->isHidden();
  EXPECT_EQ(columns, std::min(c.applied, 40));
}

// As the cases read, halves go to the even neighbour (8.5 to 8, 9.5 to 10), "&H10" is hex 16, and
// a leading blank or trailing letters are ignored. 200 gives the maximum message and 48 the USB
// message, each leaving 8 in force; 40.4 is refused though it would round to 40.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordLengthApply,
    ::testing::Values(LengthCase{true, "8.5", 8, nullptr}, LengthCase{true, "9.5", 10, nullptr},
                      LengthCase{true, "&H10", 16, nullptr}, LengthCase{true, " 16", 16, nullptr},
                      LengthCase{true, "12abc", 12, nullptr}, LengthCase{true, "40", 40, nullptr},
                      LengthCase{true, "200", 8, kMax}, LengthCase{true, "48", 8, kUsb},
                      LengthCase{true, "40.4", 8, kUsb},
                      // With neither transport the length alone is applied;
                      // out-of-range values are left unapplied silently.
                      LengthCase{false, "9.5", 10, nullptr}, LengthCase{false, "200", 8, nullptr},
                      LengthCase{false, "0", 8, nullptr}));

// Each test starts with the adapter present; f() is the configuration form.
class AdapterApply : public QuilletFixture {
 protected:
  void SetUp() override { start(); }
  quillet::frmConfigureSPI& f() { return config(); }
  // A changed configuration holding one quick command and some history.
  void haveQuickCommandsAndLogs() {
    g().ConfigChanged = 1;
    main().cmbMasterQCList->addItem("Reset");
    main().lstCommandsAvailable->addItem("Reset");
    main().lstCommandsToSend->addItem("Reset");
    main().addLogLines({"SPI Word Sent:", "00000001"});
  }
  // historyKept expects exactly the counts that haveQuickCommandsAndLogs leaves; historyCleared
  // expects all five lists empty.
  bool historyKept() {
    return main().cmbMasterQCList->count() == 1 && main().lstCommandsAvailable->count() == 1 &&
           main().lstCommandsToSend->count() == 1 && main().lstSessionLogSingle->count() == 2 &&
           main().lstSessionLogMult->count() == 2;
  }
  bool historyCleared() {
    return main().cmbMasterQCList->count() == 0 && main().lstCommandsAvailable->count() == 0 &&
           main().lstCommandsToSend->count() == 0 && main().lstSessionLogSingle->count() == 0 &&
           main().lstSessionLogMult->count() == 0;
  }
};

TEST_F(AdapterApply, AnUnchangedLengthKeepsQuickCommandsAndLists) {
  haveQuickCommandsAndLogs();
  f().cmdApply_Click();
  EXPECT_TRUE(historyKept());
  EXPECT_TRUE(dialogs.nothingShown());
}

// Cancel on the warning applies nothing: the length stays 8, no apply is counted and the lists are
// kept. OK applies 16, clears every list and resizes SingleWordBits to 17, one more than the
// length.
TEST_F(AdapterApply, AChangedLengthWarnsFirstAndCancelKeepsEverything) {
  haveQuickCommandsAndLogs();
  f().cmbSPIWordLength->setEditText("16");
  dialogs.answer(platform::MsgAnswer::Cancel);
  f().cmdApply_Click();
  const auto boxes = dialogs.take();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "Changing the number of SPI bits will destroy all of your Quick Commands.\n"
            "Click OK to continue with changes, or click Cancel to discard changes.");
  EXPECT_EQ(boxes[0].title, "WARNING");
  EXPECT_EQ(boxes[0].buttons, platform::MsgButtons::OKCancel);
  EXPECT_EQ(boxes[0].icon, platform::MsgIcon::Exclamation);
  EXPECT_EQ(g().SPIWordLength, 8);
  EXPECT_EQ(configHost->copies().ApplySucceeded, 0);
  EXPECT_TRUE(historyKept());

  dialogs.answer(platform::MsgAnswer::OK);
  f().cmdApply_Click();
  EXPECT_EQ(dialogs.take().size(), 1u);
  EXPECT_EQ(g().SPIWordLength, 16);
  EXPECT_TRUE(historyCleared());
  EXPECT_EQ(g().SingleWordBits.size(), 17u);
}

// The warning compares the typed length with ConfiguredSPIWordLength. With 16 forced over a
// configured 8, applying "8" asks nothing and brings the length and WordToSend back to 8, while
// typing "16" asks.
TEST_F(AdapterApply, TheWarningComparesWithTheConfiguredLengthNotAForcedOne) {
  haveQuickCommandsAndLogs();
  g().SPIWordLength = 16;  // a device panel forces 16 over the configured 8
  g().resizeWordToSend(16);
  f().cmdApply_Click();  // "8" destroys nothing: no question
  EXPECT_TRUE(dialogs.nothingShown());
  EXPECT_EQ(g().SPIWordLength, 8);
  EXPECT_EQ(g().WordToSend.size(), 8u);
  EXPECT_TRUE(historyKept());

  g().SPIWordLength = 16;
  f().cmbSPIWordLength->setEditText("16");  // destroys the 8-bit table: asked
  dialogs.answer(platform::MsgAnswer::OK);
  f().cmdApply_Click();
  EXPECT_EQ(dialogs.take().size(), 1u);
  EXPECT_TRUE(historyCleared());
}

// The 40-bit USB limit is checked on the typed value, not against the length in force, so 48 is
// refused even when it is already in force.
TEST_F(AdapterApply, FortyEightIsRefusedEvenWhenItIsTheLengthInForce) {
  g().SPIWordLength = 48;
  f().cmbSPIWordLength->setEditText("48");
  f().cmdApply_Click();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{kUsb});
}

// Positive CS gives active 1 and idle 0, and negative polarity gives one level 0 and zero level 1.
// The type is the tab index plus one, the title is the part name followed by the program name, the
// nag hides, and the dialog's saved copies take the new values.
TEST_F(AdapterApply, SetsLevelsOrderTypeFormatTitleAndTheChangedFlag) {
  main().lblConfigNag->show();
  f().txtPartName->setText("Chip");
  f().optCSpositive->setChecked(true);
  f().optDIpolarity_neg->setChecked(true);
  f().optDOpolarity_neg->setChecked(true);
  f().optLSBfirst->setChecked(true);
  f().optHex->setChecked(true);
  f().optLogOff->setChecked(true);
  f().TabStripSPItype->setCurrentIndex(3);
  f().cmdApply_Click();
  EXPECT_EQ(g().CSActiveLevel, 1);
  EXPECT_EQ(g().CSIdleLevel, 0);
  EXPECT_EQ(g().DIOneLevel, 0);
  EXPECT_EQ(g().DIZeroLevel, 1);
  EXPECT_EQ(g().DOOneLevel, 0);
  EXPECT_EQ(g().DOZeroLevel, 1);
  EXPECT_EQ(g().MSBFirst, 0);
  EXPECT_EQ(g().HexMode, 1);
  EXPECT_EQ(g().ContinuousLogOn, 0);
  EXPECT_EQ(g().SPIType, 4);
  EXPECT_EQ(g().ConfiguredSPIType, 4);
  EXPECT_EQ(g().ConfigChanged, 1);
  EXPECT_EQ(main().labelMainTitle->text(), "Chip Quillet");
  EXPECT_TRUE(main().lblConfigNag->isHidden());
  // Hex entry is shown in place of the bit buttons.
  EXPECT_FALSE(main().txtHexWordToSend->isHidden());
  EXPECT_EQ(configHost->copies().SavedSPITypeCaption, "Type 4");
  EXPECT_EQ(configHost->copies().SavedCSnegative, 0);
  EXPECT_EQ(configHost->copies().SavedLogOff, -1);
}

// Check[0] and Check[6] give the two visible rows, Data 0 then Control 1, and rows 2 to 8 hide.
// Apply sets each row's options from ExtraPinBits, so row 0's stale high option becomes low and
// row 1 shows high.
TEST_F(AdapterApply, ExtraPinRowsAreTheCheckedPinsShowingTheirLevels) {
  for (int i = 0; i < 9; ++i) f().Check[i]->setChecked(i == 0 || i == 6);
  g().ExtraPinBits = {0x40, 0x00};  // Control1 high, Data0 low
  {
    // Stale: the option shows high while Data 0 is low (set without its handler).
    const QSignalBlocker quiet(main().optSetHighNow[0]);
    main().optSetHighNow[0]->setChecked(true);
  }
  f().cmdApply_Click();
  EXPECT_EQ(main().lblPinName[0]->text(), "Data 0");
  EXPECT_EQ(main().lblSetNow[1]->text(), "Control 1");
  for (int r : {0, 1}) {
    EXPECT_FALSE(main().lblPinName[r]->isHidden());
    EXPECT_FALSE(main().cmdToggleHigh[r]->isHidden());
    EXPECT_FALSE(main().optSetLowNow[r]->isHidden());
    EXPECT_FALSE(main().frameSetNowButtons[r]->isHidden());
  }
  for (int r = 2; r < 9; ++r) {
    EXPECT_TRUE(main().lblPinName[r]->isHidden());
    EXPECT_TRUE(main().optSetHighNow[r]->isHidden());
  }
  EXPECT_EQ(main().cmdToggleHigh[1]->toolTip(), "Click to set Control 1 high in 'Commands To Send'");
  EXPECT_EQ(main().cmdToggleLow[0]->toolTip(), "Click to set Data 0 low in 'Commands To Send'");
  EXPECT_EQ(main().optSetHighNow[0]->toolTip(), "Click to set Data 0 high");
  EXPECT_EQ(main().optSetLowNow[1]->toolTip(), "Click to set Control 1 low");
  EXPECT_TRUE(main().optSetLowNow[0]->isChecked());
  EXPECT_TRUE(main().optSetHighNow[1]->isChecked());
}

// Setting bits 0, 2 and 7 gives 1 + 4 + 128 = 0x85, which hex entry shows as "85". Typing 3C and
// returning to binary sets bits 2 to 5, and DoSPISingle sends 0x3C in byte 3.
TEST_F(AdapterApply, AnUnchangedLengthKeepsTheComposedWordInEitherEntryMode) {
  for (int bit : {0, 2, 7}) main().cmdSI_single_Click(bit);
  f().cmdApply_Click();
  EXPECT_EQ(main().cmdSI_single[2]->text(), "1");
  EXPECT_EQ(g().SingleWordBits[7], 1);
  // To hex: the box shows the composed word, and sending it sends that word.
  f().optHex->setChecked(true);
  f().cmdApply_Click();
  EXPECT_EQ(main().txtHexWordToSend->text(), "85");
  main().txtHexWordToSend->setText("3C");
  // Back to binary: the word typed last is what the bit buttons show.
  f().optBinary->setChecked(true);
  f().cmdApply_Click();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(main().cmdSI_single[i]->text(), ((0x3C >> i) & 1) ? "1" : "0") << i;
  main().DoSPISingle();
  EXPECT_EQ(adapter->frames().back()[3], 0x3C);
  EXPECT_TRUE(dialogs.nothingShown());
  // A changed length starts from a clear word.
  f().cmbSPIWordLength->setEditText("16");
  f().cmdApply_Click();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(main().cmdSI_single[i]->text(), "0") << i;
}

// Clicking OK on tab index 7, Type 8, shows the refusal and leaves the dialog open with nothing
// applied. Index 6 then applies Type 7 and hides the dialog.
TEST_F(AdapterApply, TypeEightIsRefusedAndTheDialogStaysOpen) {
  f().show();
  f().TabStripSPItype->setCurrentIndex(7);
  QTest::mouseClick(f().cmdOK, Qt::LeftButton);
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"SPI Type 8 cannot be used with the USB adapter."});
  EXPECT_FALSE(f().isHidden());
  EXPECT_EQ(configHost->copies().ApplySucceeded, 0);
  EXPECT_EQ(g().SPIType, 1);
  EXPECT_EQ(g().ConfigChanged, 0);
  // Every other type goes through.
  f().TabStripSPItype->setCurrentIndex(6);
  QTest::mouseClick(f().cmdOK, Qt::LeftButton);
  EXPECT_TRUE(f().isHidden());
  EXPECT_EQ(g().SPIType, 7);
}

class NoTransportApply : public QuilletFixture {};

// With no transport, 48 forces hex entry. A later 16 with binary chosen goes back to the bit
// buttons, so the forced hex does not stick.
TEST_F(NoTransportApply, TheEntryModeFollowsTheDialogAfterALongWordForcedHex) {
  adapter->behaviour.absent = true;
  start();
  config().cmbSPIWordLength->setEditText("48");
  config().cmdApply_Click();
  ASSERT_EQ(g().HexMode, 1);
  config().cmbSPIWordLength->setEditText("16");
  config().optBinary->setChecked(true);
  config().cmdApply_Click();
  EXPECT_EQ(g().HexMode, 0);
  EXPECT_TRUE(main().txtHexWordToSend->isHidden());
  EXPECT_FALSE(main().frameSPIinSingle->isHidden());
  config().optHex->setChecked(true);
  config().cmdApply_Click();
  EXPECT_EQ(g().HexMode, 1);
  EXPECT_TRUE(dialogs.nothingShown());
}

// A length over 40 is applied without a message and switches entry to hex, checking optHex in the
// dialog as well.
TEST_F(NoTransportApply, ALengthAboveFortyIsEnteredInHex) {
  adapter->behaviour.absent = true;
  start();
  config().cmbSPIWordLength->setEditText("48");
  config().cmdApply_Click();
  EXPECT_TRUE(dialogs.nothingShown());  // this path applies silently
  EXPECT_EQ(g().SPIWordLength, 48);
  EXPECT_EQ(g().HexMode, 1);
  EXPECT_TRUE(config().optHex->isChecked());
  EXPECT_FALSE(main().txtHexWordToSend->isHidden());
  // Nothing but the length is applied without a transport.
  EXPECT_EQ(g().ConfigChanged, 0);
  EXPECT_TRUE(g().PartName.empty());
}

}  // namespace
