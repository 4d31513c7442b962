#pragma once
// The pure parts of finding the parallel ports and of the parallel apply:
// the connector's pin map, the pin and address checks, and what the apply
// puts into the pin tables and the port address. The dialog holds the
// controls and shows the messages.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/PortIo.h"
#include "quillet/core/Globals.h"

namespace quillet {

// Register bit of a DB-25 connector pin given as its number's text ("1" to
// "17"); any other text gives 0. The map knows no role: "7" as a data-out pin
// gives status bit 5, the bit of pin "12".
Integer ConvertPin(std::string_view pin);

// "Setup Parallel Port": LPTAddress(0..2) := GetLPTPortAddress(1..3) (after
// SetFastMode(0) when IsWinNT); ParallelPortFound becomes true when a port
// answers and is never cleared here.
struct PortDetection {
  std::vector<std::string> entries;  // "LPT1: 0x378", one per port found, LPT1 first
  bool showNotDetected = false;      // show "A parallel port was not detected."
};
PortDetection DetectParallelPorts(Globals& g, platform::PortIo& io);

// The pins as the dialog's parallel layout holds them. An extra pin without a
// chosen pin has no value.
struct ParallelPinChoice {
  std::string cs = "2", di = "3", dataOut = "12", clk = "4";
  struct Extra {
    bool enabled = false;
    std::optional<std::string> pin;
    std::string name;
  };
  std::array<Extra, 5> data;
  std::array<Extra, 4> control;
};

// The apply's pin and address checks in their order; returns the refusal's
// message, or nothing when the apply may go on. `hardCode` are the three
// fixed-address boxes (&H3BC, &H378, &H278). Pin conflicts are checked only
// while the dialog is visible.
std::optional<std::string> CheckParallelPins(const ParallelPinChoice& pins, const std::array<bool, 3>& hardCode,
                                             bool portSelected, bool dialogVisible);

// The apply's pin tables: every name emptied, data rows PinLow, control rows
// 0, 1, 3 PinHigh and 2 PinLow (all control pins low at the connector); then
// each enabled extra pin's row takes its name at its resting level.
void SetPortPinTables(Globals& g, const ParallelPinChoice& pins);

// The port address the apply takes: from the chosen list entry ("LPTn: ...")
// while the port list is enabled, else from the first checked fixed-address
// box; nothing when neither gives one (LPTBaseAddress stays as it is).
std::optional<Integer> ParallelBaseAddress(const Globals& g, bool portListEnabled, std::string_view chosenEntry,
                                           const std::array<bool, 3>& hardCode);

// Chip select idle, data-in at its zero level and the clock at the rest level
// of SPIType in DataPortPins; the caller then writes the data register.
void SetRestingLevels(Globals& g);

}  // namespace quillet
