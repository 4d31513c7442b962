// The Strand and PelmarC panels opened from the main window's device tabs
// and page button, closed by the user, and stopped by a lost watchdog reply.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>

#include "sim/adapter/StrandPelmarDevices.h"
#include "tests/quillet/panels/strand_pelmar/PanelFixture.h"
#include "tests/support/AccessibleText.h"

using testing_support::Transfer;

namespace {

class PanelOpening : public testing_support::StrandPelmarFixture {
 protected:
  // Enabling both devices and applying adds their two tabs to the main strip, which the count of
  // four checks. mark() comes last so that later expectations see only frames sent after the
  // configuration.
  void SetUp() override {
    StrandPelmarFixture::SetUp();
    config().CheckEnableStrand->setChecked(true);
    config().CheckEnablePelmarC->setChecked(true);
    config().selectSpiTypeTab(6);
    config().cmdApply_Click();
    ASSERT_EQ(g().ConfiguredSPIType, 6);
    ASSERT_EQ(main().TabStripMain->count(), 4);
    mark();
  }
  // Positions are 1-based while the tab bar counts from zero, so select(3) shows the Strand tab
  // and select(4) the PelmarC tab.
  void select(int position) { main().TabStripMain->setCurrentIndex(position - 1); }
};

TEST_F(PanelOpening, TheStrandTabShowsThePanelWhoseWordsKeepTheTabsType) {
  select(3);
  quillet::Strand* strand = panels->strand.ifLoaded();
  ASSERT_NE(strand, nullptr);
  EXPECT_TRUE(strand->isVisible());
  EXPECT_EQ(g().StrandPanelOpen, 1);
  EXPECT_EQ(g().SPIWordLength, 8);
  EXPECT_EQ(g().SPIType, 1) << "the tab's record; the panel keeps it";
  strand->CmdRcr->click();
  // The Strand send goes out as an 8-bit word of type 1 with value 0x38, echoed in the panel's
  // sent label.
  EXPECT_EQ(transfers(), (std::vector<Transfer>{{8, 1, 0x38, 0}}));
  EXPECT_EQ(strand->Label_Liste[0]->text(), "Sent : 38");

  // Closing unloads the panel and puts back the configured type 6 and the configured word length.
  strand->close();
  EXPECT_FALSE(panels->strand.loaded());
  EXPECT_EQ(g().StrandPanelOpen, 0);
  EXPECT_EQ(g().SPIType, 6);
  EXPECT_EQ(g().SPIWordLength, g().ConfiguredSPIWordLength);
}

TEST_F(PanelOpening, ThePelmarCTabAndPageButtonShowThePanelInItsFormat) {
  select(4);
  quillet::PelmarC* pelmarc = panels->pelmarc.ifLoaded();
  ASSERT_NE(pelmarc, nullptr);
  EXPECT_TRUE(pelmarc->isVisible());
  EXPECT_EQ(g().SPIType, 2);
  pelmarc->CmdMcr->click();
  EXPECT_EQ(transfers(), (std::vector<Transfer>{{8, 2, 0x08, 0}}));

  // Closed, then opened again from the page's button: a fresh panel.
  pelmarc->OptMcr[3]->setChecked(true);
  pelmarc->close();
  EXPECT_FALSE(panels->pelmarc.loaded());
  EXPECT_EQ(g().SPIType, 6);
  EXPECT_FALSE(adapter->watchdogs().pelmarc.on) << "closing stops the refresh";
  // The page button loads a new panel, so the mode is back at OptMcr[0] and the bar at its load
  // value of 6, whatever the closed panel held.
  main().open_PelmarC->click();
  pelmarc = panels->pelmarc.ifLoaded();
  ASSERT_NE(pelmarc, nullptr);
  EXPECT_TRUE(pelmarc->isVisible());
  EXPECT_TRUE(pelmarc->OptMcr[0]->isChecked());
  EXPECT_EQ(pelmarc->wd_time->value(), 6);
  EXPECT_EQ(g().SPIType, 2);
}

TEST_F(PanelOpening, ALostPelmarCWatchdogReplyStopsTheReadsAndHidesThePanel) {
  select(4);
  quillet::PelmarC* pelmarc = panels->pelmarc.ifLoaded();
  ASSERT_NE(pelmarc, nullptr);
  pelmarc->OptRead[2]->setChecked(true);
  ASSERT_TRUE(pelmarc->timer_auto_read->isActive());
  // Dropping command code 0x04 leaves the watchdog command that OptMcr[3] sends without a reply.
  // The panel then shows the USB box, sets USBFailed, stops its automatic read and hides itself
  // while staying loaded.
  adapter->behaviour.dropCommands.insert(0x04);
  pelmarc->OptMcr[3]->setChecked(true);
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Check the USB cable and restart program"});
  EXPECT_TRUE(g().USBFailed);
  EXPECT_FALSE(pelmarc->timer_auto_read->isActive());
  EXPECT_TRUE(pelmarc->isHidden());
  EXPECT_TRUE(panels->pelmarc.loaded());
  EXPECT_EQ(g().PelmarCPanelOpen, 1);

  // The read all does nothing more than its first read while the failure stands.
  adapter->behaviour.dropCommands.clear();
  mark();
  pelmarc->CmdReadAll->click();
  // 0x10 is the VSR read that read-all starts with.
  EXPECT_EQ(words(), (std::vector<int>{0x10}));
  // Showing it again loads nothing: the failure stays until a fresh load.
  main().open_PelmarC->click();
  EXPECT_FALSE(pelmarc->isHidden());
  EXPECT_TRUE(g().USBFailed);
}

TEST_F(PanelOpening, TheInterruptLineQueryShowsAndClearsTheFlag) {
  select(4);
  quillet::PelmarC* pelmarc = panels->pelmarc.ifLoaded();
  ASSERT_NE(pelmarc, nullptr);
  // Command 0x05 reports the interrupt line. A status of 0x00 reads as True and 0x02 as False, and
  // after the query IntDetected is false.
  adapter->behaviour.commandStatus[0x05] = 0x00;  // interrupt line low
  pelmarc->show_rstint();
  EXPECT_EQ(pelmarc->Label1->text(), "True");
  EXPECT_FALSE(g().IntDetected);
  adapter->behaviour.commandStatus[0x05] = 0x02;
  pelmarc->show_rstint();
  EXPECT_EQ(pelmarc->Label1->text(), "False");
  EXPECT_EQ(testing_support::accessibleName(pelmarc->Label1), "Interrupt detected");
  EXPECT_EQ(testing_support::accessibleText(pelmarc->Label1), "False");
}

}  // namespace
