// SPE_MODE's secured mode changes: read the register, whose low byte holds
// the device's random code, and write back its complement with the mode
// selection bits. The INIT tab's "Go To Init + Init" starts with one.
#include <QGroupBox>
#include <QGridLayout>
#include <QPushButton>

#include "quillet/panels/common/BitCellRow.h"
#include "quillet/panels/halder/Halder.h"
#include "quillet/panels/halder/HalderRegisters.h"

namespace quillet {

namespace {
constexpr int kModeReset = 0, kModeInit = 1, kModeFlash = 2, kModeSgReset = 3;
const std::string kSpeModeCells = "SPE_MODE_Reg";
}  // namespace

QGroupBox* Halder::buildModeSelectionFrame(QWidget* page) {
  auto* frame = new QGroupBox("Mode Selection", page);
  auto* grid = new QGridLayout(frame);
  struct Row {
    const char* button;
    const char* caption;
    void (Halder::*click)();
    const char* seqButton;
    const char* seqLine;
  };
  static const Row rows[] = {
      {"Btn_GotoResetMode", "Go To Reset Mode", &Halder::Btn_GotoResetMode_Click, "Btn_SeqGotoResetMode",
       "Goto Reset Mode"},
      {"Btn_GotoInitMode", "Go To Init Mode", &Halder::Btn_GotoInitMode_Click, "Btn_SeqGotoInitMode", "Goto Init Mode"},
      {"Btn_GotoFlashMode", "Go To Flash Mode", &Halder::Btn_GotoFlashMode_Click, "Btn_SeqGotoFlashMode",
       "Goto Flash Mode"},
      {"Btn_ResetSgInputs", "Reset SG Inputs", &Halder::Btn_ResetSgInputs_Click, "Btn_SeqResetSgInputs",
       "Reset SG Inputs"},
      {"Btn_GotoInitModeWithWD", "Goto INIT with WD Refresh", &Halder::Btn_GotoInitModeWithWD_Click,
       "Btn_SeqGotoInitModeWithWD", "Goto Init with WD Refresh "},
  };
  int line = 0;
  for (const Row& r : rows) {
    const auto click = r.click;
    const std::string seqLine = r.seqLine;
    grid->addWidget(addButton(r.button, r.caption, frame, [this, click] { (this->*click)(); }), line, 0);
    grid->addWidget(addSeqButton(r.seqButton, seqLine, frame, [this, seqLine] { appendSequenceRow(seqLine, ""); }),
                    line++, 1);
  }
  return frame;
}

void Halder::InvertRandomCode() {
  cells(kSpeModeCells)->change([](CellRow& c) { c.invert(0, 8); });
}

void Halder::SelectModeBits(int mode) {
  static const unsigned codes[] = {0b000, 0b001, 0b010, 0b011, 0b000};
  if (mode < 0 || mode > 4) return;
  cells(kSpeModeCells)->change([mode](CellRow& c) { c.setCode({10, 9, 8}, codes[mode]); });
}

// Nothing is written when the read failed: a write built from a read that
// did not happen would carry a made-up code.
bool Halder::securedModeChange(int mode) {
  if (!RegisterRead(halder::kSpeMode)) return false;
  InvertRandomCode();
  SelectModeBits(mode);
  return RegisterWrite(halder::kSpeMode);
}

void Halder::Btn_GotoResetMode_Click() { securedModeChange(kModeReset); }
void Halder::Btn_GotoInitMode_Click() { securedModeChange(kModeInit); }
void Halder::Btn_GotoFlashMode_Click() { securedModeChange(kModeFlash); }
void Halder::Btn_ResetSgInputs_Click() { securedModeChange(kModeSgReset); }

void Halder::Btn_GotoInitModeWithWD_Click() {
  // The refresh word does not change the sent-word caption.
  if (!SendHalderWord(halder::Command::Write, halder::kWdRefresh, 0, false)) return;
  securedModeChange(kModeInit);
}

void Halder::Btn_Goto_Init_and_Send_Init_Click() {
  if (securedModeChange(kModeInit)) RegisterWrite(halder::kInit);
}

}  // namespace quillet
