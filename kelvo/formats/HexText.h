#pragma once
// The two hexadecimal parsers every Kelvo number goes through: personality
// values, S-record addresses, key bytes and the memory window's fields.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Dialogs.h"

namespace kelvo {

// Digits 0-9, A-F, a-f, most significant first; wraps at 32 bits. The first
// other character shows "Invalid Hex Number!" (caption "Error") and gives 0.
// Empty text gives 0.
std::uint32_t HexToUInt(std::string_view text, platform::Dialogs& dialogs);

// The same parse kept to 8 bits at every step.
std::uint8_t HexToByte(std::string_view text, platform::Dialogs& dialogs);

// A fixed four-character field of a line (S-record address, personality
// number). A field cut short by the end of the line is a bad number, as the
// line end is no digit.
std::uint32_t HexField4(std::string_view line, std::size_t pos, platform::Dialogs& dialogs);

// How the windows show a number: an address as four upper-case digits
// ("%04X"), a byte as two ("%02X").
std::string AddressHex(std::uint32_t address);
std::string ByteHex(std::uint8_t byte);

}  // namespace kelvo
