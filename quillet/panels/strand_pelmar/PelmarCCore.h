#pragma once
// The PelmarC device's 8-bit words: register address in bits 7-4, the data
// nibble of a write in bits 3-0. The reply carries the system status in
// bits 7-4 and the status nibble of the register group addressed in bits
// 3-0. Also the rows of flag cells the replies paint, the interrupt-source
// texts, the variants of the family and the low-power entry's plan.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "quillet/core/Globals.h"

namespace quillet::pelmarc {

// Every PelmarC word: 8 bits, SPI type 2, most significant bit first.
inline constexpr Integer kSpiType = 2;

enum Address : int {
  MCR = 0x0,
  VSR = 0x1,
  WUCR = 0x2,
  WUSR = 0x3,
  LINCR = 0x4,
  LINSR = 0x5,
  HSCR = 0x6,
  HSSR = 0x7,
  LSCR = 0x8,
  LSSR = 0x9,
  TIMCR = 0xA,
  WDSR = 0xB,
  AMUXCR = 0xC,
  CFR = 0xD,
  IMR = 0xE,
  ISR = 0xF,
};

inline std::uint8_t word(int address, int data) {
  return static_cast<std::uint8_t>(16 * (address & 0xF) + (data & 0xF));
}

// Flag cells (`displayReadFlags` 0..34).
inline constexpr int kFlagCells = 35;
inline constexpr int kSystemStatusBase = 24;  // cells 24..27 from reply bits 4..7
inline constexpr int kLowSideShutdownCell = 32;
inline constexpr int kHighSideShutdownCell = 33;
inline constexpr int kInterruptTextCell = 34;
inline constexpr int kIsrBase = 20;
// First cell of the row a reply to this address paints (bit i -> base + i),
// -1 for AMUXCR and CFR, whose replies paint no row.
int rowBase(int address);
// The thermal-shutdown cell shown when the HS or LS reply nibble is 0xF; -1 otherwise.
int shutdownCell(int address);

// Data nibbles of the nine writes from the tab's choices.
int mcrData(int mode, bool highVoltageShutdown);
int wucrData(const std::array<bool, 4>& inputs);  // L1..L4
int lincrData(int slewRate, bool receiverOnly, bool j2602Off);
// HSCR and LSCR alike: switch 1 and 2 on, and each under PWM control.
int switchData(bool sw1On, bool sw2On, bool sw1Pwm, bool sw2Pwm);
// TIMCR: the prescaler index 0..7, or with `cyclicSense` the interval index 0..7 and bit 3.
int timcrData(bool cyclicSense, int prescalerIndex, int intervalIndex);
int amuxcrData(int channel, bool divider36);
int cfrData(bool gain14_5, bool autoZero, bool cyclicX8, bool hallSupply);
int imrData(const std::array<bool, 4>& masks);

// The interrupt source of an ISR nibble (0..15) as the text of cell 34.
std::string interruptSourceText(int code);
inline constexpr const char* kNoInterruptText = "No Interrupt";

// The device variants, the `Pelmar` options 0..2.
enum class Variant { PelmarC = 0, PelmarB = 1, PelmarA = 2 };

// The status registers read one after the other by "ALL": VSR first, then
// the others, LSSR left out on the PelmarA.
std::vector<int> readAllOrder(Variant v);

// Caption of flag cell `cell` (0..33) under a variant; the cells of
// features the variant lacks read "-".
std::string flagCaption(int cell, Variant v);

// What a variant does to the controls, row by row of its application.
struct VariantControls {
  bool l2 = true;                  // L2 boxes (WUCR tab, wake-up view): enabled, and their value
  bool l3l4 = true;                // L3 and L4 boxes: enabled, and their value
  bool highSide2 = true;           // "High-Side 2" box and the HS2 options enabled
  bool forceHighSide2Off = false;  // select HS2 "Off" and "HS2 controlled only by SPI"
  bool lowSide = true;             // the eight LSCR options, LSCR "SEND" and the "LSSR" read button
  bool forceLowSidesOff = true;    // select both low sides "Off" under SPI control
  bool gainChoice = true;          // both CFR gain options enabled ("30 (typ.)" is always selected)
  bool autoZero = true;            // enabled; when disabled also cleared
  bool hallSupply = true;          // enabled
  bool clearHallSupply = false;
  bool amuxL2 = true, amuxL3L4 = true;
  bool selectAmuxDisabled = false;
  bool lowSideMask = true;  // IMR "Low-Side Interrupt Mask" enabled
};
VariantControls variantControls(Variant v);

// The low-power entry ("Enter in Stop/Sleep Mode"): its checks and steps.
enum class WakeUp { Forced = 0, CyclicSense = 1, None = 2 };  // `WakeUpModeOpt`
struct EntryChoices {
  WakeUp wakeUp = WakeUp::Forced;
  bool intervalChosen = false;  // the interval combo shows a list item, not "Interval"
  bool highSide1 = false, highSide2 = false;
  bool stopAutoRead = true, stopWatchdog = true;
};
enum class EntryStep {
  StopAutoRead,
  WriteWucr,
  WriteCfr,
  WriteTimcr,
  WriteHscr,
  RaiseStopWD,
  WriteMcr,
  NormalView,
  WatchdogOff,
  LowerStopWD,
};
struct EntryPlan {
  std::string refusal;  // a message and nothing sent, or empty
  std::vector<EntryStep> steps;
};
EntryPlan planLowPowerEntry(const EntryChoices& c);
inline constexpr const char* kChooseIntervalMessage = "Please choice an Interval";
inline constexpr const char* kChooseHighSideMessage = "Please choice Select at least one High-Side";
inline constexpr const char* kEntryMessageTitle = "Interval";

}  // namespace quillet::pelmarc
