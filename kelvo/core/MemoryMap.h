#pragma once
// The memory map's arithmetic: where each section's bar and label go and
// which rows a piece colours, on a map of a given height. Pixel rows count
// down from the map's top; a band covers rows top .. bottom - 1.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kelvo/formats/Personality.h"

namespace kelvo {

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kMapBackground{208, 208, 208};
inline constexpr Rgb kSectionBar{100, 100, 255};

// What the last flow coloured the map with (the operation colour).
enum class MapOperation { None = 0, Program = 1, Verify = 3, BlankCheck = 4 };
std::optional<Rgb> OperationColour(MapOperation operation);

struct Band {
  int top = 0, bottom = 0;  // rows top .. bottom - 1
  bool operator==(const Band&) const = default;
};

struct MapLabel {
  std::string text;
  Band rows;  // drawn centred in these rows across the label area
  bool operator==(const MapLabel&) const = default;
};

struct MapDrawing {
  std::vector<Band> bars;  // FLASH #1, VECTOR, then FLASH #2 (when lowflash is on)
  std::vector<MapLabel> labels;
};

// The map is the picture area shrunk by 5 pixels on every side; its height
// counts both its top and its bottom row.
struct MapArea {
  int top = 0;     // of the map, in the drawing's rows
  int height = 0;  // bottom - top + 1
};
inline constexpr int kMapInset = 5;

// Row of an address: top + (height x address) / 65,536, rounded down.
int MapRow(const MapArea& map, std::uint32_t address);

// The label of a section too short for two: "%04X - %04X" of its start and
// end. A tall section's labels are its start and end as AddressHex.
std::string MapRangeLabel(std::uint32_t start, std::uint32_t end);

// The bars and labels of the three sections. FLASH #1 and FLASH #2 bars at
// least 36 rows tall carry their start over the top 16 rows and their end
// over the bottom 16; shorter ones, and the VECTOR bar, carry "start - end"
// from 6 rows above their top. A bar of no height is drawn one row tall,
// starting one row higher.
MapDrawing DrawMemoryMap(const MapArea& map, const Personality& personality);

// The rows a piece start..end colours: from start's row to end's row, one
// row taller upward when both are the same.
Band FillMapRange(const MapArea& map, std::uint32_t start, std::uint32_t end);

}  // namespace kelvo
