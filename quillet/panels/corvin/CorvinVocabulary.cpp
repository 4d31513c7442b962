/*
 * Names sequence rows and turns a row's name back into an action. A register row is the register's
 * word plus an operation suffix. decodeRow accepts only the word and suffix pairs that the
 * register's ops mask allows, and gets the command byte from CorvinWord's builders. A name that
 * matches no register is compared in turn with the special-mode, wait, watchdog-mode and
 * watchdog-button names. rowName uses the same tables but ignores the mask. So rowName(9,
 * Op::Write) gives "Spe Mode Write", which decodeRow does not accept.
 */
#include "quillet/panels/corvin/CorvinVocabulary.h"

#include "quillet/core/NumberText.h"
#include "quillet/panels/corvin/CorvinWord.h"

namespace quillet::corvin {

namespace {

// There is one bit per Op, so ops can hold any set of operations.
constexpr unsigned bit(Op op) { return 1u << static_cast<int>(op); }
constexpr unsigned kW = bit(Op::Write), kRL = bit(Op::ReadLow), kRH = bit(Op::ReadHigh), kFL = bit(Op::ReadFlagLow),
                   kFH = bit(Op::ReadFlagHigh);

struct RegisterWord {
  int address;
  const char* word;
  unsigned ops;  // the operations a sequence row may name
};

// Register address map: the word with which sequence rows name each register.
constexpr RegisterWord kRegisterWords[] = {
    {0, "MUX", kW | kRL | kRH},
    {5, "Init Vreg", kW | kRL | kRH},
    {6, "Init Wdog", kW | kRL | kRH},
    {7, "Init Lin IO", kW | kRL | kRH},
    {8, "Init Misc", kW | kRL | kRH},
    {9, "Spe Mode", kRL | kRH},
    {10, "Timer 0", kW | kRL | kRH},
    {11, "Timer 1", kW | kRL | kRH},
    {12, "Timer 2", kW | kRL | kRH},
    {13, "Wd Refresh", kRL},
    {14, "Mode RM", kW | kRL | kRH | kFL | kFH},
    {15, "Regulator", kW | kRL | kFL | kFH},
    {16, "CAN", kW | kRL | kRH | kFL | kFH},
    {17, "IO", kW | kRL | kRH | kFL | kFH},
    {18, "Interrupts", kW | kRL | kRH | kFL | kFH},
    {19, "LIN 0", kW | kRL | kRH | kFL},
    {20, "LIN 1", kW | kRL | kRH | kFL},
};

constexpr struct {
  Op op;
  const char* suffix;
} kSuffixes[] = {{Op::Write, " Write"},
                 {Op::ReadLow, " Read Low"},
                 {Op::ReadHigh, " Read High"},
                 {Op::ReadFlagLow, " Read Flag Low"},
                 {Op::ReadFlagHigh, " Read Flag High"}};

const char* suffixOf(Op op) {
  for (const auto& s : kSuffixes)
    if (s.op == op) return s.suffix;
  // An Op without an entry gets no suffix.
  return "";
}

std::uint8_t commandOf(int address, Op op) {
  switch (op) {
    // Low and high reads share one command, and so do the two flag reads. The command byte alone
    // does not tell them apart.
    case Op::Write: return writeCommand(address, 0);
    case Op::ReadLow:
    case Op::ReadHigh: return readCommand(address);
    case Op::ReadFlagLow:
    case Op::ReadFlagHigh: return flagReadCommand(address);
  }
  return 0;
}

}  // namespace

std::string rowName(int address, Op op) {
  for (const RegisterWord& r : kRegisterWords)
    if (r.address == address) return std::string(r.word) + suffixOf(op);
  // An address with no word gives an empty name.
  return {};
}

// Keeps only the top two bits, so 0xC0 gives 3 and 0x80 gives 2, both in the form hexText writes
// them.
std::string specialModeValue(std::uint8_t written) { return hexText(written >> 6); }

// The code is the text's position in kWatchdogPeriods, and the match must be exact.
std::optional<int> watchdogPeriodCode(std::string_view text) {
  for (std::size_t i = 0; i < kWatchdogPeriods.size(); ++i)
    if (text == kWatchdogPeriods[i]) return static_cast<int>(i);
  return std::nullopt;
}

RowAction decodeRow(std::string_view name) {
  RowAction a;
  for (const RegisterWord& r : kRegisterWords) {
    for (const auto& s : kSuffixes) {
      if ((r.ops & bit(s.op)) == 0) continue;
      const std::string_view word(r.word), suffix(s.suffix);
      // The length test together with the prefix and suffix tests means the whole name must be
      // exactly word + suffix. "LIN 0 Read Flag High" fails before this point, because LIN 0 lacks
      // kFH.
      if (name.size() == word.size() + suffix.size() && name.starts_with(word) && name.ends_with(suffix)) {
        a.kind = RowAction::Kind::Register;
        a.command = commandOf(r.address, s.op);
        a.isWrite = s.op == Op::Write;
        return a;
      }
    }
  }
  // Fixed names are tried only after every register name has failed.
  if (name == kSpecialModeRow) {
    a.kind = RowAction::Kind::SpecialMode;
    return a;
  }
  if (name == kWaitRow) {
    a.kind = RowAction::Kind::Wait;
    return a;
  }
  // The mode is the name's position in kWatchdogModes.
  for (std::size_t i = 0; i < kWatchdogModes.size(); ++i)
    if (name == kWatchdogModes[i]) {
      a.kind = RowAction::Kind::WatchdogMode;
      a.watchdogMode = static_cast<int>(i);
      return a;
    }
  // Each fixed watchdog row name maps to the button number that is stored in watchdogButton.
  constexpr struct {
    const char* name;
    int button;
  } kButtons[] = {{kStartWatchdogRow, 0},
                  {kStopWatchdogRow, 2},
                  {kStartWatchdogCurrentRow, 4},
                  {kStopWatchdogCurrentRow, 6},
                  {kOneSimpleWatchdogRow, 12}};
  for (const auto& b : kButtons)
    if (name == b.name) {
      a.kind = RowAction::Kind::WatchdogButton;
      a.watchdogButton = b.button;
      return a;
    }
  // A name that matches nothing returns the RowAction as default-constructed.
  return a;
}

}  // namespace quillet::corvin
