/*
 * Works out a write's parity bit, splits received bit elements into a reply's two bytes, and sends
 * one word inside a transfer scope that puts the previous settings back.
 */
#include "quillet/panels/corvin/CorvinWord.h"

#include <bit>

namespace quillet::corvin {

// Example: 0x03 holds two ones, an even count, so the bit is 1; 0x07 holds three, so it is 0.
std::uint8_t parityBitFor(std::uint8_t data) { return std::popcount(data) % 2 == 0 ? 1 : 0; }

Reply replyOf(const std::vector<Integer>& received) {
  Reply r;
  for (int i = 0; i < 8; ++i) {
    if (Globals::bitAt(received, i) == 1) r.low |= static_cast<std::uint8_t>(1u << i);
    if (Globals::bitAt(received, i + 8) == 1) r.high |= static_cast<std::uint8_t>(1u << i);
  }
  return r;
}

bool exchangeWord(Globals& g, const std::function<bool()>& sendSpi, int command, int data) {
  PanelTransferScope scope(g, kWordFormat);
  scope.word()[kCommandElement] = static_cast<Integer>(command & 0xFF);
  scope.word()[kDataElement] = static_cast<Integer>(data & 0xFF);
  return sendSpi();
}

}  // namespace quillet::corvin
