/*
 * Pure steps of parallel-port setup: detecting port addresses into LPTAddress, checking pin and
 * address choices, and filling the pin tables and resting levels. ConvertPin places extra pins in
 * DataPortPins and ControlPortPins. ParallelBaseAddress reads the addresses that
 * DetectParallelPorts stored.
 */
#include "quillet/core/ParallelSetup.h"

#include <algorithm>
#include <cstdio>

#include "quillet/core/ParallelPort.h"

namespace quillet {

namespace {

// Indexed by pin number; ConvertPin accepts only 1..17. E.g. pin 2 gives bit 0, pin 9 bit 7, pin
// 14 bit 1.
constexpr std::array<Integer, 18> kPinBit{0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 6, 7, 5, 4, 1, 3, 2, 3};
constexpr std::array<Integer, 3> kFixedAddress{0x3BC, 0x378, 0x278};

}  // namespace

Integer ConvertPin(std::string_view pin) {
  int n = 0;
  // More than two characters cannot be a pin 1..17 and gives 0 at once.
  if (pin.empty() || pin.size() > 2) return 0;
  for (char c : pin) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 17 ? kPinBit[n] : 0;
}

PortDetection DetectParallelPorts(Globals& g, platform::PortIo& io) {
  PortDetection d;
  if (io.IsWinNT()) io.SetFastMode(0);
  for (int n = 1; n <= 3; ++n) {
    const Integer address = io.GetLPTPortAddress(n);
    g.LPTAddress[n - 1] = address;
    if (address == 0) continue;
    char entry[24];
    // E.g. port 1 at 0x378 is listed as "LPT1: 0x378".
    std::snprintf(entry, sizeof entry, "LPT%d: 0x%X", n, static_cast<unsigned>(static_cast<std::uint16_t>(address)));
    d.entries.push_back(entry);
    g.ParallelPortFound = true;
  }
  d.showNotDetected = !g.ParallelPortFound;
  return d;
}

std::optional<std::string> CheckParallelPins(const ParallelPinChoice& pins, const std::array<bool, 3>& hardCode,
                                             bool portSelected, bool dialogVisible) {
  // Data-register pins carry the prefix "9", and so does control pin "1", so
  // a data-out or control pin never clashes with a data pin of its number.
  std::vector<std::string> used{"9" + pins.cs, "9" + pins.di, pins.dataOut, "9" + pins.clk};
  for (const auto& extra : pins.data) {
    if (!extra.enabled) continue;
    if (!extra.pin) return "No pin assignment was made for one or more Extra Pins.";
    used.push_back("9" + *extra.pin);
  }
  for (const auto& extra : pins.control) {
    if (!extra.enabled) continue;
    if (!extra.pin) return "No pin assignment was made for one or more Extra Pins.";
    used.push_back(*extra.pin == "1" ? "91" : *extra.pin);
  }
  // Sorting puts equal strings side by side, so adjacent_find finds any pin used twice. E.g. CS
  // "2" and an enabled extra data pin "2" both become "92".
  std::sort(used.begin(), used.end());
  if (dialogVisible && std::adjacent_find(used.begin(), used.end()) != used.end())
    return "Pin Conflict!  Please select a different pin configuration.";
  const int boxes = std::count(hardCode.begin(), hardCode.end(), true);
  // More than one checked box is refused even when a listed port is selected. With no box checked,
  // a selected list port is required.
  if (boxes > 1) return "Cannot use more than one address for the Parallel Port!";
  if (boxes == 0 && !portSelected) return "Please Select a Parallel Port.";
  return std::nullopt;
}

void SetPortPinTables(Globals& g, const ParallelPinChoice& pins) {
  for (auto& row : g.DataPortPins) row = {"", g.PinLow};
  for (int k = 0; k < 4; ++k) g.ControlPortPins[k] = {"", k == 2 ? g.PinLow : g.PinHigh};
  for (const auto& extra : pins.data)
    if (extra.enabled && extra.pin) g.DataPortPins[ConvertPin(*extra.pin)] = {extra.name, g.PinLow};
  for (const auto& extra : pins.control) {
    if (!extra.enabled || !extra.pin) continue;
    const Integer bit = ConvertPin(*extra.pin);
    // ConvertPin can give bits up to 7, but the control table has four rows. A control pin "14"
    // (bit 1) fits, while "7" (bit 5) is skipped.
    if (bit >= static_cast<Integer>(g.ControlPortPins.size())) continue;  // not a control pin
    g.ControlPortPins[bit] = {extra.name, bit == 2 ? g.PinLow : g.PinHigh};
  }
}

std::optional<Integer> ParallelBaseAddress(const Globals& g, bool portListEnabled, std::string_view chosenEntry,
                                           const std::array<bool, 3>& hardCode) {
  if (portListEnabled) {
    // The digit after "LPT"; an entry without one gives no address.
    if (chosenEntry.size() < 4 || chosenEntry[3] < '1' || chosenEntry[3] > '4') return std::nullopt;
    // E.g. "LPT2: 0x278" gives LPTAddress[1], the address detected for port 2.
    return g.LPTAddress[chosenEntry[3] - '1'];
  }
  // Boxes map in order to 0x3BC, 0x378 and 0x278; only the first checked box counts.
  for (size_t box = 0; box < hardCode.size(); ++box)
    if (hardCode[box]) return kFixedAddress[box];
  return std::nullopt;
}

void SetRestingLevels(Globals& g) {
  g.DataPortPins[g.CSpinBit].level = g.CSIdleLevel;
  g.DataPortPins[g.DIpinBit].level = g.DIZeroLevel;
  g.DataPortPins[g.CLKpinBit].level = ClockRestsHigh(g.SPIType) ? g.CLKHighLevel : g.CLKLowLevel;
}

}  // namespace quillet
