// The Corvin test-mode window on the simulated adapter: its way in from the
// Corvin panel and the main window, the words of each tab's actions, the
// pending threshold selection, the scan pattern with its chip-select level,
// the trimming words and the fuse-burning command, and the adapter's
// test-mode entry.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest/QTest>
#include <fstream>

#include "quillet/panels/common/ChoiceCombo.h"
#include "tests/quillet/panels/corvin/CorvinFixture.h"

using quillet::TestMode;
using testing_support::CorvinFixture;
using testing_support::CorvinWord;
using Words = std::vector<CorvinWord>;

namespace {
constexpr const char* kPowerDown = "To leave test mode, CorvinC must be powered down";
constexpr const char* kSelectCommand = "Please select a command to send";
}  // namespace

class CorvinTestMode : public CorvinFixture {
 protected:
  TestMode& window() {
    main().ShowTestModeForm();
    return host->testMode.get();
  }
  // The chip-select polarity bit of each transfer frame since mark().
  std::vector<bool> csActiveHigh() const {
    std::vector<bool> out;
    for (const auto& f : framesSinceMark())
      if (sim::classifyFrame(f).kind == sim::FrameKind::Transfer) out.push_back((f[1] & 0x08) != 0);
    return out;
  }
};

TEST_F(CorvinTestMode, TheCorvinPanelOffersTheWindowOnlyWithTheMarkerFile) {
  quillet::CorvinC& w = panel();
  EXPECT_TRUE(w.Cm_Test_Mode->isHidden());
  EXPECT_FALSE(host->testMode.loaded());
  // Looked for again at every activation.
  std::ofstream(cRoot.file("CorvinCVBopt.txt")) << "";
  w.Form_Activate();
  ASSERT_FALSE(w.Cm_Test_Mode->isHidden());
  w.Cm_Test_Mode->click();
  ASSERT_TRUE(host->testMode.loaded());
  TestMode& t = host->testMode.get();
  EXPECT_FALSE(t.isHidden());
  EXPECT_EQ(t.windowTitle(), "Test Mode");
  EXPECT_TRUE(words().empty()) << "opening sends nothing";
  std::filesystem::remove(cRoot.file("CorvinCVBopt.txt"));
  w.Form_Activate();
  EXPECT_TRUE(w.Cm_Test_Mode->isHidden());
  // Closing unloads it: the next one starts with fresh words.
  t.can_lin[4]->click();
  t.close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(host->testMode.loaded());
  EXPECT_EQ(window().testModeWords().words(), (std::array<quillet::Integer, 4>{0, 0, 0, 0}));
}

TEST_F(CorvinTestMode, EachActionSendsItsWordsInTheCorvinFormatWhateverIsInForce) {
  TestMode& t = window();
  // As the Strand panel would leave the engine: 8 bits, type 1, LSB first.
  g().SPIWordLength = 8;
  g().resizeWordToSend(8);
  g().SPIType = 1;
  g().MSBFirst = g().FlagOff;
  struct Case {
    const char* what;
    std::function<void()> act;
    Words words;
    std::vector<std::string> messages;
  } cases[] = {
      {"CAN ILIM", [&] { t.can_lin[10]->click(); }, {{0x42, 0x10}, {0x44, 0x0A}}, {}},
      {"Txpd", [&] { t.can_lin[0]->click(); }, {{0x42, 0x10}, {0x44, 0x00}}, {}},
      {"Thermal sensors", [&] { t.term_send->click(); }, {{0x42, 0x30}}, {}},
      {"Thermal sensors with offset",
       [&] {
         t.term_cond[1]->setChecked(true);
         t.term_send->click();
       },
       {{0x42, 0x31}},
       {}},
      {"Scan Test", [&] { t.tests_send[0]->click(); }, {{0x42, 0x50}}, {kPowerDown}},
      {"Peripheral Scan Test", [&] { t.tests_send[1]->click(); }, {{0x42, 0x60}}, {}},
      {"IDDQ Test", [&] { t.tests_send[2]->click(); }, {{0x42, 0x70}}, {kPowerDown}},
      {"Enter in the FlagSel box", [&] { QTest::keyClick(t.periph_dec, Qt::Key_Return); }, {{0x42, 0x60}}, {}},
  };
  for (const Case& c : cases) {
    mark();
    c.act();
    EXPECT_EQ(words(), c.words) << c.what;
    EXPECT_EQ(dialogs.takeMessages(), c.messages) << c.what;
    EXPECT_EQ(g().SPIWordLength, 8) << c.what;
    EXPECT_EQ(g().SPIType, 1) << c.what;
    EXPECT_EQ(g().MSBFirst, g().FlagOff) << c.what;
  }
  EXPECT_EQ(t.testModeWords().words(), (std::array<quillet::Integer, 4>{0x42, 0x60, 0x44, 0}))
      << "thermal's second word";
}

TEST_F(CorvinTestMode, AThresholdIsSentOnlyWhileItsSelectionIsPending) {
  TestMode& t = window();
  t.thres_send->click();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{kSelectCommand});
  EXPECT_TRUE(words().empty());

  t.thres_combox->choose(9);
  EXPECT_EQ(t.thres_lbl[0]->text(), "RXc sense\n\n");
  EXPECT_EQ(t.thres_lbl[1]->text(), "MISO\n\n");
  EXPECT_EQ(t.thres_lbl[2]->text(), "RXcan sense output input threshold\n\n");
  EXPECT_TRUE(words().empty()) << "choosing sends nothing";
  t.thres_send->click();
  t.thres_send->click();
  EXPECT_EQ(words(), (Words{{0x42, 0x40}, {0x44, 0x09}, {0x42, 0x40}, {0x44, 0x09}}));

  // Any other action in between, the scan pattern with its last word (00,40) too.
  const std::function<void()> others[] = {[&] { t.can_lin[1]->click(); }, [&] { t.term_send->click(); },
                                          [&] { t.tests_send[3]->click(); }, [&] { t.trim_send->click(); }};
  for (const auto& other : others) {
    t.thres_combox->choose(0);
    other();
    dialogs.take();
    mark();
    t.thres_send->click();
    EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{kSelectCommand});
    EXPECT_TRUE(words().empty());
  }
}

TEST_F(CorvinTestMode, TheScanPatternSendsSixWordsWithChipSelectActiveHighAndPutsItBack) {
  TestMode& t = window();
  ASSERT_EQ(g().CSActiveLevel, 0);
  struct Case {
    const char* flagSel;
    std::vector<int> options;  // bit_6 options chosen
    Words words;
    const char* bits;  // Text1(5) .. Text1(0)
  } cases[] = {
      {"5", {}, {{0x00, 0x00}, {0x02, 0x81}, {0x08, 0x24}, {0x01, 0x00}, {0x2A, 0x00}, {0x00, 0x40}}, "000101"},
      {"63",
       {0, 2, 4, 6},
       {{0x00, 0x00}, {0x1F, 0xF1}, {0x08, 0x24}, {0x01, 0x00}, {0x2A, 0x00}, {0x00, 0x00}},
       "111111"},
      {"not a number",
       {1, 3, 5, 7},
       {{0x00, 0x00}, {0x00, 0x01}, {0x08, 0x24}, {0x01, 0x00}, {0x2A, 0x00}, {0x00, 0x40}},
       "000000"},
      {"-2", {}, {{0x00, 0x00}, {0x1F, 0x01}, {0x08, 0x24}, {0x01, 0x00}, {0x2A, 0x00}, {0x00, 0x40}}, "111110"},
  };
  for (const Case& c : cases) {
    t.periph_dec->setText(c.flagSel);
    for (int option : c.options) t.bit_6[option]->setChecked(true);
    mark();
    t.tests_send[3]->click();
    EXPECT_EQ(words(), c.words) << c.flagSel;
    EXPECT_EQ(csActiveHigh(), std::vector<bool>(6, true)) << c.flagSel;
    EXPECT_EQ(g().CSActiveLevel, 0) << c.flagSel;
    std::string bits;
    for (int i = 5; i >= 0; --i) bits += t.Text1[i]->text().toStdString();
    EXPECT_EQ(bits, c.bits) << c.flagSel;
  }
  // A pattern whose words fail puts the level back as well.
  g().CSActiveLevel = 1;
  t.tests_send[1]->click();  // a word before, in the level in force
  adapter->behaviour.dropTransfers = true;
  g().CSActiveLevel = 0;
  t.tests_send[3]->click();
  dialogs.take();
  EXPECT_EQ(g().CSActiveLevel, 0);
  // The list puts an entry's number in the box.
  t.periph_scan_list->choose(42);
  EXPECT_EQ(t.periph_dec->text(), "42");
}

TEST_F(CorvinTestMode, TrimmingSendsItsTwoWordsOrBurnsTheFusesThroughTheAdapter) {
  TestMode& t = window();
  t.trim_send->click();
  EXPECT_EQ(words(), (Words{{0x42, 0x21}, {0x44, 0x00}}));

  t.trim_version[3]->setChecked(true);
  t.trim_volt[0]->setChecked(true);
  t.trim_osci[7]->setChecked(true);
  t.trim_bias[3]->setChecked(true);
  t.trim_lin[1]->setChecked(true);
  t.trim_fuse[2]->setChecked(true);
  mark();
  t.trim_send->click();
  EXPECT_EQ(words(), (Words{{0x42, 0x26}, {0x44, 0xFE}}));

  // "Write2fuse": the TXD-low bar, then the adapter's trimming command instead of words.
  EXPECT_FALSE(t.trimming_txd->isEnabled());
  t.trim_fuse[3]->setChecked(true);
  EXPECT_TRUE(t.trimming_txd->isEnabled());
  EXPECT_TRUE(t.trimming[0]->isEnabled());
  EXPECT_EQ(t.trimming[1]->text().toStdString(), "~ 170 \u00B5s");
  t.trimming_txd->setValue(100);
  EXPECT_EQ(t.trimming[1]->text().toStdString(), "~ 129 \u00B5s");
  g().SPIWordLength = 8;
  g().resizeWordToSend(8);
  mark();
  t.trim_send->click();
  EXPECT_TRUE(words().empty());
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(commands()[0], (platform::Frame8{0x00, 37, 0x00, 0x26, 0xFF, 100, 0x00, 0x00}));
  EXPECT_EQ(g().SPIWordLength, 8) << "what was in force is put back";
  EXPECT_EQ(g().WordToSend.size(), 8u);
  EXPECT_EQ(t.testModeWords().words(), (std::array<quillet::Integer, 4>{0x42, 0x26, 0x44, 0xFF}));

  t.trim_fuse[0]->setChecked(true);
  EXPECT_FALSE(t.trimming_txd->isEnabled());
  EXPECT_FALSE(t.trimming[1]->isEnabled());
  EXPECT_EQ(t.trimming_txd->value(), 100) << "kept";
}

TEST_F(CorvinTestMode, EnterInTestModeSendsTheGuardedEntryAndSaysWhenItHasNoKey) {
  TestMode& t = window();
  // Unset, or not one or two hex digits: nothing goes out, and the user is told.
  for (const char* key : {"", "5AA", "G1", "0x"}) {
    if (*key) settings.setValue("adapter/test_mode_key", key);
    t.enter_test_mode->click();
    const auto shown = dialogs.take();
    ASSERT_EQ(shown.size(), 1u) << key;
    EXPECT_EQ(shown[0].text, "Test-mode key is not configured.");
    EXPECT_EQ(shown[0].title, "") << "the program's title";
    EXPECT_EQ(shown[0].buttons, platform::MsgButtons::OK);
    EXPECT_TRUE(commands().empty()) << key;
  }
  settings.setValue("adapter/test_mode_key", "A5");
  t.enter_test_mode->click();
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(commands()[0], (platform::Frame8{0x00, 13, 0xA5, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(words().empty());
  EXPECT_TRUE(dialogs.nothingShown());

  // Without the adapter a set key sends nothing, and says nothing, as before.
  g().USBConnected = false;
  mark();
  t.enter_test_mode->click();
  EXPECT_TRUE(commands().empty());
  EXPECT_TRUE(dialogs.nothingShown());
}
