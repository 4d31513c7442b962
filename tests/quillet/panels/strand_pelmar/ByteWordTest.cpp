/*
 * Checks that exchangeByteWord sends a byte as an eight-element word holding the whole byte in
 * element 0. The given panel type and MSB-first order are in force only while its send callback
 * runs. Afterwards it puts back the caller's length, type, order and word. The callback records
 * the globals it sees at send time, and its return value becomes the exchange's result.
 */
#include "quillet/panels/strand_pelmar/ByteWord.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(ByteWord, SentAloneInElementZeroInItsOwnFormatWhateverWasInForce) {
  struct Case {
    Integer length, type, msbFirst;
    std::vector<Integer> word;
    Integer panelType;
    std::uint8_t byte;
    bool sent;
  } cases[] = {
      {16, 5, 0, std::vector<Integer>(16, 1), 2, 0xEF, true},
      {32, 1, 1, std::vector<Integer>(32, 0), 4, 0x38, false},
      {8, 2, 1, {1, 0, 1, 0, 1, 0, 1, 0}, 2, 0x00, true},
      {12, 3, 0, std::vector<Integer>(3, 1), 1, 0xFF, true},  // a word left off-length
  };
  for (const auto& c : cases) {
    Globals g;
    g.SPIWordLength = c.length;
    g.SPIType = c.type;
    g.MSBFirst = c.msbFirst;
    g.WordToSend = c.word;
    std::vector<Integer> seen;
    Integer seenLength = 0, seenType = 0, seenOrder = 0;
    const bool result = exchangeByteWord(
        g,
        [&] {
          seen = g.WordToSend;
          seenLength = g.SPIWordLength;
          seenType = g.SPIType;
          seenOrder = g.MSBFirst;
          return c.sent;
        },
        c.panelType, c.byte);
    EXPECT_EQ(result, c.sent);
    std::vector<Integer> expected(8, 0);
    expected[0] = c.byte;
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(seenLength, 8);
    EXPECT_EQ(seenType, c.panelType);
    EXPECT_EQ(seenOrder, g.FlagOn);
    EXPECT_EQ(g.SPIWordLength, c.length);
    EXPECT_EQ(g.SPIType, c.type);
    EXPECT_EQ(g.MSBFirst, c.msbFirst);
    // The caller's word comes back padded with zeros to the caller's length, so three ones under
    // length 12 return as three ones and nine zeros.
    std::vector<Integer> restored = c.word;
    restored.resize(c.length, 0);
    EXPECT_EQ(g.WordToSend, restored);
  }
}

}  // namespace
}  // namespace quillet
