#pragma once
// How the simulated programming device behaves: its flash regions, its
// status values, and the failures it is told to show. Tests fill the struct
// directly; other processes (Kelvo) get it from KELVOLINK_SIM_CONFIG.
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "sim/common/SimState.h"

namespace sim {

// Present: always. Absent: never (no device). FromEnvironment: when
// KELVOLINK_DEVICE is "sim" or the simulated adapter is in update mode.
enum class Presence { FromEnvironment, Present, Absent };

// Picks events out of a stream: of the events whose command code matches
// (every code when `command` is empty), the first `skip` are left alone and
// the next `count` are hit.
struct Injection {
  static constexpr unsigned long kForever = std::numeric_limits<unsigned long>::max();
  std::optional<std::uint8_t> command;
  unsigned long skip = 0;
  unsigned long count = kForever;
  unsigned long seen = 0;  // matching events so far

  // Counts one event with this command code; true when it is hit.
  bool hits(std::uint8_t code);
};

// Counts the event in every injection of the list; true when any is hit.
bool anyHits(std::vector<Injection>& list, std::uint8_t code);

struct FlashRegion {
  std::uint16_t first = 0;
  std::uint16_t last = 0;  // inclusive
};

struct ProgDeviceConfig {
  Presence presence = Presence::FromEnvironment;
  std::vector<FlashRegion> flash{{0x0000, 0xFFFF}};
  std::uint8_t statusIdle = 0x00;  // answered before the first operation
  std::uint8_t statusBusy = 0x01;
  std::uint8_t statusPass = 0x02;
  std::uint8_t statusFail = 0x10;
  unsigned long busyPolls = 0;             // busy answers before each operation's result
  std::vector<Injection> failExchange;     // I/O control calls that fail
  std::vector<Injection> failStatus;       // operations that end with statusFail
  std::vector<Injection> neverFinish;      // operations that stay busy until the next one
  std::optional<std::uint16_t> corruptByte;  // reads and verifies see this byte with bit 0 flipped
  std::optional<std::size_t> shortRead;      // replies (data and status) carry at most this many bytes
  std::string logPath;                       // exchange log; empty: none
  std::string flashPath;                     // flash file; empty: memory only
  bool flashInStateDir = false;              // the default flash.bin in the simulator state directory
};

// Applies "key = value" lines (numbers in hexadecimal) over the defaults.
// Unknown keys and bad values are reported to `errors` with their line and
// otherwise ignored.
ProgDeviceConfig parseProgDeviceConfig(const std::vector<KeyValue>& lines, std::ostream& errors);

// KELVOLINK_SIM_CONFIG (reported on stderr), KELVOLINK_SIM_LOG and
// KELVOLINK_SIM_FLASH (default: flash.bin in the simulator state directory).
ProgDeviceConfig progDeviceConfigFromEnvironment();

}  // namespace sim
