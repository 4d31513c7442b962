// The Corvin panel's two LIN registers, LIN 0 (address 19) and LIN 1 (20),
// on the "Lin" tab; the panel's captions call the interfaces "LIN 1" and
// "LIN 2". Their check boxes and option groups set the cells, a click on a
// cell brings them back into line.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "quillet/panels/corvin/CorvinC.h"
#include "quillet/panels/corvin/CorvinFields.h"
#include "quillet/panels/corvin/CorvinReads.h"

namespace quillet {

using corvin::Op;

namespace {

// Builds the "Lin" tab for two LIN registers and keeps each one's write cells, option groups and
// check boxes in step. buildLinPage runs one loop body per interface. Each pass makes a write row,
// a mode group and a slew-rate group, two boxes in the shared Ch_Lin map, and Write and >SEQ
// buttons. It then adds read-low and read-high lines on the read pages. A box click copies all
// four boxes into the term and Vsup cells of both rows. A cell click toggles the cell, then sets
// the matching box or option through kLinFields.
constexpr int kLin0Address = 19, kLin1Address = 20;
constexpr int kLinPage = 14;
// Cell indexes within each write row: linCells puts "LINn term ON" at index 2 and "Vsup ext" at
// index 0.
constexpr int kTermCell = 2, kVsupCell = 0;
constexpr const char* kLowSupplyBox = "LIN operates below 6V Vsup2  (not J2602)";

// Labels for one eight-cell row. Interface 1 gives "LIN1 term ON" at index 2, and cells 1 and 3
// show "-". The same labels serve as LIN 1's read-low row.
std::vector<std::string> linCells(int interface) {
  const std::string term = "LIN" + std::to_string(interface) + " term ON";
  return {"Vsup ext", "-", term, "-", "Slew rate0", "Slew rate1", "LIN mode0", "LIN mode1"};
}

}  // namespace

void CorvinC::buildLinPage() {
  auto* layout = static_cast<QVBoxLayout*>(registerPage.at(kLinPage)->layout());
  const auto box = [this](int i) { Ch_Lin_Click(i); };
  // Side holds references to one interface's members so a single loop body builds both. Row and
  // button pointers are references, so the assignments in the loop store into the class members.
  // termBox and supplyBox index Ch_Lin: LIN 1 uses boxes 0 and 2, LIN 2 uses boxes 1 and 3, as
  // Ch_Lin_Click expects.
  struct Side {
    BitCellRow*& row;
    std::map<int, QRadioButton*>& options;
    int modeFrame, slewFrame, termBox, supplyBox;
    QPushButton*& write;
    QPushButton*& seq;
    std::function<void(int)> cellClick, optionClick;
    std::function<void()> onWrite, onSeq;
  } sides[] = {
      {Lin0_W, R_Lin0, 3, 4, 0, 2, Cm_Lin0_W, Seq_Lin0_W, [this](int i) { Lin0_W_Click(i); },
       [this](int i) { R_Lin0_Click(i); }, [this] { Cm_Lin0_W_Click(); }, [this] { Seq_Lin0_W_Click(); }},
      {Lin1_W, R_Lin1, 5, 6, 1, 3, Cm_Lin1_W, Seq_Lin1_W, [this](int i) { Lin1_W_Click(i); },
       [this](int i) { R_Lin1_Click(i); }, [this] { Cm_Lin1_W_Click(); }, [this] { Seq_Lin1_W_Click(); }},
  };
  for (int k = 0; k < 2; ++k) {
    Side& s = sides[k];
    const QString name = QString("LIN %1").arg(k + 1);
    s.row = writeRow(linCells(k + 1), s.cellClick);
    s.row->setAccessibleName(name);
    layout->addWidget(s.row);
    auto* fields = new QHBoxLayout;
    // The mode and slew groups fill one shared options map per side. The naming loop below reads
    // keys 0-7, calling keys 0-3 slew rate and keys 4-7 mode.
    init_lin_frame[s.modeFrame] =
        optionFrame(name + " Mode", s.options, 4,
                    {"Sleep Mode Wake Up disable", "Not used", "Sleep Mode Wake Up enable and INT in Normal Mode",
                     "Tx Rx (transmitter enable if Tx recessive)"},
                    4, s.optionClick);
    init_lin_frame[s.slewFrame] =
        optionFrame(name + " Slew Rate", s.options, 0, {"20kb/s", "10kb/s", "N/A", "Fast"}, 0, s.optionClick);
    for (int i = 0; i < 8; ++i)
      s.options.at(i)->setAccessibleName(
          QString("%1 %2: %3").arg(name, i < 4 ? "Slew Rate" : "Mode", s.options.at(i)->text()));
    fields->addWidget(init_lin_frame[s.slewFrame]);
    fields->addWidget(init_lin_frame[s.modeFrame]);
    layout->addLayout(fields);
    // Both sides' boxes call Ch_Lin_Click. It ignores the index and recopies all four boxes, so
    // which box fired does not matter.
    layout->addWidget(checkBox(Ch_Lin, s.termBox, name + " termination Switch ON", box));
    layout->addWidget(checkBox(Ch_Lin, s.supplyBox, kLowSupplyBox, box));
    Ch_Lin.at(s.supplyBox)->setAccessibleName(QString("%1: %2").arg(name, kLowSupplyBox));
    layout->addWidget(writeButtons(s.write, "Write", s.seq, ">SEQ", s.onWrite, s.onSeq, name));
  }

  // LIN 2's read-low labels differ from its write labels ("LIN INT", "30K pull up"), so only LIN 1
  // reuses linCells here.
  Lin0_Rl = readRow(linCells(1));
  addReadLine(
      kReadLowPage, Cm_Lin0_Rl, "Lin 1", Seq_Lin0_Rl, ">SEQ", Lin0_Rl, [this] { Cm_Lin0_Rl_Click(); },
      [this] {
        appendReadRow({kLin0Address, Op::ReadLow});
      },
      15, "Lin 1 read low");
  Lin1_Rl = readRow(
      {"Vsup ext", "LIN INT", "LIN2 term ON", "30K pull up", "Slew rate0", "Slew rate1", "LIN mode0", "LIN mode1"});
  addReadLine(
      kReadLowPage, Cm_Lin1_Rl, "Lin 2", Seq_Lin1_Rl, ">SEQ", Lin1_Rl, [this] { Cm_Lin1_Rl_Click(); },
      [this] {
        appendReadRow({kLin1Address, Op::ReadLow});
      },
      16, "Lin 2 read low");
  Lin0_Rh = readRow({"-", "-", "-", "-", "-", "-", " LIN 1 status 0", " LIN 1 status 1"});
  addReadLine(
      kReadHighPage, CM_Lin0_Rh, "Lin 1", Seq_Lin0_Rh, ">SEQ", Lin0_Rh, [this] { CM_Lin0_Rh_Click(); },
      [this] {
        appendReadRow({kLin0Address, Op::ReadHigh});
      },
      21, "Lin 1 read high");
  Lin1_Rh = readRow({"-", "-", "-", "-", "-", "-", "LIN 2 status 0", "LIN 2 status 1"});
  addReadLine(
      kReadHighPage, Cm_Lin1_Rh, "Lin 2", Seq_Lin1_Rh, ">SEQ", Lin1_Rh, [this] { Cm_Lin1_Rh_Click(); },
      [this] {
        appendReadRow({kLin1Address, Op::ReadHigh});
      },
      22, "Lin 2 read high");
}

// Box 0 sets LIN 1 term, box 1 LIN 2 term, box 2 LIN 1 Vsup, box 3 LIN 2 Vsup. Every call rewrites
// all four cells from the boxes' current states.
void CorvinC::Ch_Lin_Click(int) {
  setCell(Lin1_W, kTermCell, Ch_Lin.at(1)->isChecked());
  setCell(Lin0_W, kTermCell, Ch_Lin.at(0)->isChecked());
  setCell(Lin0_W, kVsupCell, Ch_Lin.at(2)->isChecked());
  setCell(Lin1_W, kVsupCell, Ch_Lin.at(3)->isChecked());
}

// lin is 0 or 1. The cell is toggled first so the box or option reads the new state. For example,
// clicking cell 2 of Lin1_W sets box 1 to that cell. Any index other than 0 and 2 goes to
// selectHeld, which uses the row's held bits to pick an option in the side's group.
void CorvinC::linCellClick(int lin, int index) {
  BitCellRow* row = lin == 0 ? Lin0_W : Lin1_W;
  toggleCell(row, index);
  if (index == kTermCell)
    setBox(Ch_Lin, lin, row->isSet(kTermCell));  // box 0 or 1
  else if (index == kVsupCell)
    setBox(Ch_Lin, 2 + lin, row->isSet(kVsupCell));  // box 2 or 3
  else
    selectHeld(lin == 0 ? R_Lin0 : R_Lin1, row, corvin::kLinFields, index);
}

void CorvinC::Lin0_W_Click(int index) { linCellClick(0, index); }
void CorvinC::Lin1_W_Click(int index) { linCellClick(1, index); }
// An option click writes its field into the row through kLinFields, the same table that selectHeld
// reads back.
void CorvinC::R_Lin0_Click(int index) { optionClick(Lin0_W, corvin::kLinFields, index); }
void CorvinC::R_Lin1_Click(int index) { optionClick(Lin1_W, corvin::kLinFields, index); }

// A single write is recorded under rowName for the register's write row; >SEQ appends the same row
// without sending.
void CorvinC::Cm_Lin0_W_Click() { writeRegister(kLin0Address, Lin0_W, corvin::rowName(kLin0Address, Op::Write)); }
void CorvinC::Cm_Lin1_W_Click() { writeRegister(kLin1Address, Lin1_W, corvin::rowName(kLin1Address, Op::Write)); }
void CorvinC::Seq_Lin0_W_Click() { appendWriteRow(corvin::rowName(kLin0Address, Op::Write), Lin0_W); }
void CorvinC::Seq_Lin1_W_Click() { appendWriteRow(corvin::rowName(kLin1Address, Op::Write), Lin1_W); }
// LIN 1's reads paint with ReadOne, LIN 2's with Highlight.
void CorvinC::Cm_Lin0_Rl_Click() { readRegister({kLin0Address, Op::ReadLow}, Lin0_Rl, colour::ReadOne); }
void CorvinC::Cm_Lin1_Rl_Click() { readRegister({kLin1Address, Op::ReadLow}, Lin1_Rl, colour::Highlight); }
void CorvinC::CM_Lin0_Rh_Click() { readRegister({kLin0Address, Op::ReadHigh}, Lin0_Rh, colour::ReadOne); }
void CorvinC::Cm_Lin1_Rh_Click() { readRegister({kLin1Address, Op::ReadHigh}, Lin1_Rh, colour::Highlight); }

}  // namespace quillet
