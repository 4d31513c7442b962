/*
 * Computes the memory map's geometry without drawing anything. Addresses map linearly onto rows
 * over a 65,536-address range. DrawMemoryMap collects the bars and labels of FLASH #1, VECTOR and
 * FLASH #2 into a MapDrawing for the window to paint, and FillMapRange gives the rows one piece
 * colours.
 */
#include "kelvo/core/MemoryMap.h"

#include "kelvo/formats/HexText.h"

namespace kelvo {
namespace {

Band barOf(const MapArea& map, std::uint32_t start, std::uint32_t end) {
  return {MapRow(map, start), MapRow(map, end)};
}

// FLASH #1 and FLASH #2: two labels on a tall bar, one above a short one.
void addFlashSection(MapDrawing& drawing, const MapArea& map, std::uint32_t start, std::uint32_t end) {
  const Band bar = barOf(map, start, end);
  drawing.bars.push_back(bar);
  // 36 rows leave room for two 16-row labels with a gap between them.
  if (bar.bottom - bar.top >= 36) {
    drawing.labels.push_back({AddressHex(start), {bar.top, bar.top + 16}});
    drawing.labels.push_back({AddressHex(end), {bar.bottom - 16, bar.bottom}});
  } else {
    drawing.labels.push_back({MapRangeLabel(start, end), {bar.top - 6, bar.top + 10}});
  }
}

}  // namespace

std::string MapRangeLabel(std::uint32_t start, std::uint32_t end) {
  return AddressHex(start) + " - " + AddressHex(end);
}

std::optional<Rgb> OperationColour(MapOperation operation) {
  switch (operation) {
    case MapOperation::Program: return Rgb{255, 0, 0};
    case MapOperation::Verify: return Rgb{255, 0, 255};
    case MapOperation::BlankCheck: return Rgb{64, 255, 64};
    case MapOperation::None: break;
  }
  return std::nullopt;
}

int MapRow(const MapArea& map, std::uint32_t address) {
  // The 64-bit product cannot overflow. With height 400, address 0x8000 gives top + 200.
  return map.top + static_cast<int>(std::int64_t{map.height} * address / 65536);
}

MapDrawing DrawMemoryMap(const MapArea& map, const Personality& p) {
  MapDrawing drawing;
  addFlashSection(drawing, map, p.flashStart, p.flashEnd);
  Band vector = barOf(map, p.vectorStart, p.vectorEnd);
  // A VECTOR bar of no height is moved up into the single row above, so it stays visible.
  if (vector.bottom == vector.top) vector = {vector.top - 1, vector.top};
  drawing.bars.push_back(vector);
  drawing.labels.push_back({MapRangeLabel(p.vectorStart, p.vectorEnd), {vector.top - 6, vector.top + 10}});
  if (p.lowflash) addFlashSection(drawing, map, p.lowflashStart, p.lowflashEnd);
  return drawing;
}

Band FillMapRange(const MapArea& map, std::uint32_t start, std::uint32_t end) {
  Band band{MapRow(map, start), MapRow(map, end)};
  // With height 400, the piece 0x8000–0x803F maps to row 200 at both ends, so the band becomes
  // 199–200, one row.
  if (band.top == band.bottom) --band.top;
  return band;
}

}  // namespace kelvo
