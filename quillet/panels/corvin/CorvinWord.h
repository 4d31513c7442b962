#pragma once
// The Corvin device's 16-bit word: a command byte, then a data byte, most
// significant bit first with SPI type 2. Command byte:
//
//   bits 7-6  operation: 01 write, 00 read, 11 flag read, 10 general flags (0xBF)
//   bits 5-1  register address 0..20 (31 for the general flags)
//   bit  0    on writes the parity bit, on reads 1
//
// Reads select the register's half with the data byte: 0x00 low, 0x80 high.
// The reply: bits 0-7 the register content (on writes and the general-flag
// read the detailed flags), bits 8-15 the device's global status.
#include <cstdint>
#include <functional>
#include <vector>

#include "quillet/core/Globals.h"
#include "quillet/core/PanelTransfer.h"

namespace quillet::corvin {

// Every Corvin word: 16 bits, SPI type 2, most significant bit first (the
// only order in which whole bytes in elements 8 and 0 pack correctly).
inline constexpr PanelWordFormat kWordFormat{16, 2, true};
inline constexpr int kCommandElement = 8;
inline constexpr int kDataElement = 0;

inline constexpr std::uint8_t kReadLow = 0x00;
inline constexpr std::uint8_t kReadHigh = 0x80;
inline constexpr std::uint8_t kGeneralFlagsRead = 0xBF;
// The Special Mode register (address 9): read 0x13 offers the random word,
// every secured write is 0x52 without a parity bit.
inline constexpr int kSpecialModeAddress = 9;
inline constexpr std::uint8_t kSpecialModeWrite = 0x52;
// The simple watchdog refresh: a write of register 13 with data 0x00.
inline constexpr std::uint8_t kSimpleWatchdog = 0x5A;

constexpr std::uint8_t writeCommand(int address, int parityBit) {
  return static_cast<std::uint8_t>(0x40 + 2 * address + (parityBit & 1));
}
constexpr std::uint8_t readCommand(int address) { return static_cast<std::uint8_t>(2 * address + 1); }
constexpr std::uint8_t flagReadCommand(int address) { return static_cast<std::uint8_t>(0xC0 + 2 * address + 1); }

// Odd parity over data and bit: 1 when the data byte holds an even number
// of ones, 0 when odd.
std::uint8_t parityBitFor(std::uint8_t data);

// The parity bit a write carries: worked out while parity is on, 0 while
// it is off.
inline std::uint8_t writeParityBit(bool parityOn, std::uint8_t data) { return parityOn ? parityBitFor(data) : 0; }

// A reply's two bytes from the received bits: element k is bit k; only an
// element holding 1 counts as a set bit, a missing element as 0.
struct Reply {
  std::uint8_t low = 0;   // bits 0-7
  std::uint8_t high = 0;  // bits 8-15
};
Reply replyOf(const std::vector<Integer>& received);

// One Corvin word: a fresh 16-element word in the word format with the
// command (element 8) and data (element 0) masked to 8 bits, sent through
// sendSpi; what was in force (length, type, bit order, the word) is put back
// afterwards. True when the transfer happened; WordReceived then holds the
// reply.
bool exchangeWord(Globals& g, const std::function<bool()>& sendSpi, int command, int data);

}  // namespace quillet::corvin
