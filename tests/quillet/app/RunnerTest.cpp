// The command-list runner, continuous sending with its log policy, waits on
// the fake clock, and the extra pins over the adapter and the simulated port.
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <functional>

#include "quillet/core/LogText.h"
#include "tests/quillet/app/QuickCommandFixture.h"

using testing_support::messageOf;
using testing_support::nameOf;
using testing_support::QuickCommandFixture;
using testing_support::reachesTheAdapter;
using testing_support::WordFailure;

namespace {

using Lines = std::vector<std::string>;

// Runner fixture: it saves quick commands "A" and "B", leaves 0x5A as the single-word tab's word,
// and records the clock at each transfer. Tests steer runs from inside the event loop through
// clock.onYield hooks.
class Runner : public QuickCommandFixture {
 protected:
  void SetUp() override {
    QuickCommandFixture::SetUp();
    // Each name's first character is composed and then saved under that name. The tests then
    // expect command "A" to put byte 'A' on the wire and "B" to put 'B'.
    for (const char* name : {"A", "B"}) {
      compose(name[0]);
      save(name);
    }
    // Composed after the saves, so it stays as the single-word tab's word. Tab-1 runs expect this
    // byte, 0x5A, to go out.
    compose(0x5A);
    // The clock reading at each transfer, taken where the adapter path starts.
    app->engineLinks.hideSpareTexts = [this] { sendTimes.push_back(clock.peek()); };
  }
  // TabStripMain indices are zero-based while g().ActiveMainTab is one-based (index 2 reads back
  // as tab 3 below), so index 1 is the command-list tab.
  void onBatchTab() { main().TabStripMain->setCurrentIndex(1); }
  // Tests read the single-word tab's log and check elsewhere that the command-list tab's log holds
  // the same lines.
  Lines log() { return main().lstSessionLogSingle->lines(); }
  // Builds the lines one 8-bit transfer logs when the word received equals the word sent. For
  // example, entry('A') formats the eight bits of 0x41 for both.
  static Lines entry(unsigned value) {
    const auto word = bits(8, value);
    return quillet::transferLogLines(word, word, 8, false);
  }
  // Concatenates groups of log lines in the given order.
  static Lines join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }
  // The data byte of every transfer frame since `from`.
  std::vector<int> sentBytes(size_t from = 0) {
    std::vector<int> out;
    // The low six bits of byte 0 hold the word length, as the 16-bit test reads them. Frames with
    // zero there are left out. Byte 3 is the first data byte, which for an 8-bit command is the
    // whole word.
    for (size_t i = from; i < adapter->frames().size(); ++i)
      if ((adapter->frames()[i][0] & 0x3F) != 0) out.push_back(adapter->frames()[i][3]);
    return out;
  }
  // Runs `action` at the n-th pass of the event loop from now on (once).
  void atYield(int n, std::function<void()> action) {
    // The target is an absolute yield count: with 3 yields so far and n = 5, the action fires when
    // the count reaches 8. The hook replaces any earlier onYield and matches only that exact pass.
    const int at = clock.yields() + n;
    clock.onYield = [this, at, action] {
      if (clock.yields() == at) action();
    };
  }
  // Continuous sending for `passes` passes of its loop, then Stop.
  void runContinuous(int passes) {
    // cmdSendContinuous_Click returns only after the run has stopped, so Stop must be scheduled
    // before it. The hook is cleared afterwards so it cannot fire in a later run.
    atYield(passes, [this] { main().cmdStopContinuous_Click(); });
    main().cmdSendContinuous_Click();
    clock.onYield = nullptr;
  }
  // True when both send buttons are shown and enabled and Cancel and Stop are hidden. This is the
  // button state every finished run is expected to leave.
  bool idle() {
    return !main().cmdSendOnce->isHidden() && main().cmdSendOnce->isEnabled() &&
           !main().cmdSendContinuous->isHidden() && main().cmdSendContinuous->isEnabled() &&
           main().cmdCancelSingle->isHidden() && main().cmdStopContinuous->isHidden();
  }

  // Filled by the hook installed in SetUp, one reading per transfer. The readings are in clock
  // milliseconds, as the 2 s wait checks show.
  std::vector<std::int64_t> sendTimes;
};

TEST_F(Runner, AWaitBetweenTwoCommandsLogsItsLinesAndHoldsTheSecondBack) {
  onBatchTab();
  setLines({"A", "* Wait 2 s", "B"});
  main().cmdSendOnce_Click();
  EXPECT_TRUE(dialogs.nothingShown());
  EXPECT_EQ(log(), join({entry('A'), {"Waiting 2 s ...", "Done Waiting", " "}, entry('B')}));
  EXPECT_EQ(main().lstSessionLogMult->lines(), log());
  EXPECT_EQ(sentBytes(), (std::vector<int>{'A', 'B'}));
  ASSERT_EQ(sendTimes.size(), 2u);
  // A and B are at least the 2000 ms wait apart, with less than 100 ms of slack.
  EXPECT_GE(sendTimes[1] - sendTimes[0], 2000);
  EXPECT_LT(sendTimes[1] - sendTimes[0], 2100);
  EXPECT_GT(clock.yields(), 1) << "the wait lets the event loop run";
  EXPECT_TRUE(idle());
}

TEST_F(Runner, CancelEndsTheWaitAtOnceAndTheNextCommandIsStillSent) {
  onBatchTab();
  setLines({"A", "* Wait 2 s", "B"});
  // The tenth yield falls inside the 2 s wait. Cancel there still logs the wait's lines and lets B
  // go out less than 100 ms after A.
  atYield(10, [this] {
    EXPECT_FALSE(main().cmdCancelSingle->isHidden());
    main().cmdCancelSingle_Click();
  });
  main().cmdSendOnce_Click();
  EXPECT_EQ(sentBytes(), (std::vector<int>{'A', 'B'}));
  ASSERT_EQ(sendTimes.size(), 2u);
  EXPECT_LT(sendTimes[1] - sendTimes[0], 100);
  EXPECT_EQ(log(), join({entry('A'), {"Waiting 2 s ...", "Done Waiting", " "}, entry('B')}));
  EXPECT_TRUE(idle());
}

TEST_F(Runner, ContinuousSendingLogsFiveStepsThenSuspendsOnBothTabs) {
  struct Case {
    int tab;
    Lines list;
    int expectedByte;
  } cases[] = {{1, {}, 0x5A}, {2, {"A"}, 'A'}};
  for (const auto& c : cases) {
    main().TabStripMain->setCurrentIndex(c.tab - 1);
    main().cmdClearLogSingle_Click();
    main().lstCommandsToSend->clear();
    for (const auto& line : c.list) main().lstCommandsToSend->addItem(QString::fromStdString(line));
    const size_t from = adapter->frames().size();
    runContinuous(8);
    Lines expected;
    // Only the first five passes are logged, followed by one suspend notice, even though all eight
    // passes reach the adapter.
    for (int i = 0; i < 5; ++i) expected = join({expected, entry(c.expectedByte)});
    expected = join({expected, {"Continuous Send Log Suspended", " "}});
    EXPECT_EQ(log(), expected) << "tab " << c.tab;
    EXPECT_EQ(sentBytes(from), std::vector<int>(8, c.expectedByte)) << "tab " << c.tab;
    // Stop leaves ContinuousCount at 1 after each run.
    EXPECT_EQ(g().ContinuousCount, 1);
    EXPECT_TRUE(idle());
  }
}

TEST_F(Runner, WithTheLogOffInContinuousModeOnlyTheNoticeIsLogged) {
  config().optLogOff->setChecked(true);
  config().cmdApply_Click();
  // Applying with optLogOff checked is expected to set ContinuousLogOn to FlagOff.
  ASSERT_EQ(g().ContinuousLogOn, g().FlagOff);
  for (int tab : {1, 2}) {
    main().TabStripMain->setCurrentIndex(tab - 1);
    setLines({"A", "B"});
    main().cmdClearLogSingle_Click();
    const size_t from = adapter->frames().size();
    runContinuous(4);
    EXPECT_EQ(log(), (Lines{"Continuous Send Log Disabled", " "})) << "tab " << tab;
    // On tab 1 each pass sends one word; on tab 2 each pass sends both listed commands. Four
    // passes therefore give 4 and 8 words.
    EXPECT_EQ(sentBytes(from).size(), tab == 1 ? 4u : 8u);
  }
}

TEST_F(Runner, AContinuousListLogsItsFirstPassesAndSuspendsAfterTheirLastLine) {
  onBatchTab();
  setLines({"A", "B"});
  // With MessageLimit 2, only the first two passes of the A,B list are logged. Four passes send
  // eight words but log four entries and then the notice.
  g().MessageLimit = 2;
  runContinuous(4);
  EXPECT_EQ(log(), join({entry('A'), entry('B'), entry('A'), entry('B'), {"Continuous Send Log Suspended", " "}}));
  EXPECT_EQ(sentBytes().size(), 8u);

  // "Forever" logs every pass; the count stops at the limit + 1.
  config().optLogForever->setChecked(true);
  g().MessageLimit = 3;
  main().cmdClearLogSingle_Click();
  int highest = 0;
  // start is captured when the hook is made, so Stop comes on this run's tenth yield. highest
  // keeps the peak ContinuousCount seen at any yield.
  clock.onYield = [&, start = clock.yields()] {
    highest = std::max(highest, g().ContinuousCount);
    if (clock.yields() - start == 10) main().cmdStopContinuous_Click();
  };
  main().cmdSendContinuous_Click();
  clock.onYield = nullptr;
  Lines every;
  for (int pass = 0; pass < 10; ++pass) every = join({every, entry('A'), entry('B')});
  EXPECT_EQ(log(), every);
  EXPECT_EQ(highest, 4);
}

TEST_F(Runner, APauseGoesOnWithOkAndEndsTheRunWithCancel) {
  onBatchTab();
  setLines({"A", "* Pause", "B"});
  // dialogs.answer sets the reply for the next message box; OK lets the pass go on to B.
  dialogs.answer(platform::MsgAnswer::OK);
  main().cmdSendOnce_Click();
  auto boxes = dialogs.take();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "SPI routine paused.  Click OK to continue,\nor click Cancel to stop.");
  EXPECT_EQ(boxes[0].title, "SPI Transfers Paused");
  EXPECT_EQ(boxes[0].buttons, platform::MsgButtons::OKCancel);
  EXPECT_EQ(boxes[0].icon, platform::MsgIcon::Information);
  EXPECT_EQ(sentBytes(), (std::vector<int>{'A', 'B'}));

  // Cancel in continuous sending: the run ends and the buttons are idle.
  dialogs.answer(platform::MsgAnswer::Cancel);
  // With Cancel, the continuous run ends at the pause after the first pass's A. The pause box is
  // shown only once.
  const size_t from = adapter->frames().size();
  main().cmdSendContinuous_Click();
  EXPECT_EQ(dialogs.take().size(), 1u);
  EXPECT_EQ(sentBytes(from), std::vector<int>{'A'});
  EXPECT_TRUE(idle());
}

TEST_F(Runner, BadLinesShowTheirMessageAndEndTheRunExceptAnUnknownLevel) {
  // A name must match a saved command exactly; "A " with its trailing space does not. A Set line
  // with an unrecognized level still lets B go out but ends the run. An unknown pin name, or a
  // negative or zero wait, is passed over silently and the run goes on.
  struct Case {
    Lines list;
    const char* message;  // nullptr: none
    std::vector<int> sent;
    bool stillContinuous;
  } cases[] = {
      {{"gone", "B"}, "No Quick Commands are selected!", {}, false},
      {{"A ", "B"}, "No Quick Commands are selected!", {}, false},
      {{"* Foo", "B"}, "There was a problem.  No match found for '*' command.", {}, false},
      {{"*", "B"}, "There was a problem.  No match found for '*' command.", {}, false},
      {{"* Wait 2", "B"}, "There was a problem converting the units.", {}, false},
      {{"* Wait 2 weeks", "B"}, "There was a problem converting the units.", {}, false},
      {{"* Wait 24 days", "B"},
       "Wait time cannot be greater than 2 billion milliseconds,\n2 million seconds, 33333 minutes, 555 hours, or 23 "
       "days.",
       {},
       false},
      {{"* Set MID: Data 0", "B"}, "Internal Error.  Couldn't determine High or Low.", {'B'}, false},
      {{"* Set", "B"}, "Internal Error.  Couldn't determine High or Low.", {'B'}, false},
      {{"* Set HIGH: nowhere", "B"}, nullptr, {'B'}, true},
      {{"* Wait -5 s", "* Wait 0 ms", "B"}, nullptr, {'B'}, true},
  };
  onBatchTab();
  for (const auto& c : cases) {
    main().lstCommandsToSend->clear();
    for (const auto& line : c.list) main().lstCommandsToSend->addItem(QString::fromStdString(line));
    // Continuous mode is put in place around one DoSPIMultiple pass, so continuous() afterwards
    // shows whether the bad line ended the run.
    pretendContinuous();
    const size_t from = adapter->frames().size();
    main().DoSPIMultiple();
    const auto messages = dialogs.takeMessages();
    if (c.message) {
      EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.list[0];
    } else {
      EXPECT_TRUE(messages.empty()) << c.list[0];
    }
    EXPECT_EQ(sentBytes(from), c.sent) << c.list[0];
    EXPECT_EQ(continuous(), c.stillContinuous) << c.list[0];
    // Stop clears continuous mode before the next case.
    main().cmdStopContinuous_Click();
  }
}

TEST_F(Runner, AFullLogSendsNothing) {
  onBatchTab();
  setLines({"A"});
  // Filling the log to LogCapacity makes the full-log check refuse the pass before any word goes
  // out, and continuous sending ends.
  main().lstSessionLogMult->addLines(Lines(g().LogCapacity, "x"));
  pretendContinuous();
  main().DoSPIMultiple();
  EXPECT_EQ(dialogs.takeMessages(),
            std::vector<std::string>{"The Session Log is full.  Please save or clear the log before continuing.\n"
                                     "The last SPI word will not be sent."});
  EXPECT_TRUE(sentBytes().empty());
  EXPECT_FALSE(continuous());
}

// Each parameter pairs one way a word can fail with whether the list is sent continuously or once.
class RunnerFailedWord : public Runner, public ::testing::WithParamInterface<std::tuple<WordFailure, bool>> {};

// A failed transfer says so once and ends the pass unlogged; continuous
// sending ends with it.
TEST_P(RunnerFailedWord, EndsThePassUnlogged) {
  const auto [kind, continuousSending] = GetParam();
  onBatchTab();
  setLines({"A", "B"});
  failWords(kind);
  const size_t from = adapter->frames().size();
  if (continuousSending)
    runContinuous(8);
  else
    main().cmdSendOnce_Click();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{messageOf(kind)});
  // A reaches the adapter only for failures that happen after the frame is written. B is never
  // sent, because the failure ends the pass.
  EXPECT_EQ(sentBytes(from), reachesTheAdapter(kind) ? std::vector<int>{'A'} : std::vector<int>{});
  // The failed A is not logged, and no pass gets as far as logging anything else.
  EXPECT_TRUE(log().empty());
  EXPECT_TRUE(idle());
}

INSTANTIATE_TEST_SUITE_P(Table, RunnerFailedWord,
                         ::testing::Combine(::testing::ValuesIn(testing_support::kBitWordFailures), ::testing::Bool()),
                         [](const auto& info) {
                           // Test names join the failure's name with Continuous or Once.
                           return std::string(nameOf(std::get<0>(info.param))) +
                                  (std::get<1>(info.param) ? "Continuous" : "Once");
                         });

TEST_F(Runner, SetLinesSelectThePinsOptionOrLogThatItIsThereAlready) {
  onBatchTab();
  // The first HIGH and the first LOW each change the pin and send one SetNow frame. That frame
  // carries the single-word tab's 0x5A and is logged as a transfer. Each repeat only logs an
  // "already" line, which is why exactly two frames are expected.
  setLines({"* Set HIGH: Data 0", "* Set HIGH: Data 0", "* Set LOW: Data 0", "* Set LOW: Data 0"});
  const size_t from = adapter->frames().size();
  main().DoSPIMultiple();
  EXPECT_TRUE(dialogs.nothingShown());
  ASSERT_EQ(adapter->frames().size(), from + 2);
  EXPECT_EQ(adapter->frames()[from][0], 0x48);  // SetNow with the single-word tab's word
  EXPECT_EQ(adapter->frames()[from][2], 0x01);
  EXPECT_EQ(adapter->frames()[from + 1][2], 0x00);
  // Setting the pin LOW unchecks its HIGH option.
  EXPECT_FALSE(main().optSetHighNow[0]->isChecked());
  EXPECT_EQ(log(), join({entry(0x5A),
                         {"Set HIGH: Data 0 (already high)", " "},
                         entry(0x5A),
                         {"Set LOW: Data 0 (already low)", " "}}));
  // In continuous sending the "already" lines follow the status rule.
  g().MessageLimit = 0;
  // With MessageLimit 0 in continuous mode, neither the SetNow transfers nor the "already" lines
  // are logged.
  main().cmdClearLogSingle_Click();
  pretendContinuous();
  main().DoSPIMultiple();
  EXPECT_TRUE(log().empty());
}

// Whatever a wait lets run, the pass reads each line again when its turn
// comes and sends the word of the length then in force.
TEST_F(Runner, WhatRunsDuringAWaitLeavesThePassNothingStale) {
  struct Case {
    const char* what;
    std::function<void()> during;
    std::vector<int> sent;
  } cases[] = {
      {"lines removed", [this] { main().cmdClearMultiple_Click(); }, {'A'}},
      {"a line removed", [this] { delete main().lstCommandsToSend->takeItem(2); }, {'A', 'A'}},
      {"lines added", [this] { main().lstCommandsToSend->addItem("B"); }, {'A', 'B', 'A'}},
      {"the command deleted",
       [this] {
         pickQuickCommand(1);
         main().cmdDeleteQC_Click();
       },
       {'A', 'A'}},
      {"a batch chosen",
       [this] {
         main().lstBatchList.create("other", {"A"});
         main().appendBatchName("other");
         main().chooseBatchItem(0);
       },
       {'A'}},
      {"a new send", [this] { main().cmdSendOnce_Click(); }, {'A', 'A', 'B', 'A', 'B', 'A'}},
  };
  onBatchTab();
  // Each case starts from A, wait 1 s, B, A, and acts at the fifth yield, inside the wait. When
  // the wait ends, the pass goes on at index 2 of the list as it stands then. Deleting item 2
  // leaves A there, so A,A is sent; clearing the list leaves only the first A. A nested send runs
  // A, B, A to the end inside the wait before the outer pass sends B, A.
  for (const auto& c : cases) {
    setLines({"A", "* Wait 1 s", "B", "A"});
    const size_t from = adapter->frames().size();
    atYield(5, c.during);
    main().cmdSendOnce_Click();
    clock.onYield = nullptr;
    EXPECT_EQ(sentBytes(from), c.sent) << c.what;
    EXPECT_TRUE(idle()) << c.what;
    dialogs.take();
    // The "other" batch is removed so the next case can create it again.
    main().clearBatches();
    // The deletion case removes command B, so it is composed and saved again for the cases that
    // follow.
    if (quillet::findQuickCommand(g(), "B") < 0) {
      compose('B');
      save("B");
    }
  }
}

TEST_F(Runner, ALengthForcedDuringAWaitIsTheLengthTheNextCommandGoesOutIn) {
  onBatchTab();
  setLines({"A", "* Wait 1 s", "B"});
  // The length is changed to 16 during the wait, after A has gone out as 8 bits.
  atYield(5, [this] { g().SPIWordLength = 16; });
  main().cmdSendOnce_Click();
  // The last frame is B's. Byte 0 reports 16 bits, and the 8-bit command sits in the lower byte,
  // 4.
  const auto& last = adapter->frames().back();
  EXPECT_EQ(last[0] & 0x3F, 16);
  EXPECT_EQ(last[3], 0x00);  // the 8-bit command, its missing bits 0
  EXPECT_EQ(last[4], 'B');
}

TEST_F(Runner, ADeviceTabChosenDuringAContinuousWaitEndsTheWait) {
  // The Strand option is enabled and applied so that tab index 2 is a device tab.
  config().CheckEnableStrand->setChecked(true);
  config().optMSBfirst->setChecked(true);
  config().cmdApply_Click();
  onBatchTab();
  setLines({"A", "* Wait 10 s", "B"});
  // The tab change stops the run and hides the send buttons.
  atYield(5, [this] { main().TabStripMain->setCurrentIndex(2); });
  // Leaving for the device tab cuts the 10 s wait short. B still goes out less than 100 ms after
  // A, and the run then stops.
  main().cmdSendContinuous_Click();
  clock.onYield = nullptr;
  ASSERT_EQ(sendTimes.size(), 2u);
  EXPECT_LT(sendTimes[1] - sendTimes[0], 100);
  EXPECT_EQ(sentBytes(), (std::vector<int>{'A', 'B'}));
  EXPECT_TRUE(main().cmdSendContinuous->isHidden() && main().cmdStopContinuous->isHidden());
}

TEST_F(Runner, ExitDuringAWaitEndsTheRunCleanly) {
  onBatchTab();
  setLines({"A", "* Wait 2 s", "B"});
  g().ConfigChanged = 0;
  int yieldsAfterExit = 0;
  bool exited = false;
  // Exit fires on the fifth yield, inside the wait. yieldsAfterExit must stay 0, meaning nothing
  // passes through the event loop again once the form is gone, and B is never sent.
  clock.onYield = [&] {
    if (exited) ++yieldsAfterExit;
    if (clock.yields() == 5) {
      exited = true;
      app->mainForm.get().itemExit_Click();
    }
  };
  main().cmdSendOnce_Click();
  clock.onYield = nullptr;
  // The exit ends the program once.
  EXPECT_EQ(programEnds, 1);
  EXPECT_EQ(sentBytes(), std::vector<int>{'A'});
  EXPECT_EQ(yieldsAfterExit, 0);
  EXPECT_FALSE(app->mainForm.loaded());
}

TEST_F(Runner, TheWindowsOwnFocusLossStopsContinuousSendingADeactivationDoesNot) {
  struct Case {
    Qt::FocusReason reason;
    int passes;
  } cases[] = {
      {Qt::ActiveWindowFocusReason, 6}, {Qt::PopupFocusReason, 6}, {Qt::OtherFocusReason, 3}, {Qt::TabFocusReason, 3}};
  for (const auto& c : cases) {
    const size_t from = adapter->frames().size();
    // One word goes out per pass on tab 1, so the frame count equals the number of passes run
    // before the stop.
    clock.onYield = [this, &c, start = clock.yields()] {
      const int pass = clock.yields() - start;
      if (pass == 3) {
        QFocusEvent lost(QEvent::FocusOut, c.reason);
        QApplication::sendEvent(&main(), &lost);
      }
      if (pass == 6) main().cmdStopContinuous_Click();
    };
    main().cmdSendContinuous_Click();
    clock.onYield = nullptr;
    EXPECT_EQ(sentBytes(from).size(), static_cast<size_t>(c.passes)) << c.reason;
  }
}

TEST_F(Runner, ContinuousOnThePelmarCTabChosenFromTab1SendsNothingUntilStop) {
  // Enabling PelmarC makes tab index 2 the PelmarC tab, which reads back as ActiveMainTab 3.
  config().CheckEnablePelmarC->setChecked(true);
  config().cmdApply_Click();
  main().TabStripMain->setCurrentIndex(2);
  ASSERT_EQ(g().ActiveMainTab, 3);
  ASSERT_FALSE(main().cmdSendContinuous->isHidden()) << "the PelmarC tab keeps the send buttons";
  const size_t from = adapter->frames().size();
  // Fifty yields of continuous sending there write no frame, log nothing and show no box, and Stop
  // still restores the idle buttons.
  runContinuous(50);
  EXPECT_EQ(adapter->frames().size(), from);
  EXPECT_TRUE(log().empty());
  EXPECT_TRUE(dialogs.nothingShown());
  EXPECT_TRUE(idle());
}

// ---------------------------------------------------------------- extra pins

TEST_F(Runner, AdapterPinsTravelInTheSetNowFrameAndEveryLaterOne) {
  // Row 3 is Data 3, row 8 Control 3 (the start-up apply enables all nine).
  ASSERT_EQ(main().lblSetNow[3]->text(), "Data 3");
  ASSERT_EQ(main().lblSetNow[8]->text(), "Control 3");
  // Checking HIGH sends a SetNow frame at once, with Data3's bit in byte 2.
  main().optSetHighNow[3]->setChecked(true);
  auto frame = adapter->frames().back();
  EXPECT_EQ(frame[0], 0x48);  // 8 bits, SetNow
  EXPECT_EQ(frame[2], 0x08);  // Data3
  EXPECT_EQ(frame[3], 0x5A);  // the single-word tab's word
  // The next ordinary send keeps the pin bit in byte 2. Byte 0 drops from 0x48 to 0x08 because
  // SetNow is no longer set.
  main().cmdSendOnce_Click();
  frame = adapter->frames().back();
  EXPECT_EQ(frame[0], 0x08);
  EXPECT_EQ(frame[2], 0x08);

  // Control3 adds 0x80 to byte 0 (0x48 becomes 0xC8) and leaves byte 2 for the data pins.
  main().optSetHighNow[8]->setChecked(true);
  EXPECT_EQ(adapter->frames().back()[0], 0xC8);  // Control3 and SetNow
  EXPECT_EQ(adapter->frames().back()[2], 0x08);
  main().cmdSendOnce_Click();
  EXPECT_EQ(adapter->frames().back()[0], 0x88);
  // Data3 low clears byte 2 to 0x00. Byte 0 stays 0xC8 because Control3 is still high.
  main().optSetLowNow[3]->setChecked(true);
  EXPECT_EQ(adapter->frames().back()[0], 0xC8);
  EXPECT_EQ(adapter->frames().back()[2], 0x00);
  main().optSetLowNow[8]->setChecked(true);
  EXPECT_EQ(adapter->frames().back()[0], 0x48);
  main().cmdSendOnce_Click();
  EXPECT_EQ(adapter->frames().back()[0], 0x08);
  // The send after the last SetNow frame leaves SetNowState off.
  EXPECT_EQ(g().SetNowState, g().FlagOff);
  // Each set-now transfer is logged as the transfer it is.
  EXPECT_EQ(log().size(), 7u * 5);
  EXPECT_TRUE(dialogs.nothingShown());
}

TEST_F(Runner, WithTheParallelPortChosenAPinIsSetThereNotOverTheOpenAdapter) {
  {
    // The blocker stops unchecking the serial-port box from running its handler, so only the state
    // set here changes.
    const QSignalBlocker quiet(config().ChkSerialPort);
    config().ChkSerialPort->setChecked(false);
  }
  g().LPTBaseAddress = 0x378;
  // The row labelled "Data 3" is looked up in DataPortPins by name, here at index 5. The register
  // check below expects bit 0x20 for it.
  g().DataPortPins[5].name = "Data 3";
  const size_t from = adapter->frames().size();
  main().optSetHighNow[3]->setChecked(true);
  // The pin goes to the port's data register. No adapter frame is written and ExtraPinBits stays
  // 0.
  EXPECT_EQ(adapter->frames().size(), from);
  EXPECT_EQ(g().ExtraPinBits[0], 0);
  EXPECT_EQ(port->dataRegister() & 0x20, 0x20);
  EXPECT_EQ(log(), (Lines{"Set HIGH: Data 3", " "}));
}

// ParallelPins fixture: with the adapter absent, the parallel-port button finds the simulated
// port. One data pin (LED) and four control pins C0 to C3 are then enabled, named and applied.
class ParallelPins : public QuickCommandFixture {
 protected:
  void SetUp() override {
    adapter->behaviour.absent = true;
    start();
    config().Btn_ParallelPort_Click();
    ASSERT_TRUE(g().ParallelPortFound);
    config().chkDataPinEnable[1]->setChecked(true);
    config().cmbDataPinAssignment[1]->setCurrentText("6");  // data bit 4
    config().txtDataPinName[1]->setText("LED");
    const char* pins[] = {"1", "14", "16", "17"};  // control bits 0 to 3
    for (int i = 0; i < 4; ++i) {
      config().chkControlPinEnable[i]->setChecked(true);
      config().cmbControlPinAssignment[i]->setCurrentText(pins[i]);
      config().txtControlPinName[i]->setText(QString("C%1").arg(i));
    }
    config().cmdApply_Click();
    ASSERT_TRUE(dialogs.nothingShown());
  }
};

TEST_F(ParallelPins, PinsSetNowWriteTheirRegisterWithTheConnectorsInversions) {
  // Rows: 0 LED, 1 C0 (pin 1), 2 C1 (pin 14), 3 C2 (pin 16), 4 C3 (pin 17).
  main().optSetHighNow[0]->setChecked(true);
  // LED is data bit 4 on connector pin 6.
  EXPECT_EQ(port->dataRegister() & 0x10, 0x10);
  EXPECT_TRUE(port->pins()[6]);
  struct Step {
    int row;
    bool high;
    int control;  // the control register's four bits afterwards
    int pin;
  } steps[] = {
      {1, true, 0x0A, 1},  {3, true, 0x0E, 16}, {4, true, 0x06, 17},
      {2, true, 0x04, 14}, {1, false, 0x05, 1}, {3, false, 0x01, 16},
  };
  // The table shows which control bits are inverted: C2 (pin 16, bit 2) sets its bit when high,
  // while C0, C1 and C3 clear theirs. For example, C3 high takes the register from 0x0E to 0x06.
  // In every step the connector pin itself reads the level asked for.
  for (const auto& s : steps) {
    (s.high ? main().optSetHighNow : main().optSetLowNow)[s.row]->setChecked(true);
    EXPECT_EQ(port->controlRegister() & 0x0F, s.control) << s.row << " " << s.high;
    EXPECT_EQ(port->pins()[s.pin], s.high) << "connector pin " << s.pin;
  }
  const Lines log = main().lstSessionLogSingle->lines();
  // Seven pin changes, LED plus the six steps, log two lines each. log[8] is the fifth change, C1
  // high, and log[10] the sixth, C0 low.
  ASSERT_EQ(log.size(), 14u);
  EXPECT_EQ(log[0], "Set HIGH: LED");
  EXPECT_EQ(log[1], " ");
  EXPECT_EQ(log[8], "Set HIGH: C1");
  EXPECT_EQ(log[10], "Set LOW: C0");
  EXPECT_EQ(main().lstSessionLogMult->lines(), log);
  EXPECT_TRUE(dialogs.nothingShown());
}

TEST_F(ParallelPins, ALabelInNeitherTableIsRefusedAndStopsContinuousSending) {
  // Row 5's label is changed to a name in neither pin table.
  main().lblSetNow[5]->setText("ghost");
  const int control = port->controlRegister();
  for (bool high : {true, false}) {
    pretendContinuous();
    if (high)
      main().optSetHighNow_Click(5);
    else
      main().optSetLowNow_Click(5);
    // HIGH and LOW refuse it with messages that differ only by the "Error: " prefix. Both end
    // continuous sending.
    EXPECT_EQ(dialogs.takeMessages(),
              std::vector<std::string>{high ? "Pin Name not found!" : "Error: Pin Name not found!"});
    EXPECT_FALSE(continuous());
  }
  // Neither refusal touches the control register or the log.
  EXPECT_EQ(port->controlRegister(), control);
  EXPECT_TRUE(main().lstSessionLogSingle->lines().empty());
}

}  // namespace
