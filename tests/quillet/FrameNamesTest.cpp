// Every frame of every Quillet window is read by a screen reader by its own
// title or a name of its own, never by the title of the frame around it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "quillet/config/frmAbout.h"
#include "quillet/core/frmAddWait.h"
#include "quillet/core/frmSaveBatch.h"
#include "quillet/panels/corvin/CorvinC.h"
#include "quillet/panels/corvin/CorvinPanelHost.h"
#include "quillet/panels/corvin/TestMode.h"
#include "quillet/panels/halder/Halder.h"
#include "quillet/panels/halder/HalderHost.h"
#include "quillet/panels/halder/HalderReadFlags.h"
#include "quillet/panels/halder/HalderTestMode.h"
#include "quillet/panels/strand_pelmar/PelmarC.h"
#include "quillet/panels/strand_pelmar/Strand.h"
#include "quillet/panels/strand_pelmar/StrandPelmarPanels.h"
#include "tests/quillet/support/QuilletFixture.h"
#include "tests/support/FrameNames.h"

namespace {

// The whole program with every device tab and both marker files, so that
// every optional frame is there.
class QuilletFrames : public testing_support::QuilletFixture {
 public:
  // The marker files are written empty, before start() and before any host is built.
  void SetUp() override {
    std::ofstream(cRoot.file("CorvinCVBopt.txt")) << "";
    std::ofstream(cRoot.file("HalderTM.TXT")) << "";
    start();
    // The hosts take *app, so they are built only after start().
    corvin = std::make_unique<quillet::CorvinPanelHost>(*app);
    strandPelmar = std::make_unique<quillet::StrandPelmarPanels>(*app);
    halder = std::make_unique<quillet::HalderHost>(*app);
    main().AddTesselTab();
    main().AddCorvinCTab();
    main().AddStrandTab();
    main().AddPelmarCTab();
    main().AddHalderTab();
  }
  // The hosts are dropped in the reverse of their creation order, then pending deleteLater
  // deletions run, so no window from this test lasts into the next.
  void TearDown() override {
    halder.reset();
    strandPelmar.reset();
    corvin.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Opens the panel through the main window's own click handler, as a user would, and returns the
  // form that the host holds; the openers that need the panel open first call these two helpers.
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
  using QuilletFixture::app;  // for the openers
  using QuilletFixture::configHost;
  using QuilletFixture::main;
};

// One window to check: name labels the test and its failures, and open brings the window up on the
// given fixture and returns it.
struct Opening {
  const char* name;
  std::function<QWidget*(QuilletFrames&)> open;
};

// Lets googletest print the parameter by its name rather than as raw bytes.
void PrintTo(const Opening& opening, std::ostream* out) { *out << opening.name; }

// Each opener reaches its window through the same handler the program uses and returns the form
// its owning object holds, so the frames checked are those of the live window.
const Opening kWindows[] = {
    {"MainWindow", [](QuilletFrames& t) -> QWidget* { return &t.main(); }},
    {"ConfigurationDialog", [](QuilletFrames& t) -> QWidget* { return &t.configHost->form(); }},
    {"AboutBox",
     [](QuilletFrames& t) -> QWidget* {
       t.app->showAboutBox();
       return &t.configHost->about().get();
     }},
    {"AddWait",
     [](QuilletFrames& t) -> QWidget* {
       t.main().cmdAddWait_Click();
       return &t.app->addWaitForm.get();
     }},
    {"SaveBatch",
     [](QuilletFrames& t) -> QWidget* {
       t.main().cmdSaveBatch_Click();
       return &t.app->saveBatchForm.get();
     }},
    {"CorvinPanel", [](QuilletFrames& t) -> QWidget* { return &t.corvinPanel(); }},
    {"CorvinTestMode",
     [](QuilletFrames& t) -> QWidget* {
       // The test-mode form is opened only after the Corvin panel is open.
       t.corvinPanel();
       t.main().ShowTestModeForm();
       return &t.corvin->testMode.get();
     }},
    {"StrandPanel",
     [](QuilletFrames& t) -> QWidget* {
       t.strandPelmar->showStrand();
       return &t.strandPelmar->strand.get();
     }},
    {"PelmarCPanel",
     [](QuilletFrames& t) -> QWidget* {
       t.main().open_PelmarC_Click();
       return &t.strandPelmar->pelmarc.get();
     }},
    {"HalderPanel", [](QuilletFrames& t) -> QWidget* { return &t.halderPanel(); }},
    {"HalderTestMode",
     [](QuilletFrames& t) -> QWidget* {
       // Halder's test-mode and flags windows open from buttons on the Halder panel, which are
       // found by object name.
       t.halderPanel().button("Btn_Test_Mode")->click();
       return &t.halder->testMode.get();
     }},
    {"HalderFlags",
     [](QuilletFrames& t) -> QWidget* {
       t.halderPanel().button("Btn_Read_Flags")->click();
       return &t.halder->readFlags.get();
     }},
};

class FrameNames : public QuilletFrames, public ::testing::WithParamInterface<Opening> {};

// Every frame of the window counts, shown or not: a page or frame a device
// variant shows later is read the same way.
TEST_P(FrameNames, EveryFrameIsReadByItsOwnTitleOrName) {
  QWidget* window = GetParam().open(*this);
  ASSERT_NE(window, nullptr);
  window->show();
  // misnamedFrames gives one text per misread frame; they are joined one per indented line, so a
  // failure lists every fault under the window's name.
  const std::vector<std::string> faults = testing_support::misnamedFrames(window);
  std::string lines;
  for (const std::string& f : faults) lines += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << GetParam().name << ":" << lines;
}

// Test names come from Opening::name, so each name in kWindows must be unique and made only of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Quillet, FrameNames, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Opening>& info) { return std::string(info.param.name); });

}  // namespace
