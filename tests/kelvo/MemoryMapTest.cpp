// The memory map's pixel rows: bars, labels and the rows a piece colours.
#include <gtest/gtest.h>

#include "kelvo/core/MemoryMap.h"

namespace {

using kelvo::Band;
using kelvo::MapArea;
using kelvo::MapLabel;

kelvo::Personality sections(std::uint32_t flashStart, std::uint32_t flashEnd, std::uint32_t vectorStart,
                            std::uint32_t vectorEnd) {
  kelvo::Personality p;
  p.flashStart = flashStart, p.flashEnd = flashEnd, p.vectorStart = vectorStart, p.vectorEnd = vectorEnd;
  return p;
}

// On a 400-row map from row 0, a row is top + address × 400 / 0x10000 rounded down: 0x8000 gives
// 200, 0xFDFF gives 396.7 so 396, and 0xFFC0 and 0xFFFF both give 399.
TEST(MemoryMap, BarsSitWhereTheAddressesFallOnTheMap) {
  const MapArea map{0, 400};
  const auto drawing = kelvo::DrawMemoryMap(map, sections(0x8000, 0xFDFF, 0xFFC0, 0xFFFF));
  // FLASH #1 from 200 to 396: tall enough for two labels; the VECTOR bar has
  // no height and is drawn one row tall, one row higher.
  EXPECT_EQ(drawing.bars, (std::vector<Band>{{200, 396}, {398, 399}}));
  // Two labels are each 16 rows tall, one starting at the bar's top and one ending at its bottom;
  // a single label starts 6 rows above the bar's top, here 398 − 6 = 392.
  EXPECT_EQ(drawing.labels,
            (std::vector<MapLabel>{{"8000", {200, 216}}, {"FDFF", {380, 396}}, {"FFC0 - FFFF", {392, 408}}}));
}

// 0x170A falls at 35.99, row 35, and 0x170B at 36.005, row 36, so 36 rows is the least that takes
// two labels; with the map top at 5, each row moves down 5, so 0xFE00 at 396 becomes 401.
TEST(MemoryMap, ShortBarsCarryOneLabelAndTheMapTopShiftsEverything) {
  struct Case {
    const char* name;
    MapArea map;
    kelvo::Personality p;
    std::vector<Band> bars;
    std::vector<MapLabel> labels;
  } cases[] = {
      {"35 rows: one label",
       {0, 400},
       sections(0x0000, 0x170A, 0xFE00, 0xFFFF),
       {{0, 35}, {396, 399}},
       {{"0000 - 170A", {-6, 10}}, {"FE00 - FFFF", {390, 406}}}},
      {"36 rows: two labels",
       {0, 400},
       sections(0x0000, 0x170B, 0xFE00, 0xFFFF),
       {{0, 36}, {396, 399}},
       {{"0000", {0, 16}}, {"170B", {20, 36}}, {"FE00 - FFFF", {390, 406}}}},
      {"map 5 rows down",
       {5, 400},
       sections(0x8000, 0xFDFF, 0xFE00, 0xFFFF),
       {{205, 401}, {401, 404}},
       {{"8000", {205, 221}}, {"FDFF", {385, 401}}, {"FE00 - FFFF", {395, 411}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto drawing = kelvo::DrawMemoryMap(c.map, c.p);
    EXPECT_EQ(drawing.bars, c.bars);
    EXPECT_EQ(drawing.labels, c.labels);
  }
}

// The LOWFLASH bounds become a third bar only once the lowflash flag is set: 0x1000 × 400 /
// 0x10000 = 25 and 0x7FFF gives 199.99, so row 199.
TEST(MemoryMap, Flash2IsDrawnOnlyWithLowflash) {
  kelvo::Personality p = sections(0x8000, 0xFDFF, 0xFE00, 0xFFFF);
  p.lowflashStart = 0x1000, p.lowflashEnd = 0x7FFF;
  EXPECT_EQ(kelvo::DrawMemoryMap({0, 400}, p).bars.size(), 2u);
  p.lowflash = true;
  const auto drawing = kelvo::DrawMemoryMap({0, 400}, p);
  ASSERT_EQ(drawing.bars.size(), 3u);
  EXPECT_EQ(drawing.bars[2], (Band{25, 199}));
  EXPECT_EQ(drawing.labels.back(), (MapLabel{"7FFF", {183, 199}}));
}

// With the map top at 5, 0x803F gives 200.4, so row 205 like 0x8000 and the range is coloured
// 204–205; 0x81FF gives 203.1, so row 208, and the range is coloured 205–208.
TEST(MemoryMap, APieceColoursItsRowsAndAPieceWithinOneRowOneRowAbove) {
  const MapArea map{5, 400};
  struct Case {
    std::uint32_t start, end;
    Band rows;
  } cases[] = {
      {0x8000, 0x803F, {204, 205}},  // both ends on row 205: one row, above it
      {0x8000, 0x81FF, {205, 208}},
      {0xFFC0, 0xFFFF, {403, 404}},
      {0x0000, 0xFFFF, {5, 404}},
  };
  for (const auto& c : cases) EXPECT_EQ(kelvo::FillMapRange(map, c.start, c.end), c.rows) << std::hex << c.start;
}

// Operation None has no colour, so it yields an empty optional instead of an Rgb.
TEST(MemoryMap, EachOperationHasItsColour) {
  EXPECT_EQ(kelvo::OperationColour(kelvo::MapOperation::Program), (kelvo::Rgb{255, 0, 0}));
  EXPECT_EQ(kelvo::OperationColour(kelvo::MapOperation::Verify), (kelvo::Rgb{255, 0, 255}));
  EXPECT_EQ(kelvo::OperationColour(kelvo::MapOperation::BlankCheck), (kelvo::Rgb{64, 255, 64}));
  EXPECT_EQ(kelvo::OperationColour(kelvo::MapOperation::None), std::nullopt);
}

}  // namespace
