#pragma once
// What the simulated adapter does with its command frames: it keeps the
// watchdog refresh it would perform for each device, the test-mode state
// and the last trimming data, answers the reset/interrupt query from a
// script, and models the Tessel device behind its PSPI exchanges.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>

#include "platform/base/UsbEndpoint.h"

namespace sim {

// A watchdog refresh the adapter performs by itself until told to stop.
struct WatchdogRefresh {
  bool on = false;
  std::uint8_t mode = 0;    // Corvin and Halder: the mode byte as sent (8 + mode code)
  std::uint8_t period = 0;  // period code, or period in 2 ms units for Strand and PelmarC
  std::uint8_t word = 0;    // Strand and PelmarC: the device word that refreshes
};

// The Corvin watchdog current: the high time in ms and the low-time code.
struct WatchdogCurrent {
  bool on = false;
  std::uint8_t thMs = 0;
  std::uint8_t tlCode = 0;
};

struct AdapterWatchdogs {
  WatchdogRefresh corvin, halder, strand, pelmarc;
  WatchdogCurrent current;
};

// The Tessel CAN device behind the PSPI exchanges: a mode byte without bit
// 2 changes its mode; otherwise the data byte 0x00, 0x1F, 0x40 or 0x5F reads
// flag register 1 to 4, and a byte 0x20 to 0x3F writes the option byte.
// State changes and option writes answer with flag register 1; any other
// data byte with 0.
class TesselDevice {
 public:
  std::uint8_t exchange(std::uint8_t modeByte, std::uint8_t data);

  int mode = 0;                         // 0 Standby, 1 Listen Only, 2 Sleep, 3 Normal
  std::optional<std::uint8_t> options;  // the option byte last written
  std::array<std::uint8_t, 4> flags{};  // flag registers 1 to 4
};

// The data byte that reads flag register `row` (1 to 4).
std::uint8_t tesselFlagReadByte(int row);

}  // namespace sim
