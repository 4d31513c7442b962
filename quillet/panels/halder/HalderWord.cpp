/*
 * Builds and reads the Halder word as a vector of 0/1 elements. BuildWord clears the word, then
 * sets the command, address and data in that order. WordValue and WordCaption turn the elements
 * back into a number and a display caption. All writes go through setElement, which drops any
 * index the vector does not have.
 */
#include "quillet/panels/halder/HalderWord.h"

#include "platform/base/Text.h"

namespace quillet::halder {

namespace {
// Indices outside the vector are ignored, so a word shorter than 32 elements simply loses its high
// bits.
void setElement(std::vector<Integer>& word, int i, Integer v) {
  if (i >= 0 && i < static_cast<int>(word.size())) word[i] = v;
}
void setCommand(std::vector<Integer>& word, Integer bit31, Integer bit30) {
  setElement(word, 31, bit31);
  setElement(word, 30, bit30);
}
}  // namespace

void ClearWordToSend(std::vector<Integer>& word, int length) {
  for (int i = 0; i < length; ++i) setElement(word, i, 0);
}

void SetReadCmd(std::vector<Integer>& word) { setCommand(word, 0, 0); }
void SetWriteCmd(std::vector<Integer>& word) { setCommand(word, 0, 1); }
void SetFlagsCmd(std::vector<Integer>& word) { setCommand(word, 1, 0); }

void SetSpiAddress(std::vector<Integer>& word, std::int32_t shiftedAddress) {
  const auto bits = static_cast<std::uint32_t>(shiftedAddress);
  // The address field is cleared first so that bits from an earlier address do not survive the new
  // one.
  for (int k = 24; k <= 29; ++k) setElement(word, k, 0);
  for (int k = 24; k <= 29; ++k)
    if ((bits >> k) & 1) setElement(word, k, 1);
}

void SetDataBits(std::vector<Integer>& word, std::uint32_t data) {
  // Only 1 bits are written, so data bits from an earlier word stay set unless the word was
  // cleared first; BuildWord clears it.
  for (int k = 0; k < 24; ++k)
    if ((data >> k) & 1) setElement(word, k, 1);
}

void SetSpiData(std::vector<Integer>& word, const std::string& text) { SetDataBits(word, LeadingHex(text)); }

void BuildWord(std::vector<Integer>& word, Command command, int address, std::uint32_t data) {
  ClearWordToSend(word, static_cast<int>(word.size()));
  switch (command) {
    case Command::Read: SetReadCmd(word); break;
    case Command::Write: SetWriteCmd(word); break;
    case Command::Flags: SetFlagsCmd(word); break;
  }
  // The address is kept to 6 bits and moved into bits 24-29. Example: Write to 0x31 with data 0x10
  // sets elements 30, 29, 28, 24 and 4, which reads back as 0x71000010.
  SetSpiAddress(word, static_cast<std::int32_t>((static_cast<std::uint32_t>(address) & 0x3F) << 24));
  SetDataBits(word, data);
}

std::uint32_t WordValue(const std::vector<Integer>& word) {
  std::uint32_t v = 0;
  for (int i = 0; i < 32 && i < static_cast<int>(word.size()); ++i)
    if (word[i] == 1) v |= std::uint32_t{1} << i;
  return v;
}

std::uint32_t LeadingHex(const std::string& text) {
  std::uint32_t v = 0;
  for (char c : text) {
    const int digit = platform::hexDigitValue(c);
    // Reading stops at the first character that is not a hex digit. Shifting left by 4 each time
    // drops the oldest digits once there are more than eight.
    if (digit < 0) break;
    v = (v << 4) | static_cast<std::uint32_t>(digit);
  }
  return v;
}

std::string HexPadded(std::uint32_t value, int digits) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  // Digits are built from the lowest nibble upwards; a value of 0 gives an empty string, which the
  // padding then fills. A value with more digits than `digits` is not cut.
  for (; value; value >>= 4) out.insert(out.begin(), kHex[value & 0xF]);
  if (static_cast<int>(out.size()) < digits) out.insert(0, digits - out.size(), '0');
  return out;
}

std::string WordCaption(const std::string& prefix, const std::vector<Integer>& word) {
  const std::uint32_t v = WordValue(word);
  // Example: a value of 0x71000010 gives "7100-0010" after the prefix.
  return prefix + HexPadded(v >> 16, 4) + "-" + HexPadded(v & 0xFFFF, 4);
}

}  // namespace quillet::halder
