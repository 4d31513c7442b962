// The Corvin panel's timer registers Timer 0, Timer 1 and Timer 2
// (addresses 10 to 12, tab "Timers"). Six timer lists set the fields of the
// three write rows, whose cells take no clicks: only choosing an item does
// something, by its index, typing into a list's text changes nothing.
#include <QGroupBox>
#include <QGridLayout>
#include <QPushButton>
#include <QLineEdit>
#include <QVBoxLayout>

#include "quillet/core/NumberText.h"
#include "quillet/panels/common/ChoiceCombo.h"
#include "quillet/panels/corvin/CorvinC.h"
#include "quillet/panels/corvin/CorvinFields.h"
#include "quillet/panels/corvin/CorvinReads.h"

namespace quillet {

using corvin::Op;
using corvin::TimerCombo;

namespace {

// The index of the Timers tab in registerPage.
constexpr int kTimersPage = 7;
// Timer t sits at address 10 + t, so Timer 2 is 12. The write, read and sequence rows all get
// their address this way.
constexpr int kTimer0Address = 10;

// The captions of the eight cells of each timer's write row, indexed by timer.
const std::vector<std::string> kTimerCells[] = {
    {"WD NOR PRE0", "WD NOR PRE1", "WD NOR PRE2", "WD NOR TIM0", "WD NOR TIM1", "IMCU_STP PRE 0", "IMCU_STP PRE 1",
     "IMCU_STP TIM"},
    {"CYC INT PRE0", "CYC INT PRE1", "CYC INT PRE2", "CYC INT TIM", "CYC SENSE PRE0", "CYC SENSE PRE1",
     "CYC SENSE PRE2", "CYC SENSE TIM"},
    {"FWU PRE 0", "FWU PRE 1", "FWU PRE 2", "FWU TIM", "WD_STP PRE 0", "WD_STP PRE 1", "WD_STP PRE 2", "WD_STP TIM"}};
// The read rows' captions are kept as their own texts; Timer 2's are the same as its write
// captions.
const std::vector<std::string> kTimerReadCells[] = {
    {" WD NOR PRE0", "WD NOR  PRE1", "WD NOR PRE2", "WD NOR TIM 0", "WD NOR TIM 1", "IMCU_STP PRE 0", "IMCU_STP PRE 1",
     "IMCU_STP TIM"},
    {"CYC INT PRE0", "CYC INT  PRE1", "CYC INT PRE2", "CYC INT TIM", "CYC SENSE PRE0", "CYC SENSE PRE1",
     "CYC SENSE PRE2", "CYC_SENS TIM"},
    kTimerCells[2]};
// The colour of each timer's read result, indexed by timer: Timer 1 uses ReadOne, and the other
// two use Highlight.
constexpr std::uint32_t kReadColours[] = {colour::Highlight, colour::ReadOne, colour::Highlight};
// The captions of the read lines' sequence buttons, indexed by timer.
constexpr const char* kReadSeqCaptions[] = {">SEQ", ">SEQ", ">SEG"};

// Copies the field's item list into the vector of strings that ChoiceCombo takes.
std::vector<std::string> items(TimerCombo combo) {
  const auto& list = corvin::timerField(combo).items;
  return {list.begin(), list.end()};
}

}  // namespace

void CorvinC::buildTimersPage() {
  auto* layout = static_cast<QVBoxLayout*>(registerPage.at(kTimersPage)->layout());
  // This pointer order must match kTimerCombos, because position i pairs the two. timerComboClick
  // looks the box up by the TimerCombo value in the same order, so kTimerCombos[i] must be
  // TimerCombo i.
  ChoiceCombo** combos[] = {&Combo_Imcu_Stp, &Combo_Wd, &Combo_Cyc_Sense, &Combo_Cyc_Int, &Combo_Wd_Stp, &Combo_Fwu};
  auto* frames = new QGridLayout;
  for (int i = 0; i < static_cast<int>(corvin::kTimerCombos.size()); ++i) {
    const TimerCombo combo = corvin::kTimerCombos[i];
    const corvin::TimerField& field = corvin::timerField(combo);
    auto* frame = new QGroupBox(field.frame);
    // The frames are stored by their position in kTimerCombos.
    timer_cnfg_frame[i] = frame;
    auto* box = new ChoiceCombo(items(combo), true, frame);
    // As wide as its frame, its prompt shown from the start until an item is chosen.
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    box->showItem(-1);  // nothing chosen until the user picks an item
    box->showText(field.prompt);
    // The cursor is put at 0 so that the start of a long prompt is what shows.
    box->lineEdit()->setCursorPosition(0);
    box->setAccessibleName(field.frame);
    new QVBoxLayout(frame);
    frame->layout()->addWidget(box);
    // Only the chosen signal is connected, so text typed into the box sets no cells. Each choice
    // runs through handle.
    connect(box, &ChoiceCombo::chosen, this, [this, combo] { handle([this, combo] { timerComboClick(combo); }); });
    *combos[i] = box;
    // There are two frames per grid row. For example, i = 3 goes to row 1, column 1.
    frames->addWidget(frame, i / 2, i % 2);
  }
  layout->addLayout(frames);

  BitCellRow** rows[] = {&Timer0_W, &Timer1_W, &Timer2_W};
  QPushButton** writes[] = {&Cm_Timer0_W, &Cm_Timer1_W, &Cm_Timer2_W};
  // For each timer this adds the write row with a handler that does nothing, then its Write and
  // >Seq buttons. The widgets are stored through the pointer arrays.
  for (int t = 0; t < 3; ++t) {
    *rows[t] = writeRow(kTimerCells[t], [](int) {});
    (*rows[t])->setClickable(false);  // only the timer lists set these cells
    (*rows[t])->setAccessibleName(QString("Timer %1").arg(t));
    layout->addWidget(*rows[t]);
    // seq is read once writeButtons returns and is kept in Seq_Timer_W[t].
    QPushButton* seq = nullptr;
    layout->addWidget(writeButtons(
        *writes[t], "Write", seq, ">Seq", [this, t] { timerWrite(t); }, [this, t] { Seq_Timer_W_Click(t); },
        QString("Timer %1").arg(t)));
    Seq_Timer_W[t] = seq;
  }

  BitCellRow** reads[] = {&Timer0_Rl, &Timer1_Rl, &Timer2_Rl};
  QPushButton** readButtons[] = {&Cm_Timer0_Rl, &Cm_Timer1_Rl, &Cm_Timer2_Rl};
  QPushButton** readSeqs[] = {&Seq_Timer0_Rl, &Seq_Timer1_Rl, &Seq_Timer2_Rl};
  // These read lines go to kReadLowPage, not to the Timers tab.
  for (int t = 0; t < 3; ++t) {
    *reads[t] = readRow(kTimerReadCells[t]);
    const std::string caption = "Timer " + std::to_string(t);
    addReadLine(
        kReadLowPage, *readButtons[t], caption.c_str(), *readSeqs[t], kReadSeqCaptions[t], *reads[t],
        [this, t] { timerRead(t); },
        [this, t] {
          // The sequence button adds a Read Low row for address 10 + t.
          appendReadRow({kTimer0Address + t, Op::ReadLow});
        },
        6 + t);
  }
}

// There is no range check, so timer must be 0, 1 or 2.
BitCellRow* CorvinC::timerRow(int timer) const {
  BitCellRow* const rows[] = {Timer0_W, Timer1_W, Timer2_W};
  return rows[timer];
}

void CorvinC::timerComboClick(TimerCombo combo) {
  ChoiceCombo* const combos[] = {Combo_Imcu_Stp, Combo_Wd, Combo_Cyc_Sense, Combo_Cyc_Int, Combo_Wd_Stp, Combo_Fwu};
  // The index of the item just chosen. The box is found by the TimerCombo value, in the order
  // built in buildTimersPage.
  const int index = combos[static_cast<int>(combo)]->currentIndex();
  BitCellRow* row = timerRow(corvin::timerField(combo).timer);
  // withTimerChoice gets the row's current byte, so the new choice is combined with the cells
  // already staged, such as the field of the other list that feeds this timer.
  const auto value = static_cast<std::uint8_t>(row->cells().value());
  row->change([&](CellRow& cells) { cells.setValue(corvin::withTimerChoice(value, combo, index)); });
}

void CorvinC::timerWrite(int timer) {
  // The row's name comes from rowName, for example "Timer 1 Write" for address 11.
  writeRegister(kTimer0Address + timer, timerRow(timer), corvin::rowName(kTimer0Address + timer, Op::Write));
}

void CorvinC::timerRead(int timer) {
  BitCellRow* const rows[] = {Timer0_Rl, Timer1_Rl, Timer2_Rl};
  // Does a Read Low of address 10 + timer into that timer's read row, in that timer's colour.
  readRegister({kTimer0Address + timer, Op::ReadLow}, rows[timer], kReadColours[timer]);
}

void CorvinC::Seq_Timer_W_Click(int index) {
  // The name built here, for example "Timer 2 Write", is the same text that rowName gives and that
  // decodeRow accepts for address 12.
  appendWriteRow("Timer " + std::to_string(index) + " Write", timerRow(index));
}

}  // namespace quillet
