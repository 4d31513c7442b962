// Register cell rows as data: a cell is 1 exactly when it holds the
// highlight colour.
#include <gtest/gtest.h>

#include "quillet/panels/common/CellRow.h"

using quillet::CellRow;
namespace colour = quillet::colour;

// toggle swaps the window colour and the highlight; every other colour, ReadOne and the button
// face included, ends as the window colour, and the neighbouring cell keeps its colour.
TEST(CellRow, AClickTurnsOnlyTheWindowColourIntoTheHighlight) {
  struct Case {
    std::uint32_t before, after;
  } cases[] = {
      {colour::SystemWindow, colour::Highlight},
      {colour::Highlight, colour::SystemWindow},
      {colour::ReadOne, colour::SystemWindow},
      {colour::SystemButtonFace, colour::SystemWindow},
  };
  for (const auto& c : cases) {
    CellRow row(4);
    row.setColour(2, c.before);
    row.toggle(2);
    EXPECT_EQ(row.colour(2), c.after) << std::hex << c.before;
    EXPECT_EQ(row.colour(1), colour::SystemWindow);
  }
}

TEST(CellRow, OnlyTheHighlightCountsAsOneAndOtherColoursInvertToIt) {
  CellRow row(8);
  row.setColour(0, colour::Highlight);
  row.setColour(1, colour::ReadOne);
  row.setColour(7, colour::Highlight);
  // Cells 0 and 7 hold the highlight, giving 0x01 + 0x80; cell 1's ReadOne counts as 0.
  EXPECT_EQ(row.value(), 0x81u);
  row.invert(0, 4);
  EXPECT_EQ(row.value(), 0x8Eu);  // 0 cleared; 1 (not the highlight), 2 and 3 set; 7 untouched
}

TEST(CellRow, PaintsFromTheWordAndReadsMissingElementsAsZero) {
  CellRow row(6);
  row.setValue(0x3F);
  row.paintFrom({1, 0, 2, 1});  // a 2 is not a set bit; elements 4 and 5 are missing
  // Only elements 0 and 3 equal 1, so bits 0 and 3 remain: 0x09; cells 4 and 5 are cleared because
  // missing elements read as 0.
  EXPECT_EQ(row.value(), 0x09u);
  row.setValue(0x3F);
  row.paintFrom({0, 0, 0, 0, 0, 0}, 3);  // only cells 0-2
  // Cells 3 to 5 keep their 1s from 0x3F, giving 0x38.
  EXPECT_EQ(row.value(), 0x38u);
}

TEST(CellRow, ACodeGoesIntoItsCellsHighestFirstAndNowhereElse) {
  CellRow row(24);
  row.setBit(7, true);
  row.setCode({18, 17, 16}, 0b101);
  row.setCode({4, 3}, 0b10);
  // Bit 7 gives 0x80; 0b101 over cells 18, 17, 16 sets 18 and 16 (0x050000); 0b10 over cells 4, 3
  // sets cell 4 (0x10).
  EXPECT_EQ(row.value(), 0x050090u);
  row.setCode({4, 3}, 0b01);
  // Rewriting cells 4 and 3 with 0b01 clears 4 and sets 3 without touching the other bits:
  // 0x050088.
  EXPECT_EQ(row.value(), 0x050088u);
}

TEST(CellRow, CellsPastTheRowAreNeverTouched) {
  CellRow row(3);
  row.setBit(5, true);
  row.toggle(-1);
  row.setCode({3, 2}, 0b11);
  EXPECT_EQ(row.size(), 3);
  // Only the write to cell 2 landed; bit 5, index -1 and cell 3 all lie outside a three-cell row.
  EXPECT_EQ(row.value(), 0x4u);
  // A colour asked for past the end reads as the window colour.
  EXPECT_EQ(row.colour(9), colour::SystemWindow);
}
