#pragma once
// The fields of the Corvin registers at addresses 10 to 20 as the panel's
// input aids set them: option arrays whose options choose a code for a
// field of one or two cells, the timer choices whose list index is split
// into a prescaler and a fine step, the low-power mode and its features in
// the Mode register, and the texts of the read-backs that the panel decodes
// (the Mode register's mode name, the device identification).
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace quillet::corvin {

// ---------------------------------------------------------------- option fields

// A field of a register chosen with an option array: the options first ..
// first + options - 1 write their code (option index - first) into the
// field's cells, given highest first.
struct OptionField {
  int first = 0;
  int options = 0;
  std::array<int, 2> cells{};
  int width = 0;  // 1 or 2 cells

  bool holdsOption(int index) const { return index >= first && index < first + options; }
  bool holdsCell(int cell) const { return cells[0] == cell || (width == 2 && cells[1] == cell); }
};
using OptionFields = std::span<const OptionField>;

// Regulator (address 15): "5V CAN on/off" options 0-3 in cells 4-3, "Vaux
// ON/OFF" options 4-7 in cells 7-6.
inline constexpr OptionField kRegulatorFields[] = {{0, 4, {4, 3}, 2}, {4, 4, {7, 6}, 2}};
// CAN (address 16): CAN_INT mode (0-1, cell 0), wake-up (2-3, cell 3), slew
// rate (4-7, cells 5-4), CAN mode (8-11, cells 7-6).
inline constexpr OptionField kCanFields[] = {
    {0, 2, {0, 0}, 1}, {2, 2, {3, 0}, 1}, {4, 4, {5, 4}, 2}, {8, 4, {7, 6}, 2}};
// I/O (address 17): pin p's options 4p .. 4p+3 in cells 2p+1, 2p.
inline constexpr OptionField kIoFields[] = {
    {0, 4, {1, 0}, 2}, {4, 4, {3, 2}, 2}, {8, 4, {5, 4}, 2}, {12, 4, {7, 6}, 2}};
// LIN 0 and LIN 1 (addresses 19, 20): slew rate (0-3, cells 5-4), LIN mode
// (4-7, cells 7-6).
inline constexpr OptionField kLinFields[] = {{0, 4, {5, 4}, 2}, {4, 4, {7, 6}, 2}};

// The field an option or a cell belongs to; nullptr for none.
const OptionField* fieldOfOption(OptionFields fields, int option);
const OptionField* fieldOfCell(OptionFields fields, int cell);
// The row value with the option's code written into its field.
std::uint8_t withOption(std::uint8_t value, const OptionField& field, int option);
// The option of the field that the row value's cells hold.
int optionHeld(const OptionField& field, std::uint8_t value);

// ---------------------------------------------------------------- timers

// The six timer lists, each alone in its frame on the "Timers" tab. The
// chosen item's index L (never its text) gives two codes: TIM, its low
// bits (one, or two for the WD timer), and PRE, the bits above them.
enum class TimerCombo { ImcuStp, Wd, CycSense, CycInt, WdStp, Fwu };
inline constexpr std::array<TimerCombo, 6> kTimerCombos{TimerCombo::ImcuStp, TimerCombo::Wd,    TimerCombo::CycSense,
                                                        TimerCombo::CycInt,  TimerCombo::WdStp, TimerCombo::Fwu};
struct TimerField {
  int timer;  // 0, 1 or 2: the register Timer 0, 1 or 2
  int preCell, preWidth;
  int timCell, timWidth;
  const char* frame;   // caption of its frame
  const char* prompt;  // the text the box shows until an item is chosen
  std::span<const char* const> items;
};
const TimerField& timerField(TimerCombo combo);
// The timer register's value with item L's codes in the combo's field;
// the other field's bits stay. An index outside the list changes nothing.
std::uint8_t withTimerChoice(std::uint8_t value, TimerCombo combo, int itemIndex);

// ---------------------------------------------------------------- Mode register

// The low-power modes staged in the Mode register's cells: Sleep (Low
// Power Vdd Off) sets cells 5 and 6, Stop (Low Power Vdd On) cell 7.
inline constexpr std::array<int, 2> kSleepModeCells{5, 6};
inline constexpr int kStopModeCell = 7;
// The cell a feature box (0 FWU, 1 CYC_Sense, 2 CYC_Int, 3 WD_Enable) sets
// in a mode; -1 where the mode lacks the feature (Sleep has only 0 and 1).
int lowPowerFeatureCell(bool sleep, int box);
// "Wake up by CSb": Mode 1 alone.
inline constexpr std::uint8_t kWakeUpByCsb = 0x10;

// The mode names under the Mode register's read-high row, labels 8 to 13.
inline constexpr int kFirstModeLabel = 8;
inline constexpr std::array<const char*, 6> kModeNames{
    "Init Mode", "Flash Mode", "Normal Request Mode", "Normal Mode", "Low Power Vdd On Mode (Stop)", "Other Mode"};
// The label (8-13) that names the mode of a read-high data byte: its bits
// 3-7 are the mode code, 0 to 3 Init, Flash, Normal Request, Normal; any
// other code is Stop with bit 7 set, else another mode.
int modeNameLabel(std::uint8_t data);

// ---------------------------------------------------------------- device identification

inline constexpr const char* kNoDeviceId = "Make sure set up is correct";
// The text of the identification byte (the Interrupts register's high
// half): supply, device, major version and the minor number (bits 2-0
// minus one); kNoDeviceId for a byte without a one.
std::string deviceIdText(std::uint8_t id);

}  // namespace quillet::corvin
