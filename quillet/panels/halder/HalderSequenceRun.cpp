// The Halder sequence runs: RUN, the runner with its waits on the
// program's clock and its loop, and the rows' words and buttons. What each
// row does and where the run goes next is worked out by the core
// (HalderRun); here it is carried out on the panel and the engine.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "quillet/core/QuilletApp.h"
#include "quillet/panels/common/RunWait.h"
#include "quillet/panels/halder/Halder.h"
#include "quillet/panels/halder/HalderSequence.h"
#include "quillet/panels/halder/HalderWord.h"

namespace quillet {

namespace {

std::string textOf(const QListWidget* list, std::int64_t row) {
  const QListWidgetItem* item = row >= 0 && row < list->count() ? list->item(static_cast<int>(row)) : nullptr;
  return item ? item->text().toStdString() : std::string();
}

}  // namespace

bool HalderSequence::runEnded() const { return panel_.PanelUnloaded || app_.ending; }

void HalderSequence::Cm_Run_Seq_Click() {
  if (running_) return;
  setRunning(true);
  g_.resizeWordToSend(g_.SPIWordLength);
  StopLoop = false;
  fillIndexColumn(false);
  List_Val_read->clear();
  List_Val_read->addItem(kHalderReadBackHeading);
  RunSequence(1, List_Commands->count() - 1);
  // An unloaded panel is left as it is until it is destroyed.
  if (!panel_.PanelUnloaded) setRunning(false);
}

void HalderSequence::RunSequence(std::int64_t first, std::int64_t last) {
  platform::Clock& clock = *app_.platform.clock;
  const FailedWordWatch watch(app_.engine);
  halder::RowRun run(first, last);
  while (!run.done()) {
    if (runEnded()) return;
    const std::int64_t i = run.row();
    // Rows are only ever added at the end during a run; still, a row
    // beyond the lists is never read.
    if (i >= List_Commands->count()) break;
    markRow(i);
    const std::string command = textOf(List_Commands, i);
    if (halder::decodeRow(command).kind == halder::RowAction::Kind::Wait) {
      if (!waitOnClock(halder::waitMs(textOf(List_Value, i)))) return;
      List_Val_read->addItem(QString());
    } else {
      const auto reply = runRow(command, i);
      if (runEnded()) return;
      // A transfer that failed has no reply to show.
      List_Val_read->addItem(reply ? QString::fromStdString(halder::readBackText(*reply)) : QString());
      // A row whose word failed has said so; every further row would fail
      // the same way and say it again: the run ends there.
      if (watch.failed()) return;
    }

    // The loop's controls are read again after every row.
    const halder::RowRun::Loop loop{Ch_Loop->isChecked(), halder::wholeDecimal(Val_loop.at(0)->text().toStdString()),
                                    halder::wholeDecimal(Val_loop.at(1)->text().toStdString()), StopLoop};
    const halder::RowRun::Step step = run.advance(loop);
    if (step.kind == halder::RowRun::Step::Kind::End) break;
    if (step.kind == halder::RowRun::Step::Kind::Repeat) {
      // The block's read-back entries go, so a pass re-appends them at the
      // same rows.
      for (std::int64_t k = step.last; k >= step.first; --k)
        if (k < List_Val_read->count()) delete List_Val_read->takeItem(static_cast<int>(k));
      clock.yield();
      if (runEnded()) return;
    }
    clock.yield();
  }
  clock.yield();
}

std::optional<std::uint32_t> HalderSequence::runRow(const std::string& command, std::int64_t row) {
  CovertNameToSpiWord(command, row);
  bool sent = panel_.LastTransferDone;  // a button row's own last transfer
  if (SendPending) {
    // A read or write row's word; the sent-word caption stays as it is.
    sent = panel_.SendHalderWord(static_cast<halder::Command>(PendingWord >> 30),
                                 static_cast<int>((PendingWord >> 24) & 0x3F), PendingWord & halder::kDataMask, false);
  }
  if (!sent) return std::nullopt;
  return halder::WordValue(g_.WordReceived);
}

void HalderSequence::CovertNameToSpiWord(const std::string& name, std::int64_t row) {
  SendPending = true;
  const halder::RowAction action = halder::decodeRow(name);
  if (action.kind == halder::RowAction::Kind::Button) {
    panel_.LastTransferDone = false;
    runButton(action.button);
    SendPending = false;
    return;
  }
  // A text outside the vocabulary sends 0x00000000.
  PendingWord = halder::rowWord(action, textOf(List_Value, row));
}

void HalderSequence::runButton(halder::ButtonRow button) {
  using B = halder::ButtonRow;
  switch (button) {
    case B::SimpleRefresh: return panel_.Btn_Write_WD_Refresh_Click();
    case B::OutOfWdInhibit: return panel_.Btn_Out_of_WD_Inhibit_Click();
    case B::AckSafeCondition: return panel_.Btn_Ack_Safe_Cond_Click();
    case B::IntRequest: return panel_.Btn_INT_Request_Click();
    case B::WakeupViaSpiWrite: return panel_.Btn_Wakeup_Via_SPI_Write_Click();
    case B::GotoFlashMode: return panel_.Btn_GotoFlashMode_Click();
    case B::GotoInitMode: return panel_.Btn_GotoInitMode_Click();
    case B::GotoInitWithWdRefresh: return panel_.Btn_GotoInitModeWithWD_Click();
    case B::GotoResetMode: return panel_.Btn_GotoResetMode_Click();
    case B::ResetSgInputs: return panel_.Btn_ResetSgInputs_Click();
  }
}

bool HalderSequence::waitOnClock(std::int64_t ms) {
  return waitWhileRunning(*app_.platform.clock, ms, [this] { return runEnded(); });
}

}  // namespace quillet
