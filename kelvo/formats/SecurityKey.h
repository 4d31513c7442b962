#pragma once
// "Load Key...": the security key as a firmware file would program it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "kelvo/formats/Personality.h"
#include "platform/base/Dialogs.h"

namespace kelvo {

using SecurityKey = std::array<std::uint8_t, 8>;

// Reads the S1 records that start inside the VECTOR section into a window
// over the whole section (0xFF where nothing was read; bytes past the
// section's end are ignored) and gives the window's bytes for 0xFFF8..0xFFFF,
// 0xFF for an address outside the section. nullopt when the file cannot be
// opened ("Can not open file <path>\n").
std::optional<SecurityKey> ReadKeyFile(const std::string& path, const Personality& personality,
                                       platform::Dialogs& dialogs);

}  // namespace kelvo
