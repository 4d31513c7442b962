// The two largest panels on a 1024 x 768 screen: they open within the
// screen, and their pages scroll, with scroll bars shown, to every control;
// a click near a page's edge never leaves the page shifted out of reach of
// its scroll bars. The Corvin panel, made narrow or flat by hand, still
// shows every control of its bands.
#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest/QTest>
#include <fstream>

#include "quillet/panels/corvin/CorvinC.h"
#include "quillet/panels/corvin/CorvinPanelHost.h"
#include "quillet/panels/halder/Halder.h"
#include "quillet/panels/halder/HalderHost.h"
#include "tests/quillet/support/QuilletFixture.h"
#include "tests/support/WindowLayout.h"

namespace {

const QSize kScreen(1024, 768);
const testing_support::OffscreenScreen screen(kScreen);

class SmallScreenLayout : public testing_support::QuilletFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), kScreen);
    std::ofstream(cRoot.file("CorvinCVBopt.txt")) << "";
    std::ofstream(cRoot.file("HalderTM.TXT")) << "";
    start();
    corvin = std::make_unique<quillet::CorvinPanelHost>(*app);
    halder = std::make_unique<quillet::HalderHost>(*app);
  }
  void TearDown() override {
    halder.reset();
    corvin.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  quillet::CorvinC& corvinPanel() {
    main().CorvinC_windows_Click();
    testing_support::settle();
    return corvin->form.get();
  }
  quillet::Halder& halderPanel() {
    main().OpenHalderWindow_Click();
    testing_support::settle();
    return halder->form();
  }

  // The window lies within the screen and no control is cut on any page.
  void expectFits(QWidget& window) {
    const QRect available = window.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window.frameGeometry()))
        << "window at " << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
        << window.frameGeometry().width() << " x " << window.frameGeometry().height();
    EXPECT_EQ(testing_support::layoutFaultsOnEveryPage(&window), std::vector<std::string>{});
  }

  // On each page of `pages`: a click on the option or check box nearest
  // the page's right edge, a switch to the next page and back; the page
  // must show every control or reach it with a shown scroll bar.
  void clickNearTheEdgeOfEveryPage(QWidget& window, QTabWidget* pages) {
    for (int i = 0; i < pages->count(); ++i) {
      pages->setCurrentIndex(i);
      testing_support::settle();
      QAbstractButton* edge = nullptr;
      int right = -1;
      for (QAbstractButton* b : pages->widget(i)->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !b->isEnabled() || !(qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)))
          continue;
        const int r = b->mapTo(pages, QPoint(b->width(), 0)).x();
        if (r > right) right = r, edge = b;
      }
      if (!edge) continue;
      const QString caption = edge->text();
      // Where a person clicks it: on its caption's far end, as far as the
      // page shows it.
      const QPoint far = edge->mapFrom(pages, QPoint(pages->width() - 8, 0));
      QTest::mouseClick(edge, Qt::LeftButton, {},
                        QPoint(std::clamp(far.x(), 1, edge->width() - 2), edge->height() / 2));
      pages->setCurrentIndex((i + 1) % pages->count());
      testing_support::settle();
      pages->setCurrentIndex(i);
      testing_support::settle();
      EXPECT_EQ(testing_support::layoutFaults(&window), std::vector<std::string>{})
          << "after a click on \"" << caption.toStdString() << "\" on " << pages->tabText(i).toStdString();
    }
  }

  std::unique_ptr<quillet::CorvinPanelHost> corvin;
  std::unique_ptr<quillet::HalderHost> halder;
};

TEST_F(SmallScreenLayout, TheCorvinPanelFitsTheScreenAndItsPagesScrollToEveryControl) {
  quillet::CorvinC& p = corvinPanel();
  expectFits(p);
  // The register pages are wider than this screen leaves them: what was
  // checked is their scrolling, not a window as large as on a big screen.
  int scrolledAcross = 0;
  QTabWidget* pages = p.tab_CorvinC[1];
  for (int i = 0; i < pages->count(); ++i) {
    pages->setCurrentIndex(i);
    testing_support::settle();
    if (static_cast<QScrollArea*>(pages->widget(i))->horizontalScrollBar()->isVisible()) ++scrolledAcross;
  }
  EXPECT_GT(scrolledAcross, 0);
}

// Sizes a user may drag the Corvin panel to; the window keeps what its
// bands need (the device frame whole with "Test Mode..." beside it, the
// adapter-version frame, the panning bars), and its pages scroll.
class NarrowCorvinPanel : public SmallScreenLayout, public ::testing::WithParamInterface<QSize> {};

TEST_P(NarrowCorvinPanel, KeepsEveryControlOfItsBandsWhole) {
  quillet::CorvinC& p = corvinPanel();
  ASSERT_FALSE(p.Cm_Test_Mode->isHidden()) << "with the marker file";
  p.resize(GetParam());
  testing_support::settle();
  EXPECT_EQ(testing_support::layoutFaultsOnEveryPage(&p), std::vector<std::string>{})
      << "at " << p.width() << " x " << p.height();
  // Beside the device frame, not over it.
  EXPECT_GT(p.Cm_Test_Mode->x(), p.vb_otp.at(1)->geometry().right());
}

INSTANTIATE_TEST_SUITE_P(Sizes, NarrowCorvinPanel,
                         ::testing::Values(QSize(880, 700), QSize(700, 700), QSize(400, 700), QSize(1000, 300),
                                           QSize(1000, 100), QSize(1, 1)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                           return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

TEST_F(SmallScreenLayout, TheHalderPanelFitsTheScreenAndItsPagesScrollToEveryControl) { expectFits(halderPanel()); }

TEST_F(SmallScreenLayout, AClickNearTheEdgeOfACorvinPageLeavesItWithinReach) {
  quillet::CorvinC& p = corvinPanel();
  clickNearTheEdgeOfEveryPage(p, p.tab_CorvinC[1]);
}

TEST_F(SmallScreenLayout, AClickNearTheEdgeOfAHalderPageLeavesItWithinReach) {
  quillet::Halder& p = halderPanel();
  clickNearTheEdgeOfEveryPage(p, p.RegisterTabs);
}

}  // namespace
