// The Corvin panel's Interrupts register (address 18, tab "Interrupts"):
// one interrupt enable per bit, set with check boxes. Its read high is the
// device identification byte, which "Device ID" names as a text.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/ValueCells.h"
#include "quillet/panels/corvin/CorvinC.h"
#include "quillet/panels/corvin/CorvinFields.h"
#include "quillet/panels/corvin/CorvinReads.h"

namespace quillet {

using corvin::Op;

namespace {
// Box i and cell i stand for the same bit for all eight, so the box handler and the cell handler
// each copy one bit across. WRITE and the low read use the shared register helpers at address 18;
// both read lines add to the sequence with appendReadRow and use automatic-read boxes 14 and 20.
// After a successful high read, the painted cells are taken as one byte and turned into text in
// slot 14 of Mode_Rm_Rh_Label.
constexpr int kInterruptsAddress = 18;
constexpr int kInterruptsPage = 13;
constexpr int kSafeIntBox = 2;  // its bit has no name; the box is hidden but kept in line
}  // namespace

void CorvinC::buildInterruptsPage() {
  auto* layout = static_cast<QVBoxLayout*>(registerPage.at(kInterruptsPage)->layout());
  Interrupts_W = writeRow(
      {"Vmon_F INT", "SPI_F INT", "-", "I/O_x INT", "LIN_2_FAIL INT", "LIN_1_FAIL INT", "MCU_REQ INT", "CAN_FAIL INT"},
      [this](int i) { Interrupts_W_Click(i); });
  Interrupts_W->setAccessibleName("Interrupts");
  layout->addWidget(Interrupts_W);
  const char* boxes[] = {"Vmon_Fail INT enable",  "SPI_Fail  INT enable",  "SAFE INT enable",  "I/O_x_INT enable",
                         "LIN_2_FAIL INT enable", "LIN_1_FAIL INT enable", "MCU_REQ_INT flag", "CAN_FAIL INT enable"};
  // Box index i is made for cell i, so each handler passes its index straight through.
  for (int i = 0; i < 8; ++i)
    layout->addWidget(checkBox(Ch_interrupts, i, boxes[i], [this](int k) { Ch_interrupts_Click(k); }));
  Ch_interrupts.at(kSafeIntBox)->hide();
  layout->addWidget(writeButtons(
      Cm_Interrupts_W, "Write", Seq_Interrupts_W, ">SEQ", [this] { Cm_Interrupts_W_Click(); },
      [this] { Seq_Interrupts_W_Click(); }, "Interrupts"));

  Interrupts_Rl =
      readRow({"Wmon_F INT", "SPI_F INT", "-", "I/O_0 INT", "LIN_2_FAIL", "LIN_1_FAIL", "autoclear", "CAN_FAIL"});
  addReadLine(
      kReadLowPage, Cm_interrupts_Rl, "Interrupt", Seq_Interrupts_Rl, ">SEQ", Interrupts_Rl,
      [this] { Cm_interrupts_Rl_Click(); },
      [this] {
        appendReadRow({kInterruptsAddress, Op::ReadLow});
      },
      14);
  // Eight cells: bits 0-4 the revision, 5-6 the device ID, 7 VDD_ID.
  interrupts_Rh = readRow({"Rev-0", "Rev-1", "Rev-2", "Rev-3", "Rev-4", "Device ID0", "Device ID1", "VDD_ID"});
  addReadLine(
      kReadHighPage, Cm_Interrupts_Rh, "Device ID", Seq_Interrupts_Rh, ">SEQ", interrupts_Rh,
      [this] { Cm_Interrupts_Rh_Click(); },
      [this] {
        appendReadRow({kInterruptsAddress, Op::ReadHigh});
      },
      20);
  // Starts with its caption text; Cm_Interrupts_Rh_Click replaces it after each high read that
  // succeeds.
  auto* id = new QLabel("Device ID");
  platform::makeValueCell(id, "Device identification");
  id->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Kept in slot 14 of Mode_Rm_Rh_Label, where Cm_Interrupts_Rh_Click finds it with at().
  Mode_Rm_Rh_Label[14] = id;
  addReadNote(kReadHighPage, id);
}

void CorvinC::Ch_interrupts_Click(int index) { setCell(Interrupts_W, index, Ch_interrupts.at(index)->isChecked()); }

void CorvinC::Interrupts_W_Click(int index) {
  // Toggles the cell, then mirrors that one box, leaving the others as they are.
  toggleCell(Interrupts_W, index);
  setBox(Ch_interrupts, index, Interrupts_W->isSet(index));
}

void CorvinC::Cm_Interrupts_W_Click() {
  writeRegister(kInterruptsAddress, Interrupts_W, corvin::rowName(kInterruptsAddress, Op::Write));
}
void CorvinC::Seq_Interrupts_W_Click() { appendWriteRow(corvin::rowName(kInterruptsAddress, Op::Write), Interrupts_W); }
void CorvinC::Cm_interrupts_Rl_Click() {
  readRegister({kInterruptsAddress, Op::ReadLow}, Interrupts_Rl, colour::Highlight);
}

void CorvinC::Cm_Interrupts_Rh_Click() {
  // A failed read returns here and leaves the label's last text.
  if (!readRegister({kInterruptsAddress, Op::ReadHigh}, interrupts_Rh, colour::Highlight)) return;
  // The whole text is replaced, from the cells just painted.
  const auto id = static_cast<std::uint8_t>(interrupts_Rh->cells().value());
  Mode_Rm_Rh_Label.at(14)->setText(QString::fromStdString(corvin::deviceIdText(id)));
}

}  // namespace quillet
