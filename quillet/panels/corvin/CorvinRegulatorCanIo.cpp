// The Corvin panel's Regulator (address 15, tab "Vreg"), CAN (16, "CAN")
// and I/O (17, "I/O") registers. Their fields are chosen with option groups
// and check boxes; a click on a bit cell selects the matching option or box
// again, so that the aids and the cells agree after every click.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "quillet/panels/corvin/CorvinC.h"
#include "quillet/panels/corvin/CorvinFields.h"
#include "quillet/panels/corvin/CorvinReads.h"

namespace quillet {

using corvin::Op;

namespace {

// Register addresses used for the direct reads and writes and for the sequence row names, and the
// indices of the Regulator, CAN and I/O tabs in registerPage.
constexpr int kRegulatorAddress = 15, kCanAddress = 16, kIoAddress = 17;
constexpr int kVregPage = 10, kCanPage = 11, kIoPage = 12;

// The cast is not checked, so each register page must already have a QVBoxLayout before a build
// method runs.
QVBoxLayout* pageLayout(QWidget* page) { return static_cast<QVBoxLayout*>(page->layout()); }

// The same eight captions label the write row and the read-low row, so their cells line up. Cells
// 0 to 2 are single bits mirrored by check boxes, 3 to 4 and 6 to 7 are two-bit fields, and cell 5
// is unused.
const std::vector<std::string> kRegulatorCells{"Vdd_Off     EN",    "PNP on Auto",       "PNP ON",
                                               "5V-CAN on/off [0]", "5V-CAN on/off [1]", "-",
                                               "Vaux on/off [0]",   "Vaux on/off [1]"};
// CAN cells: 0 is CAN_INT mode, 1 and 2 are unused, 3 is the wake pulse, 4 and 5 are the slew
// rate, and 6 and 7 are the CAN mode.
const std::vector<std::string> kCanCells{"CAN_INT mode", "-",           "-",          "Wake 1/3 pulse",
                                         "Slew rate 0",  "Slew rate 1", "CAN mode 0", "CAN mode 1"};

}  // namespace

// ---------------------------------------------------------------- Regulator

void CorvinC::buildRegulatorPage() {
  // The write row must exist before the option frames and boxes, because their click handlers
  // write into its cells.
  auto* layout = pageLayout(registerPage.at(kVregPage));
  Regulator_W = writeRow(kRegulatorCells, [this](int i) { Regulator_W_Click(i); });
  Regulator_W->setAccessibleName("Regulator");
  layout->addWidget(Regulator_W);
  const auto click = [this](int i) { R_Reg_Click(i); };
  // The 5V CAN options take R_Reg 0 to 3 and are kept in frame_reg[1], while the Vaux options take
  // R_Reg 4 to 7 in frame_reg[0]. The accessible-name loop below relies on this split.
  frame_reg[1] = optionFrame("5V CAN on/off", R_Reg, 0,
                             {"Turn OFF", "Turn ON : UV and OC monitors OFF",
                              "Turn ON : UV and OC monitoring ON, but do not disable 5V CAN regulator",
                              "Turn ON : OC monitoring ON, disable the 5V CAN regulator"},
                             0, click);
  frame_reg[0] = optionFrame("Vaux ON/OFF", R_Reg, 4,
                             {"Turn OFF:  Vaux regulator in NORMAL Mode", "Turn ON : UV and OC monitors OFF",
                              "Turn ON : UV and OC monitoring ON, but do not disable Vaux regulator",
                              "Turn ON : UV and OC monitoring ON, disable Vaux regulator"},
                             4, click);
  // Each option's name joins its frame title and caption; for example, R_Reg 4 becomes "Vaux
  // ON/OFF: Turn OFF:  Vaux regulator in NORMAL Mode".
  for (int i = 0; i < 8; ++i)
    R_Reg.at(i)->setAccessibleName(QString("%1: %2").arg(frame_reg.at(i < 4 ? 1 : 0)->title(), R_Reg.at(i)->text()));
  layout->addWidget(frame_reg[1]);
  layout->addWidget(frame_reg[0]);
  // Box i stands for cell i of the write row, for i from 0 to 2.
  const auto box = [this](int i) { Ch_Reg_Click(i); };
  layout->addWidget(checkBox(Ch_Reg, 0, "Alow disable VDD for Low Power VDD OFF Mode", box));
  layout->addWidget(checkBox(Ch_Reg, 1, "VDD Ballast AUTO (when I>60mA)", box));
  layout->addWidget(checkBox(Ch_Reg, 2, "VDD Ballast ENABLE", box));
  layout->addWidget(writeButtons(
      Cm_Regulator_W, "Write", Seq_Regulator_W, ">Seq", [this] { Cm_Regulator_W_Click(); },
      [this] { Seq_Regulator_W_Click(); }, "Regulator"));
  // The read-low line of address 15 sits on the shared read-low page.
  Regulateur_Rl = readRow(kRegulatorCells);
  addReadLine(
      kReadLowPage, Cm_Regulateur_Rl, "Regulator", Seq_Regulateur_Rl, ">SEQ", Regulateur_Rl,
      [this] { Cm_Regulateur_Rl_Click(); },
      [this] {
        // The sequence gets a read-low row for address 15.
        appendReadRow({kRegulatorAddress, Op::ReadLow});
      },
      11);
}

// The index is ignored: all three cells are rewritten from all three boxes, so any box click
// leaves cells 0 to 2 equal to the boxes.
void CorvinC::Ch_Reg_Click(int) {
  for (int i = 0; i < 3; ++i) setCell(Regulator_W, i, Ch_Reg.at(i)->isChecked());
}

// The option index goes to optionClick together with the regulator field table, which brings the
// row's cells in line with the chosen option.
void CorvinC::R_Reg_Click(int index) { optionClick(Regulator_W, corvin::kRegulatorFields, index); }

void CorvinC::Regulator_W_Click(int index) {
  // The cell is flipped first, so the box or option below reads its new state.
  toggleCell(Regulator_W, index);
  // For example, clicking cell 2 ("PNP ON") flips it and then ticks or clears box 2 to match.
  // Cells 3 and up are handed to selectHeld, which reselects the option of the field that holds
  // the cell.
  if (index <= 2)
    setBox(Ch_Reg, index, Regulator_W->isSet(index));
  else
    selectHeld(R_Reg, Regulator_W, corvin::kRegulatorFields, index);
}

void CorvinC::Cm_Regulator_W_Click() {
  // The row is sent to address 15 under the name rowName gives a write, which is the same name the
  // ">Seq" button stores.
  writeRegister(kRegulatorAddress, Regulator_W, corvin::rowName(kRegulatorAddress, Op::Write));
}
// The sequence gets the write row with the row's current cells as its value.
void CorvinC::Seq_Regulator_W_Click() { appendWriteRow(corvin::rowName(kRegulatorAddress, Op::Write), Regulator_W); }
void CorvinC::Cm_Regulateur_Rl_Click() {
  // A regulator read paints its row with colour::ReadOne, where the CAN reads use
  // colour::Highlight.
  readRegister({kRegulatorAddress, Op::ReadLow}, Regulateur_Rl, colour::ReadOne);
}

// ---------------------------------------------------------------- CAN

void CorvinC::buildCanPage() {
  auto* layout = pageLayout(registerPage.at(kCanPage));
  Can_W = writeRow(kCanCells, [this](int i) { Can_W_Click(i); });
  Can_W->setAccessibleName("CAN");
  layout->addWidget(Can_W);
  const auto click = [this](int i) { R_Can_Click(i); };
  // The CAN option indices are 8 to 11 for CAN mode, 4 to 7 for the slew rate, 2 and 3 for the
  // wake pulse, and 0 and 1 for CAN_INT mode.
  can_cfg_frame[0] =
      optionFrame("CAN Mode", R_Can, 8,
                  {"Sleep Mode, Wake Up disable", "Rx only", "Sleep Mode Wake Up enable and INT in Normal Mode",
                   "Tx Rx Mode (transmitter enable if TX is recessive and 5V CAN ok)"},
                  8, click);
  can_cfg_frame[1] = optionFrame("Slew rate", R_Can, 4, {"FAST", "MEDIUM", "SLOW", "SLOW"}, 4, click);
  can_cfg_frame[2] = optionFrame("Wake Up", R_Can, 2, {"3 Pulses", "Single Pulse"}, 2, click);
  can_cfg_frame[3] = optionFrame("CAN_INT mode", R_Can, 0,
                                 {"Generate INT when the CAN_BUS failure is fully defined (when the CAN-F flag is set",
                                  "Generate imediately INT when the CAN_BUS faillure is detected (first TXD pulse)"},
                                 0, click);
  // Two options share the caption "SLOW"; assistive technology tells them apart.
  R_Can.at(6)->setAccessibleName("SLOW (code 2)");
  R_Can.at(7)->setAccessibleName("SLOW (code 3)");
  // CAN mode fills the top grid row, slew rate and wake share the middle row, and CAN_INT mode
  // fills the bottom row.
  auto* frames = new QGridLayout;
  frames->addWidget(can_cfg_frame[0], 0, 0, 1, 2);
  frames->addWidget(can_cfg_frame[1], 1, 0);
  frames->addWidget(can_cfg_frame[2], 1, 1);
  frames->addWidget(can_cfg_frame[3], 2, 0, 1, 2);
  layout->addLayout(frames);
  layout->addWidget(writeButtons(
      Cm_Can_W, "Write", Seq_Can_W, ">SEQ", [this] { Cm_Can_W_Click(); }, [this] { Seq_Can_W_Click(); }, "CAN"));

  CAN_Rl = readRow(kCanCells);
  addReadLine(
      kReadLowPage, Cm_CAN_Rl, "CAN", Seq_CAN_Rl, ">SEQ", CAN_Rl, [this] { Cm_CAN_Rl_Click(); },
      [this] {
        appendReadRow({kCanAddress, Op::ReadLow});
      },
      12, "CAN read low");
  // The read-high row has its own captions; only cells 5 to 7 carry meaning.
  CAN_Rh = readRow({"-", "-", "-", "-", "-", "Can Wu En", "Can Rx En", "Can Tx En"});
  addReadLine(
      kReadHighPage, Cm_CAN_Rh, "CAN", Seq_Can_Rh, ">SEQ", CAN_Rh, [this] { Cm_CAN_Rh_Click(); },
      [this] {
        appendReadRow({kCanAddress, Op::ReadHigh});
      },
      18, "CAN read high");
}

void CorvinC::R_Can_Click(int index) { optionClick(Can_W, corvin::kCanFields, index); }

void CorvinC::Can_W_Click(int index) {
  toggleCell(Can_W, index);
  // The single-cell fields are brought into line after any click, the
  // two-cell ones only when one of their cells was clicked.
  selectHeld(R_Can, Can_W, corvin::kCanFields, 0);
  selectHeld(R_Can, Can_W, corvin::kCanFields, 3);
  // For example, clicking cell 6 flips it, resyncs the CAN_INT and wake options, and then selects
  // the CAN mode option read from cells 6 and 7. Clicking cell 1 or 2 changes only those two
  // single-cell options.
  if (index >= 4) selectHeld(R_Can, Can_W, corvin::kCanFields, index);
}

void CorvinC::Cm_Can_W_Click() { writeRegister(kCanAddress, Can_W, corvin::rowName(kCanAddress, Op::Write)); }
void CorvinC::Seq_Can_W_Click() { appendWriteRow(corvin::rowName(kCanAddress, Op::Write), Can_W); }
// Both CAN reads target address 16 and differ only in the operation and the row they fill.
void CorvinC::Cm_CAN_Rl_Click() { readRegister({kCanAddress, Op::ReadLow}, CAN_Rl, colour::Highlight); }
void CorvinC::Cm_CAN_Rh_Click() { readRegister({kCanAddress, Op::ReadHigh}, CAN_Rh, colour::Highlight); }

// ---------------------------------------------------------------- I/O

void CorvinC::buildIoPage() {
  auto* layout = pageLayout(registerPage.at(kIoPage));
  // Pin p owns the cell pair 2p and 2p+1, so every cell belongs to some two-cell field.
  IO_W = writeRow({"I/O 0[0]", "I/O 0[1]", "I/O 1[0]", "I/O 1[1]", "I/O 2[0]", "I/O 2[1]", "I/O 3[0]", "I/O 3[1]"},
                  [this](int i) { IO_W_Click(i); });
  IO_W->setAccessibleName("I/O");
  layout->addWidget(IO_W);
  // There are four option texts per pin, in the order of their option indices within the pin's
  // frame.
  const std::vector<std::string> pins[] = {
      {"HIGH Z state Wake/INT disable",
       "HIGH Z state Wake/INT enable  (INT in NOR, WU in LP mode by voltage transition) Default by SAFE mode",
       "Low Side enable (I/O0 = GND) available also in low power,  (400uA)",
       "High Side enable (I/O0 = VSUP) available also in low power but without short circuit or over temperature "
       "protection  (20mA)"},
      {"HIGH Z state Wake/INT disable", "HIGH Z state Wake/INT enable. Default by SAFE mode",
       "Low Side enable (I/O1 = GND) available also in low power (400uA)",
       "High Side enable (I/O1 = VSUP) available also in low power (400uA)"},
      {"HIGH Z state Wake disable", "HIGH Z state Wake enable. Default by SAFE mode", "N/A",
       "High Side enable (I/O2 = VSUP) available also in low power"},
      {"HIGH Z state Wake disable", "HIGH Z state Wake enable. Default by SAFE mode", "N/A",
       "High Side enable (I/O3 = VSUP) available also in low power"}};
  for (int p = 0; p < 4; ++p) {
    const QString title = QString("IO %1").arg(p);
    // Pin p's options are R_I_O 4p to 4p+3; for example, pin 2 uses 8 to 11.
    i_o_frame[p] = optionFrame(title, R_I_O, 4 * p, pins[p], 4 * p, [this](int i) { R_I_O_Click(i); });
    for (int k = 0; k < 4; ++k)
      R_I_O.at(4 * p + k)->setAccessibleName(QString("%1: %2").arg(title, R_I_O.at(4 * p + k)->text()));
    layout->addWidget(i_o_frame[p]);
  }
  layout->addWidget(writeButtons(
      Cm_Io_W, "Write", Seq_Io_W, ">SEQ", [this] { Cm_Io_W_Click(); }, [this] { Seq_Io_W_Click(); }, "I/O"));

  IO_Rl =
      readRow({"I/O 0 [0]", "I/O 0 [1]", "I/O 1 [0]", "I/O 1 [1]", "I/O 2 [0]", "I/O 2 [1]", "I/O 3 [0]", "I/O 3 [1]"});
  addReadLine(
      kReadLowPage, Cm_Io_Rl, "I/O", Seq_IO_Rl, ">Seq", IO_Rl, [this] { Cm_Io_Rl_Click(); },
      [this] {
        appendReadRow({kIoAddress, Op::ReadLow});
      },
      13, "I/O read low");
  // Only the even cells of the read-high row, one per pin, carry a caption.
  IO_Rh = readRow({"I/O 0 State", "-", "I/O 1 state", "-", "I/O 2 state", "-", "I/O 3 State", "-"});
  addReadLine(
      kReadHighPage, Cm_I0_Rh, "I/O", Seq_IO_Rh, ">SEG", IO_Rh, [this] { Cm_I0_Rh_Click(); },
      [this] {
        appendReadRow({kIoAddress, Op::ReadHigh});
      },
      19, "I/O read high");
}

void CorvinC::R_I_O_Click(int index) { optionClick(IO_W, corvin::kIoFields, index); }

void CorvinC::IO_W_Click(int index) {
  toggleCell(IO_W, index);
  // Every I/O cell lies in a pin field, so each click reselects that pin's option.
  selectHeld(R_I_O, IO_W, corvin::kIoFields, index);
}

void CorvinC::Cm_Io_W_Click() { writeRegister(kIoAddress, IO_W, corvin::rowName(kIoAddress, Op::Write)); }
void CorvinC::Seq_Io_W_Click() { appendWriteRow(corvin::rowName(kIoAddress, Op::Write), IO_W); }
void CorvinC::Cm_Io_Rl_Click() { readRegister({kIoAddress, Op::ReadLow}, IO_Rl, colour::ReadOne); }
// Both I/O reads paint with colour::ReadOne, where the CAN reads use colour::Highlight.
void CorvinC::Cm_I0_Rh_Click() { readRegister({kIoAddress, Op::ReadHigh}, IO_Rh, colour::ReadOne); }

}  // namespace quillet
