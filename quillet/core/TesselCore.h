#pragma once
// The Tessel CAN device as the Tessel tab drives it through PSPI exchanges:
// its modes, the option byte, the four flag registers with their cells and
// the CAN bus failure decode. Pure.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quillet::tessel {

// TesselMode: bit 0 = NSTB level, bit 1 = EN level.
enum Mode : int { Standby = 0, ListenOnly = 1, Sleep = 2, Normal = 3 };

// The mode byte of a PSPI frame: the bare mode for a state change, the mode
// with bit 2 set for every other exchange.
int modeByte(int mode, bool changeState);

// What the mode button `index` (0 "Standby", 1 "Listen Only", 2 "Normal
// Mode", 3 "Go to Sleep  and Sleep Mode") selects.
struct ModeChoice {
  int mode;
  int nstb;  // opt_nstb option selected, 0 or 1
  int en;    // opt_en option selected, 0 or 1
};
ModeChoice modeButton(int index);
// The mode the NSTB and EN options give.
inline int modeFromLevels(int nstb, int en) { return nstb + 2 * en; }

// The option byte: Crank in bit 0, CAN wake-up in bit 1, the slew-rate code
// (0 to 2, -1 for none) in bits 3-2 with bit 5 marking it present, external
// nERR in bit 4.
int optionByte(bool crank, bool canWakeUp, bool nerrExternal, int slewRate);

// A flag register: the data byte that reads it and its cells (bit index and caption).
struct FlagCell {
  int bit;
  const char* caption;
};
struct FlagRow {
  std::uint8_t dataByte;
  std::vector<FlagCell> cells;
};
inline constexpr int kFlagRows = 4;
// Row 1 to 4.
const FlagRow& flagRow(int row);

// The CAN bus failure code of row 3's cells CANF0 (1), CANF1 (2), CANF2 (4).
struct CanFailure {
  const char* caption;
  std::uint32_t colour;  // &HBBGGRR or a system colour
};
CanFailure canFailure(int code);

// The flag area of the tab as data: the numbers the eight reply-bit labels
// show and whether each flag cell is set. Cells start clear.
struct FlagView {
  std::array<int, 8> bitRead{};                      // bit_read 0..7
  std::array<std::array<bool, 6>, kFlagRows> set{};  // [row-1][cell bit]

  // Every bit of `b` into bit_read, "1" for a set bit.
  void showBitsOfByte(std::uint8_t b);
  // Paints the cells of `row` (1 to 4) from bit_read: 0 clears a cell, 1
  // sets it, any other number leaves it; another row does nothing.
  void decodFlag(int row);
  // The CAN bus failure code of row 3 as painted.
  int canFailureCode() const;
};

}  // namespace quillet::tessel
