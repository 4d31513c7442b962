/*
 * Event handlers of the Strand panel. Each SEND button packs its tab's choices into a data nibble
 * with the strand helpers; write stores that nibble in StrandDataBits, and exchange sends the
 * 8-bit word in the SPI type captured at load. Reads colour a register's four flag cells from the
 * reply bits. Read-all, the stop-mode entry and the timer chain these calls, and each stops at the
 * first failed word its FailedWordWatch sees. The watchdog handlers keep StrandDataBits holding
 * TIM1 data whenever the refresh is switched on.
 */
#include "quillet/panels/strand_pelmar/Strand.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include "quillet/core/QuilletApp.h"
#include "quillet/panels/strand_pelmar/ByteWord.h"
#include "quillet/panels/strand_pelmar/FlagCells.h"
#include "quillet/panels/strand_pelmar/PanelWidgets.h"

namespace quillet {

using strand::WriteRegister;

inline constexpr const char* kStopModeMessage = "Flags read, ready to enter in Stop Mode !";
inline constexpr const char* kStopModeTitle = "Enter in Stop Mode";

void Strand::Form_Load() {
  g_.StrandPanelOpen = 1;
  // The panel works with 8-bit words; Form_Unload puts the configured word back.
  g_.SPIWordLength = 8;
  g_.resizeWordToSend(8);
  // The type stays as it is; the panel's words keep it.
  spiType_ = g_.SPIType;
}

void Strand::Form_Unload(int&) {
  // The timer stops before the configured word is restored, so no tick sends an 8-bit word after
  // the panel has closed.
  Timer_auto_read->stop();
  g_.StrandPanelOpen = 0;
  g_.restoreConfiguredWord();
}

strand::Variant Strand::variant() const {
  // Option 0 is "Orrin"; any other state reads as Strand.
  return OptSbc.at(0)->isChecked() ? strand::Variant::Orrin : strand::Variant::Strand;
}

bool Strand::selected(const std::map<int, QRadioButton*>& array, int index) const {
  return array.at(index)->isChecked();
}

void Strand::exchange(std::uint8_t word) {
  exchangeByteWord(
      g_, [this] { return app_.engine.SendSPI(); }, spiType_, word);
}

void Strand::write(WriteRegister reg, int data) {
  // The data goes into StrandDataBits before the word goes out, so it is already in place during
  // the exchange.
  g_.StrandDataBits = static_cast<Integer>(data);
  exchange(strand::writeWord(reg, data));
}

// ---------------------------------------------------------------- writes

void Strand::CmdMcr_Click() {
  const int mode = selectedIndex(OptMcr, 0, 7);
  // Mode 1 is "Normal mode".
  if (mode == 1) {
    // The watchdog first; StrandDataBits then holds its TIM1 data.
    switchWatchdogOn();
    exchange(strand::writeWord(WriteRegister::MCR, mode));
    return;
  }
  write(WriteRegister::MCR, mode);
  // Modes 2 to 7 (standby, stop, sleep and the debug modes) set the watchdog option to OFF; mode 0
  // leaves it as it is.
  if (mode >= 2) OptWdEn[0]->setChecked(true);
}

void Strand::CmdRcr_Click() {
  // Odd indices are the "1" choices: WDSTOP 7 becomes bit 3, NOSTOP 5 bit 2, CAN SLEEP/SAFE 3 bit
  // 1 and RSTTH 1 bit 0.
  write(WriteRegister::RCR,
        strand::rcrData(selected(OptRcr, 7), selected(OptRcr, 5), selected(OptRcr, 3), selected(OptRcr, 1)));
}

void Strand::CmdCan_Click() {
  strand::CanChoices c;
  c.sleep = selected(OptCan, 1);
  c.slewRate = selectedIndex(OptSC, 0, 3);
  c.wakeUpDisabled = selected(OptSC, 5);
  c.clear = selected(OptCan, 3);
  write(WriteRegister::CAN, strand::canData(c));
}

void Strand::CmdIor_Click() { write(WriteRegister::IOR, strand::iorData(selected(OptIor, 1))); }

void Strand::CmdWur_Click() {
  write(WriteRegister::WUR, strand::wurData(selectedIndex(OptL01, 0, 3), selectedIndex(OptL23, 0, 3)));
}

void Strand::CmdTim1_Click() {
  write(WriteRegister::TIM1, strand::tim1Data(selectedIndex(OptWd, 0, 3), selected(OptWd, 5)));
}

void Strand::CmdTim2_Click() { write(WriteRegister::TIM2, selectedIndex(OptTim2, 0, 7)); }

void Strand::CmdLpc_Click() {
  write(WriteRegister::LPC,
        strand::lpcData(selected(OptLpc, 7), selected(OptLpc, 5), selected(OptLpc, 3), selected(OptLpc, 1)));
}

void Strand::CmdIntr_Click() {
  write(WriteRegister::INTR,
        strand::intrData(selected(OptIntr, 7), selected(OptIntr, 5), selected(OptIntr, 3), selected(OptIntr, 1)));
}

// ---------------------------------------------------------------- reads

void Strand::CmdReadReg_Click(int index) {
  // On Orrin, TIM, LPC and any out-of-range index send nothing and leave the cells untouched.
  if (!strand::readable(index, variant())) return;
  exchange(strand::readWord(index));
  // Only the reply's low four bits are used; bit i colours cell i.
  for (int bit = 0; bit < 4; ++bit)
    flagCells[index][bit]->setColour(flagCellColour(Globals::bitAt(g_.WordReceived, bit)));
}

void Strand::CmdReadAll_Click() {
  // An activity mark.
  ShpRead->setColour(ShpRead->colour() == 0xC0E0FF ? 0x80FF : 0xC0E0FF);
  const FailedWordWatch watch(app_.engine);
  // The loop goes through registers 0..7 in order and stops before the next read once a word has
  // failed.
  for (int i = 0; i < strand::kReadRegisters && !watch.failed(); ++i) CmdReadReg_Click(i);
}

void Strand::CmdEnterStop_Click() {
  // A word that fails says so, and nothing further is tried.
  const FailedWordWatch watch(app_.engine);
  // Selecting Normal mode also switches the watchdog refresh on, through CmdMcr_Click's mode 1
  // path.
  OptMcr[1]->setChecked(true);
  CmdMcr_Click();
  if (watch.failed()) return;
  // Option 6 sets WDSTOP to 0, so there is no watchdog in stop mode; the other RCR choices are
  // sent as they stand.
  OptRcr[6]->setChecked(true);
  CmdRcr_Click();
  if (watch.failed()) return;
  CmdReadAll_Click();
  if (watch.failed()) return;
  app_.platform.dialogs->message(kStopModeMessage, kStopModeTitle);
  // Mode 3 is stop mode; because it is 2 or more, CmdMcr_Click also sets the watchdog option to
  // OFF.
  OptMcr[3]->setChecked(true);
  CmdMcr_Click();
}

// ---------------------------------------------------------------- watchdog

void Strand::OptWdEn_Click(int index) {
  // Switching on loads the TIM1 tab's current period and window choice into StrandDataBits for the
  // refresh; switching off leaves it as it is.
  if (index == 1)
    g_.StrandDataBits = static_cast<Integer>(strand::tim1Data(selectedIndex(OptWd, 0, 3), selected(OptWd, 5)));
  app_.senders.send_wd_Strand(index == 1 ? 1 : 0);
}

// Selecting "ON" runs its handler; when it was already selected the handler
// runs anyway, so the adapter gets the refresh command exactly once.
void Strand::switchWatchdogOn() {
  if (OptWdEn[1]->isChecked())
    OptWdEn_Click(1);
  else
    OptWdEn[1]->setChecked(true);
}

void Strand::HscWd_Change() {
  // Value 3 shows " 6", since each step is 2 ms.
  LblWd[4]->setText(QString::fromStdString(strand::watchdogPeriodText(HscWd->value())));
  // Every move of the bar switches the refresh on with the current TIM1 data.
  switchWatchdogOn();
}

// ---------------------------------------------------------------- options and timer

void Strand::OptCan_Click(int) {
  const bool normal = OptCan[0]->isChecked();
  // Normal mode shows the slew-rate frame and sleep mode shows the wake-up frame, matching the
  // fields canData uses in each mode.
  FrmCan[1]->setVisible(normal);
  FrmCan[2]->setVisible(!normal);
}

void Strand::OptRead_Click(int index) {
  const bool on = index == 1;
  // The note frame is shown only while the automatic read is on.
  FrmStatus[2]->setVisible(on);
  if (on)
    Timer_auto_read->start();
  else
    Timer_auto_read->stop();
}

void Strand::Timer_auto_read_Timer() {
  const TickGuard guard(tickRunning_);
  if (!guard.mayRun()) return;
  // A tick reads nothing unless both the automatic read and the watchdog refresh are ON.
  if (!OptRead[1]->isChecked() || !OptWdEn[1]->isChecked()) return;
  const FailedWordWatch watch(app_.engine);
  CmdReadAll_Click();
  // Said once: the automatic read switches off, as the user would.
  if (watch.failed()) OptRead[0]->setChecked(true);
}

void Strand::OptSbc_Click(int index) {
  // Index 1 is Strand; any other index is Orrin.
  const auto v = index == 1 ? strand::Variant::Strand : strand::Variant::Orrin;
  const bool strandVariant = v == strand::Variant::Strand;
  // Orrin shows the SAFE labels in place of CAN SLEEP, and hides the CANCLR frame and LPC's
  // CAN-INT frame.
  FrmRcr[4]->setVisible(!strandVariant);
  FrmRcr[2]->setVisible(strandVariant);
  FrmCan[3]->setVisible(strandVariant);
  FrmLpc[4]->setVisible(strandVariant);
  // The TIM and LPC cells are hidden and their read buttons disabled, in line with readable().
  for (int reg : {strand::TIM, strand::LPC}) {
    for (auto& [bit, cell] : flagCells[reg]) cell->setVisible(strandVariant);
    CmdReadReg[reg]->setEnabled(strandVariant);
  }
  // Only RCR and CAN have captions that differ between the variants.
  for (int reg : {strand::RCR, strand::CAN})
    for (auto& [bit, cell] : flagCells[reg]) cell->setCaption(QString::fromStdString(strand::flagCaption(reg, bit, v)));
  LblTitle->setText(QString::fromStdString(strand::title(v)));
}

}  // namespace quillet
