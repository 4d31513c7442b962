// Every window of Quillet as a person sees it on a 1600 x 1200 screen, at
// the size it opens with: each visible control shows its text whole and
// lies where its window shows it (or a scroll bar brings it into view), on
// every page and tab.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <fstream>
#include <functional>

#include "quillet/config/frmAbout.h"
#include "quillet/core/frmAddWait.h"
#include "quillet/core/frmSaveBatch.h"
#include "quillet/panels/common/ScrolledPage.h"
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
    const auto pages = panel->findChildren<quillet::ScrolledPage*>();
    ASSERT_GE(pages.size(), 10) << panel->windowTitle().toStdString();
    for (quillet::ScrolledPage* page : pages) {
      select(page);
      EXPECT_FALSE(page->horizontalScrollBar()->isVisible() || page->verticalScrollBar()->isVisible())
          << panel->windowTitle().toStdString() << ": a page of " << page->widget()->sizeHint().width() << " x "
          << page->widget()->sizeHint().height() << " in " << page->width() << " x " << page->height();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Quillet, WindowLayout, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Opening>& info) { return std::string(info.param.name); });

}  // namespace
