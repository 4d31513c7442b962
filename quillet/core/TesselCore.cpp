/*
 * Holds the Tessel device's pure tables and bit arithmetic: mode bytes, the mode each button
 * picks, the option byte, the four flag registers and the CAN bus failure decode. FlagView carries
 * the state between calls. showBitsOfByte stores a reply's bits, then decodFlag copies them into
 * one row's cells. canFailureCode reads row 3 only as decodFlag last left it.
 */
#include "quillet/core/TesselCore.h"

#include "quillet/core/Colours.h"

namespace quillet::tessel {

// For example, Normal (3) goes as 3 when it changes the state and as 7 in any other exchange.
int modeByte(int mode, bool changeState) { return changeState ? mode : mode + 4; }

ModeChoice modeButton(int index) {
  switch (index) {
    case 1: return {ListenOnly, 1, 0};
    case 2: return {Normal, 1, 1};
    case 3: return {Sleep, 0, 1};
    default: return {Standby, 0, 0};
  }
}

int optionByte(bool crank, bool canWakeUp, bool nerrExternal, int slewRate) {
  // Worked example: crank and external nERR with slew rate 1 give 1 + 16 + 32 + 4 = 53; with slew
  // rate -1 the same boxes give 17 and bit 5 stays clear.
  int b = (crank ? 1 : 0) + (canWakeUp ? 2 : 0) + (nerrExternal ? 16 : 0);
  if (slewRate >= 0 && slewRate <= 2) b += 32 + 4 * slewRate;
  return b;
}

const FlagRow& flagRow(int row) {
  static const std::array<FlagRow, kFlagRows> kRows = {{
      {0x00, {{0, "CAN F"}, {1, "VMONF"}, {2, "CAN WU"}, {3, "LxWU"}, {4, "BATFAIL"}}},
      {0x1F, {{1, "SPIerr"}, {2, "Test/def"}, {3, "WILS"}}},
      {0x40, {{0, "CANF0"}, {1, "CANF1"}, {2, "CANF2"}, {3, "Tx-PD"}, {4, "Rx-PR"}, {5, "Bus Dom"}}},
      {0x5F, {{0, "VDD Low"}, {1, "VIO Low"}, {2, "VSUV"}, {3, "VSOV"}, {4, "CAN cur"}, {5, "VDD Temp"}}},
  }};
  // A row outside 1 to 4 gets row 1's table instead of an out-of-range throw from at().
  return kRows.at(row < 1 || row > kFlagRows ? 0 : row - 1);
}

CanFailure canFailure(int code) {
  static const std::array<const char*, 8> kCaptions = {"No CAN BUS failure", "CANL short to gnd",   "CANL short to Vdd",
                                                       "CANL short to Vbat", "??CAN BUS failure??", "CANH short to gnd",
                                                       "CANH short to Vdd",  "CANH short to Vbat"};
  // Code 0 and any code outside 1 to 7 read as no failure on the plain button colour; codes 1 to 7
  // are painted 0x0000FF.
  if (code <= 0 || code > 7) return {kCaptions[0], colour::SystemButtonFace};
  return {kCaptions[code], 0x0000FF};
}

void FlagView::showBitsOfByte(std::uint8_t b) {
  for (int i = 0; i < 8; ++i) bitRead[i] = (b >> i) & 1;
}

void FlagView::decodFlag(int row) {
  if (row < 1 || row > kFlagRows) return;
  for (const FlagCell& cell : flagRow(row).cells) {
    const int shown = bitRead[cell.bit];
    // A label number other than 0 or 1 leaves the cell as it was painted before.
    if (shown == 0 || shown == 1) set[row - 1][cell.bit] = shown == 1;
  }
}

int FlagView::canFailureCode() const {
  const auto& row3 = set[2];
  // For example, CANF0 and CANF2 set give 1 + 4 = 5, "CANH short to gnd".
  return (row3[0] ? 1 : 0) + (row3[1] ? 2 : 0) + (row3[2] ? 4 : 0);
}

}  // namespace quillet::tessel
