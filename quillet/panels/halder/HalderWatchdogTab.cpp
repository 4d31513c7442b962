// The W/D Refresh tab: the device's fixed command words, and the adapter's
// own periodic refresh of the device's watchdog, started and stopped
// through the main window's watchdog sender. The MODE tab's "Send" and
// "Refresh" are fixed words too.
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/ValueCells.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/panels/common/ChoiceCombo.h"
#include "quillet/panels/halder/Halder.h"
#include "quillet/panels/halder/HalderRegisters.h"

namespace quillet {

namespace {
// Colours are packed as 0xBBGGRR, so kRed sets only the low byte; setWatchdogStatus unpacks them
// in that order.
constexpr std::uint32_t kGreen = 0x00FF00, kRed = 0x0000FF;  // &HBBGGRR
constexpr std::uint32_t kIntRequestData = 0x100;
constexpr std::uint32_t kWakeUpData = 0x10;
const char* const kWatchdogModes[] = {"Simple", "Advanced 1", "Advanced 2", "Advanced 4"};
const char* const kWatchdogTimings[] = {"1ms", "2ms", "3ms", "5ms", "10ms", "50ms", "100ms", "500ms", "1s", "5s"};
}  // namespace

QWidget* Halder::buildWatchdogTab() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  // Each widget is moved into the new frame, and the trailing stretch keeps the row packed to the
  // left.
  const auto frameWith = [&](const char* caption, std::initializer_list<QWidget*> widgets) {
    auto* frame = new QGroupBox(caption, page);
    auto* row = new QHBoxLayout(frame);
    for (QWidget* w : widgets) {
      w->setParent(frame);
      row->addWidget(w);
    }
    row->addStretch();
    v->addWidget(frame);
  };
  frameWith("Watchdog Refresh Register",
            {addButton("Btn_Write_WD_Refresh", "Send Simple Refresh", page, [this] { Btn_Write_WD_Refresh_Click(); }),
             addSeqButton("Btn_Seq_Write_WD_Refresh", "Simple Watchdog Refresh", page,
                          [this] { appendSequenceRow("Simple Watchdog Refresh", "47000000"); })});

  // The two combos are registered in combos_ under their object names, so watchdogModeIndex,
  // watchdogTimingIndex and Check_UseSpiDongleForWD_Click can find them later through combo().
  auto* mode = new ChoiceCombo({std::begin(kWatchdogModes), std::end(kWatchdogModes)}, true, page);
  auto* timing = new ChoiceCombo({std::begin(kWatchdogTimings), std::end(kWatchdogTimings)}, true, page);
  for (auto [box, name, prompt] :
       {std::tuple{mode, "Watchdog_Mode", "Watchdog Mode"}, std::tuple{timing, "Watchdog_Timing", "Watchdog Timing"}}) {
    box->setObjectName(name);
    box->setAccessibleName(prompt);
    box->setMinimumContentsLength(16);
    // The combo opens showing its prompt rather than an item; Btn_Start_Watchdog_Click refuses to
    // start while either combo's currentIndex() is negative.
    box->showItem(-1);
    box->showText(prompt);
    combos_[name] = box;
  }
  Watchdog_Status = new QLabel("Watchdog is Off", page);
  platform::makeValueCell(Watchdog_Status, "Watchdog state");
  QFont bold = Watchdog_Status->font();
  bold.setBold(true);
  Watchdog_Status->setFont(bold);
  Watchdog_Status->setAutoFillBackground(true);
  // The label starts red with "Watchdog is Off", matching the adapter's refresh before any start.
  setWatchdogStatus("Watchdog is Off", kRed);
  frameWith(
      "Watchdog Settings",
      {mode, timing, addButton("Btn_Start_Watchdog", "START Watchdog", page, [this] { Btn_Start_Watchdog_Click(); }),
       addButton("Btn_Stop_Watchdog", "STOP Watchdog", page, [this] { Btn_Stop_Watchdog_Click(); }), Watchdog_Status});

  Check_UseSpiDongleForWD = new QCheckBox("Use SPI Dongle to Send Watchdog Refresh", page);
  // The box is ticked before the handler is connected, so building the tab does not run
  // Check_UseSpiDongleForWD_Click or its stop.
  Check_UseSpiDongleForWD->setChecked(true);
  connect(Check_UseSpiDongleForWD, &QCheckBox::stateChanged, this, [this] { Check_UseSpiDongleForWD_Click(); });
  v->addWidget(Check_UseSpiDongleForWD);

  frameWith("Command Part out of Watchdog Inhibit Mode",
            {addButton("Btn_Out_of_WD_Inhibit", "Send", page, [this] { Btn_Out_of_WD_Inhibit_Click(); }),
             addSeqButton("Btn_Seq_Out_of_WD_Inhibit", "Out of Watchdog Inhibit", page,
                          [this] { appendSequenceRow("Out of Watchdog Inhibit", ""); })});
  frameWith("Acknowledge Safe Condition",
            {addButton("Btn_Ack_Safe_Cond", "Send", page, [this] { Btn_Ack_Safe_Cond_Click(); }),
             addSeqButton("Btn_Seq_Ack_Safe_Cond", "Ack Safe Condition", page,
                          [this] { appendSequenceRow("Ack Safe Condition", "5F000000"); })});
  frameWith("INT Request", {addButton("Btn_INT_Request", "Send", page, [this] { Btn_INT_Request_Click(); }),
                            addSeqButton("Btn_Seq_INT_Request", "INT Request", page,
                                         [this] { appendSequenceRow("INT Request", "48000100"); })});
  v->addStretch();
  return page;
}

void Halder::setWatchdogStatus(const char* caption, std::uint32_t colour) {
  Watchdog_Status->setText(caption);
  QPalette p = Watchdog_Status->palette();
  // The packed value is split low byte first: for kGreen (0x00FF00) the result is red 0, green
  // 255, blue 0.
  p.setColor(QPalette::Window, QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
  Watchdog_Status->setPalette(p);
}

int Halder::watchdogModeIndex() const { return combo("Watchdog_Mode")->currentIndex(); }
int Halder::watchdogTimingIndex() const { return combo("Watchdog_Timing")->currentIndex(); }

// A fixed word, then the word display once more.
void Halder::sendFixedWord(int address, std::uint32_t data) {
  // The display is refreshed only when the word went out; after a failed send it keeps showing the
  // previous word.
  if (SendHalderWord(halder::Command::Write, address, data)) UpdateSpiWordDisplay();
}

void Halder::Btn_Write_WD_Refresh_Click() { sendFixedWord(halder::kWdRefresh, 0); }
// This second refresh button sends the same word as the first.
void Halder::Btn_Write_WD_Refresh2_Click() { Btn_Write_WD_Refresh_Click(); }
void Halder::Btn_Out_of_WD_Inhibit_Click() { sendFixedWord(halder::kOutOfWdInhibit, 0); }
void Halder::Btn_Ack_Safe_Cond_Click() { sendFixedWord(halder::kAckSafeCondition, 0); }
void Halder::Btn_INT_Request_Click() { sendFixedWord(halder::kInterrupt, kIntRequestData); }

// Unlike the fixed-word buttons above, this send leaves the word display as it was.
void Halder::Btn_Wakeup_Via_SPI_Write_Click() { SendHalderWord(halder::Command::Write, halder::kMode, kWakeUpData); }

// "Watch Dog is ON" only for a start the adapter acknowledged; otherwise
// the label keeps what it showed.
void Halder::Btn_Start_Watchdog_Click() {
  g_.WatchdogStartRequest = true;
  // Both a mode and a timing must be chosen before anything is sent; otherwise the user gets a
  // message and the label is unchanged.
  if (watchdogModeIndex() < 0 || watchdogTimingIndex() < 0) {
    app_.platform.dialogs->message(kWatchdogChoiceMessage);
    return;
  }
  // SendHalderWatchdogCmd reads WatchdogStartRequest, so the flag must be set before this call.
  if (app_.senders.SendHalderWatchdogCmd()) setWatchdogStatus(kWatchdogOnCaption, kGreen);
}

void Halder::Btn_Stop_Watchdog_Click() {
  g_.WatchdogStartRequest = false;
  // The label turns red whatever this send returns.
  app_.senders.SendHalderWatchdogCmd();
  setWatchdogStatus(kWatchdogOffCaption, kRed);
}

void Halder::Check_UseSpiDongleForWD_Click() {
  const bool on = Check_UseSpiDongleForWD->isChecked();
  // Unticking the box disables the whole watchdog group and also stops a running refresh. Ticking
  // it only re-enables the controls and starts nothing.
  for (QWidget* w : {static_cast<QWidget*>(combo("Watchdog_Mode")), static_cast<QWidget*>(combo("Watchdog_Timing")),
                     static_cast<QWidget*>(button("Btn_Start_Watchdog")),
                     static_cast<QWidget*>(button("Btn_Stop_Watchdog")), static_cast<QWidget*>(Watchdog_Status)})
    w->setEnabled(on);
  if (!on) Btn_Stop_Watchdog_Click();
}

}  // namespace quillet
