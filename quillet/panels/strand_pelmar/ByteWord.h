#pragma once
// One Strand or PelmarC word: a whole byte in element 0 of a fresh 8-bit
// word, sent most significant bit first in the panel's SPI type; what was
// in force (length, type, bit order, the word) is put back afterwards.
#include <cstdint>
#include <functional>

#include "quillet/core/Globals.h"
#include "quillet/core/PanelTransfer.h"

namespace quillet {

inline constexpr PanelWordFormat byteWordFormat(Integer spiType) { return {8, spiType, true}; }

// True when the transfer happened; WordReceived then holds the reply.
bool exchangeByteWord(Globals& g, const std::function<bool()>& sendSpi, Integer spiType, std::uint8_t word);

}  // namespace quillet
