#pragma once
// The Strand device's 8-bit words and texts: register address in bits 7-5,
// the write bit in bit 4 and the data nibble in bits 3-0. The device also
// serves the Orrin variant, which lacks the TIM and LPC flag registers.
#include <cstdint>
#include <string>

#include "quillet/core/Globals.h"

namespace quillet::strand {

// The variant options `OptSbc`: index 0 "Orrin", 1 "Strand".
enum class Variant { Orrin = 0, Strand = 1 };

// The read buttons `CmdReadReg` 0..7 and their flag-cell rows.
inline constexpr int kReadRegisters = 8;
enum ReadRegister { MCR = 0, RCR, CAN, IOR, WUR, TIM, LPC, INTR };

// The nine "SEND" buttons.
enum class WriteRegister { MCR, RCR, CAN, IOR, WUR, TIM1, TIM2, LPC, INTR };

// Word of a write: the register's base (address, write bit, and for TIM2
// the D3 that tells it from TIM1) plus the data.
std::uint8_t writeWord(WriteRegister r, int data);
// Word of a read: the address alone.
inline std::uint8_t readWord(int index) { return static_cast<std::uint8_t>((index & 7) * 0x20); }
// TIM and LPC hold flags only on the Strand variant.
bool readable(int index, Variant v);

// Data nibbles of the writes, from the tab's choices.
int rcrData(bool wdStop, bool noStop, bool canSleepOrSafe, bool rstth);
struct CanChoices {
  bool sleep = false;           // "CAN SLEEP" rather than "CAN NORMAL"
  int slewRate = 0;             // 0..3, used in normal mode
  bool wakeUpDisabled = false;  // used in sleep mode
  bool clear = false;           // CANCLR "1 - CLEAR"
};
int canData(const CanChoices& c);
int iorData(bool highSideOn);
int wurData(int l01, int l23);
// TIM1: the watchdog period index 0..3, plus 4 for the window watchdog;
// also the nibble of the adapter's watchdog refresh word.
int tim1Data(int periodIndex, bool windowWatchdog);
int lpcData(bool lx2hs1, bool forcedWakeUp, bool canIntIdentified, bool hs1Auto);
int intrData(bool vsupLowMask, bool hs1otMask, bool vddTempMask, bool canfMask);

// Caption of flag cell `bit` (0..3) of read register `index`.
std::string flagCaption(int index, int bit, Variant v);
// The panel's title label.
std::string title(Variant v);
// `LblWd`(4): the refresh period in ms with a leading blank (3 gives " 6").
std::string watchdogPeriodText(int hscWd);

}  // namespace quillet::strand
