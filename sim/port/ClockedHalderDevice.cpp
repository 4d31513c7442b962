/*
 * Feeds the clocked bits into HalderModel: each output bit is taken from replyTo on the word
 * received so far, and apply runs only when a selection ends with exactly 32 bits.
 */
#include "sim/port/ClockedHalderDevice.h"

namespace sim {

std::uint32_t ClockedHalderDevice::wordSoFar() const {
  std::uint32_t word = 0;
  for (std::size_t i = 0; i < received().size() && i < 32; ++i)
    if (received()[i]) word |= std::uint32_t{1} << (31 - i);
  return word;
}

void ClockedHalderDevice::selectionEnds() {
  if (received().size() == 32) model.apply(wordSoFar());
}

bool ClockedHalderDevice::bitOut(std::size_t index) const {
  if (index >= 32) return false;
  // Bits past the 32nd are ignored, so known never exceeds 32.
  const int known = static_cast<int>(received().size() < 32 ? received().size() : 32);
  return (model.replyTo(wordSoFar(), known) >> (31 - index)) & 1;
}

}  // namespace sim
