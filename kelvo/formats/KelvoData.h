#pragma once
// Everything Kelvo works on, owned by its main window and reached by the
// other windows through it. Large: allocate it, do not put it on the stack.
#include <array>
#include <cstdint>
#include <string>

#include "kelvo/formats/Personality.h"
#include "kelvo/formats/SecurityKey.h"

namespace kelvo {

inline constexpr std::size_t kImageSize = 0x10000;
inline constexpr std::size_t kPageSize = 64;
inline constexpr std::size_t kPageCount = kImageSize / kPageSize;
inline constexpr std::size_t kVectorBufferSize = 256;

// Byte for target address A at index A.
using Image = std::array<std::uint8_t, kImageSize>;
// One per 64-byte page: 0xFF once the page received a byte from the file.
using PageFlags = std::array<std::uint8_t, kPageCount>;

// What the memory window read from the device, one buffer per section (byte
// for address A at A - section start) and the number of 16-byte rows listed.
struct ReadBack {
  std::array<std::uint8_t, kImageSize> flash1{};
  std::array<std::uint8_t, kVectorBufferSize> vector{};
  std::array<std::uint8_t, kImageSize> flash2{};
  std::uint32_t flash1Rows = 0, vectorRows = 0, flash2Rows = 0;
};

struct KelvoData {
  Personality personality;
  std::string sourcePath;     // the S-record file last chosen
  bool sourceLoaded = false;  // set by the first successful load
  Image image;                // the source image
  PageFlags pageFlags;
  ReadBack readBack;
  SecurityKey securityKey{};  // as the Setup window last stored it; all 0 before

  KelvoData() {
    image.fill(0xFF);
    pageFlags.fill(0);
  }
};

}  // namespace kelvo
