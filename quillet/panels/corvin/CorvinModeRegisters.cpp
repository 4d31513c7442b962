// The Corvin panel's watchdog refresh register (address 13, tab "WD
// refresh") and Mode register (address 14, tab "Mode+RM") with its
// low-power mode options, the "Wake up by CSb" shortcut and the mode name
// that its read high shows.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "quillet/core/NumberText.h"
#include "quillet/panels/corvin/CorvinC.h"
#include "quillet/panels/corvin/CorvinFields.h"
#include "quillet/panels/corvin/CorvinReads.h"

namespace quillet {

using corvin::Op;

namespace {

// Builds the watchdog-refresh and Mode tabs and keeps the Mode write row in step with its
// Sleep/Stop options and four feature boxes. The refresh row's cells are toggled freely. Its
// single write sends that value unrecorded, and its >Seq adds a fixed simple-watchdog row. The
// Mode row starts with the Stop cell set and Stop chosen. Choosing a mode clears the row and sets
// that mode's cells, and feature boxes reach cells through lowPowerFeatureCell. "Wake up by CSb"
// clears both options and all boxes, then writes a fixed value. A successful read high shows one
// of the stacked mode-name labels chosen from the read value.
constexpr int kWdRefreshAddress = 13, kModeAddress = 14;
constexpr int kWdRefreshPage = 8, kModePage = 9;

// The read labels differ from these only in the spacing of "RAND M1b".
const std::vector<std::string> kModeCells{"RAND M0b", "RAND  M1b", "RAND M2b", "Mode 0",
                                          "Mode 1",   "Mode 2",    "Mode 3",   "Mode 4"};
const std::vector<std::string> kModeReadCells{"RAND M0b", "RAND M1b", "RAND M2b", "Mode 0",
                                              "Mode 1",   "Mode 2",   "Mode 3",   "Mode 4"};

}  // namespace

// ---------------------------------------------------------------- WD refresh

void CorvinC::buildWdRefreshPage() {
  auto* layout = static_cast<QVBoxLayout*>(registerPage.at(kWdRefreshPage)->layout());
  Wd_Refresh_W = writeRow({"RAND   W0b", "RAND    W1b", "RAND   W2b", "RAND   W3b", "RAND   W4b", "RAND     W5b",
                           "RAND   W6b", "RAND    W7b"},
                          [this](int i) { Wd_Refresh_W_Click(i); });
  Wd_Refresh_W->setAccessibleName("WD refresh");
  // The refresh-mode copy of the "Init Wdog" tab stands below the cells.
  layout->insertWidget(0, Wd_Refresh_W);
  layout->addWidget(writeButtons(
      Cm_Wd_Refresh_W, "Single WD write command", Seq_Wd_Refresh_W, ">Seq", [this] { Cm_Wd_Refresh_W_Click(); },
      [this] { Seq_Wd_Refresh_W_Click(); }));
  // All eight read cells carry the same label.
  Wd_Refresh_Rl = readRow(std::vector<std::string>(8, "RAND W0b"));
  addReadLine(
      kReadLowPage, Cm_Wd_Refresh_Rl, "Wd Refresh", Seq_Wd_Refresh_Rl, ">SEQ", Wd_Refresh_Rl,
      [this] { Cm_Wd_Refresh_Rl_Click(); },
      [this] {
        appendReadRow({kWdRefreshAddress, Op::ReadLow});
      },
      9);
}

void CorvinC::Wd_Refresh_W_Click(int index) { toggleCell(Wd_Refresh_W, index); }

// The single write is not recorded: a sequence has no row for it (its
// ">Seq" adds the simple refresh instead).
void CorvinC::Cm_Wd_Refresh_W_Click() { writeRegister(kWdRefreshAddress, Wd_Refresh_W, ""); }
// Appends the fixed kOneSimpleWatchdogRow; the refresh row's cells play no part.
void CorvinC::Seq_Wd_Refresh_W_Click() { appendRow(corvin::kOneSimpleWatchdogRow, ""); }
void CorvinC::Cm_Wd_Refresh_Rl_Click() {
  readRegister({kWdRefreshAddress, Op::ReadLow}, Wd_Refresh_Rl, colour::ReadOne);
}

// ---------------------------------------------------------------- Mode

void CorvinC::buildModePage() {
  auto* layout = static_cast<QVBoxLayout*>(registerPage.at(kModePage)->layout());
  Mode_Rm_W = writeRow(kModeCells, [this](int i) { Mode_Rm_W_Click(i); });
  Mode_Rm_W->setAccessibleName("Mode RM");
  // Agrees with Stop being checked below, so row and options match before any click.
  setCell(Mode_Rm_W, corvin::kStopModeCell, true);  // the design state: Stop
  layout->addWidget(Mode_Rm_W);

  auto* frame = new QGroupBox("Mode");
  frame_div[2] = frame;
  auto* modeLayout = new QVBoxLayout(frame);
  const char* modes[] = {"Low Power Vdd Off (Sleep)", "Low Power Vdd On (Stop)"};
  for (int i : {0, 1}) {
    s_mode[i] = new QRadioButton(modes[i], frame);
    // The check is set before connect, so no mode handler runs while the page is built.
    s_mode[i]->setChecked(i == 1);
    // toggled fires for both buttons when the choice changes. The `on` test runs s_mode_Click
    // once, for the newly checked one, and ignores the unchecking done by "Wake up by CSb".
    connect(s_mode[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) handle([this, i] { s_mode_Click(i); });
    });
    modeLayout->addWidget(s_mode[i]);
  }
  const char* features[] = {"FWU : Enable the force wake up feature in low power mode",
                            "CYC_Sense : the I/O_0 output driver will assume the initial state",
                            "CYC_Int : Enable the CYCLIC INTERRUPTION feature in STP mode",
                            "WD_Enable : Enable the Wdog in STOP mode"};
  for (int i = 0; i < 4; ++i)
    modeLayout->addWidget(checkBox(opt_s_mode, i, features[i], [this](int k) { opt_s_mode_Click(k); }));
  layout->addWidget(frame);

  auto* buttons = new QGridLayout;
  // Slots 0-2 share Cm_Mode_RM_W_Click, which switches on the index.
  Cm_Mode_RM_W[0] = button("Write", nullptr, [this] { Cm_Mode_RM_W_Click(0); });
  Cm_Mode_RM_W[0]->setAccessibleName("Write Mode RM");
  Seq_Mode_RM_W = button(">SEQ", nullptr, [this] { Seq_Mode_RM_W_Click(); });
  Seq_Mode_RM_W->setAccessibleName("Add Write Mode RM to the sequence");
  Cm_Mode_RM_W[1] = button("Wake up by CSb", nullptr, [this] { Cm_Mode_RM_W_Click(1); });
  Cm_Mode_RM_W[2] = button(">SEQ WU CSb", nullptr, [this] { Cm_Mode_RM_W_Click(2); });
  Cm_Mode_RM_W[2]->setAccessibleName("Add Wake up by CSb to the sequence");
  buttons->addWidget(Cm_Mode_RM_W[0], 0, 0);
  buttons->addWidget(Seq_Mode_RM_W, 0, 1);
  buttons->addWidget(Cm_Mode_RM_W[1], 1, 0);
  buttons->addWidget(Cm_Mode_RM_W[2], 1, 1);
  buttons->setColumnStretch(2, 1);
  layout->addLayout(buttons);

  addReadNote(kReadLowPage, "Read device Mode. Effect: Keep SAFE pin and Leave DEBUG");
  Mode_Rm_Rl = readRow(kModeReadCells);
  addReadLine(
      kReadLowPage, Cm_Mode_Rm_Rl, "Leave DBG", Seq_Mode_Rm_Rl, ">SEQ", Mode_Rm_Rl, [this] { Cm_Mode_Rm_Rl_Click(); },
      [this] {
        appendReadRow({kModeAddress, Op::ReadLow});
      },
      corvin::kLeaveDebugBox, "Mode read low");

  addReadNote(kReadHighPage, "Read device Mode. Effect: release SAFE pin and Keep DEBUG");
  Mode_Rm_Rh = readRow(kModeReadCells);
  addReadLine(
      kReadHighPage, Cm_Mode_Rm_Rh, "Mode+RDM", Seq_Mode_Rm_Rh, ">SEQ", Mode_Rm_Rh, [this] { Cm_Mode_Rm_Rh_Click(); },
      [this] {
        appendReadRow({kModeAddress, Op::ReadHigh});
      },
      17, "Mode read high");
  // The six mode names share one place; a read high shows one of them.
  auto* names = new QWidget;
  // Every label sits in cell (0,0) of one grid and starts hidden, so the names overlap in one
  // place.
  auto* stack = new QGridLayout(names);
  stack->setContentsMargins(0, 0, 0, 0);
  for (int k = 0; k < static_cast<int>(corvin::kModeNames.size()); ++k) {
    auto* label = new QLabel(corvin::kModeNames[k], names);
    label->hide();
    stack->addWidget(label, 0, 0);
    // Label keys are offset by kFirstModeLabel; modeNameLabel's result is compared with these
    // keys.
    Mode_Rm_Rh_Label[corvin::kFirstModeLabel + k] = label;
  }
  addReadNote(kReadHighPage, names);
}

void CorvinC::Mode_Rm_W_Click(int index) { toggleCell(Mode_Rm_W, index); }

void CorvinC::s_mode_Click(int) {
  // Clearing every cell and all four boxes first leaves nothing from the previous mode in the row.
  Mode_Rm_W->change([](CellRow& cells) { cells.clear(); });
  for (int i = 0; i < 4; ++i) setBox(opt_s_mode, i, false);
  const bool sleep = s_mode.at(0)->isChecked();
  // CYC_Int and WD_Enable are disabled in Sleep and enabled in Stop.
  for (int i : {2, 3}) opt_s_mode.at(i)->setEnabled(!sleep);
  if (sleep) {
    for (int cell : corvin::kSleepModeCells) setCell(Mode_Rm_W, cell, true);
  } else {
    setCell(Mode_Rm_W, corvin::kStopModeCell, true);
    // The boxes were just cleared, so this writes false into each feature cell that Stop maps. In
    // Sleep no feature cells are written.
    opt_s_mode_Click(0);
  }
}

void CorvinC::opt_s_mode_Click(int) {
  // Neither mode chosen (after "Wake up by CSb") counts as Stop.
  const bool sleep = s_mode.at(0)->isChecked();
  for (int box = 0; box < 4; ++box) {
    // A negative cell means this box has no cell in the current mode and is skipped.
    const int cell = corvin::lowPowerFeatureCell(sleep, box);
    if (cell >= 0) setCell(Mode_Rm_W, cell, opt_s_mode.at(box)->isChecked());
  }
}

void CorvinC::Cm_Mode_RM_W_Click(int index) {
  switch (index) {
    case 0: writeRegister(kModeAddress, Mode_Rm_W, corvin::rowName(kModeAddress, Op::Write)); return;
    case 1:
      // After this, neither option is checked, so later feature clicks take the Stop mapping.
      for (int i : {0, 1}) {
        // An option of a group cannot be cleared by itself.
        s_mode.at(i)->setAutoExclusive(false);
        s_mode.at(i)->setChecked(false);
        s_mode.at(i)->setAutoExclusive(true);
      }
      for (int i = 0; i < 4; ++i) setBox(opt_s_mode, i, false);
      // The whole row becomes kWakeUpByCsb before the write, replacing any mode cells.
      Mode_Rm_W->change([](CellRow& cells) { cells.setValue(corvin::kWakeUpByCsb); });
      writeRegister(kModeAddress, Mode_Rm_W, corvin::rowName(kModeAddress, Op::Write));
      return;
    // Adds the fixed value as text to the sequence without touching the row, the options or the
    // boxes.
    case 2: appendRow(corvin::rowName(kModeAddress, Op::Write), hexText(corvin::kWakeUpByCsb)); return;
    default: return;
  }
}

void CorvinC::Seq_Mode_RM_W_Click() { appendWriteRow(corvin::rowName(kModeAddress, Op::Write), Mode_Rm_W); }

void CorvinC::Cm_Mode_Rm_Rl_Click() { readRegister({kModeAddress, Op::ReadLow}, Mode_Rm_Rl, colour::Highlight); }

void CorvinC::Cm_Mode_Rm_Rh_Click() {
  // The labels change only when the read succeeds; otherwise the last name stays shown.
  if (!readRegister({kModeAddress, Op::ReadHigh}, Mode_Rm_Rh, colour::Highlight)) return;
  // The name comes from the painted cells 3-7.
  const int shown = corvin::modeNameLabel(static_cast<std::uint8_t>(Mode_Rm_Rh->cells().value()));
  // A label is shown only when its key equals shown. If shown matches no key, every label below
  // the limit is hidden.
  for (const auto& [index, label] : Mode_Rm_Rh_Label)
    if (index < corvin::kFirstModeLabel + static_cast<int>(corvin::kModeNames.size()))
      label->setVisible(index == shown);
}

}  // namespace quillet
