/*
 * Converts between a device word and the five data bytes by packing the bytes into one 40-bit
 * number, first byte most significant, and shifting out the unused low bits.
 */
#include "sim/adapter/SpiDevice.h"

namespace sim {

namespace {
std::uint64_t wordMask(int bits) { return (std::uint64_t{1} << bits) - 1; }
}  // namespace

std::uint64_t wordFromData(int bits, const DataBytes& data) {
  std::uint64_t all = 0;
  for (std::uint8_t b : data) all = (all << 8) | b;
  // With bits = 12 and bytes AB CD 00 00 00, all is 0xABCD000000; shifting right by 28 leaves
  // 0xABC.
  return (all >> (kMaxWordBits - bits)) & wordMask(bits);
}

DataBytes dataFromWord(int bits, std::uint64_t word) {
  const std::uint64_t all = (word & wordMask(bits)) << (kMaxWordBits - bits);
  DataBytes data{};
  for (int i = 0; i < 5; ++i) data[i] = static_cast<std::uint8_t>(all >> (8 * (4 - i)));
  return data;
}

DataBytes ScriptedDevice::exchange(int, const DataBytes&) {
  if (replies.empty()) return {};
  const DataBytes next = replies.front();
  replies.pop_front();
  return next;
}

}  // namespace sim
