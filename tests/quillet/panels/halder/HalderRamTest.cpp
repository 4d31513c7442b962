// The RAM tabs' hexadecimal box: key filter, six-character rule, Set Bits.
#include <gtest/gtest.h>

#include "quillet/panels/halder/HalderRam.h"

using namespace quillet::halder;

TEST(HalderRam, TheKeyFilterPassesHexDigitsInUpperCase) {
  struct Case {
    int key, result;
  } cases[] = {{'a', 'A'}, {'F', 'F'}, {'f', 'F'}, {'0', '0'}, {'9', '9'}, {8, 8},   {13, 13},
               {'g', 0},   {'G', 0},   {' ', 0},   {'-', 0},   {27, 0},    {'z', 0}, {'@', 0}};
  for (const auto& c : cases) EXPECT_EQ(HexCheck(c.key), c.result) << c.key;
}

TEST(HalderRam, KeyPressesKeepTheBoxAtSixCharacters) {
  struct Case {
    HexBox before;
    int key;
    HexBox after;
  } cases[] = {
      {{"", 0, 0}, 'a', {"A", 1, 0, false}},
      {{"AB", 2, 0}, '1', {"AB1", 3, 0, false}},
      {{"ABCDEF", 6, 0}, '7', {"ABCDE7", 6, 0, false}},
      {{"ABCDEF", 2, 0}, '7', {"ABCDE7", 6, 0, false}},  // the caret goes to the end first
      {{"ABCDEF", 6, 0}, 8, {"ABCD", 4, 0, false}},      // backspace at six leaves four
      {{"ABCDEF", 6, 0}, 13, {"ABCDE", 5, 0, false}},    // Enter cuts too
      {{"ABCDEF", 6, 0}, 'x', {"ABCDE", 5, 0, true}},    // a refused key still cuts
      {{"ABC", 1, 0}, 8, {"BC", 0, 0, false}},
      {{"ABC", 0, 0}, 8, {"ABC", 0, 0, false}},
      {{"ABC", 1, 2}, 'd', {"AD", 2, 0, false}},  // replaces the selection
      {{"ABC", 1, 2}, 8, {"A", 1, 0, false}},
      {{"AB", 9, 4}, 'c', {"ABC", 3, 0, false}},  // an out-of-range caret is clamped
  };
  for (const auto& c : cases) {
    const HexBox got = RamHexKeyPress(c.before, c.key);
    EXPECT_EQ(got, c.after) << c.before.text << " + " << c.key << " -> " << got.text;
  }
}

TEST(HalderRam, SetBitsReadsTheFirstSixCharacters) {
  EXPECT_EQ(RamSetBitsValue("AB1"), 0xAB1u);
  EXPECT_EQ(RamSetBitsValue(""), 0u);
  EXPECT_EQ(RamSetBitsValue("FFFFFF"), 0xFFFFFFu);
  EXPECT_EQ(RamSetBitsValue("123456789"), 0x123456u);  // pasted past six
  EXPECT_EQ(RamSetBitsValue("12 34"), 0x12u);
  EXPECT_EQ(RamSetBitsValue("zz"), 0u);
}
