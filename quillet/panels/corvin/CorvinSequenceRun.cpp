// The Corvin panel's sequence runs: RUN with its two stop conditions, the
// executor Run_Seq_Lines with its wait timer, loop and trigger row, and the
// loop controls. What each row does is worked out by the core (CorvinRun);
// here it is carried out on the panel, the engine and the adapter.
//
// A run yields to the event loop between rows and while it waits, so the
// panel stays usable meanwhile; only what would change the rows under it
// (RUN, LOAD, CLEAR lists, Remove Selected Line, Insert Wait, dragging and
// "Change Value") waits for its end. A run ends as soon as the panel is
// unloaded, and touches the window no more from then on.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "quillet/core/QuilletApp.h"
#include "quillet/panels/common/RunWait.h"
#include "quillet/panels/corvin/CorvinC.h"
#include "quillet/panels/corvin/CorvinText.h"

namespace quillet {

namespace {

constexpr const char* kReadHeaderHigh = "MSB in binary (hexa)";
constexpr const char* kReadHeaderLow = "LSB in binary (hexa)";
// Without an adapter a stop condition's query sends nothing; its polls then
// pause this long.
constexpr std::int64_t kOfflinePollPauseMs = 1;

std::string textOf(const QListWidget* list, std::int64_t row) {
  const QListWidgetItem* item = row < list->count() ? list->item(static_cast<int>(row)) : nullptr;
  return item ? item->text().toStdString() : std::string();
}

std::string boxText(const QLineEdit* box) { return box->text().toStdString(); }

}  // namespace

void CorvinC::setRunning(bool running) {
  running_ = running;
  for (QWidget* w : std::initializer_list<QWidget*>{Cm_Run_Seq, Cm_LOAD_Seq, Cm_CLEAR_lists, Cm_Remove_Line, Cm_Wait,
                                                    watchdog.at(15)})
    w->setEnabled(!running);
  List_Commands->setDragEnabled(!running);
}

void CorvinC::Cm_Run_Seq_Click() {
  if (running_) return;
  setRunning(true);
  g_.resizeWordToSend(g_.SPIWordLength);
  StopLoop = false;
  Condition1Passed = false;
  Condition2Passed = false;
  fillRowNumbers();
  for (QListWidget* list : {List_Val_read1, List_Val_read0}) list->clear();
  List_Val_read1->addItem(kReadHeaderHigh);
  List_Val_read0->addItem(kReadHeaderLow);

  // The last row is read only when a segment needs it, after any wait.
  const auto last = [this] { return static_cast<std::int64_t>(List_Commands->count()) - 1; };
  if (!Ch_FirstCondition->isChecked()) {
    Run_Seq_Lines(1, last());
  } else {
    // The rows in the condition boxes are the last rows before each stop;
    // the second condition counts only with the first.
    const std::int64_t first = corvin::wholeNumber(boxText(Text_FirstCondition));
    if (Run_Seq_Lines(1, first) && waitForCondition(1)) {
      if (Ch_SecondCondition->isChecked()) {
        const std::int64_t second = corvin::wholeNumber(boxText(Text_SecondCondition));
        if (Run_Seq_Lines(first + 1, second) && waitForCondition(2)) Run_Seq_Lines(second + 1, last());
      } else {
        Run_Seq_Lines(first + 1, last());
      }
    }
  }
  g_.TriggerNextFrame = false;
  if (!unloaded_) setRunning(false);
}

bool CorvinC::runEnded() const { return unloaded_ || !SeqRowsEnabled || app_.ending; }

bool CorvinC::Run_Seq_Lines(std::int64_t from, std::int64_t to) {
  platform::Clock& clock = *app_.platform.clock;
  const FailedWordWatch watch(app_.engine);
  ParityOn = false;  // every segment starts with parity off
  corvin::Segment segment(from, to);
  while (!segment.done()) {
    if (runEnded()) return false;
    const std::int64_t i = segment.row();
    // Rows past the end of the lists (a condition or loop row beyond the
    // last) send nothing.
    if (i >= List_Commands->count()) break;
    markNextRow(i + 1);
    const corvin::RowStep step = corvin::planRow(i, textOf(List_Commands, i), textOf(List_Value, i), ParityOn);
    if (step.parityOn) ParityOn = *step.parityOn;
    // Only the frames of the row named carry the trigger: none of a row that
    // sends nothing, nor any frame sent while the run waits or after it.
    g_.TriggerNextFrame = corvin::numberIn(boxText(Val_loop.at(3))) == static_cast<double>(i);
    const bool carryOn = runRow(step);
    g_.TriggerNextFrame = false;
    // A row whose word failed has said so; every further row would fail
    // the same way and say it again: the run ends there.
    if (!carryOn || runEnded() || watch.failed()) return false;

    const corvin::Segment::Loop loop{Ch_Loop->isChecked(), corvin::wholeNumber(boxText(Val_loop.at(0))),
                                     corvin::wholeNumber(boxText(Val_loop.at(1))), !StopLoop && !g_.USBFailed};
    if (const auto repeat = segment.advance(loop)) {
      // The block's reply lines go, so the lists hold one line per row of
      // the current pass.
      for (std::int64_t k = repeat->last; k >= repeat->first; --k)
        for (QListWidget* list : {List_Val_read1, List_Val_read0})
          if (k < list->count()) delete list->takeItem(static_cast<int>(k));
      clock.yield();
      if (runEnded()) return false;
    }
    clock.yield();
  }
  clock.yield();
  return !runEnded();
}

bool CorvinC::runRow(const corvin::RowStep& step) {
  using Kind = corvin::RowStep::Kind;
  switch (step.kind) {
    case Kind::Stop: app_.platform.dialogs->message(step.message); return false;
    case Kind::Wait:
      if (!waitOnTimer1(step.waitMs)) return false;
      listReply({}, {});
      break;
    case Kind::SpecialMode:
      // Without the random word just read there is nothing right to write.
      if (exchange(corvin::readCommand(corvin::kSpecialModeAddress), corvin::kReadLow)) {
        const int code = 0x3F - (corvin::replyOf(g_.WordReceived).low & 0x3F);
        exchange(corvin::kSpecialModeWrite, step.specialMode * 64 + code);
      }
      listReply({}, {});
      break;
    case Kind::WatchdogStart:
      g_.SeqWatchdogMode = step.watchdogMode;
      if (step.periodCode) g_.SeqWatchdogPeriodCode = *step.periodCode;
      g_.SeqWatchdogRequest = true;
      app_.senders.send_wd();
      // A request the sender did not take (no adapter) is not left for a
      // later stop to turn into a start.
      g_.SeqWatchdogRequest = false;
      listReply({}, {});
      break;
    case Kind::WatchdogButton:
      watchdog_Click(step.watchdogButton);
      listReply({}, {});
      break;
    case Kind::Word:
      if (step.parityBit) ParityBit = *step.parityBit;
      if (exchange(step.command, step.data)) {
        const corvin::Reply reply = corvin::replyOf(g_.WordReceived);
        listReply(QString::fromStdString(corvin::replyByteText(reply.high)),
                  QString::fromStdString(corvin::replyByteText(reply.low)));
      } else {
        listReply({}, {});  // a transfer that failed has no reply to show
      }
      break;
  }
  return !runEnded();
}

void CorvinC::listReply(const QString& high, const QString& low) {
  if (runEnded()) return;
  List_Val_read1->addItem(high);
  List_Val_read0->addItem(low);
}

void CorvinC::markNextRow(std::int64_t row) {
  const QString marker = corvin::kNextRowMarker;
  for (int k = 0; k < List1->count(); ++k) {
    QListWidgetItem* item = List1->item(k);
    if (item->text().endsWith(marker)) item->setText(item->text().chopped(marker.size()));
  }
  // Rows past the column's last entry show no marker.
  if (row < List1->count()) {
    QListWidgetItem* item = List1->item(static_cast<int>(row));
    item->setText(item->text() + marker);
  }
}

bool CorvinC::waitOnTimer1(std::int64_t ms) {
  return waitWhileRunning(*app_.platform.clock, ms, [this] { return runEnded(); });
}

bool CorvinC::waitForCondition(int condition) {
  platform::Clock& clock = *app_.platform.clock;
  const bool& passed = condition == 1 ? Condition1Passed : Condition2Passed;
  const QRadioButton* interrupts = (condition == 1 ? R_Condition1 : R_Condition2).at(1);
  while (!passed) {
    // A query that got no answer, or an adapter that failed before, ends
    // the run: the condition could never be seen.
    if (runEnded() || g_.USBFailed) return false;
    app_.senders.read_rstint();
    if (runEnded() || g_.USBFailed) return false;
    if (corvin::conditionMet(interrupts->isChecked(), g_.RstDetected, g_.IntDetected)) break;
    clock.yield();
    if (!g_.USBConnected) clock.sleepMs(kOfflinePollPauseMs);
  }
  return true;
}

// ---------------------------------------------------------------- loop controls

void CorvinC::Ch_Loop_Click() {
  const bool on = Ch_Loop->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{Val_loop.at(0), Val_loop.at(1), Label_Liste.at(5),
                                                    Label_Liste.at(6), Cm_Stop_Loop})
    w->setVisible(on);
}

void CorvinC::Val_loop_Change(int) {
  if (const auto stop = corvin::raisedStop(boxText(Val_loop.at(0)), boxText(Val_loop.at(1))))
    Val_loop.at(1)->setText(QString::fromStdString(*stop));
}

}  // namespace quillet
