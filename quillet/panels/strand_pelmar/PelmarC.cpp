/*
 * PelmarC panel lifetime and reply handling. Form_Load forces an 8-bit word in the panel's SPI
 * type, and Form_Unload stops the automatic read and the adapter's refresh, then restores the
 * configured word. exchange sends one byte through exchangeByteWord, and paintReply then paints
 * flag cells from WordReceived.
 */
#include "quillet/panels/strand_pelmar/PelmarC.h"

#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include "quillet/core/QuilletApp.h"
#include "quillet/panels/strand_pelmar/ByteWord.h"
#include "quillet/panels/strand_pelmar/FlagCells.h"
#include "quillet/panels/strand_pelmar/PanelWidgets.h"

namespace quillet {

void PelmarC::Form_Load() {
  g_.PelmarCPanelOpen = 1;
  g_.SPIType = pelmarc::kSpiType;
  g_.SPIWordLength = 8;
  g_.resizeWordToSend(8);
  WdPrescalerFactor = 1;
  g_.PelmarCStopWD = 0;
  g_.USBFailed = false;
}

void PelmarC::Form_Unload(int&) {
  timer_auto_read->stop();
  // The adapter stops refreshing before the word length goes back.
  app_.senders.send_wd_PelmarC(0);
  g_.PelmarCPanelOpen = 0;
  // This must come after send_wd_PelmarC, which still uses the panel's 8-bit word.
  g_.restoreConfiguredWord();
}

pelmarc::Variant PelmarC::variant() const {
  // With no variant option checked, selectedIndex gives -1, which is clamped to 0, so the variant
  // is taken as enum value 0.
  return static_cast<pelmarc::Variant>(std::max(0, selectedIndex(Pelmar, 0, 2)));
}

bool PelmarC::on(const std::map<int, QRadioButton*>& options, int index) const {
  // at() throws std::out_of_range for an index that has no option in the map.
  return options.at(index)->isChecked();
}

void PelmarC::exchange(int address, int data) {
  exchangeByteWord(
      g_, [this] { return app_.engine.SendSPI(); }, pelmarc::kSpiType, pelmarc::word(address, data));
}

void PelmarC::paintReply(int address) {
  const int base = pelmarc::rowBase(address);
  if (base < 0) return;
  bool all = true;
  for (int i = 0; i < 4; ++i) {
    const Integer bit = Globals::bitAt(g_.WordReceived, i);
    displayReadFlags[base + i]->setColour(flagCellColour(bit));
    all = all && bit == 1;
  }
  // The shutdown cell is visible only when all four read bits are 1.
  if (const int cell = pelmarc::shutdownCell(address); cell >= 0) displayReadFlags[cell]->setVisible(all);
}

}  // namespace quillet
