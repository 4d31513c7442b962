// The menu bar, help, the About box, the firmware-update request and the
// Exit road.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "sim/common/SimState.h"
#include "tests/quillet/support/QuilletFixture.h"

using testing_support::QuilletFixture;
using testing_support::ShownBox;
using testing_support::TempDir;

namespace {

// "menu: item, item, -, item" for every menu of the bar, shortcuts in
// brackets.
std::vector<std::string> menuLayout(QMenuBar* bar) {
  // Builds one line per top-level menu: its text and a colon, then each item's text, a dash for a
  // separator, and the item's shortcut in brackets when it has one, for example "&File: &Open...
  // [Ctrl+O]".
  std::vector<std::string> out;
  for (QAction* menu : bar->actions()) {
    std::string line = menu->text().toStdString() + ":";
    // menu->menu() is used without a check, so every top-level action on the bar has to carry a
    // submenu.
    for (QAction* item : menu->menu()->actions()) {
      line += " " + (item->isSeparator() ? std::string("-") : item->text().toStdString());
      if (!item->shortcut().isEmpty()) line += " [" + item->shortcut().toString().toStdString() + "]";
    }
    out.push_back(line);
  }
  return out;
}

// Returns the file's lines without their line endings; if the file cannot be opened, getline fails
// at once and the result is empty.
std::vector<std::string> readLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

class Menus : public QuilletFixture {
 protected:
  // Puts the two continuous-send buttons into the state they have while sending; stopped() checks
  // for the opposite pair, so a test can see that a menu item ended the sending.
  void sendingContinuously() {
    main().cmdSendContinuous->hide();
    main().cmdStopContinuous->show();
  }
  bool stopped() { return !main().cmdSendContinuous->isHidden() && main().cmdStopContinuous->isHidden(); }
};

TEST_F(Menus, TheBarHoldsTheFourMenusWithTheirItemsAndAccelerators) {
  start();
  // The expected strings fix the order of the menus and items and every accelerator, so adding,
  // moving or renaming an item changes this expectation.
  EXPECT_EQ(menuLayout(main().menuBar()),
            (std::vector<std::string>{
                "&File: &Open... [Ctrl+O] &Save [Ctrl+S] Save &As... Set Firmware &Update Mode... - &Exit",
                "Co&nfigure: Edit &Configuration...", "&Log: &Save Save &As... &Clear",
                "&Help: Help &Topics... - &About Quillet..."}));
}

// Help has to end continuous sending first and then show exactly one Help box; the viewer's file
// is recorded as the box's text and the command as its title.
TEST_F(Menus, HelpStopsSendingAndHandsTheFileAndCommandToTheViewer) {
  start();
  sendingContinuously();
  main().itemQuilletHelp->trigger();
  EXPECT_TRUE(stopped());
  const auto boxes = dialogs.take();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, ShownBox::Help);
  EXPECT_EQ(boxes[0].text, "ZODEREZAVER.EZA");
  EXPECT_EQ(boxes[0].title, "15");
}

TEST_F(Menus, TheAboutBoxShowsTitleVersionAndBuildBesideTheMainWindow) {
  start();
  sendingContinuously();
  main().itemAbout->trigger();
  EXPECT_TRUE(stopped());
  // ifLoaded never creates the form, so a non-null result shows that the About item itself loaded
  // it.
  quillet::frmAbout* about = configHost->about().ifLoaded();
  ASSERT_NE(about, nullptr);
  EXPECT_FALSE(about->isHidden());
  // The box is not modal and the main window stays enabled, so the main window can still be used
  // while About is open.
  EXPECT_FALSE(about->isModal());
  EXPECT_EQ(about->windowTitle(), "About Quillet");
  EXPECT_EQ(about->lblTitle->text(), "Quillet");
  EXPECT_EQ(about->lblVersion->text(), "Version 5.0.8");
  EXPECT_EQ(about->lblBuildNumber->text(), "Build 4457");
  EXPECT_EQ(about->lblDisclaimer->text(), "");
  EXPECT_EQ(about->cmdSysInfo->text(), "&System Info...");
  EXPECT_EQ(about->picIcon->pixmap().size(), QSize(194, 88));
  EXPECT_TRUE(main().isEnabled());
  // OK unloads the form rather than just hiding it, so loaded() is false afterwards and no other
  // box appears.
  about->cmdOK->click();
  EXPECT_FALSE(configHost->about().loaded());
  EXPECT_TRUE(dialogs.nothingShown());
}

// Three rounds. With no registry value, the unavailable message appears and nothing starts. With a
// PATH value, exactly that program starts, space included, and no message appears. When the start
// returns false, the message appears again.
TEST_F(Menus, SystemInfoStartsTheProgramTheRegistryNamesOrSaysItIsUnavailable) {
  // The in-memory registry is installed before start(), so the application reads this registry
  // from the start.
  platform::MemoryRegistry registry;
  platform.registry = &registry;
  std::vector<std::string> started;
  bool startWorks = true;
  platform.startProgram = [&](const std::string& program) {
    started.push_back(program);
    return startWorks;
  };
  start();
  main().itemAbout_Click();
  quillet::frmAbout& about = *configHost->about().ifLoaded();

  about.cmdSysInfo->click();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"System Information Is Unavailable At This Time"});
  EXPECT_TRUE(started.empty());

  registry.createKey(platform::RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO")
      ->setValue("PATH", platform::RegistryValue::text("/usr/bin/sys info"));
  about.cmdSysInfo->click();
  EXPECT_TRUE(dialogs.nothingShown());
  EXPECT_EQ(started, std::vector<std::string>{"/usr/bin/sys info"});
  EXPECT_FALSE(about.isHidden());  // the box stays open

  // startWorks is captured by reference, so changing it here changes what the next start returns.
  startWorks = false;
  about.cmdSysInfo->click();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"System Information Is Unavailable At This Time"});
}

TEST_F(Menus, WithoutTheAdapterPathTheFirmwareItemSaysSoAndSendsNothing) {
  start();
  // The adapter is open, but the parallel port is chosen.
  config().Btn_ParallelPort_Click();
  // Choosing the parallel port and unchecking serial takes the USB path out of use while the
  // adapter stays open.
  config().ChkSerialPort->setChecked(false);
  // The frame count is taken here, not assumed to be zero, so the check covers only what the menu
  // item sends.
  const auto framesBefore = adapter->frames().size();
  main().itemUpdateDongle->trigger();
  EXPECT_EQ(
      dialogs.takeMessages(),
      std::vector<std::string>{"There is no USB connection to a working dongle.  Firmware update mode cannot be set."});
  EXPECT_EQ(adapter->frames().size(), framesBefore);
  EXPECT_FALSE(g().FirmwareUpdateRequest);
}

TEST_F(Menus, WithoutAnAdapterTheFirmwareItemSaysSo) {
  // The adapter is marked absent before start(), so the program runs with no device open.
  adapter->behaviour.absent = true;
  start();
  main().itemUpdateDongle_Click();
  EXPECT_EQ(
      dialogs.takeMessages(),
      std::vector<std::string>{"There is no USB connection to a working dongle.  Firmware update mode cannot be set."});
  EXPECT_TRUE(adapter->frames().empty());
}

TEST_F(Menus, NoToTheFirmwareQuestionSendsNothing) {
  start();
  // The queued answer is used by the next Yes/No box; with No, no frame may go out and the request
  // flag must stay false.
  dialogs.answer(platform::MsgAnswer::No);
  main().itemUpdateDongle_Click();
  const auto boxes = dialogs.take();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "Are you sure you want to set the dongle to firmware update mode?  This operation cannot be undone.");
  EXPECT_EQ(boxes[0].title, "");
  EXPECT_EQ(boxes[0].buttons, platform::MsgButtons::YesNo);
  EXPECT_EQ(boxes[0].icon, platform::MsgIcon::None);
  EXPECT_TRUE(adapter->frames().empty());
  EXPECT_FALSE(g().FirmwareUpdateRequest);
}

// The same request runs at 8 and at 16 bits; start() inside the loop begins each round afresh.
TEST_F(Menus, TheFirmwareRequestIsOneZeroWordOfTheLengthInForceWithMode7) {
  for (const char* length : {"8", "16"}) {
    start();
    // The length is in force only after Apply; the ASSERT two lines down confirms this before the
    // request is made.
    config().cmbSPIWordLength->setEditText(length);
    config().cmdApply_Click();
    const int bits = std::atoi(length);
    ASSERT_EQ(g().SPIWordLength, bits);
    main().cmdSendContinuous->hide();  // the request does not stop sending
    dialogs.answer(platform::MsgAnswer::Yes);
    const auto before = adapter->frames().size();
    main().itemUpdateDongle_Click();
    ASSERT_EQ(adapter->frames().size(), before + 1) << length;
    const auto& frame = adapter->frames().back();
    // Byte 0's low six bits carry the word length and byte 1's low three bits carry mode 7; bytes
    // 3 to 7 must be zero. At 16 bits, frame[0] & 0x3F equals 16. Byte 2 is not checked.
    EXPECT_EQ(frame[0] & 0x3F, bits) << length;
    EXPECT_EQ(frame[1] & 0x07, 7) << length;
    for (int i = 3; i < 8; ++i) EXPECT_EQ(frame[i], 0) << length << " byte " << i;
    // The request flag is cleared again once the frame has gone out.
    EXPECT_FALSE(g().FirmwareUpdateRequest);
    EXPECT_TRUE(main().cmdSendContinuous->isHidden());
    auto boxes = dialogs.take();
    // There are two boxes: the Yes/No question first, then the confirmation at index 1.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text,
              "Dongle firmware update mode has been set.\nUse the Kelvo Manager application to\n"
              "update the dongle firmware.");
    EXPECT_EQ(boxes[1].buttons, platform::MsgButtons::OK);
    // The adapter has left SPI mode; back to SPI mode for the next round.
    std::filesystem::remove(sim::updateModeFile());
  }
}

TEST_F(Menus, AfterTheFirmwareRequestTheNextSendIsAnOrdinaryFrameOnTheTrace) {
  const TempDir files;
  // The adapter writes its trace into a temporary directory, which lives as long as files.
  adapter->tracePath = files.file("trace.txt");
  start();
  dialogs.answer(platform::MsgAnswer::Yes);
  main().itemUpdateDongle_Click();
  dialogs.take();
  // The simulated adapter leaves this file behind when it enters update mode.
  EXPECT_TRUE(std::filesystem::exists(sim::updateModeFile()));

  main().cmdSendOnce_Click();  // the adapter no longer answers
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Check the USB cable and restart program"});
  const auto trace = readLines(adapter->tracePath);
  std::vector<std::string> written;
  // Only lines starting with W are written frames; an empty line gives the terminating null at
  // index 0, so it is skipped as well.
  for (const auto& line : trace)
    if (line[0] == 'W') written.push_back(line);
  ASSERT_EQ(written.size(), 2u);
  // The request comes first and the ordinary send second; the two differ only in the second byte,
  // 77 against 70.
  EXPECT_EQ(written[0], "W 08 77 00 00 00 00 00 00");
  EXPECT_EQ(written[1], "W 08 70 00 00 00 00 00 00");
}

TEST_F(Menus, AFirmwareRequestRefusedBeforeItsFrameIsClearedAndNotConfirmed) {
  start();
  // 41 is refused before any frame is built, so the second box is the refusal, not the
  // confirmation.
  g().SPIWordLength = 41;  // longer than the adapter takes
  dialogs.answer(platform::MsgAnswer::Yes);
  main().itemUpdateDongle_Click();
  auto boxes = dialogs.take();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, "USB Mode only supports 40 bits maximum at this time.");
  EXPECT_FALSE(g().FirmwareUpdateRequest);
  EXPECT_TRUE(adapter->frames().empty());
}

class ExitRoad : public QuilletFixture {};

// Three cases. Changed and Yes saves once. Changed and No saves nothing. Unchanged asks nothing
// and saves nothing. Every case ends with the adapter closed, the configuration dialog unloaded
// and exactly one program end.
TEST_F(ExitRoad, TheSaveQuestionComesOnceBeforeThePipesCloseAndTheDialogsUnload) {
  struct Case {
    bool changed;
    platform::MsgAnswer answer;
    int saves;
  } cases[] = {{true, platform::MsgAnswer::Yes, 1}, {true, platform::MsgAnswer::No, 0}, {false, {}, 0}};
  for (const auto& c : cases) {
    start();
    int saves = 0;
    // The checks inside the callback run at the moment of saving, which shows that the save
    // happens before the adapter closes and the dialog unloads.
    app->saveConfigurationFile = [&] {
      ++saves;
      // What is saved is what is in force: the dialog still loaded, the
      // adapter still open.
      EXPECT_TRUE(configHost->loaded());
      EXPECT_EQ(adapter->openHandles(), 2);
    };
    g().ConfigChanged = c.changed ? g().FlagOn : g().FlagOff;
    if (c.changed) dialogs.answer(c.answer);
    // Comparing with the count taken before the exit lets the same counter serve every round of
    // the loop.
    const int endsBefore = programEnds;
    main().itemExit->trigger();
    const auto boxes = dialogs.take();
    ASSERT_EQ(boxes.size(), c.changed ? 1u : 0u);
    if (c.changed) {
      EXPECT_EQ(boxes[0].text, "Save configuration before exiting?");
    }
    EXPECT_EQ(saves, c.saves);
    EXPECT_EQ(adapter->openHandles(), 0);
    EXPECT_FALSE(configHost->loaded());
    EXPECT_EQ(programEnds, endsBefore + 1);
  }
}
