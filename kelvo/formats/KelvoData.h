#pragma once
// Everything Kelvo works on, owned by its main window and reached by the
// other windows through it. Large: allocate it, do not put it on the stack.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kelvo/formats/Personality.h"
#include "kelvo/formats/SecurityKey.h"

namespace kelvo {

inline constexpr std::size_t kImageSize = 0x10000;
inline constexpr std::size_t kPageSize = 64;
inline constexpr std::size_t kPageCount = kImageSize / kPageSize;
inline constexpr std::size_t kRowBytes = 16;  // one row of the memory window

// Byte for target address A at index A.
using Image = std::array<std::uint8_t, kImageSize>;
// One per 64-byte page: 0xFF once the page received a byte from the file.
using PageFlags = std::array<std::uint8_t, kPageCount>;

// What the memory window read from the device, one buffer per section (byte
// for address A at A - section start) and the number of 16-byte rows listed.
// Each buffer holds exactly its rows (SizeReadBack), so a row past the
// section's end shows 0xFF and no section is cut short.
struct ReadBack {
  std::vector<std::uint8_t> flash1, vector, flash2;
  std::uint32_t flash1Rows = 0, vectorRows = 0, flash2Rows = 0;
};

struct KelvoData {
  Personality personality;
  std::string personalityPath;     // the personality file last chosen
  bool personalityChosen = false;  // set by the first successfully read personality
  std::string sourcePath;          // the S-record file last chosen
  bool sourceLoaded = false;       // set by the first successful load
  Image image;                     // the source image
  PageFlags pageFlags;
  Image blankImage;  // all 0xFF with every page flagged, for the blank check
  PageFlags blankFlags;
  std::uint8_t status = 0;  // the device status byte Kelvolink writes
  ReadBack readBack;
  // As the Setup window last stored it; unset until the user types or loads
  // one (there is no built-in key). Never sent, saved or shown elsewhere.
  std::optional<SecurityKey> securityKey;

  KelvoData() {
    image.fill(0xFF);
    pageFlags.fill(0);
    blankImage.fill(0xFF);
    blankFlags.fill(0xFF);
  }
};

}  // namespace kelvo
