#pragma once
// The memory window's dump: its 16-byte rows over the read-back buffers, the
// text of each row and the S1 save file.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "kelvo/formats/KelvoData.h"

namespace kelvo {

struct MemoryRow {
  std::uint32_t address;  // of bytes[0]
  std::span<const std::uint8_t, 16> bytes;
};

// 16-byte rows from start that cover start..end (inclusive); 0 when end is
// below start.
std::uint32_t SectionRowCount(std::uint32_t start, std::uint32_t end);

// Sets the three row counts from the personality (FLASH #2: 0 while lowflash
// is off) and sizes each buffer to its rows; a buffer whose size changes
// starts over filled with 0xFF. Done before every read from the device.
void SizeReadBack(KelvoData& data);

// The dump list: the FLASH #2 rows, then FLASH #1, then VECTOR.
std::size_t ListRowCount(const ReadBack& readBack);
MemoryRow ListRow(const KelvoData& data, std::size_t index);  // index < ListRowCount

// "%04X    ", " %02X" for each byte, "    ", then each byte from 32 to 125 as
// itself and any other as ".".
std::string MemoryRowText(const MemoryRow& row);

// The text "Save to File..." writes: one S113 record per row of FLASH #2
// (when lowflash is on), FLASH #1 and VECTOR, each ending in LF; no header
// or end record.
std::string MemoryFileText(const KelvoData& data);

}  // namespace kelvo
