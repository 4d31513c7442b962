#pragma once
// The Halder device's 32-bit SPI word, one element of WordToSend per bit
// (element i = bit i, each 0 or 1): bits 31-30 the command (00 read,
// 01 write, 10 read the register's flags), bits 29-24 the register address,
// bits 23-0 the data. As a number: command x 0x40000000 + address x
// 0x1000000 + data. The builders below are the panel's word operations;
// each touches only elements the word has.
#include <cstdint>
#include <string>
#include <vector>

#include "quillet/core/Globals.h"

namespace quillet::halder {

inline constexpr int kWordBits = 32;
inline constexpr Integer kSpiType = 1;
inline constexpr std::uint32_t kDataMask = 0xFFFFFF;

enum class Command { Read = 0, Write = 1, Flags = 2 };

inline constexpr const char* kWordSentCaption = "SPI Word Sent:";
inline constexpr const char* kWordRcvdCaption = "SPI Word Rcvd:";

// Elements 0 .. length-1 become 0.
void ClearWordToSend(std::vector<Integer>& word, int length);
// Elements 31 and 30: 00, 01, 10.
void SetReadCmd(std::vector<Integer>& word);
void SetWriteCmd(std::vector<Integer>& word);
void SetFlagsCmd(std::vector<Integer>& word);
// Elements 24-29 become 0, then 1 where bit k of `shiftedAddress` (the
// address x 0x1000000) is 1; nothing else changes.
void SetSpiAddress(std::vector<Integer>& word, std::int32_t shiftedAddress);
// The text's leading hexadecimal digits as a number; for each of its bits
// 0-23 that is 1, the element becomes 1. Adds bits only.
void SetSpiData(std::vector<Integer>& word, const std::string& text);
// The same for a number: elements of its 1 bits 0-23 become 1.
void SetDataBits(std::vector<Integer>& word, std::uint32_t data);

// A whole word in the order of a register operation: clear, command,
// address, data.
void BuildWord(std::vector<Integer>& word, Command command, int address, std::uint32_t data = 0);
// The word's value as a number: elements exactly 1 count, others are 0.
std::uint32_t WordValue(const std::vector<Integer>& word);
// command x 0x40000000 + address x 0x1000000 + data (24 bits).
constexpr std::uint32_t wordOf(Command command, int address, std::uint32_t data = 0) {
  return (static_cast<std::uint32_t>(command) << 30) | ((static_cast<std::uint32_t>(address) & 0x3F) << 24) |
         (data & kDataMask);
}

// The value of the hexadecimal digits (0-9, A-F, a-f) at the start of the
// text, up to the first other character; 0 for none. Longer texts keep
// their last eight digits.
std::uint32_t LeadingHex(const std::string& text);

// A caption of the word display: the prefix, then bits 31-16 and 15-0 as
// four upper-case hexadecimal digits each, joined by "-":
// "SPI Word Sent:4700-0000". Elements other than 1 count as 0.
std::string WordCaption(const std::string& prefix, const std::vector<Integer>& word);

// Upper-case hexadecimal, padded on the left with "0" to `digits`.
std::string HexPadded(std::uint32_t value, int digits);

}  // namespace quillet::halder
