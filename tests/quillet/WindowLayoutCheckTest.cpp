// The window check itself: each kind of cut control it must find, in a
// small window of its own, and a window laid out whole where it finds none.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "tests/quillet/support/QuilletFixture.h"
#include "tests/support/WindowLayout.h"

namespace {

// Each case builds one window and names what the check must report. `what` is printed for a
// failing case and also, with everything but letters and digits dropped, becomes the test's name,
// so two cases that differ only in spaces or punctuation would clash.
struct Faulty {
  const char* what;
  // Builds the window's content; the window is shown at 300 x 200 unless
  // the content sizes it.
  std::function<void(QWidget&)> build;
  // What each fault found says (empty: none is found).
  const char* found;
};

// Gives `w` to `window` as a child at a fixed geometry with no layout, so the size given is the
// size the check sees. It returns the same pointer with its own type, so a case can go on to call
// addItem or setReadOnly on it.
template <class W>
W* at(QWidget& window, W* w, QRect geometry) {
  w->setParent(&window);
  w->setGeometry(geometry);
  return w;
}

// A page wider than the scroll area, scrolled to its right end.
void scrolledPage(QWidget& window, Qt::ScrollBarPolicy across) {
  // The 200-wide area holds a page of at least 400 wide, so there is horizontal range to scroll
  // through.
  auto* area = at(window, new QScrollArea, QRect(0, 0, 200, 150));
  area->setHorizontalScrollBarPolicy(across);
  auto* page = new QWidget;
  page->setMinimumSize(400, 100);
  new QPushButton("Left end", page);
  area->setWidget(page);
  area->setWidgetResizable(true);
  // The window is shown and settled before scrolling so the bar has its range. Scrolling to the
  // maximum then moves the left-hand button out of view, and the check must tell whether a bar can
  // bring it back.
  window.show();
  testing_support::settle();
  area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
}

// A case with a nonempty `found` expects at least one fault, and every fault must contain that
// text. A case with an empty `found` expects none. An editable line with the same text as the
// read-only one is expected to pass.
const Faulty kCases[] = {
    {"label", [](QWidget& w) { at(w, new QLabel("A caption of some length"), QRect(10, 10, 40, 20)); }, "text needs"},
    {"wrapped label",
     [](QWidget& w) {
       auto* label = at(w, new QLabel("A caption of some length that wraps over lines"), QRect(10, 10, 80, 20));
       label->setWordWrap(true);
     },
     "wrapped text needs"},
    {"button", [](QWidget& w) { at(w, new QPushButton("Write the register"), QRect(10, 10, 50, 30)); },
     "caption needs"},
    {"check box", [](QWidget& w) { at(w, new QCheckBox("Enable SPI Parity"), QRect(10, 10, 60, 20)); },
     "caption needs"},
    {"option", [](QWidget& w) { at(w, new QRadioButton("Select PULSE low"), QRect(10, 10, 60, 20)); }, "caption needs"},
    {"too low a button", [](QWidget& w) { at(w, new QPushButton("OK"), QRect(10, 10, 80, 8)); }, "caption needs"},
    {"group title", [](QWidget& w) { at(w, new QGroupBox("Change Mode With RDM"), QRect(10, 10, 50, 60)); },
     "outside the box"},
    {"combo box", [](QWidget& w) { at(w, new QComboBox, QRect(10, 10, 60, 24))->addItem("WatchDog timer of 512 ms"); },
     "current text needs"},
    {"read-only line",
     [](QWidget& w) { at(w, new QLineEdit("5V - CorvinCD - v2.0"), QRect(10, 10, 50, 24))->setReadOnly(true); },
     "text needs"},
    {"typed line", [](QWidget& w) { at(w, new QLineEdit("5V - CorvinCD - v2.0"), QRect(10, 10, 50, 24)); }, ""},
    {"cut by its parent",
     [](QWidget& w) {
       auto* frame = at(w, new QWidget, QRect(0, 0, 100, 100));
       // The button runs from 80 to 130 inside a frame 100 wide, so 30 pixels of it lie outside
       // its parent.
       at(*frame, new QPushButton("OK"), QRect(80, 10, 50, 30));
     },
     "cut by it"},
    {"cut by the window", [](QWidget& w) { at(w, new QPushButton("OK"), QRect(280, 10, 50, 30)); }, "cut by it"},
    {"scrolled with no bar", [](QWidget& w) { scrolledPage(w, Qt::ScrollBarAlwaysOff); }, "beyond the reach"},
    {"scrolled with a bar", [](QWidget& w) { scrolledPage(w, Qt::ScrollBarAsNeeded); }, ""},
    {"tab outside its bar",
     [](QWidget& w) {
       auto* bar = at(w, new QTabBar, QRect(0, 0, 80, 30));
       // Scroll buttons, expanding and eliding are all off, so the 80-wide bar cannot squeeze or
       // scroll "General Options" into view and the tab must end past the bar.
       bar->setUsesScrollButtons(false);
       bar->setExpanding(false);
       bar->setElideMode(Qt::ElideNone);
       for (const char* t : {"A", "General Options"}) bar->addTab(t);
     },
     "outside the bar"},
    {"window beyond the screen", [](QWidget& w) { w.setMinimumSize(1700, 100); }, "on a screen of 1600 x 1200"},
    {"laid out whole",
     [](QWidget& w) {
       auto* layout = new QVBoxLayout(&w);
       layout->addWidget(new QLabel("A caption of some length"));
       layout->addWidget(new QCheckBox("Enable SPI Parity"));
       auto* box = new QGroupBox("Change Mode With RDM");
       (new QVBoxLayout(box))->addWidget(new QRadioButton("Select LOW level up to SPI reading INT flag source"));
       layout->addWidget(box);
       // The test has already resized the window to 300 x 200; adjustSize replaces that with the
       // layout's size hint, so every long text gets room.
       w.adjustSize();
     },
     ""},
};

// Makes failure output name the case instead of dumping the struct.
void PrintTo(const Faulty& c, std::ostream* out) { *out << c.what; }

class LayoutCheck : public ::testing::TestWithParam<Faulty> {
 protected:
  // A QApplication must exist before any widget is made.
  LayoutCheck() { testing_support::offscreenApplication(); }
};

TEST_P(LayoutCheck, FindsWhatAPersonCannotSee) {
  auto window = std::make_unique<QWidget>();
  window->resize(300, 200);
  // The content is built after the resize so that it can change the window's size; showing and
  // settling before the check makes the geometry final.
  GetParam().build(*window);
  window->show();
  testing_support::settle();
  const std::vector<std::string> faults = testing_support::layoutFaults(window.get());
  // An empty `found` string means no fault is expected.
  if (!*GetParam().found) {
    EXPECT_EQ(faults, std::vector<std::string>{});
    return;
  }
  // Stops here when nothing is found, since the loop below would pass over an empty list.
  ASSERT_FALSE(faults.empty());
  for (const std::string& fault : faults) EXPECT_NE(fault.find(GetParam().found), std::string::npos) << fault;
}

INSTANTIATE_TEST_SUITE_P(Faults, LayoutCheck, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Faulty>& info) {
                           std::string name;
                           for (const char* c = info.param.what; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// layoutFaults looks only at the page that shows. layoutFaultsOnEveryPage visits each tab,
// prefixes each fault with "on <tab>: ", and leaves the first tab current again.
TEST(LayoutCheckPages, ChecksEveryTabWhileItShowsAndNamesIt) {
  testing_support::offscreenApplication();
  QTabWidget tabs;
  tabs.addTab(new QLabel("Whole"), "First");
  auto* second = new QWidget;
  tabs.addTab(second, "Second");
  (new QLabel("A caption of some length", second))->setGeometry(0, 0, 30, 20);
  tabs.resize(300, 200);
  tabs.show();
  testing_support::settle();
  EXPECT_EQ(testing_support::layoutFaults(&tabs), std::vector<std::string>{}) << "the second page is not shown";
  const std::vector<std::string> faults = testing_support::layoutFaultsOnEveryPage(&tabs);
  ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
  // rfind with a start of 0 returns 0 only when the fault begins with this text.
  EXPECT_EQ(faults[0].rfind("on Second: QLabel text \"A caption of some length\"", 0), 0u) << faults[0];
  EXPECT_EQ(tabs.currentIndex(), 0) << "the tabs are left as they were";
}

}  // namespace
