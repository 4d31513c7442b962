/*
 * Maps one flat row index onto the three read-back buffers and renders those rows as list text or
 * S1 records. SizeReadBack must run first so that each buffer holds exactly rows x 16 bytes;
 * ListRow and the formatters then read whole 16-byte rows that lie inside their buffer.
 */
#include "kelvo/formats/MemoryDump.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "kelvo/formats/SRecord.h"

namespace kelvo {
namespace {

struct SectionRows {
  std::uint32_t start;
  std::span<const std::uint8_t> buffer;
  std::uint32_t rows;
};

// In list order: FLASH #2, FLASH #1, VECTOR.
std::array<SectionRows, 3> sectionsOf(const KelvoData& data) {
  const Personality& p = data.personality;
  const ReadBack& r = data.readBack;
  return {{{p.lowflashStart, r.flash2, r.flash2Rows},
           {p.flashStart, r.flash1, r.flash1Rows},
           {p.vectorStart, r.vector, r.vectorRows}}};
}

MemoryRow rowOf(const SectionRows& section, std::size_t row) {
  return {static_cast<std::uint32_t>(section.start + row * kRowBytes),
          section.buffer.subspan(row * kRowBytes).first<kRowBytes>()};
}

}  // namespace

std::uint32_t SectionRowCount(std::uint32_t start, std::uint32_t end) {
  if (end < start) return 0;
  // Counted in 64 bits, since 0..0xFFFFFFFF spans 2^32 bytes; 0x8000..0xFFFF is 0x8000 bytes and
  // gives 0x800 rows, while 0x8000..0x8010 rounds up to 2.
  const std::uint64_t length = std::uint64_t{end} - start + 1;
  return static_cast<std::uint32_t>((length + kRowBytes - 1) / kRowBytes);
}

void SizeReadBack(KelvoData& data) {
  const Personality& p = data.personality;
  ReadBack& r = data.readBack;
  auto size = [](std::vector<std::uint8_t>& buffer, std::uint32_t rows) {
    // A buffer is reassigned only when its size changes, so bytes read earlier stay while the
    // personality keeps the same ranges.
    if (buffer.size() != std::size_t{rows} * kRowBytes) buffer.assign(std::size_t{rows} * kRowBytes, 0xFF);
    return rows;
  };
  r.flash1Rows = size(r.flash1, SectionRowCount(p.flashStart, p.flashEnd));
  r.vectorRows = size(r.vector, SectionRowCount(p.vectorStart, p.vectorEnd));
  r.flash2Rows = size(r.flash2, p.lowflash ? SectionRowCount(p.lowflashStart, p.lowflashEnd) : 0);
}

std::size_t ListRowCount(const ReadBack& readBack) {
  return std::size_t{readBack.flash2Rows} + readBack.flash1Rows + readBack.vectorRows;
}

MemoryRow ListRow(const KelvoData& data, std::size_t index) {
  const auto sections = sectionsOf(data);
  std::size_t s = 0;
  while (s + 1 < sections.size() && index >= sections[s].rows) index -= sections[s++].rows;
  return rowOf(sections[s], index);
}

std::string MemoryRowText(const MemoryRow& row) {
  char head[16];
  std::snprintf(head, sizeof head, "%04X    ", static_cast<unsigned>(row.address));
  std::string text = head;
  for (std::uint8_t b : row.bytes) {
    char cell[4];
    std::snprintf(cell, sizeof cell, " %02X", b);
    text += cell;
  }
  text += "    ";
  for (std::uint8_t b : row.bytes) text += b >= 32 && b <= 125 ? static_cast<char>(b) : '.';
  return text;
}

std::string MemoryFileText(const KelvoData& data) {
  // The list's own rows: FLASH #2 has rows only while lowflash is on.
  std::string text;
  for (std::size_t i = 0; i < ListRowCount(data.readBack); ++i) {
    const MemoryRow row = ListRow(data, i);
    // The address is cut to its low 16 bits for the S1 address field.
    text += FormatS1Record(static_cast<std::uint16_t>(row.address), row.bytes);
    text += '\n';
  }
  return text;
}

}  // namespace kelvo
