// Every window of Kelvo as a person sees it on a 1600 x 1200 screen, at the
// size it opens with: each visible control shows its text whole and lies
// where its window shows it.
#include <QScreen>
#include <functional>

#include "kelvo/windows/CBlockFillDlg.h"
#include "kelvo/windows/CMemoryDlg.h"
#include "kelvo/windows/CSetupDlg.h"
#include "kelvo/windows/SmallDialogs.h"
#include "tests/kelvo/KelvoWindowFixture.h"
#include "tests/support/WindowLayout.h"

namespace {

const testing_support::OffscreenScreen screen(QSize(1600, 1200));

class KelvoWindowLayout;

// One window of the program: how a user opens it.
struct Opening {
  const char* name;
  std::function<QWidget*(KelvoWindowLayout&)> open;
};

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
  void TearDown() override { dialog.reset(); }

  // A dialog of the main window, shown modeless so that it can be looked at.
  template <class D>
  QWidget* show(std::unique_ptr<D> d) {
    d->show();
    dialog = std::move(d);
    return dialog.get();
  }

  std::unique_ptr<QWidget> dialog;
  using KelvoWindowFixture::window;  // for the openers
};

const Opening kWindows[] = {
    {"Manager", [](KelvoWindowLayout& t) -> QWidget* { return t.window.get(); }},
    {"Memory",
     [](KelvoWindowLayout& t) -> QWidget* {
       auto memory = std::make_unique<kelvo::CMemoryDlg>(*t.window);
       if (!memory->OnInitDialog()) return nullptr;
       return t.show(std::move(memory));
     }},
    {"Setup",
     [](KelvoWindowLayout& t) -> QWidget* {
       auto setup = std::make_unique<kelvo::CSetupDlg>(*t.window);
       setup->OnInitDialog();
       return t.show(std::move(setup));
     }},
    {"BlockFill", [](KelvoWindowLayout& t) { return t.show(std::make_unique<kelvo::CBlockFillDlg>(t.window.get())); }},
    {"About", [](KelvoWindowLayout& t) { return t.show(std::make_unique<kelvo::CAboutDlg>(t.window.get())); }},
    {"Help", [](KelvoWindowLayout& t) { return t.show(std::make_unique<kelvo::CHelpDlg>(t.window.get())); }},
};

// A failing case names its window.
void PrintTo(const Opening& opening, std::ostream* out) { *out << opening.name; }

TEST_P(KelvoWindowLayout, ShowsEveryControlWhole) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1600, 1200));
  QWidget* w = GetParam().open(*this);
  ASSERT_NE(w, nullptr) << GetParam().name << " did not open";
  testing_support::settle();
  ASSERT_TRUE(w->isVisible());
  const std::vector<std::string> faults = testing_support::layoutFaultsOnEveryPage(w);
  EXPECT_TRUE(faults.empty()) << GetParam().name << " at " << w->width() << " x " << w->height() << ":"
                              << testing_support::faultLines(faults);
}

INSTANTIATE_TEST_SUITE_P(Kelvo, KelvoWindowLayout, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Opening>& info) { return std::string(info.param.name); });

}  // namespace
