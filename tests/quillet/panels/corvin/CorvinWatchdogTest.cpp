// The Corvin panel put together with the program: its watchdog and
// watchdog-current buttons sent by the adapter senders that read its
// controls, what a lost reply does to it, the watchdog stop when it closes
// from its sequence tab, and its opening from the device tab and page button.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <fstream>

#include "quillet/panels/common/ChoiceCombo.h"
#include "tests/quillet/panels/corvin/CorvinFixture.h"

using platform::Frame8;
using platform::MsgAnswer;
using quillet::CorvinC;
using testing_support::CorvinFixture;
using testing_support::readAll;
using testing_support::TempDir;
using Frames = std::vector<Frame8>;

namespace {

// The message shown when the adapter leaves a command unanswered.
constexpr const char* kCheckCable = "Check the USB cable and restart program";
// The stop frame uses command 0x15, the same as the start, with all parameter bytes zero.
const Frame8 kWatchdogStop{0x00, 0x15, 0, 0, 0, 0, 0, 0};

}  // namespace

// status reads the watchdog label wd_aff[1]; w fetches the panel through the fixture on each call.
class CorvinWatchdog : public CorvinFixture {
 protected:
  std::string status() { return w().wd_aff[1]->text().toStdString(); }
  CorvinC& w() { return panel(); }
};

// A start needs both the list holding "Enhanced 2" and the period list. With either unchosen it
// only asks for the configuration, sends no frame and leaves WatchdogStartRequest clear.
TEST_F(CorvinWatchdog, StartNeedsBothChoicesAndShowsTheRefreshOnOnlyWhenTheAdapterTookIt) {
  startRecording();
  w().watchdog[0]->click();
  w().wd_config[0]->choose(2);  // "Enhanced 2", no period
  w().watchdog[0]->click();
  EXPECT_EQ(dialogs.takeMessages(),
            (std::vector<std::string>{"Please configure WatchDog", "Please configure WatchDog"}));
  EXPECT_TRUE(commands().empty());
  EXPECT_FALSE(g().WatchdogStartRequest) << "no start left pending";
  EXPECT_EQ(status(), "Watch Dog is OFF");

  w().wd_config[1]->choose(4);  // "10ms"
  w().watchdog[0]->click();
  EXPECT_EQ(commands(), (Frames{{0x00, 0x15, 0x00, 0x0A, 0x04, 0x00, 0x00, 0x00}}));
  EXPECT_EQ(status(), "Watch Dog is ON");
  EXPECT_EQ(w().watchdogStateColour(), 0x0000FFu) << "on red";
  EXPECT_TRUE(adapter->watchdogs().corvin.on);

  mark();
  w().watchdog[2]->click();  // "STOP Watchdog"
  EXPECT_EQ(commands(), Frames{kWatchdogStop});
  EXPECT_EQ(status(), "Watch Dog is OFF");
  EXPECT_EQ(w().watchdogStateColour(), quillet::colour::SystemButtonFace);
  EXPECT_FALSE(adapter->watchdogs().corvin.on);
  // Each action is recorded as tab-separated fields ending in \r\n. The start records both
  // choices; the stop records only its name.
  EXPECT_EQ(recorded(), "Enhanced 2\t10ms\t\r\nStop Watchdog\t\t\r\n");
  EXPECT_TRUE(words().empty());

  // A start the adapter never answers leaves the label as it was.
  adapter->behaviour.dropCommands = {0x15};
  w().show();
  w().watchdog[0]->click();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{kCheckCable});
  EXPECT_EQ(status(), "Watch Dog is OFF");
  EXPECT_TRUE(g().USBFailed);
  EXPECT_TRUE(w().isHidden());
  EXPECT_TRUE(host->form.loaded());
}

// Without a choice in wd_config[2], the current start only asks for it. Both tabs' button pairs
// send the same frames, command 0x45: the start carries 0x10, 0x07 and 0x05, matching the bar's 7
// and the list's choice 5, and the stop is all zero.
TEST_F(CorvinWatchdog, WatchdogCurrentButtonsOfBothTabsSendTheBarAndTheLowTime) {
  w().watchdog[4]->click();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Please configure WatchDog Current"});
  EXPECT_FALSE(g().WatchdogCurrentOn);
  EXPECT_TRUE(commands().empty());

  startRecording();
  w().wd_config[2]->choose(5);  // "1 s"
  w().wd_current_time->setValue(7);
  EXPECT_EQ(w().wd_aff[0]->text(), "TH = 7 ms");
  EXPECT_TRUE(commands().empty()) << "the bar sends nothing by itself";
  struct Case {
    int start, stop;  // the sequence tab's buttons, then the "Mode+RM" tab's
  } cases[] = {{4, 6}, {8, 10}};
  for (const auto& c : cases) {
    mark();
    w().watchdog[c.start]->click();
    EXPECT_TRUE(adapter->watchdogs().current.on) << c.start;
    EXPECT_EQ(adapter->watchdogs().current.thMs, 7) << c.start;
    w().watchdog[c.stop]->click();
    EXPECT_EQ(commands(), (Frames{{0x00, 0x45, 0x00, 0x10, 0x00, 0x07, 0x05, 0x00},
                                  {0x00, 0x45, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}}))
        << c.start;
    EXPECT_FALSE(adapter->watchdogs().current.on) << c.start;
  }
  EXPECT_EQ(recorded(),
            "Start Watchdog Current\t\t\r\nStop Watchdog Current\t\t\r\n"
            "Start Watchdog Current\t\t\r\nStop Watchdog Current\t\t\r\n");
  EXPECT_EQ(w().wd_refresh[2]->title(), "Watch Dog Current");
}

// Dropping command 0x45 loses the reply. The panel is hidden but stays loaded, counted open and in
// its 16-bit type-2 word mode. Its timer stops, and read_auto boxes 0 to 34, 37 and 38 are
// cleared, so only 35, 36 and 41 stay ticked.
TEST_F(CorvinWatchdog, ALostWatchdogCurrentReplyHidesThePanelAndStopsItsAutomaticReadsForGood) {
  CorvinC& p = w();
  for (int box : {0, 12, 23, 33, 35, 36, 41}) p.read_auto[box]->setChecked(true);
  p.read_auto[34]->setChecked(true);
  ASSERT_TRUE(p.timer_auto->isActive());
  p.show();
  p.wd_config[2]->choose(0);
  adapter->behaviour.dropCommands = {0x45};
  p.watchdog[8]->click();  // on the "Mode+RM" tab
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{kCheckCable});
  EXPECT_TRUE(p.isHidden());
  EXPECT_TRUE(host->form.loaded());
  EXPECT_EQ(g().CorvinCPanelOpen, 1);
  EXPECT_EQ(g().SPIWordLength, 16);
  EXPECT_EQ(g().SPIType, 2);
  EXPECT_FALSE(p.timer_auto->isActive());
  std::vector<int> ticked;
  for (const auto& [i, box] : p.read_auto)
    if (box->isChecked()) ticked.push_back(i);
  EXPECT_EQ(ticked, (std::vector<int>{35, 36, 41})) << "0-34, 37 and 38 cleared";
  mark();
  // Calling the timer's handler directly shows that no read goes out even if it runs again.
  p.timer_auto_Timer();
  EXPECT_TRUE(words().empty()) << "no automatic read follows";
}

// Each case starts a watchdog refresh and closes the panel from one tab, then checks whether the
// stop frame goes out. Only the sequence tab asks about saving. Only a No stops the refresh; Yes
// with a file keeps it running.
TEST_F(CorvinWatchdog, ClosingFromTheSequenceTabStopsTheRefreshUnlessTheSequenceIsSaved) {
  struct Case {
    const char* what;
    int tab;
    std::optional<MsgAnswer> answer;
    bool refreshStopped;
  } cases[] = {{"register tab", 0, std::nullopt, false},
               {"diagram", 2, std::nullopt, false},
               {"sequence tab, No", 1, MsgAnswer::No, true},
               {"sequence tab, Yes", 1, MsgAnswer::Yes, false}};
  for (const auto& c : cases) {
    CorvinC& p = w();
    p.wd_config[0]->choose(0);
    p.wd_config[1]->choose(0);
    p.watchdog[0]->click();
    ASSERT_TRUE(adapter->watchdogs().corvin.on) << c.what;
    p.tab_CorvinC[0]->setCurrentIndex(c.tab);
    if (c.answer) dialogs.answer(*c.answer);
    if (c.answer == MsgAnswer::Yes) dialogs.file(files.file("saved.txt"));
    mark();
    ASSERT_TRUE(host->form.unload());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Off the sequence tab no dialog appears. No shows one question, and Yes shows the question
    // plus the file dialog.
    EXPECT_EQ(dialogs.take().size(), !c.answer ? 0u : c.answer == MsgAnswer::Yes ? 2u : 1u) << c.what;
    EXPECT_EQ(commands(), c.refreshStopped ? Frames{kWatchdogStop} : Frames{}) << c.what;
    EXPECT_EQ(adapter->watchdogs().corvin.on, !c.refreshStopped) << c.what;
    // The open count returns to 0 whatever the answer.
    EXPECT_EQ(g().CorvinCPanelOpen, 0) << c.what;
  }
}

// While the panel is unloaded, the hooks shown answer kNoValue or do nothing, and none of them
// loads it. Once loaded they read its lists and bar: an unchosen list gives -1, while index 3
// stays kNoValue.
TEST_F(CorvinWatchdog, TheSendersReadOnlyALoadedPanel) {
  const quillet::SenderHooks& hooks = app->senderHooks;
  EXPECT_FALSE(hooks.corvinLoaded());
  EXPECT_EQ(hooks.corvinWdConfig(0), quillet::kNoValue);
  EXPECT_EQ(hooks.corvinWdCurrentTime(), quillet::kNoValue);
  hooks.corvinHide();
  hooks.corvinClearReadAuto(34);
  EXPECT_FALSE(host->form.loaded()) << "no hook loads the panel";

  w().wd_config[1]->choose(9);
  w().wd_current_time->setValue(50);
  EXPECT_TRUE(hooks.corvinLoaded());
  EXPECT_EQ(hooks.corvinWdConfig(0), -1);
  EXPECT_EQ(hooks.corvinWdConfig(1), 9);
  EXPECT_EQ(hooks.corvinWdCurrentTime(), 50);
  EXPECT_EQ(hooks.corvinWdConfig(3), quillet::kNoValue) << "the sequence editor's list is no sender's";
}

// Enabling Corvin with SPI type 6 and opening the Corvin tab loads the panel in 16-bit type-2
// mode, with the configuration's tab strip on Type 2. Closing the panel puts type 6 back.
TEST_F(CorvinWatchdog, TheDeviceTabAndThePageButtonOpenThePanelInItsWordMode) {
  config().CheckEnableCorvinC->setChecked(true);
  config().selectSpiTypeTab(6);
  config().cmdApply_Click();
  ASSERT_EQ(g().ConfiguredSPIType, 6);
  main().TabStripMain->setCurrentIndex(2);  // the Corvin tab, after the two fixed tabs
  CorvinC* p = host->form.ifLoaded();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->isHidden());
  EXPECT_EQ(g().SPIWordLength, 16);
  EXPECT_EQ(g().SPIType, 2);
  EXPECT_EQ(config().TabStripSPItype->currentIndex(), 1) << "\"Type 2\"";

  p->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(host->form.loaded());
  EXPECT_EQ(g().SPIType, 6);
  EXPECT_EQ(g().CorvinCPanelOpen, 0);

  // The page button opens the panel in the same mode, and its words go out in that mode: the
  // read-all button sends (0xBF,0x00).
  main().CorvinC_windows->click();
  p = host->form.ifLoaded();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->isHidden());
  EXPECT_EQ(g().SPIWordLength, 16);
  EXPECT_EQ(g().SPIType, 2);
  mark();
  p->Cm_ReadAll_Rl[1]->click();
  EXPECT_EQ(words(), (std::vector<testing_support::CorvinWord>{{0xBF, 0x00}}));
}
