// The Corvin panel's sequence runs on the simulated adapter and device with
// the fake clock: the exact frames of each kind of row, parity per segment,
// loops, the trigger row, the stop conditions, and a run that ends when the
// panel is unloaded or a value does not fit.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <fstream>

#include "quillet/panels/common/ChoiceCombo.h"
#include "tests/quillet/panels/corvin/CorvinFixture.h"

using platform::MsgAnswer;
using quillet::CorvinC;
using testing_support::CorvinFixture;
using testing_support::TempDir;

namespace {

using Rows = testing_support::SequenceRows;
using Trace = std::vector<std::string>;

std::string hex(int byte) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", byte & 0xFF);
  return text;
}

// A command frame as its eight bytes.
std::string command(std::initializer_list<int> bytes) {
  std::string out = "C";
  for (int b : bytes) out += " " + hex(b);
  return out;
}

}  // namespace

class CorvinRun : public CorvinFixture {
 protected:
  // Every frame since mark(): a transfer as "W", byte 0 (the length, and
  // 0x80 for the trigger) and the Corvin word's two bytes; a command frame
  // as "C" and its eight bytes.
  Trace trace() const {
    Trace out;
    for (const auto& f : framesSinceMark()) {
      if (sim::classifyFrame(f).kind == sim::FrameKind::Transfer)
        out.push_back("W " + hex(f[0]) + " " + hex(f[3]) + " " + hex(f[4]));
      else
        out.push_back(command({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]}));
    }
    return out;
  }
  // The reset/interrupt queries since mark().
  int queries() const {
    int n = 0;
    for (const auto& f : framesSinceMark()) n += sim::classifyFrame(f).kind == sim::FrameKind::Command && f[1] == 5;
    return n;
  }
  static std::string word(int command, int data) { return "W 10 " + hex(command) + " " + hex(data); }
  static std::string triggered(int command, int data) { return "W 90 " + hex(command) + " " + hex(data); }
  static inline const std::string kQuery = command({0, 5, 0, 0, 0, 0, 0, 0});

  // Ticks the first stop condition with its row and choice.
  void firstCondition(const char* row, bool interrupts) {
    CorvinC& w = panel();
    w.Ch_FirstCondition->setChecked(true);
    w.Text_FirstCondition->setText(row);
    w.R_Condition1[interrupts ? 1 : 0]->setChecked(true);
  }
};

TEST_F(CorvinRun, RowsSendTheirWordsWithParityFromInitMiscOnAndListTheReplies) {
  CorvinC& w = panel();
  device->status = 0x12;
  device->registers[17] = {0x05, 0xA5};
  setRows({{"IO Read Low", ""},
           {"IO Read High", "80"},
           {"LIN 0 Write", "5"},
           {"Init Misc Write", "40"},
           {"LIN 0 Write", "5"},
           {"Wait", "20"},
           {"LIN 0 Read Low", ""},
           {"Write RAM", "3C"}});
  const std::int64_t before = clock.peek();
  bool disabled = true;
  run([&] {
    for (QWidget* c : std::initializer_list<QWidget*>{w.Cm_Run_Seq, w.Cm_LOAD_Seq, w.Cm_CLEAR_lists, w.Cm_Remove_Line,
                                                      w.Cm_Wait, w.watchdog[15]})
      disabled = disabled && !c->isEnabled();
  });
  EXPECT_EQ(trace(), (Trace{word(0x23, 0x00), word(0x23, 0x80), word(0x66, 0x05), word(0x50, 0x40), word(0x67, 0x05),
                            word(0x27, 0x00), word(0x00, 0x3C)}));
  EXPECT_GE(clock.peek() - before, 20) << "the wait row";
  EXPECT_TRUE(disabled) << "RUN and the editing controls are grey while the run goes on";
  EXPECT_TRUE(w.Cm_Run_Seq->isEnabled());
  EXPECT_TRUE(w.Cm_Wait->isEnabled());
  EXPECT_TRUE(w.ParityOn) << "parity stays as the run left it";
  EXPECT_EQ(w.ParityBit, 1);

  const std::string status = " 0001 0010  (12)";
  EXPECT_EQ(texts(w.List_Val_read1), (std::vector<std::string>{"MSB in binary (hexa)", status, status, status, status,
                                                               status, "", status, status}));
  EXPECT_EQ(texts(w.List_Val_read0)[0], "LSB in binary (hexa)");
  EXPECT_EQ(texts(w.List_Val_read0)[1], " 0000  0101  (5)");
  EXPECT_EQ(texts(w.List_Val_read0)[2], " 1010 0101  (A5)");
  EXPECT_EQ(texts(w.List_Val_read0)[6], "");
  EXPECT_EQ(w.List_Val_read0->count(), 9);
  // The marker stands after the last row run; every entry keeps its number.
  const auto numbers = texts(w.List1);
  ASSERT_EQ(numbers.size(), 42u);
  EXPECT_EQ(numbers[8], "  8");
  EXPECT_EQ(numbers[9], "  9  ---->");
  EXPECT_EQ(numbers[1], "  1");
  EXPECT_TRUE(dialogs.nothingShown());
}

TEST_F(CorvinRun, AStopConditionWaitsForTheDeviceAndTheNextSegmentStartsWithParityOff) {
  struct Case {
    bool interrupts;
    std::deque<std::uint8_t> replies;  // byte 3 of the queries' replies: bit 0 reset, bit 1 interrupt line
    int queries;
  } cases[] = {
      {false, {0x02, 0x02, 0x03}, 3},  // a reset on the third query
      {true, {0x02, 0x03, 0x01}, 3},   // the interrupt line low on the third
      {true, {0x00}, 1},
  };
  for (const auto& c : cases) {
    setRows({{"Init Misc Write", "40"}, {"LIN 0 Write", "5"}, {"LIN 0 Write", "5"}});
    firstCondition("2", c.interrupts);
    adapter->behaviour.rstIntReplies = c.replies;
    adapter->behaviour.commandStatus[5] = 0x02;  // after the script: neither
    run();
    Trace expected{word(0x50, 0x40), word(0x67, 0x05)};
    for (int q = 0; q < c.queries; ++q) expected.push_back(kQuery);
    expected.push_back(word(0x66, 0x05));
    EXPECT_EQ(trace(), expected) << c.interrupts;
  }
}

TEST_F(CorvinRun, PassEndsAWaitAndBothConditionsBreakTheRunInThree) {
  CorvinC& w = panel();
  setRows({{"MUX Read Low", ""},
           {"CAN Read Low", ""},
           {"IO Read Low", ""},
           {"LIN 0 Read Low", ""},
           {"LIN 1 Read Low", ""},
           {"Interrupts Read Low", ""}});
  firstCondition("2", false);  // no reset ever comes
  w.Ch_SecondCondition->setChecked(true);
  w.Text_SecondCondition->setText("5");
  run([&] {
    // Pass ends the first wait after three queries; the second Pass is
    // pressed during the middle segment, so its wait ends at once.
    if (queries() == 3) w.Cm_PassCondition1->click();
    if (words().size() == 3) w.Cm_PassCondition2->click();
  });
  EXPECT_EQ(trace(), (Trace{word(0x01, 0), word(0x21, 0), kQuery, kQuery, kQuery, word(0x23, 0), word(0x27, 0),
                            word(0x29, 0), word(0x25, 0)}));
  EXPECT_EQ(w.List_Val_read1->count(), 7) << "one line per row";

  // The second condition counts only with the first.
  w.Ch_FirstCondition->setChecked(false);
  run();
  EXPECT_EQ(words().size(), 6u);
  EXPECT_EQ(queries(), 0);
}

TEST_F(CorvinRun, AStopConditionWaitEndsTheRunWhenTheAdapterFails) {
  CorvinC& w = panel();
  setRows({{"MUX Read Low", ""}, {"CAN Read Low", ""}});
  firstCondition("1", false);
  adapter->behaviour.dropCommands.insert(0x05);
  run();
  EXPECT_EQ(trace(), (Trace{word(0x01, 0), kQuery}));
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Check the USB cable and restart program"});
  EXPECT_TRUE(w.Cm_Run_Seq->isEnabled());

  // With the adapter failed before, the wait queries nothing.
  adapter->behaviour.dropCommands.clear();
  run();
  EXPECT_EQ(trace(), (Trace{word(0x01, 0)}));
}

TEST_F(CorvinRun, ClosingTheMainWindowEndsARunThatWaitsForTheDevice) {
  // The program's event loop ends only once the run returns, so a run that
  // waited on for a reset that never comes would keep the program alive.
  CorvinC& w = panel();
  setRows({{"MUX Read Low", ""}, {"CAN Read Low", ""}});
  firstCondition("1", false);
  bool closed = false;
  run([&] {
    if (!closed && queries() == 3) {
      closed = true;
      app->mainForm.unload();
    }
    if (queries() > 50) w.Cm_PassCondition1->click();  // a run the close failed to end
  });
  EXPECT_EQ(trace(), (Trace{word(0x01, 0), kQuery, kQuery, kQuery}));
  EXPECT_EQ(programEnds, 1);
  EXPECT_TRUE(app->ending);
}

TEST_F(CorvinRun, ALoopRepeatsItsBlockUntilStopLoop) {
  CorvinC& w = panel();
  setRows({{"MUX Read Low", ""},
           {"CAN Read Low", ""},
           {"IO Read Low", ""},
           {"LIN 0 Read Low", ""},
           {"LIN 1 Read Low", ""}});
  w.Ch_Loop->setChecked(true);
  EXPECT_FALSE(w.Cm_Stop_Loop->isHidden());
  w.Val_loop[0]->setText("2");
  w.Val_loop[1]->setText("4");
  bool grey = true;
  run([&] {
    grey = grey && !w.Cm_Run_Seq->isEnabled();
    // Never more than one line per row of the current pass.
    EXPECT_LE(w.List_Val_read1->count(), 6);
    if (words().size() == 8) w.Cm_Stop_Loop->click();
    if (words().size() > 30) w.Ch_Loop->setChecked(false);  // a loop Stop Loop failed to end
  });
  EXPECT_EQ(trace(), (Trace{word(0x01, 0), word(0x21, 0), word(0x23, 0), word(0x27, 0), word(0x21, 0), word(0x23, 0),
                            word(0x27, 0), word(0x21, 0), word(0x23, 0), word(0x27, 0), word(0x29, 0)}));
  EXPECT_TRUE(grey);
  EXPECT_EQ(w.List_Val_read1->count(), 6);
  EXPECT_TRUE(w.StopLoop);

  // A loop that the run's rows do not hold whole never repeats.
  w.Val_loop[1]->setText("9");
  run();
  EXPECT_EQ(words().size(), 5u);
}

TEST_F(CorvinRun, ASpecialModeRowWritesTheInvertedRandomWordWithItsMode) {
  CorvinC& w = panel();
  device->randomWords = {0x2A};
  setRows({{"Special Mode", "2"}});
  w.ParityOn = true;
  run();
  EXPECT_EQ(trace(), (Trace{word(0x13, 0x00), word(0x52, 0x95)})) << "0x52 never carries a parity bit";
  EXPECT_EQ(device->mode, sim::CorvinDevice::Mode::Flash);
  EXPECT_EQ(texts(w.List_Val_read1), (std::vector<std::string>{"MSB in binary (hexa)", ""}));
}

TEST_F(CorvinRun, AValueThatDoesNotFitStopsTheRunNamingTheRow) {
  CorvinC& w = panel();
  struct {
    Rows rows;
    std::string message;
    Trace sent;
  } cases[] = {
      {{{"MUX Read Low", ""}, {"IO Write", "1FF"}, {"CAN Read Low", ""}},
       "Row 2 (IO Write): the value \"1FF\" does not fit the data byte (0 to FF). The run stops here.",
       {word(0x01, 0)}},
      {{{"Special Mode", "55"}, {"CAN Read Low", ""}},
       "Row 1 (Special Mode): the mode \"55\" is not one of 0 to 3. The run stops here.",
       {}},
  };
  for (const auto& c : cases) {
    setRows(c.rows);
    run();
    EXPECT_EQ(trace(), c.sent);
    EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{c.message});
    EXPECT_TRUE(w.Cm_Run_Seq->isEnabled());
  }
}

TEST_F(CorvinRun, WatchdogRowsStartTheAdaptersRefreshOrPressTheirButtons) {
  CorvinC& w = panel();
  TempDir files;
  const std::string recording = files.file("recording.txt");
  dialogs.file(recording);
  w.read_auto[39]->setChecked(true);
  dialogs.take();
  w.wd_config[2]->choose(1);  // TL "50 ms"
  setRows({{"Enhanced 2", "500ms"},
           {"Stop Watchdog", ""},
           {"Simple WD", "half a second"},
           {"One Simple Watchdog", ""},
           {"Start Watchdog Current", ""}});
  bool shownOn = false;
  run([&] { shownOn = shownOn || w.wd_aff[1]->text() == "Watch Dog is ON"; });
  EXPECT_EQ(trace(), (Trace{command({0x00, 0x15, 0x00, 0x0A, 0x07, 0x00, 0x00, 0x00}),
                            command({0x00, 0x15, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}),
                            command({0x00, 0x15, 0x00, 0x08, 0x07, 0x00, 0x00, 0x00}),  // the period kept
                            word(0x5A, 0x00), command({0x00, 0x45, 0x00, 0x10, 0x00, 0x05, 0x01, 0x00})}));
  EXPECT_TRUE(shownOn);
  EXPECT_EQ(w.wd_aff[1]->text(), "Watch Dog is ON");
  EXPECT_EQ(texts(w.List_Val_read0), (std::vector<std::string>{"LSB in binary (hexa)", "", "", "", "", ""}));
  EXPECT_FALSE(g().SeqWatchdogRequest);
  // The run records only what the buttons it presses record.
  std::ifstream in(recording, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(text,
            "Command\tValue\r\nCommands\tValue in Hexa\t\r\nStop Watchdog\t\t\r\nOne Simple Watchdog\t\t\r\n"
            "Start Watchdog Current\t\t\r\n");
}

TEST_F(CorvinRun, OnlyTheRowNamedInTheTriggerBoxCarriesTheTrigger) {
  CorvinC& w = panel();
  device->randomWords = {0x2A, 0x2A, 0x2A, 0x2A, 0x2A, 0x2A};
  setRows({{"MUX Read Low", ""}, {"Wait", "5"}, {"CAN Read Low", ""}, {"Special Mode", "3"}, {"Enhanced 1", "1s"}});
  EXPECT_EQ(w.Val_loop[3]->text(), "00");
  const std::string m = word(0x01, 0), c = word(0x21, 0), r = word(0x13, 0), s = word(0x52, 0xD5);
  const std::string wd = command({0x00, 0x15, 0x00, 0x09, 0x08, 0x00, 0x00, 0x00});
  struct {
    const char* box;
    Trace sent;
  } cases[] = {
      {"00", {m, c, r, s, wd}},
      {"1", {triggered(0x01, 0), c, r, s, wd}},
      {"2", {m, c, r, s, wd}},  // a wait sends nothing, and nothing else takes it
      {"3", {m, triggered(0x21, 0), r, s, wd}},
      {"4", {m, c, triggered(0x13, 0), s, wd}},  // the row's first frame
      {"5", {m, c, r, s, command({0x80, 0x15, 0x00, 0x09, 0x08, 0x00, 0x00, 0x00})}},
  };
  for (const auto& t : cases) {
    w.Val_loop[3]->setText(t.box);
    run();
    EXPECT_EQ(trace(), t.sent) << t.box;
    EXPECT_FALSE(g().TriggerNextFrame) << t.box;
  }
  // A trigger on a last row that sends nothing is not left for the next word.
  setRows({{"MUX Read Low", ""}, {"Wait", "5"}});
  w.Val_loop[3]->setText("2");
  run();
  EXPECT_FALSE(g().TriggerNextFrame);
  mark();
  w.Cm_CAN_Rl->click();
  EXPECT_EQ(trace(), Trace{c});
}

TEST_F(CorvinRun, WaitsAreDecimalWholeMillisecondsAndNothingAtZeroOrLess) {
  struct {
    const char* value;
    std::int64_t atLeast, below;
  } cases[] = {{"0", 0, 50}, {"-5", 0, 50}, {"Value", 0, 50}, {"2.5", 2, 50}, {"70000", 70000, 70100}};
  for (const auto& c : cases) {
    setRows({{"Wait", c.value}});
    const std::int64_t before = clock.peek();
    run();
    EXPECT_GE(clock.peek() - before, c.atLeast) << c.value;
    EXPECT_LT(clock.peek() - before, c.below) << c.value;
  }
}

TEST_F(CorvinRun, RowsOutsideTheSequenceSendNothing) {
  CorvinC& w = panel();
  setRows({{"MUX Read Low", ""}, {"CAN Read Low", ""}});
  firstCondition("10", true);
  run();
  EXPECT_EQ(trace(), (Trace{word(0x01, 0), word(0x21, 0), kQuery}));
  EXPECT_EQ(w.List_Val_read1->count(), 3);
  firstCondition("-4", true);
  run();
  EXPECT_EQ(trace(), (Trace{kQuery, word(0x01, 0), word(0x21, 0)})) << "the header row is not a row to run";
}

TEST_F(CorvinRun, UnloadingThePanelEndsTheRunWhateverTheAnswer) {
  for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
    TempDir files;
    CorvinC& w = panel();
    QPointer<CorvinC> window = &w;
    w.tab_CorvinC[0]->setCurrentIndex(1);
    setRows({{"MUX Read Low", ""}, {"Wait", "1000"}, {"CAN Read Low", ""}});
    w.Ch_Loop->setChecked(true);
    w.Val_loop[0]->setText("1");
    w.Val_loop[1]->setText("3");
    w.read_auto[34]->setChecked(true);
    dialogs.answer(answer);
    if (answer == MsgAnswer::Yes) dialogs.file(files.file("saved.txt"));
    bool unloaded = false;
    const std::int64_t start = clock.peek();
    run([&] {
      if (!unloaded && clock.peek() - start > 500) {
        unloaded = true;
        host->form.unload();
      }
      if (words().size() > 10) window->Ch_Loop->setChecked(false);  // a run the unload failed to end
    });
    dialogs.take();
    // The first row, then what the unload sends: the stop of the adapter's
    // watchdog refresh after No; nothing more of the run.
    Trace expected{word(0x01, 0)};
    if (answer == MsgAnswer::No) expected.push_back(command({0x00, 0x15, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(trace(), expected);
    ASSERT_FALSE(window.isNull()) << "held until its handler returned";
    EXPECT_FALSE(window->timer_auto->isActive());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::sendPostedEvents();
    EXPECT_TRUE(window.isNull());
  }
}
