// The RAM_A and RAM_B tabs: a value composed in cells or typed in
// hexadecimal, written, and read back into a second row of cells.
#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "quillet/core/NumberText.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/panels/common/BitCellRow.h"
#include "quillet/panels/halder/Halder.h"
#include "quillet/panels/halder/HalderRam.h"
#include "quillet/panels/halder/HalderRegisters.h"

namespace quillet {

namespace {
// Captions "0" to "23", one per cell, used by both the write row and the read row; the count
// matches the 24 bits that RegisterMap gives RAM_A and RAM_B.
std::vector<std::string> bitNumbers() {
  std::vector<std::string> c;
  for (int i = 0; i < 24; ++i) c.push_back(std::to_string(i));
  return c;
}
}  // namespace

// Each call needs its own RamTab, because the lambdas keep its address and the handlers below
// reach the hex box and cell rows through it.
QWidget* Halder::buildRamTab(RamTab& tab, const char* label, const std::string& suffix) {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  BitCellRow* write = addCellRow(tab.write, bitNumbers(), page);
  BitCellRow* read = addCellRow(tab.read, bitNumbers(), page);
  read->setClickable(false);
  write->setAccessibleName(QString::fromStdString(suffix + " value to write"));
  read->setAccessibleName(QString::fromStdString(suffix + " value read"));
  auto* hex = new QLineEdit(page);
  hex->setObjectName(QString::fromStdString("Hex" + suffix));
  hex->setAccessibleName(label);
  hex->installEventFilter(this);
  // The box is only as wide as eight W's in its own font, enough for a whole hexadecimal word.
  hex->setMaximumWidth(hex->fontMetrics().horizontalAdvance("WWWWWWWW"));
  auto* hexLabel = new QLabel(label, page);
  hexLabel->setBuddy(hex);
  tab.hex = hex;
  const RamTab* self = &tab;  // ramTabs_ does not change after the constructor
  connect(write, &BitCellRow::cellClicked, this, [this, self](int i) { ramCellClick(*self, i); });

  const QString ram = QString::fromStdString(suffix).replace('_', ' ');
  addButton("SetBits" + suffix, "Set Bits", page, [this, self] {
    ramSetBits(*self);
  })->setAccessibleName("Set Bits " + ram);
  addButton("Write" + suffix, "Write", page, [this, self] { ramWrite(*self); })->setAccessibleName("Write " + ram);
  addButton("Read" + suffix, "Read", page, [this, self] { ramRead(*self); })->setAccessibleName("Read " + ram);
  // The buttons are fetched back with button() under the same names given to addButton above, so
  // the two must agree; the stretch in row 4 and column 4 keeps the grid at the top left.
  grid->addWidget(write, 0, 0, 1, 4);
  grid->addWidget(hexLabel, 1, 0);
  grid->addWidget(hex, 1, 1);
  grid->addWidget(button("SetBits" + suffix), 1, 2);
  grid->addWidget(button("Write" + suffix), 1, 3);
  grid->addWidget(read, 2, 0, 1, 4);
  grid->addWidget(button("Read" + suffix), 3, 3);
  grid->setRowStretch(4, 1);
  grid->setColumnStretch(4, 1);
  return page;
}

// Returning true consumes the key, so the QLineEdit never inserts it itself; ramKeyPress writes
// the new text instead.
bool Halder::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  for (const auto& tab : ramTabs_) {
    if (watched != tab.hex) continue;
    auto* key = static_cast<QKeyEvent*>(event);
    // Shortcuts (copy, paste, select all) and keys without a character
    // (arrows, Delete) are the box's own.
    const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Backspace and Return or Enter map to the panel's own key codes. Any other key that yields
    // exactly one character passes that character's Unicode value, and every other key gives 0.
    int code = key->key() == Qt::Key_Backspace                               ? halder::kKeyBackspace
               : key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ? halder::kKeyEnter
               : key->text().size() == 1                                     ? key->text().at(0).unicode()
                                                                             : 0;
    if (shortcut || code == 0) return false;
    ramKeyPress(tab, code);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// halder::HexCheck returns 0 for a key it rejects. Only in that case is there a beep and the
// invalid-hex message, and the caller's key is left at 0.
void Halder::HexCheck(int& key) {
  key = halder::HexCheck(key);
  if (key != 0) return;
  app_.platform.dialogs->beep();
  app_.platform.dialogs->message(halder::kInvalidHexMessage);
}

// With a selection, the edit starts at the selection and covers its length. Without one, it starts
// at the cursor with length 0.
void Halder::ramKeyPress(const RamTab& tab, int key) {
  halder::HexBox box{tab.hex->text().toStdString(),
                     tab.hex->hasSelectedText() ? tab.hex->selectionStart() : tab.hex->cursorPosition(),
                     static_cast<int>(tab.hex->selectedText().size())};
  int checked = key;
  HexCheck(checked);
  // HexCheck ran on a copy, so RamHexKeyPress still gets the key as pressed.
  box = halder::RamHexKeyPress(box, key);
  tab.hex->setText(QString::fromStdString(box.text));
  // setText clears any selection, so only the cursor from the result is put back.
  tab.hex->setCursorPosition(box.selStart);
}

void Halder::ramSetBits(const RamTab& tab) {
  const std::uint32_t value = halder::RamSetBitsValue(tab.hex->text().toStdString());
  cells(tab.write)->change([value](CellRow& c) { c.setValue(value); });
}

// The box is rewritten from the cells after every toggle, so clicking and typing stay in step.
void Halder::ramCellClick(const RamTab& tab, int index) {
  cells(tab.write)->change([index](CellRow& c) { c.toggle(index); });
  tab.hex->setText(QString::fromStdString(hexText(cells(tab.write)->cells().value())));
}

void Halder::ramWrite(const RamTab& tab) {
  SendHalderWord(halder::Command::Write, tab.address, cells(tab.write)->cells().value());
}

void Halder::ramRead(const RamTab& tab) {
  if (!SendHalderWord(halder::Command::Read, tab.address)) return;
  // This runs only when the send succeeded, so a failed read leaves the read row as it was.
  cells(tab.read)->change([this](CellRow& c) { c.paintFrom(g_.WordReceived); });
}

// The _A entry points work on ramTabs_[0] and the _B entry points on ramTabs_[1].
void Halder::HexRAM_A_KeyPress(int key) { ramKeyPress(ramTabs_[0], key); }
void Halder::HexRAM_B_KeyPress(int key) { ramKeyPress(ramTabs_[1], key); }
void Halder::SetBitsRAM_A_Click() { ramSetBits(ramTabs_[0]); }
void Halder::SetBitsRAM_B_Click() { ramSetBits(ramTabs_[1]); }
void Halder::WriteRAM_A_Click() { ramWrite(ramTabs_[0]); }
void Halder::WriteRAM_B_Click() { ramWrite(ramTabs_[1]); }
void Halder::ReadRAM_A_Click() { ramRead(ramTabs_[0]); }
void Halder::ReadRAM_B_Click() { ramRead(ramTabs_[1]); }
void Halder::RAM_A_Click(int index) { ramCellClick(ramTabs_[0], index); }
void Halder::RAM_B_Click(int index) { ramCellClick(ramTabs_[1], index); }

}  // namespace quillet
