/*
 * Checks typed hexadecimal text against a word length and turns accepted text into that many bits,
 * least significant first, plus a left-zero-padded copy. Refusals are tried in order: empty, any
 * non-hex character, then a value needing more than `length` bits; a refused entry keeps padded
 * and bits empty.
 */
#include "quillet/core/HexWord.h"

namespace quillet {

namespace {
int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

HexWordEntry readHexWord(const std::string& text, int length) {
  HexWordEntry entry;
  if (text.empty()) {
    entry.refusal = HexWordRefusal::Empty;
    return entry;
  }
  for (auto it = text.rbegin(); it != text.rend(); ++it)
    if (digitValue(*it) < 0) {
      entry.refusal = HexWordRefusal::NotHex;
      return entry;
    }
  // Exact comparison with 2^length, for any length: count the value's
  // significant bits.
  const auto first = text.find_first_not_of('0');
  // Text made only of zeros skips this check, so any count of zeros is accepted.
  if (first != std::string::npos) {
    const int top = digitValue(text[first]);
    // E.g. "0A5": first is 1, digit A gives 4 bits, plus 4 for the one digit below it, so 8;
    // length 8 accepts it, length 7 refuses.
    const int bits = 4 * static_cast<int>(text.size() - first - 1) + (top >= 8 ? 4 : top >= 4 ? 3 : top >= 2 ? 2 : 1);
    if (bits > length) {
      entry.refusal = HexWordRefusal::TooLong;
      return entry;
    }
  }
  const int digits = (length + 3) / 4;
  entry.padded = text;
  if (static_cast<int>(entry.padded.size()) < digits) entry.padded.insert(0, digits - entry.padded.size(), '0');
  entry.bits.assign(length < 0 ? 0 : length, 0);
  int k = 0;
  for (auto it = entry.padded.rbegin(); it != entry.padded.rend() && 4 * k < length; ++it, ++k) {
    const int value = digitValue(*it);
    for (int b = 0; b < 4 && 4 * k + b < length; ++b) entry.bits[4 * k + b] = static_cast<Integer>((value >> b) & 1);
  }
  return entry;
}

}  // namespace quillet
