// The Corvin panel's MUX register (tab "Amux") and its four RAM registers
// (tab "RAM": one staging row with a hex entry box, four read-back rows).
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "quillet/core/NumberText.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/panels/corvin/CorvinC.h"
#include "quillet/panels/corvin/CorvinText.h"
#include "quillet/panels/corvin/CorvinReads.h"

namespace quillet {

using corvin::Op;
using corvin::rowName;

namespace {

// Builds the Amux and RAM tabs. The MUX write row keeps a 3-bit input code in cells 5-7 and two
// options in cells 3 and 4. The option group, the two boxes and the cells update one another both
// ways. RAM has one staging row that is set by toggling cells or through a hex box whose clicks,
// keys and focus loss come through eventFilter. Four write buttons send that row to addresses 1-4.
// Four read buttons, and ALL, exchange a read command and paint the reply into the matching
// read-back row.
constexpr int kMuxAddress = 0;
// RAM B, C and D are reached as kRamAddress plus 1, 2 and 3.
constexpr int kRamAddress = 1;  // RAM A; B, C and D follow
constexpr int kMuxPage = 0, kRamPage = 1;
constexpr const char* kTwoHexLetters = "please enter 2 hexa letter";

// For "RAM" this gives "RAM0" through "RAM7".
std::vector<std::string> numbered(const std::string& stem) {
  std::vector<std::string> out;
  for (int i = 0; i < 8; ++i) out.push_back(stem + std::to_string(i));
  return out;
}

}  // namespace

// ---------------------------------------------------------------- MUX

void CorvinC::buildMuxPage() {
  auto* page = registerPage.at(kMuxPage);
  auto* layout = static_cast<QVBoxLayout*>(page->layout());
  Mux_W = writeRow({"-", "-", "-", "io-att", "int 2k   enable", "Mux 0", "MUX 1", "Mux 2"},
                   [this](int i) { Mux_W_Click(i); });
  Mux_W->setAccessibleName("MUX");
  layout->addWidget(Mux_W);
  auto* fields = new QHBoxLayout;
  frame_div[1] = optionFrame(
      "MUX", R_MUX, 0, {"Disable", "i copy_Vdd", "Vref 2.5V", "V_temp", "V_io0", "V_io1", "Vsup1 pin", "Vsense pin"}, 0,
      [this](int i) { R_MUX_Click(i); });
  fields->addWidget(frame_div[1]);
  auto* boxes = new QVBoxLayout;
  boxes->addWidget(checkBox(Ch_Mux, 0, "I/O attenuation", [this](int i) { Ch_Mux_Click(i); }));
  boxes->addWidget(checkBox(Ch_Mux, 1, "Enable int 2k", [this](int i) { Ch_Mux_Click(i); }));
  boxes->addStretch();
  fields->addLayout(boxes);
  layout->addLayout(fields);
  layout->addWidget(writeButtons(
      Cm_MUX_W, "WRITE to MUX", Seq_MUX_W, ">SEQ", [this] { Cm_MUX_W_Click(); }, [this] { Seq_MUX_W_Click(); }, "MUX"));
  Mux_Rl = readRow({"-", "-", "-", "IO ATTE", "INT 2K En", "MUX 0", "MUX 1", "MUX 2"});
  addReadLine(
      0, Cm_Mux_Rl, "Amux", Seq_Mux_Rl, ">SEQ", Mux_Rl, [this] { Cm_Mux_Rl_Click(); }, [this] { Seq_Mux_Rl_Click(); },
      0);
}

void CorvinC::R_MUX_Click(int index) {
  select(R_MUX, index);
  // The option index 0-7 becomes the code in cells 7, 6 and 5, replacing whatever they held.
  Mux_W->change([index](CellRow& cells) { cells.setCode({7, 6, 5}, static_cast<unsigned>(index)); });
}

void CorvinC::Ch_Mux_Click(int) {
  // Box 0 (I/O attenuation) drives cell 3 and box 1 (int 2k) drives cell 4, whichever box was
  // clicked.
  setCell(Mux_W, 4, Ch_Mux.at(1)->isChecked());
  setCell(Mux_W, 3, Ch_Mux.at(0)->isChecked());
}

void CorvinC::Mux_W_Click(int index) {
  toggleCell(Mux_W, index);
  // Cell 7 weighs 4 and cells 5-6 give 0-3. With cell 7 set and cellCode at 1, option 5 ("V_io1")
  // is chosen and the code is rewritten into cells 5-7.
  R_MUX_Click(cellCode(Mux_W, 5, 6) + (Mux_W->isSet(7) ? 4 : 0));
  setBox(Ch_Mux, 1, Mux_W->isSet(4));
  setBox(Ch_Mux, 0, Mux_W->isSet(3));
}

void CorvinC::Cm_MUX_W_Click() { writeRegister(kMuxAddress, Mux_W, rowName(kMuxAddress, Op::Write)); }
void CorvinC::Seq_MUX_W_Click() { appendWriteRow(rowName(kMuxAddress, Op::Write), Mux_W); }
void CorvinC::Cm_Mux_Rl_Click() { readRegister({kMuxAddress, Op::ReadLow}, Mux_Rl, colour::Highlight); }
// The sequence read row is appended with empty text.
void CorvinC::Seq_Mux_Rl_Click() { appendRow(rowName(kMuxAddress, Op::ReadLow), ""); }

// ---------------------------------------------------------------- RAM

void CorvinC::buildRamPage() {
  auto* page = registerPage.at(kRamPage);
  auto* layout = static_cast<QVBoxLayout*>(page->layout());
  RAM = writeRow(numbered("RAM"), [this](int i) { RAM_Click(i); });
  RAM->setAccessibleName("RAM value to write");
  layout->addWidget(RAM);

  auto* entry = new QHBoxLayout;
  Val_Hex_RAM = new QLineEdit("HEX", page);
  Val_Hex_RAM->setMaximumWidth(80);
  Val_Hex_RAM->setAccessibleName("RAM value in hex");
  Val_Hex_RAM->installEventFilter(this);
  Cm_OK_val_hexa = button("OK", page, [this] { Cm_OK_val_hexa_Click(); });
  Cm_OK_val_hexa->setAccessibleName("Apply the hex value to the RAM row");
  entry->addWidget(Val_Hex_RAM);
  entry->addWidget(Cm_OK_val_hexa);
  entry->addStretch();
  layout->addLayout(entry);

  auto* writes = new QHBoxLayout;
  const char* names[] = {"A", "B", "C", "D"};
  for (int i = 0; i < 4; ++i) {
    Cm_Write_RAM[i] = button(QString("Write RAM %1").arg(names[i]), page, [this, i] { Cm_Write_RAM_Click(i); });
    writes->addWidget(Cm_Write_RAM[i]);
  }
  layout->addLayout(writes);

  BitCellRow** readBack[] = {&RAM_A, &RAM_B, &RAM_C, &RAM_D};
  for (int i = 0; i < 4; ++i) {
    auto* line = new QHBoxLayout;
    Cm_Read_RAM[i] = button(">Read", page, [this, i] { Cm_Read_RAM_Click(i); });
    Cm_Read_RAM[i]->setAccessibleName(QString("Read RAM %1").arg(names[i]));
    *readBack[i] = readRow(numbered(std::string("RAM_") + names[i]));
    (*readBack[i])->setAccessibleName(QString("RAM %1 read").arg(names[i]));
    line->addWidget(Cm_Read_RAM[i]);
    line->addWidget(*readBack[i]);
    line->addStretch();
    layout->addLayout(line);
  }
  Cm_RAM_Rl_All = button("ALL", page, [this] { Cm_RAM_Rl_All_Click(); });
  Cm_RAM_Rl_All->setAccessibleName("Read all four RAM registers");
  layout->addWidget(Cm_RAM_Rl_All, 0, Qt::AlignLeft);
}

void CorvinC::RAM_Click(int index) {
  toggleCell(RAM, index);
  // The hex box mirrors the row after each toggle, so pressing OK then reapplies the same value.
  Val_Hex_RAM->setText(QString::fromStdString(hexText(RAM->cells().value())));
}

// All four buttons send the one staging row and record it under the same kWriteRamRow name.
void CorvinC::Cm_Write_RAM_Click(int index) { writeRegister(kRamAddress + index, RAM, corvin::kWriteRamRow); }

void CorvinC::Cm_Read_RAM_Click(int index) {
  // RAM reads are not recorded and have no sequence row.
  if (!exchange(corvin::readCommand(kRamAddress + index), corvin::kReadLow)) return;
  Update_Miso_Read();
  BitCellRow* rows[] = {RAM_A, RAM_B, RAM_C, RAM_D};
  // index picks the row in A-D order; eight cells are painted from the received word.
  rows[index]->change([this](CellRow& cells) { cells.paintFrom(g_.WordReceived, 8); });
}

void CorvinC::Cm_RAM_Rl_All_Click() {
  // A word that failed says so once; the rest would fail the same way.
  const FailedWordWatch watch(app_.engine);
  // The watch is made before the loop, so a failure stops the remaining reads.
  for (int i = 0; i < 4 && !watch.failed(); ++i) Cm_Read_RAM_Click(i);
}

void CorvinC::Val_Hex_RAM_Click() { Val_Hex_RAM->clear(); }

int CorvinC::Val_Hex_RAM_KeyPress(int keyAscii) {
  // HexEntryLength is taken before this key goes in, so it counts the characters already present.
  // Validate and OK use this value, not the current text.
  HexEntryLength = static_cast<Integer>(Val_Hex_RAM->text().size());
  const int key = HEXA_check(keyAscii);
  // Two characters are kept; a further key goes in as the second.
  if (HexEntryLength >= 2) {
    Val_Hex_RAM->setText(Val_Hex_RAM->text().left(2));
    Val_Hex_RAM->setCursorPosition(1);
    Val_Hex_RAM->deselect();
  }
  // These codes match what eventFilter sends for Backspace and Enter. Enter and a key checked to 0
  // insert nothing.
  constexpr int kBackspace = 8, kEnter = 13;
  if (key == kBackspace)
    Val_Hex_RAM->backspace();
  else if (key != 0 && key != kEnter)
    Val_Hex_RAM->insert(QString(QChar(key)));
  return key;
}

void CorvinC::Val_Hex_RAM_Validate() {
  // Focus loss converts only if the box held a character at the last key press.
  if (HexEntryLength >= 1) Hex_To_RAM_Bits();
}

void CorvinC::Cm_OK_val_hexa_Click() {
  if (HexEntryLength < 1) {
    app_.platform.dialogs->message(kTwoHexLetters);
    return;
  }
  Hex_To_RAM_Bits();
}

void CorvinC::Hex_To_RAM_Bits() {
  // The converted byte replaces the whole staging row.
  const std::uint8_t v = corvin::hexEntryValue(Val_Hex_RAM->text().toStdString());
  RAM->change([v](CellRow& cells) { cells.setValue(v); });
}

bool CorvinC::eventFilter(QObject* watched, QEvent* event) {
  // Events for any other object go to the base filter.
  if (watched != Val_Hex_RAM) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    // Returning false lets the line edit still take the press and the focus change.
    case QEvent::MouseButtonPress: handle([this] { Val_Hex_RAM_Click(); }); return false;
    case QEvent::FocusOut: handle([this] { Val_Hex_RAM_Validate(); }); return false;
    case QEvent::KeyPress: {
      // Character keys, Backspace and Enter go through the key handler;
      // moving keys (arrows, Home, Delete) keep their ordinary effect.
      const auto* key = static_cast<QKeyEvent*>(event);
      int ascii = 0;
      if (key->key() == Qt::Key_Backspace)
        ascii = 8;
      else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        ascii = 13;
      else if (!key->text().isEmpty())
        ascii = key->text().at(0).unicode() < 256 ? key->text().at(0).unicode() : '?';
      // Keys without text, such as arrows, fall through to the line edit.
      if (ascii == 0) return false;
      handle([this, ascii] { Val_Hex_RAM_KeyPress(ascii); });
      // The key is consumed because Val_Hex_RAM_KeyPress does the inserting itself.
      return true;
    }
    default: return false;
  }
}

}  // namespace quillet
