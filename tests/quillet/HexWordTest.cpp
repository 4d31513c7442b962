/*
 * Checks that readHexWord takes hex text for a word of a given bit length the way the entry boxes
 * do. It refuses empty text, any character that is not a hex digit, and any value wider than the
 * length. Otherwise it pads the text to one digit per four bits and returns exactly length bits,
 * which hexWordText turns back into hex.
 */
#include <gtest/gtest.h>

#include "quillet/core/HexWord.h"
#include "quillet/core/LogText.h"

using namespace quillet;

// Refusal depends on width, not on digit count: at 10 bits 3FF fits but 400 needs an eleventh bit,
// while 0000000ff is accepted at 8 bits.
TEST(HexWord, ReadsPadsAndRefusesLikeTheEntryBoxes) {
  struct Case {
    int length;
    std::string text;
    std::optional<HexWordRefusal> refusal;
    std::string padded;
    std::string valueHex;  // the bits read back as hex, when accepted
  } cases[] = {
      {12, "5", std::nullopt, "005", "005"},
      {8, "5", std::nullopt, "05", "05"},
      {8, "0FF", std::nullopt, "0FF", "FF"},
      {8, "0000000ff", std::nullopt, "0000000ff", "FF"},
      {8, "100", HexWordRefusal::TooLong, "", ""},
      {8, "105", HexWordRefusal::TooLong, "", ""},
      {10, "3FF", std::nullopt, "3FF", "3FF"},
      {10, "400", HexWordRefusal::TooLong, "", ""},
      {10, "201", std::nullopt, "201", "201"},
      {16, "FFFF", std::nullopt, "FFFF", "FFFF"},
      {16, "1FFFF", HexWordRefusal::TooLong, "", ""},
      {64, std::string(16, 'F'), std::nullopt, std::string(16, 'F'), std::string(16, 'F')},
      {64, "1" + std::string(16, '0'), HexWordRefusal::TooLong, "", ""},
      {160, std::string(40, 'F'), std::nullopt, std::string(40, 'F'), std::string(40, 'F')},
      {8, "0", std::nullopt, "00", "00"},
      {8, "", HexWordRefusal::Empty, "", ""},
      {8, "g1", HexWordRefusal::NotHex, "", ""},
      {8, " 1", HexWordRefusal::NotHex, "", ""},
      {8, "&H1", HexWordRefusal::NotHex, "", ""},
      {1, "1", std::nullopt, "1", "1"},
      {1, "2", HexWordRefusal::TooLong, "", ""},
  };
  for (const auto& c : cases) {
    const HexWordEntry entry = readHexWord(c.text, c.length);
    EXPECT_EQ(entry.refusal, c.refusal) << c.length << " " << c.text;
    // A refused entry must carry no bits.
    if (c.refusal) {
      EXPECT_TRUE(entry.bits.empty()) << c.text;
      continue;
    }
    // Padding only lengthens the text: 5 becomes 005 for 12 bits and 05 for 8 bits, while longer
    // accepted text such as 0FF or 0000000ff stays as typed.
    EXPECT_EQ(entry.padded, c.padded) << c.text;
    ASSERT_EQ(entry.bits.size(), static_cast<size_t>(c.length)) << c.text;
    EXPECT_EQ(hexWordText(entry.bits, c.length), c.valueHex) << c.text;
  }
  // Digit k from the right gives bits 4k..4k+3, least significant first.
  EXPECT_EQ(readHexWord("5", 12).bits, (std::vector<Integer>{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}
