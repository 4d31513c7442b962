// Every window of Quillet as a person sees it on a 1600 x 1200 screen, at
// the size it opens with: each visible control shows its text whole and
// lies where its window shows it (or a scroll bar brings it into view), on
// every page and tab.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <array>
#include <fstream>
#include <functional>
#include <set>

#include "platform/qt/ScrolledPage.h"
#include "quillet/config/frmAbout.h"
#include "quillet/core/AdapterFrame.h"
#include "quillet/core/TesselCore.h"
#include "quillet/core/TesselTab.h"
#include "quillet/core/frmAddWait.h"
#include "quillet/core/frmSaveBatch.h"
#include "quillet/panels/common/ChoiceCombo.h"
#include "quillet/panels/corvin/CorvinC.h"
#include "quillet/panels/corvin/CorvinDiagram.h"
#include "quillet/panels/corvin/CorvinFields.h"
#include "quillet/panels/corvin/CorvinPanelHost.h"
#include "quillet/panels/corvin/CorvinRun.h"
#include "quillet/panels/corvin/CorvinTestWords.h"
#include "quillet/panels/corvin/CorvinText.h"
#include "quillet/panels/corvin/CorvinVocabulary.h"
#include "quillet/panels/corvin/CorvinWord.h"
#include "quillet/panels/corvin/TestMode.h"
#include "quillet/panels/halder/Halder.h"
#include "quillet/panels/halder/HalderHost.h"
#include "quillet/panels/halder/HalderReadFlags.h"
#include "quillet/panels/halder/HalderRegisters.h"
#include "quillet/panels/halder/HalderRun.h"
#include "quillet/panels/halder/HalderSequence.h"
#include "quillet/panels/halder/HalderTestMode.h"
#include "quillet/panels/halder/HalderWord.h"
#include "quillet/panels/strand_pelmar/PanelWidgets.h"
#include "quillet/panels/strand_pelmar/PelmarC.h"
#include "quillet/panels/strand_pelmar/PelmarCCore.h"
#include "quillet/panels/strand_pelmar/PelmarCWatchdogPeriod.h"
#include "quillet/panels/strand_pelmar/Strand.h"
#include "quillet/panels/strand_pelmar/StrandCore.h"
#include "quillet/panels/strand_pelmar/StrandPelmarPanels.h"
#include "sim/adapter/AdapterBehaviour.h"
#include "sim/common/SimState.h"
#include "tests/quillet/support/QuilletFixture.h"
#include "tests/support/FrameNames.h"
#include "tests/support/WindowLayout.h"

namespace {

const testing_support::OffscreenScreen screen(QSize(1600, 1200));

class QuilletWindows : public testing_support::QuilletFixture {
 public:
  // The whole program as it is put together, with both marker files, so
  // every optional control (test-mode buttons, adapter-version options) is
  // there, and every device tab.
  void SetUp() override {
    std::ofstream(cRoot.file("CorvinCVBopt.txt")) << "";
    std::ofstream(cRoot.file("HalderTM.TXT")) << "";
    start();
    corvin = std::make_unique<quillet::CorvinPanelHost>(*app);
    strandPelmar = std::make_unique<quillet::StrandPelmarPanels>(*app);
    halder = std::make_unique<quillet::HalderHost>(*app);
    main().AddTesselTab();
    main().AddCorvinCTab();
    main().AddStrandTab();
    main().AddPelmarCTab();
    main().AddHalderTab();
    testing_support::settle();
  }
  void TearDown() override {
    halder.reset();
    strandPelmar.reset();
    corvin.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QWidget* mainWindow() {
    main().show();
    return &main();
  }
  quillet::CorvinC& corvinPanel() {
    main().CorvinC_windows_Click();
    return corvin->form.get();
  }
  quillet::Halder& halderPanel() {
    main().OpenHalderWindow_Click();
    return halder->form();
  }

  std::unique_ptr<quillet::CorvinPanelHost> corvin;
  std::unique_ptr<quillet::StrandPelmarPanels> strandPelmar;
  std::unique_ptr<quillet::HalderHost> halder;
  // For the openers.
  using QuilletFixture::app;
  using QuilletFixture::config;
  using QuilletFixture::configHost;
  using QuilletFixture::g;
  using QuilletFixture::main;
};

// One window of the program: how a user opens it.
struct Opening {
  const char* name;
  std::function<QWidget*(QuilletWindows&)> open;
};

class WindowLayout : public QuilletWindows, public ::testing::WithParamInterface<Opening> {};

const Opening kWindows[] = {
    {"MainWindow", [](QuilletWindows& t) { return t.mainWindow(); }},
    {"MainWindowWithAFortyBitWord",
     [](QuilletWindows& t) {
       t.g().ConfiguredSPIWordLength = t.g().SPIWordLength = 40;
       t.main().AdjustSPILabels();
       return t.mainWindow();
     }},
    {"MainWindowWithHexEntry",
     [](QuilletWindows& t) {
       t.g().HexMode = 1;
       t.main().relayoutKeepingWord();
       return t.mainWindow();
     }},
    {"MainWindowWithEveryExtraPin",
     [](QuilletWindows& t) {
       for (auto& [i, box] : t.config().Check) box->setChecked(true);
       t.config().cmdApply_Click();
       return t.mainWindow();
     }},
    {"ConfigurationDialog",
     [](QuilletWindows& t) -> QWidget* {
       t.configHost->show();
       return &t.config();
     }},
    {"ConfigurationDialogForTheParallelPort",
     [](QuilletWindows& t) -> QWidget* {
       t.configHost->show();
       t.config().applyLayout(quillet::DialogLayout::Parallel);
       return &t.config();
     }},
    {"AboutBox",
     [](QuilletWindows& t) -> QWidget* {
       t.app->showAboutBox();
       return &t.configHost->about().get();
     }},
    {"AddWait",
     [](QuilletWindows& t) -> QWidget* {
       t.mainWindow();
       t.main().cmdAddWait_Click();
       return &t.app->addWaitForm.get();
     }},
    {"SaveBatch",
     [](QuilletWindows& t) -> QWidget* {
       t.mainWindow();
       t.main().cmdSaveBatch_Click();
       return &t.app->saveBatchForm.get();
     }},
    {"CorvinPanel", [](QuilletWindows& t) -> QWidget* { return &t.corvinPanel(); }},
    {"CorvinPanelForTheCorvinCAdapter",
     [](QuilletWindows& t) -> QWidget* {
       quillet::CorvinC& p = t.corvinPanel();
       p.opt_vb[1]->setChecked(true);
       return &p;
     }},
    {"CorvinTestMode",
     [](QuilletWindows& t) -> QWidget* {
       t.corvinPanel();
       t.main().ShowTestModeForm();
       return &t.corvin->testMode.get();
     }},
    {"StrandPanel",
     [](QuilletWindows& t) -> QWidget* {
       t.strandPelmar->showStrand();
       return &t.strandPelmar->strand.get();
     }},
    {"PelmarCPanel",
     [](QuilletWindows& t) -> QWidget* {
       t.main().open_PelmarC_Click();
       return &t.strandPelmar->pelmarc.get();
     }},
    {"HalderPanel", [](QuilletWindows& t) -> QWidget* { return &t.halderPanel(); }},
    {"HalderTestMode",
     [](QuilletWindows& t) -> QWidget* {
       t.halderPanel().button("Btn_Test_Mode")->click();
       return &t.halder->testMode.get();
     }},
    {"HalderFlags",
     [](QuilletWindows& t) -> QWidget* {
       t.halderPanel().button("Btn_Read_Flags")->click();
       return &t.halder->readFlags.get();
     }},
};

// A failing case names its window.
void PrintTo(const Opening& opening, std::ostream* out) { *out << opening.name; }

TEST_P(WindowLayout, ShowsEveryControlWholeOnEveryPage) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1600, 1200));
  QWidget* window = GetParam().open(*this);
  ASSERT_NE(window, nullptr);
  testing_support::settle();
  ASSERT_TRUE(window->isVisible()) << GetParam().name << " is not shown";
  const std::vector<std::string> faults = testing_support::layoutFaultsOnEveryPage(window);
  EXPECT_TRUE(faults.empty()) << GetParam().name << " at " << window->width() << " x " << window->height() << ":"
                              << testing_support::faultLines(faults);
}

// A screen reader reads every frame by its own title or a name of its own,
// never by the title of the frame around it, and no control among others
// by the title of its frame. Every frame counts, shown or
// not: a page or frame a device variant shows later is read the same way.
TEST_P(WindowLayout, ReadsEveryFrameAndControlByANameOfItsOwn) {
  QWidget* window = GetParam().open(*this);
  ASSERT_NE(window, nullptr);
  window->show();
  std::vector<std::string> faults = testing_support::misnamedFrames(window);
  for (std::string& fault : testing_support::misnamedControls(window)) faults.push_back(std::move(fault));
  EXPECT_TRUE(faults.empty()) << GetParam().name << ":" << testing_support::faultLines(faults);
}

// Brings the page into view: each tab that holds it is selected.
void select(QWidget* page) {
  for (QWidget* w = page; w->parentWidget(); w = w->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()); tabs && tabs->indexOf(w) >= 0)
      tabs->setCurrentWidget(w);
  testing_support::settle();
}

// On the large screen the two largest panels open showing each of their
// pages whole: no page has a scroll bar.
TEST_F(QuilletWindows, TheCorvinAndHalderPanelsOpenAsLargeAsTheirLargestPages) {
  for (QWidget* panel : {static_cast<QWidget*>(&corvinPanel()), static_cast<QWidget*>(&halderPanel())}) {
    testing_support::settle();
    const auto pages = panel->findChildren<platform::ScrolledPage*>();
    ASSERT_GE(pages.size(), 10) << panel->windowTitle().toStdString();
    for (platform::ScrolledPage* page : pages) {
      select(page);
      EXPECT_FALSE(page->horizontalScrollBar()->isVisible() || page->verticalScrollBar()->isVisible())
          << panel->windowTitle().toStdString() << ": a page of " << page->widget()->sizeHint().width() << " x "
          << page->widget()->sizeHint().height() << " in " << page->width() << " x " << page->height();
    }
  }
}

// The Halder word display has room for its widest words from the start:
// a transfer leaves the page it is on as wide as at opening, with no scroll
// bar.
TEST_F(QuilletWindows, AHalderTransferLeavesTheRegisterPageAsWideAsAtOpening) {
  quillet::Halder& p = halderPanel();
  testing_support::settle();
  auto* page = static_cast<platform::ScrolledPage*>(p.tab_Halder->widget(0));
  const int atOpening = page->widget()->sizeHint().width();
  ASSERT_FALSE(page->horizontalScrollBar()->isVisible());
  p.button("ReadRAM_A")->click();
  testing_support::settle();
  ASSERT_EQ(p.SPIWordRcvd->text().toStdString(), "SPI Word Rcvd:0100-0000") << "the loopback device's reply";
  EXPECT_LE(page->widget()->sizeHint().width(), atOpening);
  EXPECT_FALSE(page->horizontalScrollBar()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Quillet, WindowLayout, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Opening>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- longest values

// A text a value label may show, and what brings the window to show it.
template <class Input>
struct Candidate {
  QString text;
  Input input;
};

// The candidate whose text needs the most room in `shownIn`'s font.
template <class Input>
Candidate<Input> widest(const QWidget* shownIn, const std::vector<Candidate<Input>>& candidates) {
  std::vector<QString> texts;
  for (const auto& c : candidates) texts.push_back(c.text);
  return candidates.at(testing_support::widestTextIndex(shownIn, texts));
}

// What a state asserts before its layout is checked: the control shows the
// text chosen for it.
struct Shows {
  std::string what;
  std::function<QString()> text;
  QString expected;
};
Shows shows(const char* what, const QLabel* label, const QString& expected) {
  return {what, [label] { return label->text(); }, expected};
}

QString hex(std::uint32_t value, int digits) {
  return QString::fromStdString(quillet::halder::HexPadded(value, digits));
}
// A word of eight hexadecimal digits, each `digit`.
std::uint32_t repeated(int digit) { return 0x11111111u * static_cast<std::uint32_t>(digit); }

class LongestValueLayout;

// One state of a window in which its value labels show their longest
// texts, and how a user brings it about.
struct LongestValues {
  const char* name;
  bool overTheParallelPort;  // no adapter; the simulated port set up and applied
  std::function<QWidget*(QuilletWindows&)> open;
  std::function<std::vector<Shows>(LongestValueLayout&, QWidget*)> drive;
};

class LongestValueLayout : public QuilletWindows, public ::testing::WithParamInterface<LongestValues> {
 public:
  void SetUp() override {
    if (GetParam().overTheParallelPort) adapter->behaviour.absent = true;
    QuilletWindows::SetUp();
    if (GetParam().overTheParallelPort) {
      config().Btn_ParallelPort_Click();
      config().cmdApply_Click();
    }
  }

  // The simulated adapter's settings, as QUILLET_SIM_CONFIG gives them.
  void simulate(const std::string& lines) {
    const auto problems = sim::applyAdapterConfig(sim::parseKeyValueText(lines), adapter->behaviour);
    EXPECT_TRUE(problems.empty()) << lines;
  }
  // A sequence file chosen in LOAD's dialog.
  std::string sequenceFile(const std::string& text) {
    const std::string path = cRoot.file("longest-sequence.txt");
    std::ofstream(path, std::ios::binary) << text;
    dialogs.file(path);
    return path;
  }
  // The word length typed into the configuration dialog and applied.
  void applyWordLength(int bits) {
    config().cmbSPIWordLength->setEditText(QString::number(bits));
    config().cmdApply_Click();
  }
};

QWidget* openCorvinTestMode(QuilletWindows& t) {
  t.corvinPanel();
  t.main().ShowTestModeForm();
  return &t.corvin->testMode.get();
}
QWidget* openPelmarC(QuilletWindows& t) {
  t.main().open_PelmarC_Click();
  return &t.strandPelmar->pelmarc.get();
}

// ---- the main window

std::vector<Shows> mainWindowWithFortyBitsAndTheTesselTab(LongestValueLayout& t, QWidget*) {
  quillet::frmMain& m = t.main();
  std::vector<Shows> out;
  // Forty received bits, each the wider of "0" and "1", from the loopback
  // device behind the adapter; the Tessel tab stays enabled.
  t.config().CheckEnableTessel->setChecked(true);
  t.applyWordLength(40);
  const auto bit = widest<bool>(m.lblSO_single.at(0), {{"0", false}, {"1", true}});
  bit.input ? m.cmdAll1Single_Click() : m.cmdAll0Single_Click();
  m.cmdSendOnce_Click();
  for (int i = 0; i < 40; ++i) out.push_back(shows("received bit", m.lblSO_single.at(i), bit.text));

  // The Tessel tab: the widest CAN bus failure of flag row 3, then eight
  // reply bits of flag register 4, and the refresh period on its bar.
  quillet::TesselTab& tab = *m.tessel;
  std::vector<Candidate<int>> failures;
  for (int code = 0; code < 8; ++code) failures.push_back({quillet::tessel::canFailure(code).caption, code});
  const auto failure = widest(tab.can_fail_text, failures);
  int row3 = 0;
  for (const auto& cell : quillet::tessel::flagRow(3).cells)
    for (int k = 0; k < 3; ++k)
      if ((failure.input >> k & 1) && QString(cell.caption) == QString("CANF%1").arg(k)) row3 |= 1 << cell.bit;
  t.simulate("pspi_device = tessel\ntessel_flags = 3 " + hex(row3, 2).toStdString() + "\ntessel_flags = 4 " +
             (bit.input ? "FF" : "00") + "\n");
  tab.flag_line_ref.at(3)->click();
  out.push_back(shows("CAN bus failure", tab.can_fail_text, failure.text));
  tab.byte_to_send->setText(hex(quillet::tessel::flagRow(4).dataByte, 2));
  tab.send_pspi->click();
  for (int i = 0; i < 8; ++i) out.push_back(shows("bit read over PSPI", tab.bit_read.at(i), bit.text));
  std::vector<Candidate<int>> periods;
  for (int ms = tab.HScroll1->minimum(); ms <= tab.HScroll1->maximum(); ++ms)
    periods.push_back({QString::number(ms), ms});
  const auto period = widest(tab.refresh_aff, periods);
  tab.HScroll1->setValue(period.input);
  out.push_back(shows("refresh period", tab.refresh_aff, period.text));
  return out;
}

std::vector<Shows> mainWindowWithAHundredSixtyBitHexWord(LongestValueLayout& t, QWidget*) {
  quillet::frmMain& m = t.main();
  t.config().optHex->setChecked(true);
  t.applyWordLength(160);
  // The widest word of 160 bits is one digit forty times; the loopback
  // device behind the port answers each word with the one before it.
  std::vector<Candidate<int>> words;
  for (int digit = 0; digit < 16; ++digit) words.push_back({QString(40, hex(digit, 1).at(0)), digit});
  const auto word = widest(m.lblHexWordReceived, words);
  m.txtHexWordToSend->setText(word.text);
  m.cmdSendOnce_Click();
  m.cmdSendOnce_Click();
  return {shows("received word in hex", m.lblHexWordReceived, word.text)};
}

// ---- the Halder panel

std::vector<Shows> halderPanelAfterTheWidestWords(LongestValueLayout& t, QWidget* window) {
  auto& p = static_cast<quillet::Halder&>(*window);
  using namespace quillet::halder;
  using quillet::BitCellRow;
  // The word sent: the read and the write of every register tab, a write
  // with the cells a user can click set to one digit throughout; the word
  // received: any 32 bits, the widest being one digit eight times.
  struct Send {
    int address;
    bool write;
    std::uint32_t cells;
  };
  const auto caption = [](const char* prefix, std::uint32_t value) {
    std::vector<quillet::Integer> bits(kWordBits);
    for (int i = 0; i < kWordBits; ++i) bits[i] = value >> i & 1;
    return QString::fromStdString(WordCaption(prefix, bits));
  };
  std::vector<Candidate<Send>> sent;
  std::vector<Candidate<int>> received;
  for (int digit = 0; digit < 16; ++digit) {
    received.push_back({caption(kWordRcvdCaption, repeated(digit)), digit});
    for (int address : PatternTabAddresses()) {
      const RegisterRow& row = RegisterTabOf(address).row;
      const BitCellRow* cells = p.cells(row.name);
      std::uint32_t value = 0;
      for (int i = 0; i < row.count(); ++i)
        if (cells->cellHidden(i) ? cells->isSet(i) : (repeated(digit) >> i & 1)) value |= 1u << i;
      sent.push_back({caption(kWordSentCaption, row.readWord()), {address, false, 0}});
      sent.push_back({caption(kWordSentCaption, row.writeWord(value)), {address, true, value}});
    }
  }
  const auto toSend = widest(p.SPIWordSent, sent);
  const auto toReceive = widest(p.SPIWordRcvd, received);
  const RegisterRow& row = RegisterTabOf(toSend.input.address).row;
  const std::uint32_t reply = repeated(toReceive.input);
  // The device answers a read with the register, a write with the register
  // as it was, and every word with its status byte on top.
  t.simulate("device = halder\nhalder_status = " + hex(reply >> 24, 2).toStdString() + "\nhalder_register = " +
             hex(row.address, 2).toStdString() + " " + hex(reply & kDataMask, 6).toStdString() + "\n");
  BitCellRow* cells = p.cells(row.name);
  for (int i = 0; i < row.count(); ++i)
    if (cells->isSet(i) != ((toSend.input.cells >> i & 1) != 0)) cells->click(i);
  p.button((toSend.input.write ? "Btn_Write_" : "Btn_Read_") + row.stem)->click();

  // The adapter watchdog's state, which no word changes.
  const auto state =
      widest<bool>(p.Watchdog_Status, {{quillet::kWatchdogOnCaption, true}, {quillet::kWatchdogOffCaption, false}});
  if (state.input) {
    p.combo("Watchdog_Mode")->choose(0);
    p.combo("Watchdog_Timing")->choose(0);
  }
  p.button(state.input ? "Btn_Start_Watchdog" : "Btn_Stop_Watchdog")->click();
  return {shows("word sent", p.SPIWordSent, toSend.text), shows("word received", p.SPIWordRcvd, toReceive.text),
          shows("watchdog state", p.Watchdog_Status, state.text)};
}

// ---- the Corvin panel and its test-mode window

std::vector<Shows> corvinPanelWithItsWidestTexts(LongestValueLayout& t, QWidget* window) {
  auto& p = static_cast<quillet::CorvinC&>(*window);
  namespace corvin = quillet::corvin;
  std::vector<Shows> out;
  // The adapter for CorvinC: the sequence tab's watchdog frames show.
  p.opt_vb.at(1)->setChecked(true);

  // The mode poll: every reply it can decode.
  std::vector<Candidate<std::pair<int, int>>> modes;
  for (int high = 0; high < 256; ++high)
    for (int low = 0; low < 256; ++low)
      modes.push_back({QString::fromStdString(corvin::decodeModeReply(high, low).caption), {high, low}});
  const auto mode = widest(p.read_pre_prog.at(0), modes);
  t.simulate("device = corvin\nreply = " + hex(mode.input.first, 2).toStdString() + " " +
             hex(mode.input.second, 2).toStdString() + "\n");
  p.pre_prog_box.at(corvin::kAutoModeBox)->setChecked(true);
  p.timer_auto_pre_Timer();
  p.pre_prog_box.at(corvin::kAutoModeBox)->setChecked(false);
  out.push_back(shows("mode read", p.read_pre_prog.at(0), mode.text));

  // The mode names under the Mode register's read-high row: each data byte
  // names one of them.
  std::vector<Candidate<int>> names;
  for (int data = 0; data < 256; ++data)
    names.push_back({corvin::kModeNames.at(corvin::modeNameLabel(data) - corvin::kFirstModeLabel), data});
  const auto name = widest(p.Mode_Rm_Rh_Label.at(corvin::kFirstModeLabel), names);
  t.simulate("device = corvin\nreply = 00 " + hex(name.input, 2).toStdString() + "\n");
  p.Cm_Mode_Rm_Rh->click();
  const QLabel* named = p.Mode_Rm_Rh_Label.at(corvin::modeNameLabel(name.input));
  out.push_back({"mode name", [named] { return named->isHidden() ? QString() : named->text(); }, name.text});

  // The device identification, read from the Interrupts register's high half.
  std::vector<Candidate<int>> ids;
  for (int id = 0; id < 256; ++id) ids.push_back({QString::fromStdString(corvin::deviceIdText(id)), id});
  const auto id = widest(p.Mode_Rm_Rh_Label.at(14), ids);
  t.simulate("device = corvin\nreply = 00 " + hex(id.input, 2).toStdString() + "\n");
  p.Cm_Interrupts_Rh->click();
  out.push_back(shows("device identification", p.Mode_Rm_Rh_Label.at(14), id.text));

  // The watchdog current's high time on its bar, and the watchdog's state.
  std::vector<Candidate<int>> highTimes;
  for (int ms = corvin::kWatchdogHighTimeMin; ms <= corvin::kWatchdogHighTimeMax; ++ms)
    highTimes.push_back({QString::fromStdString(corvin::watchdogHighTimeText(ms)), ms});
  const auto highTime = widest(p.wd_aff.at(0), highTimes);
  p.wd_current_time->setValue(highTime.input);
  out.push_back(shows("watchdog current high time", p.wd_aff.at(0), highTime.text));
  const auto state = widest<bool>(p.wd_aff.at(1), {{corvin::kWatchdogOnText, true}, {corvin::kWatchdogOffText, false}});
  if (state.input) {
    p.wd_config.at(0)->choose(0);
    p.wd_config.at(1)->choose(0);
    p.watchdog.at(0)->click();
  } else {
    p.watchdog.at(2)->click();
  }
  out.push_back(shows("watchdog state", p.wd_aff.at(1), state.text));

  // Last, one sequence row: the widest word a register row sends, answered
  // with the widest reply; every echo label shows them.
  std::vector<std::vector<quillet::Integer>> wordOf;
  std::vector<Candidate<std::pair<std::string, int>>> sent;
  for (int address = 0; address < 64; ++address)
    for (corvin::Op op : {corvin::Op::Write, corvin::Op::ReadLow, corvin::Op::ReadHigh, corvin::Op::ReadFlagLow,
                          corvin::Op::ReadFlagHigh}) {
      const std::string name = corvin::rowName(address, op);
      if (name.empty() || corvin::decodeRow(name).kind != corvin::RowAction::Kind::Register) continue;
      for (int data = 0; data < (op == corvin::Op::Write ? 256 : 1); ++data) {
        const corvin::RowStep step = corvin::planRow(1, name, hex(data, 2).toStdString(), false);
        std::vector<quillet::Integer> word(16);
        word[corvin::kCommandElement] = step.command;
        word[corvin::kDataElement] = step.data;
        sent.push_back({QString::fromStdString(quillet::corvinSentEcho(word)), {name, data}});
      }
    }
  std::vector<Candidate<int>> received;
  for (int digit = 0; digit < 16; ++digit) {
    std::vector<quillet::Integer> reply(16);
    for (int i = 0; i < 16; ++i) reply[i] = repeated(digit) >> i & 1;
    received.push_back({QString::fromStdString(quillet::corvinReceivedEcho(reply)), digit});
  }
  const auto toSend = widest(p.Label_Liste.at(1), sent);
  const auto toReceive = widest(p.Label_Liste.at(3), received);
  t.simulate("device = corvin\nreply = " + hex(repeated(toReceive.input) & 0xFFFF, 4).insert(2, ' ').toStdString() +
             "\n");
  t.sequenceFile("Command\tValue\r\nCommands\tValue in Hex\t\r\n" + toSend.input.first + "\t" +
                 hex(toSend.input.second, 2).toStdString() + "\t\r\n");
  p.Cm_LOAD_Seq->click();
  p.Cm_Run_Seq->click();
  for (int i : {0, 1}) out.push_back(shows("sent word", p.Label_Liste.at(i), toSend.text));
  for (int i : {3, 7, 8}) out.push_back(shows("received word", p.Label_Liste.at(i), toReceive.text));
  return out;
}

// The test-mode window shows one threshold at a time: `label` (0 its
// names, 1 its pins, 2 its descriptions) at its widest.
std::function<std::vector<Shows>(LongestValueLayout&, QWidget*)> corvinTestModeWithTheWidestThreshold(int label) {
  return [label](LongestValueLayout&, QWidget* window) {
    auto& w = static_cast<quillet::TestMode&>(*window);
    namespace tm = quillet::corvin::testmode;
    std::vector<Candidate<int>> txd;
    for (int v = tm::kTxdLowMin; v <= tm::kTxdLowMax; ++v)
      txd.push_back({QString::fromStdString(tm::txdLowCaption(v)), v});
    const auto low = widest(w.trimming.at(1), txd);
    w.trimming_txd->setValue(low.input);

    const auto texts = [](int k) {
      const tm::ThresholdLabels l = tm::thresholdLabels(k);
      return std::array<QString, 3>{QString::fromStdString(l.names), QString::fromStdString(l.pins),
                                    QString::fromStdString(l.descriptions)};
    };
    std::vector<Candidate<int>> thresholds;
    for (int k = 0; k < static_cast<int>(tm::thresholds().size()); ++k)
      thresholds.push_back({texts(k)[label].replace("\r\n", "\n"), k});
    const auto threshold = widest(w.thres_lbl.at(label), thresholds);
    w.thres_combox->choose(threshold.input);
    std::vector<Shows> out{shows("TXD low time", w.trimming.at(1), low.text)};
    for (int i = 0; i < 3; ++i)
      out.push_back(shows("threshold text", w.thres_lbl.at(i), texts(threshold.input)[i].replace("\r\n", "\n")));
    return out;
  };
}

// ---- the Strand and PelmarC panels

// Sets a pair of options by the bit they stand for: `on` selects the first.
void select(std::map<int, QRadioButton*>& options, int on, int off, bool bit) {
  options.at(bit ? on : off)->setChecked(true);
}

std::vector<Shows> strandPanelWithItsWidestTexts(LongestValueLayout& t, QWidget* window) {
  auto& p = static_cast<quillet::Strand&>(*window);
  namespace strand = quillet::strand;
  t.simulate("device = strand\n");
  std::vector<Shows> out;
  std::vector<Candidate<strand::Variant>> titles;
  for (auto v : {strand::Variant::Orrin, strand::Variant::Strand})
    titles.push_back({QString::fromStdString(strand::title(v)), v});
  const auto title = widest(p.LblTitle, titles);
  p.OptSbc.at(static_cast<int>(title.input))->setChecked(true);
  out.push_back(shows("title", p.LblTitle, title.text));

  std::vector<Candidate<int>> periods;
  for (int v = p.HscWd->minimum(); v <= p.HscWd->maximum(); ++v)
    periods.push_back({QString::fromStdString(strand::watchdogPeriodText(v)), v});
  const auto period = widest(p.LblWd.at(4), periods);
  p.HscWd->setValue(period.input);
  out.push_back(shows("watchdog period", p.LblWd.at(4), period.text));

  // The word sent: every read, and the writes whose four data bits are four
  // choices of their own (LPC and INTR), with every data nibble.
  struct Send {
    int read;  // -1 for a write
    strand::WriteRegister write;
    int data;
  };
  std::vector<Candidate<Send>> words;
  const auto add = [&](std::uint8_t word, Send send) {
    std::vector<quillet::Integer> w(8);
    w[0] = word;
    words.push_back({QString::fromStdString(quillet::strandSentEcho(w)), send});
  };
  for (int i = 0; i < strand::kReadRegisters; ++i)
    if (strand::readable(i, title.input)) add(strand::readWord(i), {i, strand::WriteRegister::MCR, 0});
  for (auto reg : {strand::WriteRegister::LPC, strand::WriteRegister::INTR})
    for (int data = 0; data < 16; ++data) add(strand::writeWord(reg, data), {-1, reg, data});
  const auto word = widest(p.Label_Liste.at(0), words);
  if (word.input.read >= 0) {
    p.CmdReadReg.at(word.input.read)->click();
  } else {
    auto& options = word.input.write == strand::WriteRegister::LPC ? p.OptLpc : p.OptIntr;
    for (int bit = 0; bit < 4; ++bit) select(options, 2 * bit + 1, 2 * bit, word.input.data >> bit & 1);
    (word.input.write == strand::WriteRegister::LPC ? p.CmdLpc : p.CmdIntr)->click();
  }
  out.push_back(shows("sent word", p.Label_Liste.at(0), word.text));
  return out;
}

std::vector<Shows> pelmarcPanelWithItsWidestPeriodAndInterruptSource(LongestValueLayout& t, QWidget* window) {
  auto& p = static_cast<quillet::PelmarC&>(*window);
  namespace pelmarc = quillet::pelmarc;
  std::vector<Candidate<int>> periods;
  for (int v = pelmarc::kPeriodMin; v <= pelmarc::kPeriodMax; ++v)
    periods.push_back({QString::fromStdString(pelmarc::periodCaption(v)), v});
  const auto period = widest(p.wd_aff.at(0), periods);
  p.wd_time->setValue(period.input);
  std::vector<Candidate<int>> sources;
  for (int code = 0; code < 16; ++code)
    sources.push_back({QString::fromStdString(pelmarc::interruptSourceText(code)), code});
  QLabel* source = p.displayReadFlags.at(pelmarc::kInterruptTextCell);
  const auto interrupt = widest(source, sources);
  t.simulate("device = pelmarc\nstatus = F " + hex(interrupt.input, 1).toStdString() + "\n");
  p.CmdReadReg2.at(pelmarc::ISR)->click();
  return {shows("watchdog period", p.wd_aff.at(0), period.text), shows("interrupt source", source, interrupt.text)};
}

std::vector<Shows> pelmarcPanelWithItsWidestWords(LongestValueLayout& t, QWidget* window) {
  auto& p = static_cast<quillet::PelmarC&>(*window);
  namespace pelmarc = quillet::pelmarc;
  // The word sent: every status read, and the writes whose four data bits
  // are four boxes (WUCR and IMR), with every data nibble; the word read:
  // the system status over the addressed group's status, any byte.
  std::vector<Candidate<std::pair<int, int>>> sent;
  const auto add = [&](int address, int data) {
    std::vector<quillet::Integer> w(8);
    w[0] = pelmarc::word(address, data);
    sent.push_back({QString::fromStdString(quillet::pelmarcSentEcho(w)), {address, data}});
  };
  for (int address :
       {pelmarc::VSR, pelmarc::WUSR, pelmarc::LINSR, pelmarc::HSSR, pelmarc::LSSR, pelmarc::WDSR, pelmarc::ISR})
    add(address, 0);
  for (int address : {pelmarc::WUCR, pelmarc::IMR})
    for (int data = 0; data < 16; ++data) add(address, data);
  std::vector<Candidate<int>> read;
  for (int byte = 0; byte < 256; ++byte) {
    std::vector<quillet::Integer> r(8);
    for (int i = 0; i < 8; ++i) r[i] = byte >> i & 1;
    read.push_back({QString::fromStdString(quillet::pelmarcReadEcho(r)), byte});
  }
  const auto toSend = widest(p.Label_Liste.at(0), sent);
  const auto toRead = widest(p.Label_Liste.at(1), read);
  const int address = toSend.input.first;
  // A write answers with its status register's nibble.
  const int status = address == pelmarc::WUCR ? pelmarc::WUSR : address == pelmarc::IMR ? pelmarc::ISR : address;
  t.simulate("device = pelmarc\nsystem_status = " + hex(toRead.input >> 4, 1).toStdString() +
             "\nstatus = " + hex(status, 1).toStdString() + " " + hex(toRead.input & 15, 1).toStdString() + "\n");
  if (address == pelmarc::WUCR || address == pelmarc::IMR) {
    auto& boxes = address == pelmarc::WUCR ? p.CheckWucr : p.CheckImr;
    for (int bit = 0; bit < 4; ++bit) boxes.at(bit)->setChecked(toSend.input.second >> bit & 1);
    (address == pelmarc::WUCR ? p.CmdWucr : p.CmdImr)->click();
  } else {
    p.CmdReadReg2.at(address)->click();
  }
  return {shows("sent word", p.Label_Liste.at(0), toSend.text), shows("read word", p.Label_Liste.at(1), toRead.text)};
}

std::vector<Shows> pelmarcWatchdogClearViewWithItsWidestPeriod(LongestValueLayout&, QWidget* window) {
  auto& p = static_cast<quillet::PelmarC&>(*window);
  namespace pelmarc = quillet::pelmarc;
  p.CmdSelectWDClear->click();
  // Every resistor the box takes, in whole kilo-ohms: the periods step by
  // less than a millisecond, so each period is among them.
  std::vector<Candidate<int>> periods;
  for (int r = 0; r < pelmarc::kResistorLimit; ++r)
    if (const auto period = pelmarc::resistorPeriod(std::to_string(r)))
      periods.push_back({QString::fromStdString(pelmarc::clearPeriodCaption(period->clearPeriodMs)), r});
  const auto period = widest(p.WDPeriod, periods);
  p.WDConfResistor->setText(QString::number(period.input));
  return {shows("watchdog clear period", p.WDPeriod, period.text)};
}

std::vector<Shows> pelmarcWakeUpViewWithItsWidestTitle(LongestValueLayout&, QWidget* window) {
  auto& p = static_cast<quillet::PelmarC&>(*window);
  // The view's title names the low-power mode the MCR choice enters.
  std::vector<Candidate<int>> titles{{"Select Wake-Up Modes", 0},
                                     {"Select Wake-Up Modes before enter in Stop Mode", 1},
                                     {"Select Wake-Up Modes before enter in Sleep Mode", 2}};
  const auto title = widest(p.wakeUpModeSelectFrame, titles);
  if (title.input == 0)
    p.CmdSelectWakeUp->click();
  else
    p.OptMcr.at(title.input)->setChecked(true);
  const QGroupBox* frame = p.wakeUpModeSelectFrame;
  return {{"wake-up view title", [frame] { return frame->title(); }, title.text}};
}

const LongestValues kLongestValues[] = {
    {"MainWindowWithFortyBitsAndTheTesselTab", false, [](QuilletWindows& t) { return t.mainWindow(); },
     mainWindowWithFortyBitsAndTheTesselTab},
    {"MainWindowWithAHundredSixtyBitHexWord", true, [](QuilletWindows& t) { return t.mainWindow(); },
     mainWindowWithAHundredSixtyBitHexWord},
    {"HalderPanel", false, [](QuilletWindows& t) -> QWidget* { return &t.halderPanel(); },
     halderPanelAfterTheWidestWords},
    {"CorvinPanel", false, [](QuilletWindows& t) -> QWidget* { return &t.corvinPanel(); },
     corvinPanelWithItsWidestTexts},
    {"CorvinTestModeWithTheWidestThresholdName", false, openCorvinTestMode, corvinTestModeWithTheWidestThreshold(0)},
    {"CorvinTestModeWithTheWidestThresholdPin", false, openCorvinTestMode, corvinTestModeWithTheWidestThreshold(1)},
    {"CorvinTestModeWithTheWidestThresholdDescription", false, openCorvinTestMode,
     corvinTestModeWithTheWidestThreshold(2)},
    {"StrandPanel", false,
     [](QuilletWindows& t) -> QWidget* {
       t.strandPelmar->showStrand();
       return &t.strandPelmar->strand.get();
     },
     strandPanelWithItsWidestTexts},
    {"PelmarCPanelWithItsWidestPeriodAndInterruptSource", false, openPelmarC,
     pelmarcPanelWithItsWidestPeriodAndInterruptSource},
    {"PelmarCPanelWithItsWidestWords", false, openPelmarC, pelmarcPanelWithItsWidestWords},
    {"PelmarCWatchdogClearView", false, openPelmarC, pelmarcWatchdogClearViewWithItsWidestPeriod},
    {"PelmarCWakeUpView", false, openPelmarC, pelmarcWakeUpViewWithItsWidestTitle},
};

void PrintTo(const LongestValues& state, std::ostream* out) { *out << state.name; }

// Each window brought, as a user would, into the state in which its value
// labels show the widest texts they are given. Each label shows its text,
// no page needs a scroll bar it did not need at opening, and every control
// shows whole.
TEST_P(LongestValueLayout, ShowsEveryValueWholeWithoutNewScrollBars) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1600, 1200));
  QWidget* window = GetParam().open(*this);
  ASSERT_NE(window, nullptr);
  testing_support::settle();
  ASSERT_TRUE(window->isVisible()) << GetParam().name << " is not shown";
  const std::set<std::string> barsAtOpening = testing_support::scrollBarsOnEveryPage(window);

  const std::vector<Shows> expected = GetParam().drive(*this, window);
  testing_support::settle();
  for (const testing_support::ShownBox& box : dialogs.take())
    EXPECT_NE(box.kind, testing_support::ShownBox::Message) << box.text;
  ASSERT_FALSE(expected.empty());
  for (const Shows& s : expected) ASSERT_EQ(s.text().toStdString(), s.expected.toStdString()) << s.what;

  std::vector<std::string> newBars;
  for (const std::string& bar : testing_support::scrollBarsOnEveryPage(window))
    if (!barsAtOpening.count(bar)) newBars.push_back(bar);
  EXPECT_TRUE(newBars.empty()) << GetParam().name << " needs scroll bars it did not need at opening:"
                               << testing_support::faultLines(newBars);
  const std::vector<std::string> faults = testing_support::layoutFaultsOnEveryPage(window);
  EXPECT_TRUE(faults.empty()) << GetParam().name << " at " << window->width() << " x " << window->height() << ":"
                              << testing_support::faultLines(faults);
}

INSTANTIATE_TEST_SUITE_P(Quillet, LongestValueLayout, ::testing::ValuesIn(kLongestValues),
                         [](const ::testing::TestParamInfo<LongestValues>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
