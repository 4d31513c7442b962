#pragma once
// What the simulated adapter is told to do, set by tests directly or by
// another process through the file named by QUILLET_SIM_CONFIG.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sim/adapter/CommandModel.h"
#include "sim/adapter/SpiDevice.h"
#include "sim/common/SimState.h"

namespace sim {

struct AdapterBehaviour {
  bool absent = false;     // enumerate finds no adapter
  bool openFails = false;  // enumerates, but open fails
  // Replies that never come: of transfers (the firmware-update request
  // included) and of commands by code (PSPI exchanges go by code 4).
  bool dropTransfers = false;
  std::set<std::uint8_t> dropCommands;
  // Replies that become readable only this many ms after their frame.
  std::int64_t transferDelayMs = 0;
  std::map<std::uint8_t, std::int64_t> commandDelayMs;
  // Byte 3 of a command's reply by code (0 when not listed), and of a PSPI reply.
  std::map<std::uint8_t, std::uint8_t> commandStatus;
  std::uint8_t pspiReply = 0;
  // Byte 3 of the next replies to the reset/interrupt query (code 5), in
  // turn; once they are used up the query answers its commandStatus.
  std::deque<std::uint8_t> rstIntReplies;
  // The Tessel device behind the PSPI exchanges; without one every PSPI
  // reply is pspiReply.
  std::shared_ptr<TesselDevice> tessel;
  // The byte that guards the test-mode entry (the setting
  // adapter/test_mode_key); an entry with another byte, or any entry while
  // it is unset, is ignored and gets no reply.
  std::optional<std::uint8_t> testModeKey;
  // The SPI device that answers transfers.
  std::shared_ptr<SpiDevice> device = std::make_shared<LoopbackDevice>();
};

// Applies config lines (keys in the README) over `behaviour`; returns one
// text per line it could not use (unknown key or bad value), line number first.
std::vector<std::string> applyAdapterConfig(const std::vector<KeyValue>& lines, AdapterBehaviour& behaviour);

}  // namespace sim
