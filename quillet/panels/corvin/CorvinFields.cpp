/*
 * Reads and writes the option, timer and mode fields of a Corvin register byte, and turns
 * read-back bytes into text. An OptionField lists its cells highest bit first: withOption writes
 * an option's code into those cells and optionHeld reads it back. withTimerChoice splits a list
 * index into a TIM part and a PRE part, which go into two bit ranges of one timer register.
 * modeNameLabel and deviceIdText decode read-high bytes.
 */
#include "quillet/panels/corvin/CorvinFields.h"

#include <bit>

namespace quillet::corvin {

// ---------------------------------------------------------------- option fields

const OptionField* fieldOfOption(OptionFields fields, int option) {
  // The first field in array order whose option range holds the option wins, e.g. option 6 of
  // kCanFields gives the slew-rate field.
  for (const OptionField& f : fields)
    if (f.holdsOption(option)) return &f;
  return nullptr;
}

const OptionField* fieldOfCell(OptionFields fields, int cell) {
  // A one-cell field tests only cells[0], so the CAN wake-up field {3, 0} does not claim cell 0.
  for (const OptionField& f : fields)
    if (f.holdsCell(cell)) return &f;
  return nullptr;
}

std::uint8_t withOption(std::uint8_t value, const OptionField& field, int option) {
  // An option outside the field leaves the row value unchanged.
  if (!field.holdsOption(option)) return value;
  const unsigned code = static_cast<unsigned>(option - field.first);
  unsigned v = value;
  // Example: CAN slew rate (first 4, cells 5-4), option 6 gives code 2 = 0b10, so cell 5 is set
  // and cell 4 cleared.
  for (int k = 0; k < field.width; ++k) {
    const unsigned bit = 1u << field.cells[k];
    const bool on = (code >> (field.width - 1 - k)) & 1;
    // Each cell is set or cleared on its own, so bits outside the field keep their value.
    v = on ? v | bit : v & ~bit;
  }
  return static_cast<std::uint8_t>(v);
}

int optionHeld(const OptionField& field, std::uint8_t value) {
  int code = 0;
  // Rebuilds the code highest cell first, as withOption wrote it: value 0x20 in cells 5-4 gives
  // code 2, so option 4 + 2 = 6.
  for (int k = 0; k < field.width; ++k) code = code * 2 + ((value >> field.cells[k]) & 1);
  return field.first + code;
}

// ---------------------------------------------------------------- timers

namespace {

constexpr const char* kImcuStpItems[] = {"3 ms", "4 ms", "6 ms", "8 ms", "12 ms", "16 ms", "24 ms", "32 ms"};
constexpr const char* kWdItems[] = {"2.5 ms", "3 ms",   "3.5 ms", "4 ms",   "5 ms",   "6 ms",   "7 ms",   "8 ms",
                                    "10 ms",  "12 ms",  "14 ms",  "16 ms",  "20 ms",  "24 ms",  "28 ms",  "32 ms",
                                    "40 ms",  "48 ms",  "56 ms",  "64 ms",  "80 ms",  "96 ms",  "112 ms", "128 ms",
                                    "160 ms", "192 ms", "224 ms", "256 ms", "320 ms", "384 ms", "448 ms", "512 ms"};
constexpr const char* kCycSenseItems[] = {"3 ms",  "4 ms",  "6 ms",  "8 ms",   "12 ms",  "16 ms",  "24 ms",  "32 ms",
                                          "48 ms", "64 ms", "96 ms", "128 ms", "192 ms", "256 ms", "384 ms", "512 ms"};
constexpr const char* kCycIntItems[] = {"6 ms",  "8 ms",   "12 ms",  "16 ms",  "24 ms",  "32 ms",  "48 ms",  "64 ms",
                                        "96 ms", "128 ms", "192 ms", "256 ms", "384 ms", "512 ms", "768 ms", "1024 ms"};
constexpr const char* kWdStpItems[] = {
    "12 ms / 48 ms",    "16 ms / 256 ms",     "24 ms / 96 ms",     "32 ms / 512 ms",
    "48 ms / 192 ms",   "64 ms / 1024 ms",    "96 ms / 384 ms",    "128 ms / 2048 ms",
    "192 ms / 768 ms",  "256 ms / 4096 ms",   "384 ms / 1536 ms",  "512 ms / 8192 ms",
    "768 ms / 3072 ms", "1024 ms / 16384 ms", "1536 ms / 6144 ms", "2048 ms / 32768 ms "};
constexpr const char* kFwuItems[] = {"48 ms",   "64 ms",   "96 ms",   "128 ms",  "192 ms",  "256 ms",
                                     "384 ms",  "542 ms",  "768 ms",  "1024 ms", "1536 ms", "2096 ms",
                                     "3072 ms", "4096 ms", "6144 ms", "8192 ms"};

const TimerField kTimerFields[] = {
    {0, 5, 2, 7, 1, "I MCU STP", "Select I MCU STP Timing", kImcuStpItems},
    {0, 0, 3, 3, 2, "WD Timer", "Select WD Timer ", kWdItems},
    {1, 4, 3, 7, 1, "CYC SENSE", "Select CYC SENSE timing", kCycSenseItems},
    {1, 0, 3, 3, 1, "CYC INT", "Select CYC INT", kCycIntItems},
    {2, 4, 3, 7, 1, "WDog Stop / Flash", "Select WD Stop / Flash timing", kWdStpItems},
    {2, 0, 3, 3, 1, "FWU", "Select FWU timing", kFwuItems},
};

// A run of `width` low ones: width 3 gives 0b111.
constexpr unsigned ones(int width) { return (1u << width) - 1; }

}  // namespace

const TimerField& timerField(TimerCombo combo) { return kTimerFields[static_cast<int>(combo)]; }

std::uint8_t withTimerChoice(std::uint8_t value, TimerCombo combo, int itemIndex) {
  const TimerField& f = timerField(combo);
  // An index outside the list, including -1 for no choice, changes nothing.
  if (itemIndex < 0 || itemIndex >= static_cast<int>(f.items.size())) return value;
  const unsigned l = static_cast<unsigned>(itemIndex);
  const unsigned mask = ones(f.preWidth) << f.preCell | ones(f.timWidth) << f.timCell;
  // WD timer (PRE cells 0-2, TIM cells 3-4), L = 13: TIM = 13 & 3 = 1 at bit 3 and PRE = 13 >> 2 =
  // 3 at bits 0-1, so the bits are 0x0B.
  const unsigned bits = (l >> f.timWidth) << f.preCell | (l & ones(f.timWidth)) << f.timCell;
  // The mask clears only this combo's field, so the other timer field sharing the register
  // survives. Any PRE bits above preWidth are dropped.
  return static_cast<std::uint8_t>((value & ~mask) | (bits & mask));
}

// ---------------------------------------------------------------- Mode register

int lowPowerFeatureCell(bool sleep, int box) {
  // Sleep maps box 0 to cell 4 and box 1 to cell 3. Stop maps boxes 0-3 to cells 6 down to 3.
  if (box < 0 || box > 3) return -1;
  if (sleep) return box == 0 ? 4 : box == 1 ? 3 : -1;
  return 6 - box;
}

int modeNameLabel(std::uint8_t data) {
  const int mode = data >> 3;
  // Example: data 0x18 gives mode 3, so label 11, "Normal Mode"; data 0x80 gives mode 16 with bit
  // 7 set, so label 12, Stop.
  if (mode <= 3) return kFirstModeLabel + mode;
  return kFirstModeLabel + ((data & 0x80) ? 4 : 5);
}

// ---------------------------------------------------------------- device identification

std::string deviceIdText(std::uint8_t id) {
  // A popcount of zero means only the byte 0.
  if (std::popcount(id) == 0) return kNoDeviceId;
  static constexpr const char* kDevices[] = {"CorvinA - ", "CorvinB - ", "CorvinCS - ", "CorvinCD - "};
  std::string text = (id & 0x80) ? "5V - " : "3.3V - ";
  // Example: 0xA9 gives bit 7 set ("5V"), device 1 ("CorvinB"), major 1 + 1 and minor 1 - 1, so
  // "5V - CorvinB - v2.0".
  text += kDevices[(id >> 5) & 3];
  text += "v" + std::to_string(((id >> 3) & 3) + 1) + ".";
  text += std::to_string((id & 7) - 1);
  return text;
}

}  // namespace quillet::corvin
