// The PelmarC panel's low-power entry: the MCR tab's three views, the
// wake-up choices kept in step with the register tabs, and the sequence
// that writes the wake-up sources and enters Stop or Sleep mode.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include "quillet/core/QuilletApp.h"
#include "quillet/panels/common/ChoiceCombo.h"
#include "quillet/panels/strand_pelmar/PanelWidgets.h"
#include "quillet/panels/strand_pelmar/PelmarC.h"

namespace quillet {

using namespace pelmarc;

// Toggles only the five normal-view widgets; callers show or hide the wake-up view themselves in
// the same step.
void PelmarC::showNormalView(bool normal) {
  for (QWidget* w :
       std::initializer_list<QWidget*>{frameMode, frameHighVoltage, CmdMcr, CmdSelectWakeUp, CmdSelectWDClear})
    w->setVisible(normal);
}

void PelmarC::setWatchdogBox(bool enabled, bool checked) {
  wd_en[0]->setEnabled(enabled);
  wd_en[0]->setChecked(checked);
  wd_time->setEnabled(enabled);
  wd_aff[0]->setEnabled(enabled);
}

// Normal Mode (0) clears and disables the watchdog box, and the watchdog-clear mode (3) enables
// and ticks it. Stop (1) and Sleep (2) switch TIMCR to cyclic sense and open the wake-up view
// named for the mode. Indices 4 and 5 do nothing.
void PelmarC::OptMcr_Click(int index) {
  switch (index) {
    case 0: setWatchdogBox(false, false); break;
    case 1:
    case 2: {
      const QString mode = index == 1 ? "Stop Mode" : "Sleep Mode";
      OptCswd[1]->setChecked(true);
      CmdMcr2->setText("Enter in " + mode);
      CmdMcr2->setToolTip("Send the different commands then enter in " + mode);
      wakeUpModeSelectFrame->setTitle("Select Wake-Up Modes before enter in " + mode);
      wakeUpModeSelectFrame->show();
      showNormalView(false);
      break;
    }
    case 3: setWatchdogBox(true, true); break;
    default: break;
  }
}

void PelmarC::CmdSelectWakeUp_Click() {
  wakeUpModeSelectFrame->setTitle("Select Wake-Up Modes");
  wakeUpModeSelectFrame->show();
  showNormalView(false);
}

void PelmarC::Command6_Click() {
  wakeUpModeSelectFrame->hide();
  showNormalView(true);
}

void PelmarC::WakeUpModeOpt_Click(int index) {
  switch (index) {
    case 0:
      // Forced wake-up drives no high side, so both are unticked; these setChecked calls fire no
      // click handler, so the HSCR options keep their state.
      WakeUpModeCheck[4]->setChecked(false);
      WakeUpModeCheck[5]->setChecked(false);
      Frame29->hide();
      Label9->hide();
      CyclicSenseCombo->setEnabled(true);
      break;
    case 1:
      Frame29->show();
      Label9->show();
      CyclicSenseCombo->setEnabled(true);
      break;
    case 2:
      Frame29->hide();
      Label9->hide();
      CyclicSenseCombo->setEnabled(false);
      // "No Scheduled Wake-Up" selects TIMCR "No cyclic sense" (index 8) and resets the combo, so
      // intervalChosen is false.
      OptTimcr[8]->setChecked(true);
      CyclicSenseCombo->showItem(-1);  // shows "Interval" again
      break;
    default: break;
  }
}

// Indices 0..3 copy to CheckWucr 0..3. Index 4 checks HS1 On (4) or Off (5), and index 5 checks
// HS2 On (6) or Off (7).
void PelmarC::WakeUpModeCheck_Click(int index) {
  const bool ticked = WakeUpModeCheck[index]->isChecked();
  if (index <= 3) {
    CheckWucr[index]->setChecked(ticked);
  } else if (index == 4) {
    OptHscr[ticked ? 4 : 5]->setChecked(true);
  } else if (index == 5) {
    OptHscr[ticked ? 6 : 7]->setChecked(true);
  }
}

void PelmarC::CheckWucr_Click(int index) { WakeUpModeCheck[index]->setChecked(CheckWucr[index]->isChecked()); }

// The reverse of WakeUpModeCheck_Click: each high-side box follows whether its On option is
// checked.
void PelmarC::OptHscr_Click(int) {
  WakeUpModeCheck[4]->setChecked(OptHscr[4]->isChecked());
  WakeUpModeCheck[5]->setChecked(OptHscr[6]->isChecked());
}

void PelmarC::CheckCfr_Click(int index) {
  if (index != 2) return;
  const bool x8 = CheckCfr[2]->isChecked();
  WU_opt_x8->setChecked(x8);
  Label14->setVisible(x8);
}

void PelmarC::WU_opt_x8_Click() { CheckCfr[2]->setChecked(WU_opt_x8->isChecked()); }

// For example, "60ms" (k = 2) checks OptTimcr 11.
void PelmarC::CyclicSenseCombo_Click() {
  const int k = CyclicSenseCombo->currentIndex();
  if (k >= 0) OptTimcr[9 + k]->setChecked(true);
}

void PelmarC::wd_en_Click(int index) {
  if (index == 0) {
    // Ticking or unticking the On/Off box writes the watchdog state at once.
    app_.senders.send_wd_PelmarC(wd_en[0]->isChecked() ? 1 : 0);
  } else if (index == 1) {
    const bool stopWatchdog = wd_en[1]->isChecked();
    wd_en[3]->setEnabled(stopWatchdog);
    wd_en[3]->setChecked(stopWatchdog);
  }
}

void PelmarC::CmdMcr2_Click() {
  // The high sides leave PWM control before anything is checked.
  OptHscr[1]->setChecked(true);
  OptHscr[3]->setChecked(true);

  EntryChoices choices;
  // max clamps a negative index from selectedIndex to Forced (0).
  choices.wakeUp = static_cast<WakeUp>(std::max(0, selectedIndex(WakeUpModeOpt, 0, 2)));
  choices.intervalChosen = CyclicSenseCombo->currentIndex() >= 0;
  choices.highSide1 = WakeUpModeCheck[4]->isChecked();
  choices.highSide2 = WakeUpModeCheck[5]->isChecked();
  choices.stopAutoRead = wd_en[2]->isChecked();
  choices.stopWatchdog = wd_en[1]->isChecked();
  const EntryPlan plan = planLowPowerEntry(choices);
  if (!plan.refusal.empty()) {
    app_.platform.dialogs->message(plan.refusal, kEntryMessageTitle);
    return;
  }
  // A write that fails says so; the rest is not tried, and the panel stays
  // in the wake-up view.
  const FailedWordWatch watch(app_.engine);
  // The watch is checked before each step, so a failed write stops the steps after it and lowers
  // PelmarCStopWD.
  for (EntryStep step : plan.steps) {
    if (watch.failed()) {
      g_.PelmarCStopWD = 0;
      return;
    }
    switch (step) {
      case EntryStep::StopAutoRead:
        timer_auto_read->stop();
        OptRead[3]->setChecked(true);
        break;
      case EntryStep::WriteWucr: CmdWucr_Click(); break;
      case EntryStep::WriteCfr: CmdCfr_Click(); break;
      case EntryStep::WriteTimcr: CmdTimcr_Click(); break;
      case EntryStep::WriteHscr: CmdHscr_Click(); break;
      // PelmarCStopWD is raised only here and lowered by LowerStopWD or on failure; its place
      // relative to WriteMcr follows the plan's order.
      case EntryStep::RaiseStopWD: g_.PelmarCStopWD = 1; break;
      case EntryStep::WriteMcr: CmdMcr_Click(); break;
      case EntryStep::NormalView: Command6_Click(); break;
      case EntryStep::WatchdogOff: wd_en[0]->setChecked(false); break;
      case EntryStep::LowerStopWD: g_.PelmarCStopWD = 0; break;
    }
  }
}

}  // namespace quillet
