/*
 * Checks the number helpers. leadingNumber reads the number at the start of a text, taking &H as
 * hex and &O or a bare & as octal, E or D as an exponent, and skipping blanks between digits; it
 * gives 0 when no number starts the text. roundToInteger and roundToWhole round halves to the even
 * neighbour within their ranges, and hexText and numberWithLeadingBlank format numbers for
 * display.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "quillet/core/NumberText.h"

using namespace quillet;

TEST(LeadingNumber, ReadsTheTextsLeadingNumber) {
  struct Case { const char* text; double value; } cases[] = {
      {"8", 8}, {"  12abc", 12}, {"8.5", 8.5}, {"9.5 bits", 9.5}, {"&H10", 16}, {"&h1f", 31},
      {"&O17", 15}, {"&17", 15}, {"&HFFFF", -1}, {"&H10000", 65536}, {"1e2", 100}, {"2D1", 20},
      {"1e", 1}, {"-3", -3}, {"+4", 4}, {"abc", 0}, {"", 0}, {".5", 0.5}, {"1 6", 16},
      {"3.2.1", 3.2}, {"--1", 0}, {"1e+2x", 100},
  };
  // &HFFFF reads as -1 but &H10000 reads as 65536, so four-digit hex is taken as a signed 16-bit
  // value and longer hex is not.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(RoundToInteger, HalvesGoToTheEvenNeighbour) {
  struct Case { double in; int out; } cases[] = {{8.5, 8}, {9.5, 10}, {-0.5, 0}, {-1.5, -2}, {2.4, 2}, {2.6, 3},
                                                  {32767.4, 32767}, {-32768, -32768}};
  for (const auto& c : cases) EXPECT_EQ(roundToInteger(c.in), c.out) << c.in;
  // A value out of range gives an empty result: 32767.5 ties to the even neighbour, which is one
  // above the 16-bit maximum.
  EXPECT_FALSE(roundToInteger(32767.5));  // rounds to 32768
  EXPECT_FALSE(roundToInteger(-40000));
}

TEST(RoundToWhole, HalvesGoToEvenAndHugeOrNoNumbersStayWithinTheBound) {
  // Results are clamped to plus or minus 2 to the power 62, and NaN goes to the lower bound.
  constexpr std::int64_t kLimit = std::int64_t{1} << 62;
  struct Case { double in; std::int64_t out; } cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {70000.4, 70000}, {1e30, kLimit}, {-1e30, -kLimit}, {std::nan(""), -kLimit}};
  for (const auto& c : cases) EXPECT_EQ(roundToWhole(c.in), c.out) << c.in;
}

TEST(HexText, UpperCaseWithoutLeadingZeros) {
  EXPECT_EQ(hexText(0), "0");
  EXPECT_EQ(hexText(165), "A5");
  EXPECT_EQ(hexText(0x1234ABCD), "1234ABCD");
  // -1 prints as the four digits FFFF, while -70000, which lies outside 16 bits, prints as the
  // eight-digit 32-bit pattern FFFEEE90.
  EXPECT_EQ(hexText(-1), "FFFF");
  EXPECT_EQ(hexText(-70000), "FFFEEE90");
}

TEST(NumberWithLeadingBlank, BlankOnlyBeforeNonNegativeNumbers) {
  EXPECT_EQ(numberWithLeadingBlank(0), " 0");
  EXPECT_EQ(numberWithLeadingBlank(42), " 42");
  EXPECT_EQ(numberWithLeadingBlank(-7), "-7");
}
