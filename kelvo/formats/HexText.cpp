/*
 * Turns text into numbers digit by digit and numbers into fixed-width upper-case text. Every parse
 * failure goes through one message box and yields 0, so callers always get a number back and only
 * the user sees that a digit was bad.
 */
#include "kelvo/formats/HexText.h"

#include <cstdio>

namespace kelvo {
namespace {

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void showInvalid(platform::Dialogs& dialogs) {
  dialogs.messageBox("Invalid Hex Number!", "Error", platform::MsgButtons::OK, platform::MsgIcon::None);
}

// Shared loop: `mask` keeps the value to the field's width at every step.
std::uint32_t parse(std::string_view text, std::uint32_t mask, platform::Dialogs& dialogs) {
  std::uint32_t value = 0;
  for (char c : text) {
    const int d = digitValue(c);
    if (d < 0) {
      showInvalid(dialogs);
      return 0;
    }
    // Masking at each step keeps only the bits the field holds: HexToByte("1FF") goes 0x01, 0x1F,
    // then 0x1FF & 0xFF = 0xFF.
    value = (value * 16 + static_cast<std::uint32_t>(d)) & mask;
  }
  return value;
}

}  // namespace

std::uint32_t HexToUInt(std::string_view text, platform::Dialogs& dialogs) { return parse(text, 0xFFFFFFFFu, dialogs); }

std::uint8_t HexToByte(std::string_view text, platform::Dialogs& dialogs) {
  return static_cast<std::uint8_t>(parse(text, 0xFFu, dialogs));
}

std::uint32_t HexField4(std::string_view line, std::size_t pos, platform::Dialogs& dialogs) {
  // Testing pos against the size first keeps the subtraction from wrapping; a line "S1130" read at
  // pos 4 has one character left and is refused.
  if (pos > line.size() || line.size() - pos < 4) {
    showInvalid(dialogs);
    return 0;
  }
  return HexToUInt(line.substr(pos, 4), dialogs);
}

std::string AddressHex(std::uint32_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(address));
  return text;
}

std::string ByteHex(std::uint8_t byte) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(byte));
  return text;
}

}  // namespace kelvo
