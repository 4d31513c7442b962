/*
 * Maps a pin name either to a bit of ExtraPinBits (adapter) or to named rows of the parallel port
 * tables in Globals. Levels are set and read through the same lookups, and each reader applies its
 * setter's inversion rule, so a pin reads high right after being set high. The setters change
 * Globals in place.
 */
#include "quillet/core/ExtraPins.h"

#include "quillet/core/CommandList.h"

namespace quillet {

std::optional<ExtraPinBit> adapterPinBit(const std::string& name) {
  if (name.size() < 3) return std::nullopt;
  const std::string end = name.substr(name.size() - 3);
  // A character below '0' is rejected here, and one above '9' gives a digit that no branch below
  // accepts. For example, "Data 2" gives byte 0 bit 2, "Control 1" gives byte 0 bit 6, and
  // "Control 3" gives byte 1 bit 0.
  if (end[1] != ' ' || end[2] < '0') return std::nullopt;
  const int digit = end[2] - '0';
  if (end[0] == 'a' && digit <= 4) return ExtraPinBit{0, digit};
  if (end[0] == 'l' && digit <= 2) return ExtraPinBit{0, 5 + digit};
  if (end[0] == 'l' && digit == 3) return ExtraPinBit{1, 0};
  return std::nullopt;
}

bool setAdapterPin(Globals& g, const std::string& name, bool high) {
  const auto pin = adapterPinBit(name);
  if (!pin) return false;
  const auto mask = static_cast<std::uint8_t>(1u << pin->bit);
  std::uint8_t& byte = g.ExtraPinBits[pin->byte];
  byte = high ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
  return true;
}

ParallelPinRegister setParallelPin(Globals& g, const std::string& name, bool high) {
  const Integer up = high ? g.PinHigh : g.PinLow;
  const Integer inverted = high ? g.PinLow : g.PinHigh;
  bool data = false;
  // Every row with a matching name is set, not just the first.
  for (PortPin& row : g.DataPortPins)
    if (row.name == name) {
      row.level = up;
      data = true;
    }
  if (data) return ParallelPinRegister::Data;
  bool control = false;
  for (size_t bit = 0; bit < g.ControlPortPins.size(); ++bit) {
    PortPin& row = g.ControlPortPins[bit];
    if (row.name != name) continue;
    // Only control bit 2 takes the level as given; bits 0, 1 and 3 get the opposite, so setting
    // "high" on bit 0 writes PinLow.
    row.level = bit == 2 ? up : inverted;
    control = true;
  }
  return control ? ParallelPinRegister::Control : ParallelPinRegister::None;
}

bool adapterPinIsHigh(const Globals& g, const std::string& name) {
  const auto pin = adapterPinBit(name);
  return pin && ((g.ExtraPinBits[pin->byte] >> pin->bit) & 1) != 0;
}

bool parallelPinIsHigh(const Globals& g, const std::string& name) {
  for (const PortPin& row : g.DataPortPins)
    if (row.name == name) return row.level == g.PinHigh;
  // Reached only when no data row matched, the same order setParallelPin uses.
  for (size_t bit = 0; bit < g.ControlPortPins.size(); ++bit) {
    const PortPin& row = g.ControlPortPins[bit];
    if (row.name == name) return bit == 2 ? row.level == g.PinHigh : row.level == g.PinLow;
  }
  return false;
}

std::string setPinLogLine(bool high, const std::string& name) { return (high ? "Set HIGH: " : "Set LOW: ") + name; }

std::string setPinCommandLine(bool high, const std::string& name) {
  return (high ? kSetHighLinePrefix : kSetLowLinePrefix) + name;
}

std::string pinAlreadyLine(bool high, const std::string& name) {
  return setPinLogLine(high, name) + (high ? " (already high)" : " (already low)");
}

}  // namespace quillet
