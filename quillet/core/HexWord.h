#pragma once
// A word typed as hexadecimal text, as the single-word tab and the quick
// commands read it: digits from the right, digit k giving bits 4k..4k+3,
// any number of leading zeros, no blanks or prefixes, a value below
// 2^length. Pure.
#include <optional>
#include <string>
#include <vector>

#include "quillet/core/Globals.h"

namespace quillet {

enum class HexWordRefusal { Empty, NotHex, TooLong };

inline constexpr const char* kNotHexMessage = "Not a valid hex number!";
inline constexpr const char* kWordTooLongMessage = "The word is too long!";

struct HexWordEntry {
  std::optional<HexWordRefusal> refusal;
  // The text padded on the left with "0" to (length + 3) / 4 digits; a
  // longer text is kept as typed.
  std::string padded;
  // Bits 0..length-1 of the value; empty when refused.
  std::vector<Integer> bits;
};

HexWordEntry readHexWord(const std::string& text, int length);

}  // namespace quillet
