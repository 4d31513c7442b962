// The command-list runner, continuous sending, waits and the extra pins.
#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "quillet/core/CommandList.h"
#include "quillet/core/ExtraPins.h"
#include "quillet/core/LogText.h"
#include "quillet/core/QuickCommands.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/core/frmMain.h"

namespace quillet {

namespace {
// A wait gives the processor up between its passes of the event loop for
// at most this long, so a long wait does not spin.
constexpr std::int64_t kWaitNapMs = 1;
}  // namespace

// ---------------------------------------------------------------- send states

bool frmMain::sendOnceReady() const { return !cmdSendOnce->testAttribute(Qt::WA_Disabled) && !cmdSendOnce->isHidden(); }

bool frmMain::sendButtonsIdle() const {
  const bool continuousReady = !cmdSendContinuous->testAttribute(Qt::WA_Disabled) && !cmdSendContinuous->isHidden();
  return continuousReady || sendOnceReady() || (cmdCancelSingle->isHidden() && cmdStopContinuous->isHidden());
}

bool frmMain::stillRunning(const QPointer<frmMain>& self) {
  return self && !self->app_.ending && self->app_.mainForm.ifLoaded() == self.data();
}

void frmMain::Form_LostFocus() { cmdStopContinuous_Click(); }

void frmMain::focusOutEvent(QFocusEvent* event) {
  // Another window becoming active (a message box, a dialog) is no loss of
  // this widget's focus of its own.
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) Form_LostFocus();
  QMainWindow::focusOutEvent(event);
}

// ---------------------------------------------------------------- continuous sending

void frmMain::cmdSendContinuous_Click() {
  cmdSendContinuous->hide();
  cmdSendOnce->setEnabled(false);
  cmdStopContinuous->show();
  const QPointer<frmMain> self(this);
  platform::Clock& clock = *app_.platform.clock;
  while (!cmdStopContinuous->isHidden()) {
    switch (continuousStep()) {
      case ContinuousStep::Single: DoSPISingle(); break;
      case ContinuousStep::Batch: DoSPIMultiple(); break;
      case ContinuousStep::Nothing: break;
    }
    if (!stillRunning(self)) return;
    if (continuousCountAdvances(currentLogPolicy())) ++g_.ContinuousCount;
    clock.yield();
    if (!stillRunning(self)) return;
  }
}

// ---------------------------------------------------------------- the runner

void frmMain::DoSPIMultiple() {
  const QPointer<frmMain> self(this);
  if (g_.EnableLog == g_.FlagOn && logIsFull()) {
    refuse(kListLogFullMessage);
    return;
  }
  g_.resizeWordToSend(g_.SPIWordLength);
  // Lines added during a wait do not run in this pass; lines removed end it.
  const int lines = lstCommandsToSend->count();
  for (int i = 0; i < lines; ++i) {
    const int present = std::min(lines, lstCommandsToSend->count());
    if (i >= present) return;
    const ListCommand command = readCommandLine(lstCommandsToSend->item(i)->text().toStdString());
    if (!runListLine(command, i == 0, i == present - 1, self)) return;
  }
}

bool frmMain::runListLine(const ListCommand& command, bool firstLine, bool lastLine, const QPointer<frmMain>& self) {
  switch (command.kind) {
    case ListCommand::Kind::QuickCommand: {
      const int column = findQuickCommand(g_, command.name);
      if (column < 0) {
        refuse(kNoQuickCommandMessage);
        return false;
      }
      // The word of the length in force now, whoever changed it meanwhile.
      g_.WordToSend = quickCommandWord(g_.QuickCommandArray, column, std::max<int>(g_.SPIWordLength, 0));
      // A failed transfer has said so; it ends the pass and is not logged.
      if (!SendSPI() || !stillRunning(self)) return false;
      logTransfer(firstLine, lastLine);
      return true;
    }
    case ListCommand::Kind::Pause: {
      const auto answer = app_.platform.dialogs->messageBox(kPauseMessage, kPauseTitle, platform::MsgButtons::OKCancel,
                                                            platform::MsgIcon::Information);
      if (!stillRunning(self)) return false;
      if (answer == platform::MsgAnswer::OK) return true;
      cmdStopContinuous_Click();
      cmdCancelSingle_Click();
      return false;
    }
    case ListCommand::Kind::Wait: return runWait(command, self);
    case ListCommand::Kind::Set: runSetLine(command, self); return stillRunning(self);
    case ListCommand::Kind::UnknownStar: refuse(kNoStarMatchMessage); return false;
  }
  return false;
}

bool frmMain::runWait(const ListCommand& command, const QPointer<frmMain>& self) {
  const WaitLength length = waitLength(command.count, command.unit);
  if (length.refusal) {
    refuse(waitRefusalMessage(*length.refusal));
    return false;
  }
  logStatusLines({waitingLine(command.count, command.unit)});
  platform::Clock& clock = *app_.platform.clock;
  clock.yield();
  if (!stillRunning(self)) return false;
  // Ends early as soon as the buttons are idle again: Cancel, Stop, or a
  // stop by anything else.
  std::int64_t duration = length.ms;
  const std::int64_t start = clock.nowMs();
  for (std::int64_t now = start; now < start + duration; now = clock.nowMs()) {
    if (sendButtonsIdle()) duration = 0;
    clock.yield();
    if (!stillRunning(self)) return false;
    if (now + kWaitNapMs < start + duration) clock.sleepMs(kWaitNapMs);
  }
  logStatusLines({kDoneWaitingLine, kLogBlankLine});
  return true;
}

void frmMain::runSetLine(const ListCommand& command, const QPointer<frmMain>& self) {
  const bool high = command.level == "HIGH:";
  if (!high && command.level != "LOW:") {
    // The rest of the list still runs.
    refuse(kHighLowMessage);
    return;
  }
  for (int row = 0; row < kExtraPinRows && stillRunning(self); ++row) {
    if (lblSetNow.at(row)->isHidden() || lblSetNow.at(row)->text().toStdString() != command.label) continue;
    QRadioButton* option = high ? optSetHighNow.at(row) : optSetLowNow.at(row);
    if (option->isChecked())
      logStatusLines({pinAlreadyLine(high, command.label), kLogBlankLine});
    else
      option->setChecked(true);  // runs the row's set-now handler
  }
}

// ---------------------------------------------------------------- extra pins

void frmMain::connectExtraPinRows() {
  for (int row = 0; row < kExtraPinRows; ++row) {
    connect(optSetHighNow.at(row), &QRadioButton::toggled, this, [this, row](bool on) {
      if (on) optSetHighNow_Click(row);
    });
    connect(optSetLowNow.at(row), &QRadioButton::toggled, this, [this, row](bool on) {
      if (on) optSetLowNow_Click(row);
    });
    connect(cmdToggleHigh.at(row), &QPushButton::clicked, this, [this, row] { cmdToggleHigh_Click(row); });
    connect(cmdToggleLow.at(row), &QPushButton::clicked, this, [this, row] { cmdToggleLow_Click(row); });
  }
}

void frmMain::optSetHighNow_Click(int row) { setPinNow(row, true); }

void frmMain::optSetLowNow_Click(int row) { setPinNow(row, false); }

void frmMain::setPinNow(int row, bool high) {
  // The pin goes the way a transfer would: over the adapter while it is
  // chosen and open, else on the parallel port.
  const bool adapter = g_.USBConnected && app_.engineLinks.usbChosen && app_.engineLinks.usbChosen();
  if (adapter) {
    // A name that is no adapter pin changes no level; the word still goes.
    setAdapterPin(g_, lblPinName.at(row)->text().toStdString(), high);
    g_.SetNowState = g_.FlagOn;
    DoSPISingle();
    g_.SetNowState = g_.FlagOff;
    return;
  }
  const std::string label = lblSetNow.at(row)->text().toStdString();
  switch (setParallelPin(g_, label, high)) {
    case ParallelPinRegister::Data: ToggleDataPort(); break;
    case ParallelPinRegister::Control: ToggleControlPort(); break;
    case ParallelPinRegister::None: refuse(high ? kPinNotFoundHighMessage : kPinNotFoundLowMessage); return;
  }
  logStatusLines({setPinLogLine(high, label), kLogBlankLine});
  if (sendOnceReady()) cmdSendOnce->setFocus();
}

void frmMain::cmdToggleHigh_Click(int row) {
  cmdStopContinuous_Click();
  appendCommandToSend(setPinCommandLine(true, lblPinName.at(row)->text().toStdString()));
}

void frmMain::cmdToggleLow_Click(int row) {
  cmdStopContinuous_Click();
  appendCommandToSend(setPinCommandLine(false, lblPinName.at(row)->text().toStdString()));
}

}  // namespace quillet
