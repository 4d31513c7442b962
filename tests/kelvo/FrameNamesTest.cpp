// Every frame of every Kelvo window is read by a screen reader by its own
// title or a name of its own, never by the title of the frame around it.
#include <gtest/gtest.h>

#include <functional>

#include "kelvo/windows/CBlockFillDlg.h"
#include "kelvo/windows/CMemoryDlg.h"
#include "kelvo/windows/CSetupDlg.h"
#include "kelvo/windows/SmallDialogs.h"
#include "tests/kelvo/KelvoWindowFixture.h"
#include "tests/support/FrameNames.h"

namespace {

// Declared ahead so an Opening's opener can take the fixture by reference, since the fixture is
// itself parameterised on Opening.
class KelvoFrames;

// One case: a printable name and a function that builds a window from the fixture, returning
// nullptr when it could not open.
struct Opening {
  const char* name;
  std::function<QWidget*(KelvoFrames&)> open;
};

// Lets gtest print a parameter by its name in failure messages, instead of dumping its bytes.
void PrintTo(const Opening& opening, std::ostream* out) { *out << opening.name; }

class KelvoFrames : public kelvo_test::KelvoWindowFixture, public ::testing::WithParamInterface<Opening> {
 public:
  void SetUp() override {
    KelvoWindowFixture::SetUp();
    started();
    loadFirmware();
    window->data().securityKey = kelvo::SecurityKey{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  }
  // Destroys the kept dialog in TearDown, which runs before the base fixture's destructor resets
  // the main window that the dialogs were created with.
  void TearDown() override { dialog.reset(); }

  // Takes ownership so the dialog lives until TearDown, and hands back a plain pointer. A second
  // call in one test would destroy the first dialog.
  template <class D>
  QWidget* keep(std::unique_ptr<D> d) {
    dialog = std::move(d);
    return dialog.get();
  }

  std::unique_ptr<QWidget> dialog;
  using KelvoWindowFixture::window;  // for the openers
};

// Manager tests the main window itself and keeps nothing. Memory yields nullptr, failing the test,
// when its OnInitDialog returns false, while Setup ignores that result.
const Opening kWindows[] = {
    {"Manager", [](KelvoFrames& t) -> QWidget* { return t.window.get(); }},
    {"Memory",
     [](KelvoFrames& t) -> QWidget* {
       auto memory = std::make_unique<kelvo::CMemoryDlg>(*t.window);
       if (!memory->OnInitDialog()) return nullptr;
       return t.keep(std::move(memory));
     }},
    {"Setup",
     [](KelvoFrames& t) -> QWidget* {
       auto setup = std::make_unique<kelvo::CSetupDlg>(*t.window);
       setup->OnInitDialog();
       return t.keep(std::move(setup));
     }},
    {"BlockFill", [](KelvoFrames& t) { return t.keep(std::make_unique<kelvo::CBlockFillDlg>(t.window.get())); }},
    {"About", [](KelvoFrames& t) { return t.keep(std::make_unique<kelvo::CAboutDlg>(t.window.get())); }},
    {"Help", [](KelvoFrames& t) { return t.keep(std::make_unique<kelvo::CHelpDlg>(t.window.get())); }},
};

TEST_P(KelvoFrames, EveryFrameIsReadByItsOwnTitleOrName) {
  QWidget* w = GetParam().open(*this);
  ASSERT_NE(w, nullptr) << GetParam().name << " did not open";
  w->show();
  const std::vector<std::string> faults = testing_support::misnamedFrames(w);
  // Joins the faults one per indented line, so a failure lists every misnamed frame at once.
  std::string lines;
  for (const std::string& f : faults) lines += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << GetParam().name << ":" << lines;
}

// Names each instance after Opening::name, e.g.
// Kelvo/KelvoFrames.EveryFrameIsReadByItsOwnTitleOrName/Memory.
INSTANTIATE_TEST_SUITE_P(Kelvo, KelvoFrames, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Opening>& info) { return std::string(info.param.name); });

}  // namespace
