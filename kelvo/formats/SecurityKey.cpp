/*
 * Builds the security key from a file by filling a copy of the VECTOR section, 0xFF to start with,
 * from the records that start inside it, then picking the bytes at 0xFFF8..0xFFFF.
 */
#include "kelvo/formats/SecurityKey.h"

#include <vector>

#include "kelvo/formats/KelvoData.h"
#include "kelvo/formats/SRecord.h"

namespace kelvo {

std::optional<SecurityKey> ReadKeyFile(const std::string& path, const Personality& personality,
                                       platform::Dialogs& dialogs) {
  const std::uint32_t start = personality.vectorStart;
  const std::uint32_t end = personality.vectorEnd;
  std::vector<std::uint8_t> window(end < start ? 0 : std::size_t{end} - start + 1, 0xFF);
  // 64-bit addresses keep address + i from wrapping; with VECTOR at 0xFFE0..0xFFFF the window is
  // 32 bytes and the key sits at offsets 24 to 31.
  auto offsetOf = [&](std::uint64_t address) -> std::optional<std::size_t> {
    if (address < start || address - start >= window.size()) return std::nullopt;
    return static_cast<std::size_t>(address - start);
  };
  const bool opened = ForEachS1Record(path, dialogs, [&](const S1Record& record) {
    if (record.address < start || record.address > end) return;
    for (std::size_t i = 0; i < record.data.size(); ++i)
      if (const auto at = offsetOf(std::uint64_t{record.address} + i)) window[*at] = record.data[i];
  });
  if (!opened) return std::nullopt;
  SecurityKey key;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const auto at = offsetOf(0xFFF8 + i);
    key[i] = at ? window[*at] : 0xFF;
  }
  return key;
}

}  // namespace kelvo
