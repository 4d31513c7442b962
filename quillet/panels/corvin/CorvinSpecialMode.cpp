// The Corvin panel's Special Mode register (address 9, tab "Secured
// Mode"): a read offers a random word in bits 0-5; a secured write carries
// its inverse there and the mode in bits 6-7, always as 0x52 without a
// parity bit.
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "quillet/core/NumberText.h"
#include "quillet/panels/corvin/CorvinC.h"
#include "quillet/panels/corvin/CorvinVocabulary.h"

namespace quillet {

using corvin::Op;
using corvin::rowName;

namespace {

constexpr int kAddress = corvin::kSpecialModeAddress;
constexpr int kPage = 6;
constexpr const char* kReadTip = "Read the Random word (0x1300) decod and invert it";

std::vector<std::string> randomCells(const char* ending) {
  std::vector<std::string> out;
  for (int i = 0; i < 6; ++i) out.push_back("RAND_C" + std::to_string(i) + ending);
  return out;
}

}  // namespace

void CorvinC::buildSpecialModePage() {
  auto* page = registerPage.at(kPage);
  auto* layout = static_cast<QVBoxLayout*>(page->layout());
  auto writeCaptions = randomCells("_b");
  writeCaptions.insert(writeCaptions.end(), {"Sel Mode[0]", "Sel Mode[1]"});
  Spe_Mode_W = writeRow(writeCaptions, [this](int i) { Spe_Mode_W_Click(i); });
  Spe_Mode_W->setAccessibleName("Secured Mode");
  layout->addWidget(Spe_Mode_W);

  auto* read = new QHBoxLayout;
  Cm_Spe_Mode_Rl_b = button(">Read", page, [this] { Cm_Spe_Mode_Rl_b_Click(); });
  Cm_Spe_Mode_Rl_b->setToolTip(kReadTip);
  Cm_Spe_Mode_Rl_b->setAccessibleName("Read the random word");
  Spe_Mode_Rl_b = readRow(randomCells("_b"));
  Spe_Mode_Rl_b->setAccessibleName("Inverted random word");
  read->addWidget(Cm_Spe_Mode_Rl_b);
  read->addWidget(Spe_Mode_Rl_b);
  read->addStretch();
  layout->addLayout(read);

  layout->addWidget(
      optionFrame("Mode", R_Spe_Mode, 0,
                  {"Go to RESET", "Go to INIT", "Go to FLASH", "When reading means NOR mode, when writing no change."},
                  0, [this](int i) { R_Spe_Mode_Click(i); }));
  const std::pair<const char*, const char*> writes[] = {
      {"Write", "Write (0x52XX)"},
      {"Read and Write", "Read the Random word (0x1300) decod and invert it then write (0x52XX)"},
      {"Activate SAFE pin (available in INIT mode only)",
       "Read the Random word (0x1300) decod and invert it then write (0x52xX)"}};
  for (int i = 0; i < 3; ++i) {
    Cm_Spe_Mode_W[i] = button(writes[i].first, page, [this, i] { Cm_Spe_Mode_W_Click(i); });
    Cm_Spe_Mode_W[i]->setToolTip(writes[i].second);
    layout->addWidget(Cm_Spe_Mode_W[i], 0, Qt::AlignLeft);
  }
  Seq_Spe_Mode_W = button(">Seq Read and write", page, [this] { Seq_Spe_Mode_W_Click(); });
  Seq_Spe_Mode_W->setAccessibleName("Add a read and write to the sequence");
  layout->addWidget(Seq_Spe_Mode_W, 0, Qt::AlignLeft);

  auto readCaptions = randomCells("");
  readCaptions.insert(readCaptions.end(), {"SEL Mode[0]", "SEL Mode[1]"});
  Spe_Mode_Rl = readRow(readCaptions);
  addReadLine(
      0, Cm_Spe_Mode_Rl, "Secured", Seq_Spe_Mode_Rl, ">SEQ", Spe_Mode_Rl, [this] { Cm_Spe_Mode_Rl_Click(); },
      [this] { Seq_Spe_Mode_Rl_Click(); }, 5);
}

void CorvinC::R_Spe_Mode_Click(int index) {
  Spe_Mode_W->change([index](CellRow& cells) { cells.setCode({7, 6}, static_cast<unsigned>(index)); });
}

void CorvinC::Spe_Mode_W_Click(int index) {
  if (index < 6) return;  // the random-word cells are filled by reads only
  toggleCell(Spe_Mode_W, index);
  select(R_Spe_Mode, cellCode(Spe_Mode_W, 6, 7));
}

bool CorvinC::Cm_Spe_Mode_Rl_Click() {
  const bool read = exchange(corvin::readCommand(kAddress), corvin::kReadLow);
  if (read) {
    Update_Miso_Read();
    Spe_Mode_Rl->change([this](CellRow& cells) { cells.paintFrom(g_.WordReceived, 8); });
    // The write row's cells 0-5 take the inverse of the word just read.
    for (int i = 0; i < 6; ++i) {
      const bool inverse = !Spe_Mode_Rl->isSet(i);
      setCell(Spe_Mode_Rl_b, i, inverse);
      setCell(Spe_Mode_W, i, inverse);
    }
  }
  record(rowName(kAddress, Op::ReadLow), "");
  return read;
}

void CorvinC::Cm_Spe_Mode_W_Click(int index) {
  switch (index) {
    case 0:
      // The plain write: neither the status row nor the recording.
      exchange(corvin::kSpecialModeWrite, static_cast<int>(Spe_Mode_W->cells().value()));
      return;
    case 1: {
      // Without the random word just read there is nothing right to write.
      if (!Cm_Spe_Mode_Rl_Click()) return;
      const auto data = static_cast<std::uint8_t>(Spe_Mode_W->cells().value());
      // Recorded as the mode it goes to, so the line replays the same change.
      record(corvin::kSpecialModeRow, corvin::specialModeValue(data));
      if (exchange(corvin::kSpecialModeWrite, data)) Update_Miso_Write();
      return;
    }
    case 2: {
      if (!Cm_Spe_Mode_Rl_Click()) return;
      // Inverted random bits 0-3, random bits 4-5 as read, then 01 in bits 6-7.
      int data = static_cast<int>(Spe_Mode_W->cells().value() & 0x0F);
      if (!Spe_Mode_W->isSet(4)) data += 16;
      if (!Spe_Mode_W->isSet(5)) data += 32;
      if (exchange(corvin::kSpecialModeWrite, data + 0x40)) Update_Miso_Write();
      return;
    }
    default: return;
  }
}

void CorvinC::Seq_Spe_Mode_W_Click() {
  const int mode = R_Spe_Mode.at(0)->isChecked()   ? 0
                   : R_Spe_Mode.at(1)->isChecked() ? 1
                   : R_Spe_Mode.at(2)->isChecked() ? 2
                                                   : 3;
  appendRow(corvin::kSpecialModeRow, hexText(mode));
}

void CorvinC::Seq_Spe_Mode_Rl_Click() { appendRow(rowName(kAddress, Op::ReadLow), ""); }

}  // namespace quillet
