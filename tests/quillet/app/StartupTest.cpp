// Start-up, the adapter's open and pipe set-up, and the ways out.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabBar>
#include <fstream>

#include "tests/quillet/support/QuilletFixture.h"

using testing_support::QuilletFixture;
using testing_support::TempDir;

namespace {
// The exact call log expected from the adapter after a start that finds it: two endpoints are
// created and opened, the device is configured, and the reading pipe starts before the writing
// pipe. Any missing, extra or reordered call fails the comparison in the first test.
const std::vector<std::string> kPipeSetUp = {
    "E1 create", "E2 create", "E1 enumerate", "E1 open 0", "E2 open 0", "E1 setConfiguration 0 0 4096",
    "E1 setInterface 0", "E1 bind 0x81", "E1 resetPipe", "E1 startReading 8 3 5", "E2 bind 0x02",
    "E2 startWriting 8 3 5 0"};
}

class Startup : public QuilletFixture {};

// With the adapter present, start() must connect without a message, take the USB layout in both
// forms and leave the main window with only two tabs.
TEST_F(Startup, WithTheAdapterThePipesAreSetUpInOrderAndTheUsbLayoutApplies) {
  start();
  EXPECT_TRUE(dialogs.nothingShown());
  EXPECT_TRUE(g().USBConnected);
  EXPECT_EQ(adapter->calls(), kPipeSetUp);
  EXPECT_TRUE(config().ChkSerialPort->isChecked());
  EXPECT_FALSE(config().frameUSBExtraPins->isHidden());
  EXPECT_TRUE(config().framePortPins->isHidden());
  EXPECT_TRUE(main().Command1->isHidden());
  EXPECT_FALSE(main().Command1->isEnabled());
  EXPECT_EQ(g().BuildNumber, 4457);
  EXPECT_EQ(g().SPIWordLength, 8);
  EXPECT_EQ(main().TabStripMain->count(), 2);
  EXPECT_TRUE(main().lblConfigNag->isHidden());
  EXPECT_TRUE(main().isVisible());
}

// With no adapter, start() shows nothing, keeps the parallel pin frame as designed and shows one
// bit button for each bit of the default 8-bit word.
TEST_F(Startup, WithoutAnAdapterItIsSilentAndTheUsbBoxEndsUncheckedAndDisabled) {
  adapter->behaviour.absent = true;
  start();
  EXPECT_TRUE(dialogs.nothingShown());
  EXPECT_FALSE(g().USBConnected);
  EXPECT_FALSE(config().ChkSerialPort->isChecked());
  EXPECT_FALSE(config().ChkSerialPort->isEnabled());
  // The design layout stays: no parallel port has been found.
  EXPECT_FALSE(config().framePortPins->isHidden());
  EXPECT_TRUE(config().frameUSBExtraPins->isHidden());
  EXPECT_EQ(g().SPIWordLength, 8);
  int shown = 0;
  for (const auto& [i, button] : main().cmdSI_single) shown += !button->isHidden();
  EXPECT_EQ(shown, 8);
}

// An adapter that is found but fails to open gets the same layout as no adapter. An openHandles()
// of 0 shows that the failed open left no handle behind.
TEST_F(Startup, AnAdapterThatCannotBeOpenedGetsTheParallelLayout) {
  adapter->behaviour.openFails = true;
  start();
  EXPECT_TRUE(dialogs.nothingShown());
  EXPECT_FALSE(g().USBConnected);
  EXPECT_FALSE(config().ChkSerialPort->isEnabled());
  EXPECT_FALSE(config().framePortPins->isHidden());
  EXPECT_FALSE(config().frameStandardPins->isHidden());
  EXPECT_TRUE(config().frameUSBExtraPins->isHidden());
  EXPECT_FALSE(config().cmbPortsAvailable->isHidden());
  EXPECT_TRUE(config().cmbPortsAvailable->isEnabled());
  EXPECT_EQ(adapter->openHandles(), 0);
}

TEST_F(Startup, OpeningAgainClosesTheOldPipesFirstAndKeepsTheConnection) {
  start();
  // Each round reopens the pipes. Two handles after each round means the previous pair was closed
  // rather than added to.
  for (int round = 0; round < 2; ++round) {
    main().Start_USB();
    EXPECT_TRUE(g().USBConnected);
    EXPECT_TRUE(config().ChkSerialPort->isChecked());
    EXPECT_EQ(adapter->openHandles(), 2);
  }
  // The first pair was stopped, released and closed before the next was made.
  const auto& calls = adapter->calls();
  // Iterators into one call log compare by position, so closeE1 before createE3 means the old
  // first endpoint was closed before a third was created.
  const auto closeE1 = std::find(calls.begin(), calls.end(), "E1 close");
  const auto createE3 = std::find(calls.begin(), calls.end(), "E3 create");
  ASSERT_NE(closeE1, calls.end());
  EXPECT_LT(closeE1, createE3);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "E2 close"), calls.end());
  // And the new pipes work.
  g().resizeWordToSend(8);
  // A transfer after the reopen must succeed and bring back the bit that was set.
  g().WordToSend[0] = 1;
  EXPECT_TRUE(main().SendSPI());
  EXPECT_EQ(g().WordReceived[0], 1);
}

// Each case passes one command line to Main. It expects either the single invalid-name message
// with no open, or no message, with one open for the readable file and none for an empty line.
TEST_F(Startup, CommandLineNamesTheConfigurationFile) {
  const TempDir files;
  // Writes a small regular file, so a.spi exists while the folder and missing.spi cases do not
  // name one.
  std::ofstream(files.file("a.spi")) << "[x]\n";
  struct Case {
    std::string line;
    bool message;
  } cases[] = {
      {"", false},
      {files.path.string(), true},                          // a folder
      {"\"" + files.file("a.spi") + "\"", true},             // quotes stay part of the name
      {files.file("missing.spi"), true},
      {files.file("a.spi"), false},
  };
  for (const auto& c : cases) {
    int opened = 0;
    // The app and dialog host are rebuilt for each case so that state set by Main in one case does
    // not reach the next. The open hook is swapped for a counter, so opens are counted instead of
    // performed.
    app.reset();
    configHost.reset();
    app = std::make_unique<quillet::QuilletApp>(platform);
    configHost = std::make_unique<quillet::ConfigDialogHost>(*app);
    app->configDialog = configHost.get();
    app->openConfigurationFile = [&opened] { ++opened; };
    app->Main(c.line);
    const auto messages = dialogs.takeMessages();
    if (c.message) {
      EXPECT_EQ(messages, std::vector<std::string>{"Invalid configuration file name specified on the command line."})
          << c.line;
      EXPECT_EQ(opened, 0);
    } else {
      EXPECT_TRUE(messages.empty()) << c.line;
      EXPECT_EQ(opened, c.line.empty() ? 0 : 1) << c.line;
      EXPECT_EQ(g().OpenFromCommandLine, !c.line.empty());
    }
  }
}

// Opening the configuration editor stops continuous sending first, which shows as the send button
// being visible again; the dialog must also be modeless.
TEST_F(Startup, EditConfigurationShowsTheDialogBesideTheMainWindow) {
  start();
  main().cmdSendContinuous->hide();
  main().itemPortOptions->trigger();
  EXPECT_FALSE(config().isHidden());
  EXPECT_FALSE(config().isModal());
  EXPECT_FALSE(main().cmdSendContinuous->isHidden());  // sending stopped first
}

// joinCommandLine skips argv[0] and joins the rest with single blanks, keeping quotes as typed.
// With argc 1 there is nothing to join, so the result is empty.
TEST_F(Startup, JoinsTheArgumentsAfterTheProgramNameWithSingleBlanks) {
  char a0[] = "quillet", a1[] = "my", a2[] = "file.spi", a3[] = "\"q\"";
  char* argv[] = {a0, a1, a2, a3, nullptr};
  EXPECT_EQ(quillet::joinCommandLine(4, argv), "my file.spi \"q\"");
  EXPECT_EQ(quillet::joinCommandLine(1, argv), "");
}

// FileExists maps a drive C path onto the fixture's cRoot folder, so the answer follows whether
// the file exists there.
TEST_F(Startup, MarkerFilesOnDriveCAreLookedUpUnderTheCRoot) {
  start();
  EXPECT_FALSE(app->FileExists("C:\\CorvinCVBopt.txt"));
  std::ofstream(cRoot.file("CorvinCVBopt.txt")) << "";
  EXPECT_TRUE(app->FileExists("C:\\CorvinCVBopt.txt"));
}

class Shutdown : public QuilletFixture {};

// A changed configuration gives exactly one Yes/No box on close. Answering No skips the save hook,
// and the program still ends once.
TEST_F(Shutdown, ClosingAfterAChangeAsksOnceAndNoEndsWithoutSaving) {
  start();
  int saves = 0;
  app->saveConfigurationFile = [&saves] { ++saves; };
  g().ConfigChanged = g().FlagOn;
  dialogs.answer(platform::MsgAnswer::No);
  main().close();
  const auto boxes = dialogs.take();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Save configuration before exiting?");
  EXPECT_EQ(boxes[0].title, "Last Chance to Save");
  EXPECT_EQ(boxes[0].buttons, platform::MsgButtons::YesNo);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(programEnds, 1);
}

TEST_F(Shutdown, YesSavesAndAnUnchangedConfigurationEndsWithoutAQuestion) {
  start();
  int saves = 0;
  app->saveConfigurationFile = [&saves] { ++saves; };
  g().ConfigChanged = g().FlagOn;
  dialogs.answer(platform::MsgAnswer::Yes);
  main().close();
  dialogs.take();
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(programEnds, 1);

  // A second start in the same test, with an unchanged configuration, closes without a box.
  // programEnds keeps counting across both starts.
  start();
  main().close();
  EXPECT_TRUE(dialogs.nothingShown());
  EXPECT_EQ(programEnds, 2);
}

// Exit stops continuous sending, then shuts the pipes in the order the last six calls show: writer
// stopped before reader, the reading endpoint unbound and released, then both closed. Both forms
// end unloaded.
TEST_F(Shutdown, ExitStopsSendingShutsThePipesAndUnloadsTheDialog) {
  start();
  quillet::frmMain& window = main();
  window.cmdSendContinuous->hide();
  window.cmdStopContinuous->show();
  window.itemExit_Click();
  EXPECT_FALSE(window.cmdSendContinuous->isHidden());
  const auto& calls = adapter->calls();
  const std::vector<std::string> tail(calls.end() - 6, calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"E2 stopWriting", "E1 stopReading", "E1 unbind", "E1 releaseDevice",
                                            "E1 close", "E2 close"}));
  EXPECT_FALSE(configHost->loaded());
  EXPECT_FALSE(app->mainForm.loaded());
  EXPECT_EQ(programEnds, 1);
}
