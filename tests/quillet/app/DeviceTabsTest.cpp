// The main window's device tabs: the apply's rebuild, the tab change with
// its title, page, length, type, panel and send buttons, and the page buttons.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <algorithm>

#include "tests/quillet/support/QuilletFixture.h"

using quillet::DeviceKind;
using testing_support::QuilletFixture;

// Each test starts the app and swaps the four panel openers for lambdas that only record a name in
// `opened`. A test can then check which panel a tab or button asked for without any panel being
// built. Tessel has no opener, so it never appears there.
class DeviceTabs : public QuilletFixture {
 protected:
  void SetUp() override {
    start();
    app->panelOpeners.corvin = [this] { opened.push_back("CorvinC"); };
    app->panelOpeners.strand = [this] { opened.push_back("Strand"); };
    app->panelOpeners.pelmarc = [this] { opened.push_back("PelmarC"); };
    app->panelOpeners.halder = [this] { opened.push_back("Halder"); };
  }
  // Ticks the device boxes in the configuration dialog and applies.
  void enable(std::initializer_list<QCheckBox*> boxes) {
    // All five boxes are set on every call, ticked only when listed, so ticks from an earlier call
    // never carry into the next apply, which rebuilds the device tabs from the boxes.
    for (QCheckBox* box : {config().CheckEnableStrand, config().CheckEnableTessel, config().CheckEnableCorvinC,
                           config().CheckEnablePelmarC, config().CheckEnableHalder})
      box->setChecked(std::find(boxes.begin(), boxes.end(), box) != boxes.end());
    config().cmdApply_Click();
  }
  void enableAll() {
    enable({config().CheckEnableStrand, config().CheckEnableTessel, config().CheckEnableCorvinC,
            config().CheckEnablePelmarC, config().CheckEnableHalder});
  }
  // Positions count from 1, like ActiveMainTab, while the strip counts from 0, so position 3 is
  // strip index 2.
  void select(int position) { main().TabStripMain->setCurrentIndex(position - 1); }
  // Adapter opens so far (each Start_USB enumerates once).
  long opens() const {
    // The count covers the whole run, so tests read it before an action and compare the
    // difference.
    return std::count_if(adapter->calls().begin(), adapter->calls().end(),
                         [](const std::string& c) { return c.find(" enumerate") != std::string::npos; });
  }
  bool pageShown(int page) { return main().FrameMainStack->currentWidget() == main().FrameMain.at(page); }
  bool sendButtonsShown() { return !main().cmdSendOnce->isHidden() && !main().cmdSendContinuous->isHidden(); }
  std::string title() { return main().labelMainTitle->text().toStdString(); }

  std::vector<std::string> opened;
};

// The two fixed tabs come first, then the five devices in a fixed order. Enabling them leaves the
// selection on tab 1 and opens no panel. A later apply with only Tessel ticked gives 2 + 1 = 3
// tabs.
TEST_F(DeviceTabs, AllFiveDevicesGiveSevenTabsInOrder) {
  enableAll();
  QTabBar* strip = main().TabStripMain;
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Send &One Command at a Time", "Use this tab to send SPI messages one at a time"},
      {"Send a &Batch of Commands", "Use this tab to send a batch of SPI messages with one click"},
      {"Strand", "Strand Control"},
      {"Tessel", "Use this tab to send PSPI for Tessel"},
      {"SBC Corvin Family", "CorvinA - CorvinB - CorvinC control"},
      {"PelmarC - SBC LIN 2.5G", "PelmarC - SBC LIN 2.5G control"},
      {"Halder", "Halder control"}};
  ASSERT_EQ(strip->count(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(strip->tabText(i).toStdString(), expected[i].first);
    EXPECT_EQ(strip->tabToolTip(i).toStdString(), expected[i].second);
  }
  for (DeviceKind d :
       {DeviceKind::Strand, DeviceKind::Tessel, DeviceKind::CorvinC, DeviceKind::PelmarC, DeviceKind::Halder})
    EXPECT_TRUE(main().IsTabActive(d));
  EXPECT_EQ(g().ActiveMainTab, 1);
  EXPECT_TRUE(pageShown(1));
  EXPECT_TRUE(opened.empty());

  // Only the ticked devices on the next apply.
  enable({config().CheckEnableTessel});
  EXPECT_EQ(strip->count(), 3);
  EXPECT_TRUE(main().IsTabActive(DeviceKind::Tessel));
  EXPECT_FALSE(main().IsTabActive(DeviceKind::Strand));
}

TEST_F(DeviceTabs, SelectingEachTabSwitchesTitlePageLengthTypeAndPanel) {
  enableAll();
  // Every case starts from tab 1, so `opens` and `buttons` describe a change from there. PelmarC
  // is the only device that enumerates once and keeps the send buttons shown, and Tessel is the
  // only one that opens no panel.
  struct Case {
    int position;
    const char* title;
    int page, length, type;
    const char* panel;  // nullptr: none
    long opens;         // Start_USB runs
    bool buttons;       // send buttons shown afterwards (coming from tab 1)
  } cases[] = {
      {3, "Strand Quillet", 5, 8, 1, "Strand", 2, false},    {4, "Tessel Quillet", 3, 8, 4, nullptr, 2, false},
      {5, "CorvinC Quillet", 4, 16, 1, "CorvinC", 2, false}, {6, "PelmarC Quillet", 6, 8, 2, "PelmarC", 1, true},
      {7, "Halder Quillet", 7, 32, 1, "Halder", 2, false},
  };
  for (const auto& c : cases) {
    select(1);
    // Both counters are reset after the return to tab 1, so what that change did is not charged to
    // the case.
    opened.clear();
    const long before = opens();
    select(c.position);
    EXPECT_EQ(g().ActiveMainTab, c.position);
    EXPECT_EQ(title(), c.title);
    EXPECT_TRUE(pageShown(c.page)) << c.title;
    EXPECT_EQ(g().SPIWordLength, c.length) << c.title;
    EXPECT_EQ(g().WordToSend.size(), static_cast<size_t>(c.length)) << c.title;
    EXPECT_EQ(g().SPIType, c.type) << c.title;
    EXPECT_EQ(opened, c.panel ? std::vector<std::string>{c.panel} : std::vector<std::string>{}) << c.title;
    EXPECT_EQ(opens() - before, c.opens) << c.title;
    EXPECT_EQ(sendButtonsShown(), c.buttons) << c.title;
  }
  // PelmarC after another device tab keeps the send buttons hidden.
  select(7);
  select(6);
  EXPECT_FALSE(sendButtonsShown());
  EXPECT_TRUE(dialogs.nothingShown());
}

// Tessel's tab sets length 8 and type 4. Going back to tab 1 restores the title from the part
// name, page 1 and the send buttons, but leaves length and type as Tessel set them, so a send from
// tab 1 goes out as an 8-bit type-4 frame.
TEST_F(DeviceTabs, BackOnTab1TheTesselLengthAndTypeStayInForce) {
  config().txtPartName->setText("Bench");
  enableAll();
  select(4);
  select(1);
  EXPECT_EQ(title(), "Bench Quillet");
  EXPECT_TRUE(pageShown(1));
  EXPECT_TRUE(sendButtonsShown());
  EXPECT_EQ(g().SPIWordLength, 8);
  EXPECT_EQ(g().SPIType, 4);
  int columns = 0;
  // There is one visible single-bit button per word bit, so 8 visible buttons show that the page
  // was laid out for length 8.
  for (const auto& [i, button] : main().cmdSI_single) columns += !button->isHidden();
  EXPECT_EQ(columns, 8);
  main().cmdSI_single_Click(0);
  main().cmdSendOnce_Click();
  EXPECT_EQ(adapter->frames().back()[0] & 0x3F, 8);
  EXPECT_EQ(adapter->frames().back()[1] & 0x07, 3);  // type 4
}

// Calling the click handler while tab 5 is already current enumerates nothing and opens no panel.
TEST_F(DeviceTabs, TheActiveTabAgainDoesNothing) {
  enableAll();
  select(5);
  const long before = opens();
  opened.clear();
  main().TabStripMain_Click();
  EXPECT_EQ(opens(), before);
  EXPECT_TRUE(opened.empty());
}

TEST_F(DeviceTabs, ResetRemovesTheDeviceTabsWithoutATabChangeAndRunsOneForTab1) {
  enable({config().CheckEnableStrand, config().CheckEnableTessel, config().CheckEnableCorvinC});
  select(5);  // the last tab: removing it would move the selection through 4 and 3
  opened.clear();
  const long before = opens();
  // Removing the device tabs must not fire a tab change for each one. The single enumerate and the
  // tab-1 state checked below come from the one change to tab 1 that ResetTabs runs.
  main().ResetTabs();
  EXPECT_EQ(main().TabStripMain->count(), 2);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(opens() - before, 1);
  EXPECT_EQ(g().ActiveMainTab, 1);
  EXPECT_EQ(main().TabStripMain->currentIndex(), 0);
  EXPECT_TRUE(pageShown(1));
  EXPECT_EQ(title(), g().PartName + " Quillet");
  EXPECT_TRUE(sendButtonsShown());
}

// Each page button is pressed on its own tab after the tab change has set length and type. A
// different value is preset first, so a change proves the button wrote it. The Corvin button sets
// type 2 and length 16 and enumerates once. The Halder button sets 32 and type 1. The PelmarC
// button leaves SPIType alone.
TEST_F(DeviceTabs, PageButtonsReopenTheirPanels) {
  enableAll();
  select(5);
  g().SPIType = 1;
  opened.clear();
  const long before = opens();
  main().CorvinC_windows_Click();
  EXPECT_EQ(opened, std::vector<std::string>{"CorvinC"});
  EXPECT_EQ(opens() - before, 1);
  EXPECT_EQ(g().SPIType, 2) << "not the Corvin tab's 1";
  EXPECT_EQ(g().SPIWordLength, 16);
  EXPECT_EQ(title(), "CorvinC Quillet");
  EXPECT_TRUE(pageShown(4));
  EXPECT_FALSE(sendButtonsShown());

  select(7);
  opened.clear();
  g().SPIWordLength = 8;
  main().OpenHalderWindow_Click();
  EXPECT_EQ(opened, std::vector<std::string>{"Halder"});
  EXPECT_EQ(g().SPIWordLength, 32);
  EXPECT_EQ(g().SPIType, 1);
  EXPECT_EQ(title(), "Halder Quillet");

  select(6);
  opened.clear();
  g().SPIType = 5;
  main().open_PelmarC_Click();
  EXPECT_EQ(opened, std::vector<std::string>{"PelmarC"});
  EXPECT_EQ(g().SPIType, 5) << "the PelmarC button only shows its panel";
}
