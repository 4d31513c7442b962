/*
 * Gives HalderModel its behaviour for each word: replyTo builds a reply from the leading bits
 * known so far and changes no state, apply carries out a complete word and updates the counters,
 * and exchange runs the two in that order, so a write's reply shows the register as it was before
 * the write.
 */
#include "sim/halder/HalderModel.h"

namespace sim {

namespace {
constexpr std::uint32_t kData = 0xFFFFFF;
int commandOf(std::uint32_t word) { return static_cast<int>(word >> 30); }
int addressOf(std::uint32_t word) { return static_cast<int>((word >> 24) & 0x3F); }
}  // namespace

std::uint32_t HalderModel::replyTo(std::uint32_t word, int known) const {
  const std::uint32_t head = std::uint32_t{status} << 24;
  // Command and address fill the first 8 bits, so until all of them are in, only the status byte
  // can be given.
  if (known < 8) return head;
  const int address = addressOf(word);
  std::uint32_t data = 0;
  switch (commandOf(word)) {
    case 0:
    case 1:
      data = address == kSpeMode ? std::uint32_t{code} | (std::uint32_t{mode} & 7) << 8 : registers[address];
      break;
    // Data bit 23 is the word's 9th bit, so the second CAN01 bank can only be chosen once at least
    // 9 bits are known.
    case 2: data = address == kCan01 && known >= 9 && ((word >> 23) & 1) ? can1Flags : flags[address]; break;
    default: return 0;
  }
  return head | (data & kData);
}

void HalderModel::apply(std::uint32_t word) {
  ++wordsTaken;
  if (commandOf(word) != 1) return;
  const int address = addressOf(word);
  const std::uint32_t data = word & kData;
  switch (address) {
    case kSpeMode:
      // With code 0x5A the write must carry 0xA5 in bits 0-7; the code then becomes 0x5A*5+0x3B,
      // which is 0xFD modulo 256.
      if ((data & 0xFF) == static_cast<std::uint8_t>(~code)) {
        mode = static_cast<std::uint8_t>((data >> 8) & 7);
        code = nextCode(code);
        ++modeChanges;
      } else {
        ++rejectedModeChanges;
      }
      return;
    case kWatchdogRefresh: ++refreshes; return;
    case kOutOfWatchdogInhibit: ++outOfInhibitCommands; return;
    case kAckSafeCondition: ++safeAcknowledges; return;
    default: registers[address] = data; return;
  }
}

std::uint32_t HalderModel::exchange(std::uint32_t word) {
  const std::uint32_t reply = replyTo(word);
  apply(word);
  return reply;
}

}  // namespace sim
