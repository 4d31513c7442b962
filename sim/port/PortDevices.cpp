/*
 * Turns host register writes into SPI edges: outputsChanged follows the chip-select and clock
 * levels to take bits and advance the output index, and driveInputs puts out bitOut for that index
 * only while the device is selected.
 */
#include "sim/port/PortDevices.h"

namespace sim {

void ClockedDevice::setSpiType(int type) {
  type_ = type;
  takesOnRising_ = type == 1 || type == 4 || type == 6 || type == 7;
  // Types 1 to 4 toggle on the other edge, 5 to 8 on the edge they take on.
  togglesOnRising_ = type <= 4 ? !takesOnRising_ : takesOnRising_;
}

void ClockedDevice::outputsChanged(const Connector& pins) {
  const bool selected = pins[w_.cs] != w_.csActiveLow;
  const bool clk = pins[w_.clk];
  if (selected && !selected_) {
    selectionBegins();
    received_.clear();
    outIndex_ = 0;
  } else if (!selected && selected_) {
    selectionEnds();
  } else if (selected && clk != clk_) {
    const bool rising = clk;
    if (rising == takesOnRising_) received_.push_back(pins[w_.dataIn]);
    // The empty check keeps a toggle edge that comes before the first taken bit from skipping bit
    // 0; for types 5 to 8 the bit is taken first and the index then moves on the same edge.
    if (rising == togglesOnRising_ && !received_.empty()) ++outIndex_;
  }
  selected_ = selected;
  clk_ = clk;
}

void ClockedDevice::driveInputs(Connector& pins) const {
  if (selected_) pins[w_.dataOut] = bitOut(outIndex_);
}

}  // namespace sim
