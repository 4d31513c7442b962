/*
 * Fills the shared image and page flags from an S-record file, writes the checksum byte into the
 * image and computes the 16-bit checksum shown to the user. SelectSourceFile clears both arrays
 * before a load and again after a failed one, so the image holds the bytes of at most one file.
 */
#include "kelvo/formats/SourceImage.h"

#include <algorithm>
#include <cstdio>

#include "kelvo/formats/SRecord.h"

namespace kelvo {
namespace {

using platform::MsgButtons;
using platform::MsgIcon;

// Sum of image[first, last) with the range kept inside the image.
unsigned sumOf(const Image& image, std::uint32_t first, std::uint32_t last) {
  // A first at or past last gives 0, because the loop never runs.
  last = std::min<std::uint32_t>(last, kImageSize);
  unsigned sum = 0;
  for (std::uint32_t a = first; a < last; ++a) sum += image[a];
  return sum;
}

}  // namespace

int LoadSRecordFile(const std::string& path, Image& image, PageFlags& pageFlags, platform::Dialogs& dialogs) {
  const bool opened = ForEachS1Record(path, dialogs, [&](const S1Record& record) {
    std::copy(record.data.begin(), record.data.end(), image.begin() + record.address);
    if (record.data.empty()) return;
    const std::size_t last = record.address + record.data.size() - 1;
    // Flags every page from the first byte's through the last byte's: 4 bytes at 0x803E end at
    // 0x8041 and flag pages 0x200 and 0x201.
    std::fill(pageFlags.begin() + record.address / kPageSize, pageFlags.begin() + last / kPageSize + 1, 0xFF);
  });
  return opened ? 0 : 1;
}

bool SelectSourceFile(KelvoData& data, const std::string& path, platform::Dialogs& dialogs) {
  data.sourcePath = path;
  data.image.fill(0xFF);
  data.pageFlags.fill(0);
  if (LoadSRecordFile(path, data.image, data.pageFlags, dialogs) != 0) {
    data.image.fill(0xFF);  // nothing of a file that failed part way stays
    data.pageFlags.fill(0);
    dialogs.messageBox("Error in reading source file!", "", MsgButtons::OK, MsgIcon::None);
    return false;
  }
  data.sourceLoaded = true;
  PlaceChecksumByte(data.image, data.personality);
  return true;
}

void PlaceChecksumByte(Image& image, const Personality& personality) {
  const std::uint32_t location = personality.checksumLocation;
  if (location == 0 || location >= kImageSize) return;
  // The end is exclusive here while SourceCheckSum includes it, and only the low byte of the sum
  // is stored.
  image[location] = static_cast<std::uint8_t>(sumOf(image, personality.checksumStart, personality.checksumEnd));
}

std::uint16_t SourceCheckSum(const Image& image, std::uint32_t start, std::uint32_t end) {
  // The end is clamped to 0xFFFF; a sum of 0x1234 gives 0x10000 - 0x1234 = 0xEDCC, and a sum of 0
  // gives 0x10000, which the cast turns into 0.
  const unsigned sum = end < start ? 0 : sumOf(image, start, std::min<std::uint32_t>(end, kImageSize - 1) + 1);
  return static_cast<std::uint16_t>(0x10000 - (sum & 0xFFFF));
}

void ShowCheckSum(const KelvoData& data, platform::Dialogs& dialogs) {
  if (!data.sourceLoaded) {
    dialogs.messageBox("Please select source file first!", "", MsgButtons::OK, MsgIcon::None);
    return;
  }
  char text[32];
  std::snprintf(text, sizeof text, "CheckSum is: %04x",
                SourceCheckSum(data.image, data.personality.checksumStart, data.personality.checksumEnd));
  dialogs.messageBox(text, "", MsgButtons::OK, MsgIcon::None);
}

}  // namespace kelvo
