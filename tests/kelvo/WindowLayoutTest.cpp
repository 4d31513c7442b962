// Every window of Kelvo as a person sees it on a 1600 x 1200 screen: at the
// size it opens with, and then in each state where one of its value texts
// shows the widest text it can show, reached through Kelvo's own flows on the
// simulated programming device. Each visible control shows its text whole
// and lies where its window shows it, the memory map's painted labels fit
// their area, the memory dump's rows fit its list, and no scroll bar shows
// that the window did not need at opening.
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "kelvo/core/Flows.h"
#include "kelvo/core/MemoryMap.h"
#include "kelvo/core/TargetMemory.h"
#include "kelvo/formats/HexText.h"
#include "kelvo/formats/MemoryDump.h"
#include "kelvo/formats/SRecord.h"
#include "kelvo/windows/CBlockFillDlg.h"
#include "kelvo/windows/CMemoryDlg.h"
#include "kelvo/windows/CSetupDlg.h"
#include "kelvo/windows/MemoryMapView.h"
#include "kelvo/windows/SmallDialogs.h"
#include "kelvo/windows/StatusBars.h"
#include "tests/kelvo/KelvoWindowFixture.h"
#include "tests/support/FrameNames.h"
#include "tests/support/WindowLayout.h"

namespace {

const testing_support::OffscreenScreen screen(QSize(1600, 1200));

using kelvo::CManagerDlg;

class KelvoWindowLayout;

// A control of a window that shows a value.
struct ValueLabel {
  const char* name;
  std::function<QFont(KelvoWindowLayout&)> font;
  // Every text it can show, as Kelvo's cores write them.
  std::function<std::vector<std::string>(KelvoWindowLayout&)> texts;
  std::function<bool(KelvoWindowLayout&, const QString&)> shows;
};

// One window of the program: how a user opens it, the values it shows, and
// the flows that bring each value to its widest text.
struct Opening {
  const char* name;
  std::function<QWidget*(KelvoWindowLayout&)> open;
  std::vector<ValueLabel> (KelvoWindowLayout::*values)() = nullptr;
  void (KelvoWindowLayout::*drive)() = nullptr;
};

// The sections of a personality file.
struct Sections {
  std::uint32_t flashStart = 0x8000, flashEnd = 0xFDFF, pageSize = 0x200;
  std::uint32_t vectorStart = 0xFE00, vectorEnd = 0xFFFF;
  bool vectorProgramable = true;
  bool lowflash = false;
  std::uint32_t lowflashStart = 0x1000, lowflashEnd = 0x17FF;
};

std::string personalityText(const Sections& s) {
  const auto number = [](std::uint32_t value) { return "0x" + kelvo::AddressHex(value); };
  return "#Vantrel PERSONAL FILE#\n~INFO~\nname=Test target\nlowflash=" + std::string(s.lowflash ? "1" : "0") +
         "\nmasserase=0\n^\n~FLASH~\nstart=" + number(s.flashStart) + "\nend=" + number(s.flashEnd) +
         "\npagesize=" + number(s.pageSize) + "\n^\n~VECTOR~\nstart=" + number(s.vectorStart) +
         "\nend=" + number(s.vectorEnd) + "\nprogramable=" + (s.vectorProgramable ? "1" : "0") +
         "\npagesize=" + number(s.pageSize) + "\n^\n~LOWFLASH~\nstart=" + number(s.lowflashStart) +
         "\nend=" + number(s.lowflashEnd) + "\nprogramable=1\npagesize=" + number(s.pageSize) +
         "\n^\n~CHECKSUM~\nstart=0x8000\nend=0x8003\nlocation=0x0000\n^\n"
         "~DLLBUFFER~\nerasesize=0x0200\nprogsize=0x0040\nreadsize=0x0080\n^\n"
         "~STATUS~\nackpass=0x0002\nackfail=0x0010\n^\n";
}

std::vector<std::string> addressTexts() {
  std::vector<std::string> texts;
  for (std::uint32_t a = 0; a <= 0xFFFF; ++a) texts.push_back(kelvo::AddressHex(a));
  return texts;
}

std::vector<std::string> byteTexts() {
  std::vector<std::string> texts;
  for (unsigned b = 0; b <= 0xFF; ++b) texts.push_back(kelvo::ByteHex(static_cast<std::uint8_t>(b)));
  return texts;
}

std::vector<QString> qstrings(const std::vector<std::string>& texts) {
  std::vector<QString> out;
  for (const std::string& text : texts) out.push_back(QString::fromStdString(text));
  return out;
}

std::uint32_t hexValue(const QString& text) { return text.trimmed().toUInt(nullptr, 16); }

// ---------------------------------------------------------------- what a person sees

std::string str(const QString& s) { return s.toStdString(); }

// The memory map paints its labels: each must fit across its label area,
// and its letters must lie inside the map's picture.
std::vector<std::string> mapLabelFaults(const QWidget* window) {
  std::vector<std::string> out;
  const QFontMetrics metrics(kelvo::MemoryMapView::labelFont());
  for (const QWidget* child : window->findChildren<QWidget*>()) {
    const auto* map = dynamic_cast<const kelvo::MemoryMapView*>(child);  // a widget without a meta-object of its own
    if (!map || !map->isVisible()) continue;
    for (const auto& label : map->labels()) {
      const int width = metrics.horizontalAdvance(label.text);
      // Centred in its rows as the painter centres one line.
      const int baseline = label.rect.top() + (label.rect.height() - metrics.height()) / 2 + metrics.ascent();
      const QRect ink = metrics.tightBoundingRect(label.text).translated(label.rect.left(), baseline);
      if (width > label.rect.width())
        out.push_back("map label \"" + str(label.text) + "\" needs " + std::to_string(width) + " px across, has " +
                      std::to_string(label.rect.width()));
      if (ink.top() < 0 || ink.bottom() >= map->height())
        out.push_back("map label \"" + str(label.text) + "\": its letters reach rows " + std::to_string(ink.top()) +
                      " to " + std::to_string(ink.bottom()) + " of a map " + std::to_string(map->height()) +
                      " rows tall");
    }
  }
  return out;
}

// A list of value rows shows each row whole.
std::vector<std::string> listRowFaults(const QWidget* window) {
  std::vector<std::string> out;
  for (const auto* list : window->findChildren<QListWidget*>()) {
    if (!list->isVisible() || list->window() != window || list->count() == 0) continue;
    const int need = list->sizeHintForColumn(0);
    if (need > list->viewport()->width())
      out.push_back("list [" + str(list->accessibleName()) + "]: rows need " + std::to_string(need) + " px, it shows " +
                    std::to_string(list->viewport()->width()));
  }
  return out;
}

// ---------------------------------------------------------------- the fixture

class KelvoWindowLayout : public kelvo_test::KelvoWindowFixture, public ::testing::WithParamInterface<Opening> {
 public:
  // The main window with its personality and a firmware file chosen, and
  // the device's security key known.
  void SetUp() override {
    KelvoWindowFixture::SetUp();
    started();
    loadFirmware();
    window->data().securityKey = kelvo::SecurityKey{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    window->show();
  }
  void TearDown() override {
    dialogs.onBox = nullptr;
    dialog.reset();
  }

  // A dialog of the main window, shown modeless so that it can be looked at.
  template <class D>
  D* show(std::unique_ptr<D> d) {
    D* shown = d.get();
    d->show();
    dialog = std::move(d);
    return shown;
  }

  // Opens the window and checks it, then with each value at its widest.
  void showsEveryControlWhole();
  // Picks the widest text of each value in its own font, then checks the
  // window whenever a value shows its pick: now, after each step of the
  // flows and while each message box is open.
  void checkEveryValueAtItsWidest(QWidget* opened);

  // The values and flows of the windows that show values.
  std::vector<ValueLabel> managerValues();
  void driveManager();
  std::vector<ValueLabel> memoryValues();
  void driveMemory();
  std::vector<ValueLabel> setupValues();
  void driveSetup();

  std::unique_ptr<QWidget> dialog;
  kelvo::CMemoryDlg* memory = nullptr;
  kelvo::CSetupDlg* setup = nullptr;
  using KelvoWindowFixture::window;  // for the openers

 private:
  // Checks the window once for each value now showing its widest text.
  void observe();
  const QString& widest(const char* value) const { return chosen_.at(value); }
  // "..." with a personality file of these sections.
  void choosePersonality(const Sections& sections);
  // A handler of the main window, its boxes taken, then observed.
  void run(void (CManagerDlg::*handler)());
  // The key the Setup window would load from the device's last eight bytes.
  void takeKeyFromDevice();
  // Reads the device into the memory window and selects FLASH #1's first row.
  void readAndSelectFirstRow();

  QWidget* opened_ = nullptr;
  std::vector<ValueLabel> values_;
  std::map<std::string, QString> chosen_;
  std::set<std::string> checked_;
  std::set<std::string> barsAtOpening_;
};

void KelvoWindowLayout::checkEveryValueAtItsWidest(QWidget* opened) {
  const Opening& opening = GetParam();
  if (!opening.values) return;
  opened_ = opened;
  barsAtOpening_ = testing_support::scrollBarsOnEveryPage(opened);
  values_ = (this->*opening.values)();
  for (const ValueLabel& value : values_)
    chosen_[value.name] = testing_support::widestText(value.font(*this), qstrings(value.texts(*this)));
  dialogs.onBox = [this] { observe(); };
  observe();
  (this->*opening.drive)();
  observe();
  dialogs.onBox = nullptr;
  for (const ValueLabel& value : values_)
    EXPECT_TRUE(checked_.count(value.name))
        << "the " << value.name << " never showed its widest text \"" << str(widest(value.name)) << "\"";
}

void KelvoWindowLayout::observe() {
  for (const ValueLabel& value : values_) {
    const QString& text = widest(value.name);
    if (checked_.count(value.name) || !value.shows(*this, text)) continue;
    checked_.insert(value.name);
    std::vector<std::string> faults = testing_support::layoutFaultsOnEveryPage(opened_);
    for (std::string& fault : mapLabelFaults(opened_)) faults.push_back(std::move(fault));
    for (std::string& fault : listRowFaults(opened_)) faults.push_back(std::move(fault));
    for (const std::string& bar : testing_support::scrollBarsOnEveryPage(opened_))
      if (!barsAtOpening_.count(bar)) faults.push_back(bar + ": a scroll bar the window did not show at opening");
    EXPECT_TRUE(faults.empty()) << GetParam().name << " with its " << value.name << " showing \"" << str(text)
                                << "\", at " << opened_->width() << " x " << opened_->height() << ":"
                                << testing_support::faultLines(faults);
  }
}

void KelvoWindowLayout::choosePersonality(const Sections& sections) {
  dialogs.file(files.write("chosen.imp", personalityText(sections)));
  window->OnSelectPersonality();
  dialogs.take();
  observe();
}

void KelvoWindowLayout::run(void (CManagerDlg::*handler)()) {
  (window.get()->*handler)();
  dialogs.take();
  observe();
}

void KelvoWindowLayout::takeKeyFromDevice() {
  const std::vector<std::uint8_t> held = flash();
  kelvo::SecurityKey key;
  std::copy(held.begin() + 0xFFF8, held.end(), key.begin());
  window->data().securityKey = key;
}

void KelvoWindowLayout::readAndSelectFirstRow() {
  takeKeyFromDevice();
  memory->OnReadFromDevice();
  dialogs.take();
  memory->dumpList()->setCurrentRow(0);  // no FLASH #2: FLASH #1's first row
  observe();
}

// ---------------------------------------------------------------- the main window

std::vector<ValueLabel> KelvoWindowLayout::managerValues() {
  return {
      {"action panel", [](KelvoWindowLayout& t) { return t.window->statusBar()->panel(2)->font(); },
       [](KelvoWindowLayout&) { return kelvo::ActionPanelTexts(); },
       [](KelvoWindowLayout& t, const QString& text) { return t.window->statusBar()->panelText(2) == text; }},
      {"result panel", [](KelvoWindowLayout& t) { return t.window->statusBar()->panel(4)->font(); },
       [](KelvoWindowLayout&) { return kelvo::ResultPanelTexts(); },
       [](KelvoWindowLayout& t, const QString& text) { return t.window->statusBar()->panelText(4) == text; }},
      {"address bar", [](KelvoWindowLayout& t) { return t.window->addressBar()->label()->font(); },
       [](KelvoWindowLayout&) {
         std::vector<std::string> texts{kelvo::kNoAddress};
         for (std::uint32_t a = 0; a <= 0xFFFF; ++a) texts.push_back(kelvo::AddressText(a));
         return texts;
       },
       [](KelvoWindowLayout& t, const QString& text) { return t.window->addressBar()->simpleText() == text; }},
      // A section's label is its start and end, or on a tall bar each alone;
      // blanks part the two addresses, so the widest label is the widest
      // address twice.
      {"memory map's labels", [](KelvoWindowLayout&) { return kelvo::MemoryMapView::labelFont(); },
       [](KelvoWindowLayout&) {
         std::vector<std::string> texts;
         for (std::uint32_t a = 0; a <= 0xFFFF; ++a) texts.push_back(kelvo::MapRangeLabel(a, a));
         return texts;
       },
       [](KelvoWindowLayout& t, const QString& text) {
         const auto& labels = t.window->mapView()->labels();
         return std::any_of(labels.begin(), labels.end(), [&](const auto& label) { return label.text == text; });
       }},
  };
}

void KelvoWindowLayout::driveManager() {
  // Each action, and each result a flow leaves or shows under its boxes.
  run(&CManagerDlg::OnBlankCheck);  // of the erased device: passes
  run(&CManagerDlg::OnVerify);      // fails in FLASH #1 ("Flash #1" under its box)
  run(&CManagerDlg::OnProgram);
  run(&CManagerDlg::OnVerify);      // passes
  run(&CManagerDlg::OnBlankCheck);  // fails in FLASH #1
  run(&CManagerDlg::OnEraseFlash);
  // FLASH #1 passes in 504 verify operations of 0x40 bytes (progsize), then
  // VECTOR fails ("VECTOR" under its box).
  device().config().failStatus = {sim::Injection{.command = 0x87, .skip = 504}};
  run(&CManagerDlg::OnBlankCheck);
  // With FLASH #2, it fails after VECTOR's 8 ("Flash #2").
  choosePersonality({.lowflash = true});
  device().config().failStatus = {sim::Injection{.command = 0x87, .skip = 512}};
  run(&CManagerDlg::OnBlankCheck);
  device().config().failStatus = {sim::Injection{.command = 0x81}};
  run(&CManagerDlg::OnProgram);  // "Failed !!!"
  device().config().failStatus.clear();
  // No device to erase: its box shows while the result says it is erasing.
  device().config().presence = sim::Presence::Absent;
  run(&CManagerDlg::OnEraseFlash);
  device().config().presence = sim::Presence::Present;

  // Without VECTOR, the address bar ends a blank check at FLASH #1's last
  // address: a section of the widest address alone.
  if (const QString address = widest("address bar"); address.startsWith('$')) {
    const std::uint32_t at = hexValue(address.mid(1));
    choosePersonality({.flashStart = at, .flashEnd = at, .vectorProgramable = false});
    run(&CManagerDlg::OnBlankCheck);
  }
  // A section of one address is labelled with its start and end; a VECTOR
  // of the last address alone has the lowest label of any section.
  const std::uint32_t labelled = hexValue(widest("memory map's labels").left(4));
  choosePersonality({.flashStart = labelled, .flashEnd = labelled, .vectorStart = 0xFFFF});
}

// ---------------------------------------------------------------- the memory window

std::vector<ValueLabel> KelvoWindowLayout::memoryValues() {
  return {
      {"row address", [](KelvoWindowLayout& t) { return t.memory->addressText()->font(); },
       [](KelvoWindowLayout&) { return addressTexts(); },
       [](KelvoWindowLayout& t, const QString& text) { return t.memory->addressText()->text() == text; }},
      {"row bytes", [](KelvoWindowLayout& t) { return t.memory->byteText(0)->font(); },
       [](KelvoWindowLayout&) { return byteTexts(); },
       [](KelvoWindowLayout& t, const QString& text) {
         for (int i = 0; i < 16; ++i)
           if (t.memory->byteText(i)->text() != text) return false;
         return true;
       }},
      // A row's address and its bytes lie apart: the widest row is at the
      // widest address, holding its widest byte throughout.
      {"dump list's rows", [](KelvoWindowLayout& t) { return t.memory->dumpList()->font(); },
       [](KelvoWindowLayout& t) {
         const QFont font = t.memory->dumpList()->font();
         const std::uint32_t address = hexValue(testing_support::widestText(font, qstrings(addressTexts())));
         std::vector<std::string> texts;
         for (unsigned b = 0; b <= 0xFF; ++b) {
           std::array<std::uint8_t, 16> bytes;
           bytes.fill(static_cast<std::uint8_t>(b));
           texts.push_back(kelvo::MemoryRowText({address, bytes}));
         }
         return texts;
       },
       [](KelvoWindowLayout& t, const QString& text) {
         return !t.memory->dumpList()->findItems(text, Qt::MatchExactly).isEmpty();
       }},
      {"write-back percent", [](KelvoWindowLayout& t) { return t.memory->statusBar()->panel(3)->font(); },
       [](KelvoWindowLayout&) {
         std::vector<std::string> texts;
         for (unsigned percent = 0; percent <= 100; ++percent) texts.push_back(kelvo::PercentText(percent));
         return texts;
       },
       [](KelvoWindowLayout& t, const QString& text) { return t.memory->statusBar()->panelText(3) == text; }},
  };
}

void KelvoWindowLayout::driveMemory() {
  // A row of its own at an address, holding one byte throughout, read from
  // the device and selected.
  const auto showRow = [this](std::uint32_t address, std::uint8_t byte) {
    choosePersonality({.flashStart = address, .flashEnd = std::min<std::uint32_t>(address + 0xF, 0xFFFF)});
    device().storeFlash(address, std::vector<std::uint8_t>(std::min<std::uint32_t>(16, 0x10000 - address), byte));
    readAndSelectFirstRow();
  };
  showRow(hexValue(widest("row address")), static_cast<std::uint8_t>(hexValue(widest("row bytes"))));
  const QString row = widest("dump list's rows");  // "%04X    " then " %02X" ...
  showRow(hexValue(row.left(4)), static_cast<std::uint8_t>(hexValue(row.mid(9, 2))));

  // A write-back of 90 one-address pieces in FLASH #1 and 10 in VECTOR
  // steps one percent a piece. The piece after the widest percent fails:
  // its box shows while the panel shows that percent (100 has no piece
  // after it: the write-back ends showing it).
  const unsigned percent = widest("write-back percent").chopped(1).toUInt();
  choosePersonality({.flashStart = 0x8000, .flashEnd = 0x8059, .pageSize = 1, .vectorStart = 0xFFF6});
  readAndSelectFirstRow();
  device().config().failStatus = {sim::Injection{.command = 0x81, .skip = percent}};
  memory->OnUpdate();
  dialogs.take();
  observe();
  device().config().failStatus.clear();
}

// ---------------------------------------------------------------- the Setup window

std::vector<ValueLabel> KelvoWindowLayout::setupValues() {
  return {
      {"key bytes", [](KelvoWindowLayout& t) { return t.setup->keyText(0)->font(); },
       [](KelvoWindowLayout&) { return byteTexts(); },
       [](KelvoWindowLayout& t, const QString& text) {
         for (int i = 0; i < 8; ++i)
           if (t.setup->keyText(i)->text() != text) return false;
         return true;
       }},
  };
}

void KelvoWindowLayout::driveSetup() {
  // "Load Key..." from a firmware file whose key is the widest byte eight
  // times.
  std::array<std::uint8_t, 16> top;
  top.fill(0xFF);
  std::fill(top.begin() + 8, top.end(), static_cast<std::uint8_t>(hexValue(widest("key bytes"))));
  dialogs.file(files.write("key.s19", kelvo::FormatS1Record(0xFFF0, top) + "\n"));
  setup->OnLoadKey();
  dialogs.take();
  observe();
}

// ---------------------------------------------------------------- the windows

const Opening kWindows[] = {
    {"Manager", [](KelvoWindowLayout& t) -> QWidget* { return t.window.get(); }, &KelvoWindowLayout::managerValues,
     &KelvoWindowLayout::driveManager},
    {"Memory",
     [](KelvoWindowLayout& t) -> QWidget* {
       auto memory = std::make_unique<kelvo::CMemoryDlg>(*t.window);
       if (!memory->OnInitDialog()) return nullptr;
       t.memory = t.show(std::move(memory));
       return t.memory;
     },
     &KelvoWindowLayout::memoryValues, &KelvoWindowLayout::driveMemory},
    {"Setup",
     [](KelvoWindowLayout& t) -> QWidget* {
       auto setup = std::make_unique<kelvo::CSetupDlg>(*t.window);
       setup->OnInitDialog();
       t.setup = t.show(std::move(setup));
       return t.setup;
     },
     &KelvoWindowLayout::setupValues, &KelvoWindowLayout::driveSetup},
    {"BlockFill", [](KelvoWindowLayout& t) { return t.show(std::make_unique<kelvo::CBlockFillDlg>(t.window.get())); }},
    {"About", [](KelvoWindowLayout& t) { return t.show(std::make_unique<kelvo::CAboutDlg>(t.window.get())); }},
    {"Help", [](KelvoWindowLayout& t) { return t.show(std::make_unique<kelvo::CHelpDlg>(t.window.get())); }},
};

// A failing case names its window.
void PrintTo(const Opening& opening, std::ostream* out) { *out << opening.name; }

void KelvoWindowLayout::showsEveryControlWhole() {
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1600, 1200));
  QWidget* w = GetParam().open(*this);
  ASSERT_NE(w, nullptr) << GetParam().name << " did not open";
  testing_support::settle();
  ASSERT_TRUE(w->isVisible());
  const std::vector<std::string> faults = testing_support::layoutFaultsOnEveryPage(w);
  EXPECT_TRUE(faults.empty()) << GetParam().name << " at " << w->width() << " x " << w->height() << ":"
                              << testing_support::faultLines(faults);
  checkEveryValueAtItsWidest(w);
}

TEST_P(KelvoWindowLayout, ShowsEveryControlWhole) { showsEveryControlWhole(); }

// A screen reader reads every frame by its own title or a name of its own,
// never by the title of the frame around it, and no control among others
// by the title of its frame.
TEST_P(KelvoWindowLayout, ReadsEveryFrameAndControlByANameOfItsOwn) {
  QWidget* w = GetParam().open(*this);
  ASSERT_NE(w, nullptr) << GetParam().name << " did not open";
  w->show();
  std::vector<std::string> faults = testing_support::misnamedFrames(w);
  for (std::string& fault : testing_support::misnamedControls(w)) faults.push_back(std::move(fault));
  EXPECT_TRUE(faults.empty()) << GetParam().name << ":" << testing_support::faultLines(faults);
}

// The same on a desktop whose font is larger than the platform's own: the
// windows make room for their values in the font they get.
class KelvoWindowLayoutLargeFont : public KelvoWindowLayout {
 public:
  void SetUp() override {
    QFont large = QApplication::font();
    large.setPointSize(14);
    QApplication::setFont(large);
    KelvoWindowLayout::SetUp();
  }
  void TearDown() override {
    KelvoWindowLayout::TearDown();
    QApplication::setFont(platformFont_);
  }

 private:
  const QFont platformFont_ = QApplication::font();
};

TEST_P(KelvoWindowLayoutLargeFont, ShowsEveryControlWhole) { showsEveryControlWhole(); }

// A path wider than the screen: the main window stays within the screen and
// scrolls to the whole path, rather than grow past the screen's edge.
class KelvoLongPath : public kelvo_test::KelvoWindowFixture {};

TEST_F(KelvoLongPath, TheMainWindowScrollsToAPathWiderThanTheScreen) {
  const QRect screenRect = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(screenRect.size(), QSize(1600, 1200));
  std::filesystem::path folder = files.path("");
  for (char letter : {'a', 'b', 'c'}) folder /= std::string(80, letter);
  std::filesystem::create_directories(folder);
  const std::string longPath = (folder / "target.imp").string();
  std::ofstream(longPath, std::ios::binary) << kelvo_test::kPersonalityText;
  // Shown away from the screen's corner, then the long path chosen.
  started();
  window->show();
  window->move(500, 300);
  testing_support::settle();
  dialogs.file(longPath);
  window->OnSelectPersonality();
  dialogs.take();
  testing_support::settle();

  ASSERT_TRUE(window->findChild<QComboBox*>()->currentText().toStdString().starts_with(longPath + " ("));
  EXPECT_TRUE(screenRect.contains(window->frameGeometry()))
      << window->width() << " x " << window->height() << " on a screen of " << screenRect.width();
  const std::set<std::string> bars = testing_support::scrollBarsOnEveryPage(window.get());
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_TRUE(bars.begin()->ends_with(" across")) << *bars.begin();
  const std::vector<std::string> faults = testing_support::layoutFaultsOnEveryPage(window.get());
  EXPECT_TRUE(faults.empty()) << testing_support::faultLines(faults);
}

const auto kWindowName = [](const ::testing::TestParamInfo<Opening>& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Kelvo, KelvoWindowLayout, ::testing::ValuesIn(kWindows), kWindowName);
INSTANTIATE_TEST_SUITE_P(Kelvo, KelvoWindowLayoutLargeFont, ::testing::ValuesIn(kWindows), kWindowName);

}  // namespace
