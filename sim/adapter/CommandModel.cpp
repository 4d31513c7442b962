/*
 * Implements the Tessel device's PSPI exchange and maps flag-register rows to the data bytes that
 * read them, using one shared table.
 */
#include "sim/adapter/CommandModel.h"

namespace sim {

namespace {
constexpr std::array<std::uint8_t, 4> kFlagReads = {0x00, 0x1F, 0x40, 0x5F};
}

// at() throws std::out_of_range for a row outside 1 to 4.
std::uint8_t tesselFlagReadByte(int row) { return kFlagReads.at(row - 1); }

std::uint8_t TesselDevice::exchange(std::uint8_t modeByte, std::uint8_t data) {
  if ((modeByte & 0x04) == 0) {
    mode = modeByte & 0x03;
    return flags[0];
  }
  for (std::size_t row = 0; row < kFlagReads.size(); ++row)
    if (data == kFlagReads[row]) return flags[row];
  if ((data & 0xE0) == 0x20) {
    options = data;
    return flags[0];
  }
  return 0;
}

}  // namespace sim
