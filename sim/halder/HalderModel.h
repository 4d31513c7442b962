#pragma once
// A simulated Halder device as its 32-bit SPI words see it, whatever link
// carries them. The first bit on the wire is bit 31: bits 31-30 the command
// (00 read, 01 write, 10 read flags), 29-24 the register address, 23-0 the
// data. Every reply carries the status byte in bits 31-24 and in bits 23-0:
//  - a read: the register's 24 bits; SPE_MODE (address 4) answers its
//    current random code in bits 0-7 and the mode in bits 8-10;
//  - a write: the register's bits as they were before the write;
//  - a flag read: the register's flag bank; the CAN01 address (0x0B) has a
//    second bank, read with data bit 23 set;
//  - command 11: zeros.
// The reply depends only on the command, the address and, for the second
// flag bank, data bit 23, so a clocked link can put it out while the word is
// still coming in (replyTo with the bits known so far).
//
// A complete word then takes effect (apply): a write stores its data, except
// in SPE_MODE, where it is the secured mode change: it is taken only when
// its bits 0-7 are the complement of the current random code; the mode
// becomes bits 8-10 and the code moves on to the next one. A write whose
// code is wrong changes nothing and is counted. Writes to the watchdog
// refresh register (7) and the two commands 0x1E and 0x1F are counted.
#include <array>
#include <cstdint>

namespace sim {

class HalderModel {
 public:
  static constexpr int kRegisters = 64;
  static constexpr int kSpeMode = 0x04;
  static constexpr int kWatchdogRefresh = 0x07;
  static constexpr int kCan01 = 0x0B;
  static constexpr int kOutOfWatchdogInhibit = 0x1E;
  static constexpr int kAckSafeCondition = 0x1F;

  // The reply to a word of which the first `known` bits (from bit 31 down)
  // are in `word`; bits not yet known are ignored.
  std::uint32_t replyTo(std::uint32_t word, int known = 32) const;
  // The complete word takes effect.
  void apply(std::uint32_t word);
  // replyTo, then apply: one transfer.
  std::uint32_t exchange(std::uint32_t word);

  // The next random code after `code`: every code 0-255 comes once in 256.
  static std::uint8_t nextCode(std::uint8_t code) { return static_cast<std::uint8_t>(code * 5 + 0x3B); }

  // State, set freely by tests and the configuration file.
  std::array<std::uint32_t, kRegisters> registers{};  // 24 data bits each
  std::array<std::uint32_t, kRegisters> flags{};
  std::uint32_t can1Flags = 0;
  std::uint8_t status = 0;   // bits 31-24 of every reply
  std::uint8_t code = 0x5A;  // SPE_MODE's random code
  std::uint8_t mode = 0;     // SPE_MODE's mode bits (0 Reset, 1 Init, 2 Flash, 3 switch-input reset)

  // What happened.
  int wordsTaken = 0;
  int refreshes = 0;
  int modeChanges = 0;
  int rejectedModeChanges = 0;
  int outOfInhibitCommands = 0;
  int safeAcknowledges = 0;
};

}  // namespace sim
