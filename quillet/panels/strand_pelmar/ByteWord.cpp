/*
 * Sends one byte word: the scope applies the 8-bit format and puts the previous format back
 * afterwards.
 */
#include "quillet/panels/strand_pelmar/ByteWord.h"

namespace quillet {

bool exchangeByteWord(Globals& g, const std::function<bool()>& sendSpi, Integer spiType, std::uint8_t word) {
  PanelTransferScope scope(g, byteWordFormat(spiType));
  scope.word()[0] = word;
  return sendSpi();
}

}  // namespace quillet
