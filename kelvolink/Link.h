#pragma once
// The link state and the operations behind Kelvolink's exported functions:
// every device exchange is one I/O control call on the programming-device
// bus carrying a 5-byte command header (and, for program and verify, the
// piece's bytes). Results are KELVOLINK_OK or KELVOLINK_FAILED.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/base/Clock.h"
#include "platform/base/ProgBus.h"

namespace kelvolink {

// The parameters of the last Open_Device.
struct LinkParameters {
  std::uint32_t readsize = 0;
  std::uint32_t progsize = 0;
  std::uint32_t erasesize = 0;         // kept; unused
  std::uint32_t lowestFlashStart = 0;  // kept; unused
  std::uint32_t flashEnd = 0;          // kept; unused
  std::uint32_t vectorStart = 0;       // kept; unused
  std::uint8_t ackpass = 0;
  std::uint8_t ackfail = 0;
  std::uint8_t masserase = 0;  // kept; unused
};

// The address given by an export's low and high argument: the low 8 bits of each.
std::uint32_t linkAddress(std::int32_t low, std::int32_t high);

class Link {
 public:
  static constexpr std::int64_t kStatusPollLimitMs = 5000;
  static constexpr int kTries = 5;              // per piece, block or mass erase
  static constexpr int kTolerated = 5;          // failed exchanges per status poll
  // A poll asks again at once this many times, then pauses between answers.
  static constexpr int kBusyPollsAtFullSpeed = 8;
  static constexpr std::int64_t kBusyPollPauseMs = 1;

  Link(platform::ProgBus& bus, platform::Clock& clock, std::int64_t statusPollLimitMs = kStatusPollLimitMs)
      : bus_(&bus), clock_(&clock), statusPollLimitMs_(statusPollLimitMs) {}

  int openDevice(const LinkParameters& parameters);
  int closeDevice();
  int getStatus(std::uint8_t& status);
  int readBlock(std::uint32_t start, std::uint32_t end, std::uint8_t* destination);
  int progBlock(std::uint32_t start, std::uint32_t end, const std::uint8_t* image, const std::uint8_t* pageFlags,
                std::uint8_t& status);
  int verifyBlock(std::uint32_t start, std::uint32_t end, const std::uint8_t* image, const std::uint8_t* pageFlags,
                  std::uint8_t& status);
  int eraseBlock(std::uint32_t start, std::uint32_t end, std::uint32_t blockSize, std::uint8_t& status);
  int eraseAll(std::uint8_t argument1, std::uint8_t argument2, std::uint8_t& status);
  int writeFFFF(std::uint8_t& status);

  const LinkParameters& parameters() const { return parameters_; }

 private:
  int sendPieces(std::uint8_t command, std::uint32_t start, std::uint32_t end, const std::uint8_t* image,
                 const std::uint8_t* pageFlags, std::uint8_t& status);
  bool write(std::span<const std::uint8_t> input);
  bool read(std::span<const std::uint8_t> input, std::span<std::uint8_t> reply, std::size_t& returned);

  platform::ProgBus* bus_;
  platform::Clock* clock_;
  std::int64_t statusPollLimitMs_;
  LinkParameters parameters_;
  platform::ProgHandle handle_ = platform::kNoProgHandle;
};

}  // namespace kelvolink
