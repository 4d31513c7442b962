/*
 * Converts between hex text, binary text and byte values for the Corvin panel's entry boxes and
 * reply lists, and filters the keys typed into those boxes. hexToBin rests on hexDigitValue, and
 * replyByteText joins hexToBin with the core's hexText.
 */
#include "quillet/panels/corvin/CorvinText.h"

#include <cctype>

#include "quillet/core/NumberText.h"

namespace quillet::corvin {

namespace {
// Gives 0-15 for a hex digit of either case, and 0 for anything else, so hexToBin turns such a
// character into " 0000".
int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}
}  // namespace

std::string hexToBin(std::string_view hex) {
  std::string out;
  for (char c : hex) {
    const int n = hexDigitValue(c);
    out += ' ';
    // Bits go out from bit 3 down, so 'A' (10) gives "1010".
    for (int b = 3; b >= 0; --b) out += ((n >> b) & 1) ? '1' : '0';
  }
  return out;
}

std::string replyByteText(std::uint8_t byte) {
  const std::string h = hexText(byte);
  // A byte under 0x10 gets a " 0000 " block for its high nibble, so 0x05 shows as " 0000  0101
  // (5)", with two blocks like 0xA5.
  return (byte < 0x10 ? " 0000 " : "") + hexToBin(h) + "  (" + h + ")";
}

std::uint8_t hexEntryValue(std::string_view text) {
  unsigned v = 0;
  // Only the first two characters count, and a blank adds no digit: " 5" gives 5, "5G" gives 5,
  // "G1" gives 0.
  for (char c : text.substr(0, 2)) {
    if (c == ' ') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) break;
    v = v * 16 + static_cast<unsigned>(hexDigitValue(c));
  }
  return static_cast<std::uint8_t>(v);
}

KeyCheck checkKey(KeyFilter filter, int keyAscii) {
  constexpr int kBackspace = 8, kEnter = 13;
  int key = keyAscii;
  // This is the acceptance for Number; Hexa and BinaryX replace it and Decimal widens it.
  bool ok = key == kBackspace || (key >= '0' && key <= '9');
  switch (filter) {
    case KeyFilter::Hexa:
      if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
      ok = key == kBackspace || key == kEnter || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'F');
      break;
    case KeyFilter::Number: break;
    case KeyFilter::Decimal: ok = ok || key == '.'; break;
    case KeyFilter::BinaryX: ok = key == kBackspace || key == '0' || key == '1' || key == 'x'; break;
  }
  // A refused key comes back as 0, so it has no effect.
  return ok ? KeyCheck{key, false} : KeyCheck{0, true};
}

std::string watchdogHighTimeText(int ms) { return "TH = " + std::to_string(ms) + " ms"; }

}  // namespace quillet::corvin
