// The Corvin panel's watchdog buttons: the adapter's watchdog refresh and
// watchdog current (sent by the main window's senders, which read this
// panel's combos and bar), the simple refresh word, and their sequence rows.
#include <QLabel>
#include <QScrollBar>

#include "quillet/core/ColourPaint.h"
#include "quillet/core/Colours.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/panels/common/ChoiceCombo.h"
#include "quillet/panels/corvin/CorvinC.h"
#include "quillet/panels/corvin/CorvinText.h"
#include "quillet/panels/corvin/CorvinVocabulary.h"

namespace quillet {

namespace {
constexpr std::uint32_t kRed = 0x0000FF;
constexpr const char* kConfigureWatchdog = "Please configure WatchDog";
constexpr const char* kConfigureWatchdogCurrent = "Please configure WatchDog Current";
}  // namespace

std::string CorvinC::comboText(int index) const { return wd_config.at(index)->currentText().toStdString(); }

void CorvinC::showWatchdogState(bool on) {
  setWatchdogLabel(on ? corvin::kWatchdogOnText : corvin::kWatchdogOffText, on ? kRed : colour::SystemButtonFace);
}

void CorvinC::setWatchdogLabel(const std::string& caption, std::uint32_t colour) {
  watchdogStateColour_ = colour;
  wd_aff.at(1)->setText(QString::fromStdString(caption));
  paintBackground(wd_aff.at(1), colour);
}

void CorvinC::wd_current_time_Change() {
  wd_aff.at(0)->setText(QString::fromStdString(corvin::watchdogHighTimeText(wd_current_time->value())));
}

void CorvinC::watchdog_Click(int index) {
  switch (index) {
    case 0:
      if (wd_config.at(0)->currentIndex() < 0 || wd_config.at(1)->currentIndex() < 0) {
        app_.platform.dialogs->message(kConfigureWatchdog);
        return;
      }
      g_.WatchdogStartRequest = true;
      // Shown as on only once the adapter acknowledged the start.
      if (send_wd && send_wd()) showWatchdogState(true);
      record(comboText(0), comboText(1));
      return;
    case 1: appendRow(comboText(0), comboText(1)); return;
    case 2:
      g_.WatchdogStartRequest = false;
      if (send_wd) send_wd();
      showWatchdogState(false);
      record(corvin::kStopWatchdogRow, "");
      return;
    case 3: appendRow(corvin::kStopWatchdogRow, ""); return;
    case 4:
      if (wd_config.at(2)->currentIndex() < 0) {
        app_.platform.dialogs->message(kConfigureWatchdogCurrent);
        return;
      }
      g_.WatchdogCurrentOn = true;
      if (send_wd_current) send_wd_current();
      record(corvin::kStartWatchdogCurrentRow, "");
      return;
    case 5: appendRow(corvin::kStartWatchdogCurrentRow, ""); return;
    case 6:
      g_.WatchdogCurrentOn = false;
      if (send_wd_current) send_wd_current();
      record(corvin::kStopWatchdogCurrentRow, "");
      return;
    case 7: appendRow(corvin::kStopWatchdogCurrentRow, ""); return;
    case 8:
    case 9:
    case 10:
    case 11: watchdog_Click(index - 4); return;
    case 12:
      // Straight to the engine: the panel's reply bytes and status row keep
      // the values of the previous panel command.
      exchange(corvin::kSimpleWatchdog, 0x00);
      record(corvin::kOneSimpleWatchdogRow, "");
      return;
    case 13: appendRow(corvin::kOneSimpleWatchdogRow, ""); return;
    case 14:
      record(corvin::kOneSimpleWatchdogRow, "");
      exchange(corvin::kSimpleWatchdog, 0x00);
      return;
    case 15: Change_Value(); return;
    default: return;
  }
}

}  // namespace quillet
