#pragma once
// The RAM A and RAM B tabs' hexadecimal entry box: which keys it takes and
// how a key press changes its text (it never holds more than six
// characters by typing), and how "Set Bits" reads it.
#include <cstdint>
#include <string>

namespace quillet::halder {

inline constexpr const char* kInvalidHexMessage = "Please enter a valid hexadecimal number";
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyEnter = 13;
inline constexpr int kRamHexLength = 6;

// The key filter of the box: the key becomes the code of its character in
// upper case; backspace, Enter, 0-9 and A-F pass; any other key gives 0 (the
// caller beeps and shows kInvalidHexMessage).
int HexCheck(int key);

// The box after one key press (the key as typed, before HexCheck): a box
// holding six or more characters is first cut to its first five with the
// caret at the end, whatever the key; then a passed character replaces the
// selection, backspace deletes the selection or the character before the
// caret, Enter and a refused key add nothing.
struct HexBox {
  std::string text;
  int selStart = 0;  // caret
  int selLength = 0;
  bool refused = false;  // HexCheck dropped the key
  bool operator==(const HexBox&) const = default;
};
HexBox RamHexKeyPress(HexBox box, int key);

// "Set Bits": the first six characters' leading hexadecimal digits.
std::uint32_t RamSetBitsValue(const std::string& text);

}  // namespace quillet::halder
