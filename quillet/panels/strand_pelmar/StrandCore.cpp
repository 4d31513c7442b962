/*
 * Builds the Strand device's 8-bit words and texts. writeWord adds a masked data nibble to a base
 * for each register, and readWord puts the read index in bits 7-5. The data helpers pack a tab's
 * choices into the nibble; the ones taking four flags pass through bits, with the first flag as
 * bit 3. flagCaption and title pick their text by variant.
 */
#include "quillet/panels/strand_pelmar/StrandCore.h"

#include <array>

#include "quillet/core/NumberText.h"

namespace quillet::strand {

namespace {
// For example, bits(true, false, true, true) gives 8 + 2 + 1 = 11.
int bits(bool b3, bool b2, bool b1, bool b0) { return (b3 ? 8 : 0) | (b2 ? 4 : 0) | (b1 ? 2 : 0) | (b0 ? 1 : 0); }

// Flag captions by read register, bit 0 first; Orrin's where they differ.
const std::array<std::array<const char*, 4>, kReadRegisters> kStrandFlags = {{
    {"WDRST", "GFAIL", "VDDTEMP", "BATFAIL"},
    {"RSTTH", "CAN SLEEP", "NOSTOP", "WDSTOP"},
    {"THERM-CUR", "CAN-UF", "CAN-F", "CAN-WU"},
    {"DEBUG", "VSUPLOW", "HS1OT", "V2LOW"},
    {"L0WU", "L1WU", "L2WU", "L3WU"},
    {"Tx dominant", "CanL to gnd", "CanL to Vbat", "CanL to 5V"},
    {"Rx recessive", "CanH to gnd", "CanH to Vbat", "CanH to 5V"},
    {"CANF", "VDDTEMP", "HS1OT", "VSUPLOW"},
}};
}  // namespace

std::uint8_t writeWord(WriteRegister r, int data) {
  // The bases are indexed in WriteRegister order; TIM1 (0xB0) and TIM2 (0xB8) share an address and
  // differ only in D3.
  static constexpr std::array<std::uint8_t, 9> kBase = {0x10, 0x30, 0x50, 0x70, 0x90, 0xB0, 0xB8, 0xD0, 0xF0};
  // TIM2's D3 is part of its base, so its data has three bits.
  const int mask = r == WriteRegister::TIM2 ? 0x7 : 0xF;
  // writeWord(CAN, 9) gives 0x50 + 9 = 0x59; TIM2 with data 0xF is masked to 7 and gives 0xBF.
  return static_cast<std::uint8_t>(kBase[static_cast<int>(r)] + (data & mask));
}

bool readable(int index, Variant v) {
  if (index < 0 || index >= kReadRegisters) return false;
  // On Orrin, only TIM and LPC are refused.
  return v == Variant::Strand || (index != TIM && index != LPC);
}

int rcrData(bool wdStop, bool noStop, bool canSleepOrSafe, bool rstth) {
  return bits(wdStop, noStop, canSleepOrSafe, rstth);
}

int canData(const CanChoices& c) {
  // Sleep gives 1, or 3 with wake-up disabled; normal gives 0, 2, 4 or 6 by slew rate; clear adds
  // 8. So sleep with wake-up disabled and clear gives 11.
  const int mode = c.sleep ? 1 + (c.wakeUpDisabled ? 2 : 0) : 2 * (c.slewRate & 3);
  return mode + (c.clear ? 8 : 0);
}

int iorData(bool highSideOn) { return highSideOn ? 4 : 0; }

// wurData(2, 1) gives 4 x 1 + 2 = 6.
int wurData(int l01, int l23) { return 4 * (l23 & 3) + (l01 & 3); }

int tim1Data(int periodIndex, bool windowWatchdog) { return (periodIndex & 3) + (windowWatchdog ? 4 : 0); }

int lpcData(bool lx2hs1, bool forcedWakeUp, bool canIntIdentified, bool hs1Auto) {
  return bits(lx2hs1, forcedWakeUp, canIntIdentified, hs1Auto);
}

int intrData(bool vsupLowMask, bool hs1otMask, bool vddTempMask, bool canfMask) {
  return bits(vsupLowMask, hs1otMask, vddTempMask, canfMask);
}

std::string flagCaption(int index, int bit, Variant v) {
  // An index or bit out of range gives an empty caption.
  if (index < 0 || index >= kReadRegisters || bit < 0 || bit > 3) return {};
  if (v == Variant::Orrin) {
    if (index == RCR && bit == 1) return "SAFE";
    // Orrin's CAN bit 3 keeps the Strand caption "CAN-WU".
    if (index == CAN && bit < 3) return std::array<const char*, 3>{"THERM", "CUR", "TXF"}[bit];
  }
  return kStrandFlags[index][bit];
}

std::string title(Variant v) { return v == Variant::Strand ? "Brisel high speed Strand" : "SBC high speed Orrin"; }

std::string watchdogPeriodText(int hscWd) { return numberWithLeadingBlank(2L * hscWd); }

}  // namespace quillet::strand
