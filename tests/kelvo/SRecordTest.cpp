/*
 * Checks how an S1 line is parsed into an address and data bytes, and how a 16-byte row is
 * formatted back into a line that ends in its checksum. Bad hex digits are expected to show as
 * "Invalid Hex Number!" boxes, which a scripted dialog recorder collects and each case counts.
 */
#include <gtest/gtest.h>

#include "kelvo/formats/SRecord.h"
#include "tests/support/ScriptedDialogs.h"

using kelvo::FormatS1Record;
using kelvo::ParseS1Line;
using kelvo::S1Record;

TEST(SRecord, LinesAreReadAsS1RecordsByTheirSecondCharacterAndCount) {
  using Bytes = std::vector<std::uint8_t>;
  // Each case gives a line and whether ParseS1Line must accept it. The address and bytes are
  // checked only for accepted lines. badNumbers is how many bad-hex boxes the line must raise,
  // whether or not it is accepted.
  struct Case {
    const char* what;
    const char* line;
    bool read;
    std::uint32_t address = 0;
    Bytes data = {};
    int badNumbers = 0;
  } cases[] = {
      {"sixteen bytes at 0000", "S1130000000102030405060708090A0B0C0D0E0F74", true, 0,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {"the mark is not examined", "X1048000AB00", true, 0x8000, {0xAB}},
      {"lower case digits", "s1050010abcd00", true, 0x10, {0xAB, 0xCD}},
      {"the record checksum is not read", "S1048000ABZZ", true, 0x8000, {0xAB}},
      {"S0 header", "S00600004844521B", false},
      {"S9 end", "S9030000FC", false},
      {"S2 record", "S2080100000102030405", false},
      {"empty line", "", false},
      {"count below 3", "S1020000", false},
      {"count 3: address only", "S1038000", true, 0x8000, {}},
      {"no count at all", "S1", false},
      {"count and data characters are not checked", "S1040000GG", true, 0, {0x10}},
      {"only data characters on the line are decoded", "S1130000AABB", true, 0, {0xAA, 0xBB}},
      {"a lone last character is no byte", "S1130000AAB", true, 0, {0xAA}},
      {"bytes past FFFF are dropped", "S107FFFE01020304", true, 0xFFFE, {0x01, 0x02}},
      {"a huge count reads only the line", "S1FF0100EE", true, 0x0100, {0xEE}},
      {"a bad address reads as 0", "S105ZZ000102", true, 0, {0x01, 0x02}, 1},
      {"an address cut short is bad", "S11300", true, 0, {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::ScriptedDialogs dialogs;
    S1Record record;
    // Starting with a 0x55 byte proves that parsing replaces the data rather than appending to it.
    // The "count 3" case, which expects no bytes, would fail otherwise.
    record.data = {0x55};  // left over from a previous line
    ASSERT_EQ(ParseS1Line(c.line, record, dialogs), c.read);
    if (c.read) {
      EXPECT_EQ(record.address, c.address);
      EXPECT_EQ(record.data, c.data);
    }
    // The vector holds badNumbers copies of the message, so a case left at zero expects no box at
    // all.
    EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>(c.badNumbers, "Invalid Hex Number!"));
  }
}

TEST(SRecord, SaveRecordCarriesTheOnesComplementChecksum) {
  std::array<std::uint8_t, 16> ff;
  ff.fill(0xFF);
  // Count 0x13 + address 0x80 + 0x00 + sixteen 0xFF bytes (0xFF0) sum to 0x1083. The low byte is
  // 0x83, and its ones' complement 0x7C ends the line.
  EXPECT_EQ(FormatS1Record(0x8000, ff), "S1138000" + std::string(32, 'F') + "7C");

  std::array<std::uint8_t, 16> ramp;
  // i * 17 gives 00, 11, 22 … FF, so the data starts with "001122".
  for (int i = 0; i < 16; ++i) ramp[i] = static_cast<std::uint8_t>(i * 17);
  const std::string line = FormatS1Record(0x12AB, ramp);
  EXPECT_EQ(line.substr(0, 8), "S11312AB");
  EXPECT_EQ(line.substr(8, 6), "001122");
  // "S1" and the two count characters, plus 0x13 (19) bytes as two characters each: 2 address, 16
  // data and 1 checksum, 42 characters in all.
  ASSERT_EQ(line.size(), 4u + 2 * 0x13);
  // Count, address, data and checksum bytes add up to 0xFF in their low byte.
  unsigned sum = 0;
  // Starting at 2 skips "S1" and reads every character pair from the count through the checksum.
  for (std::size_t i = 2; i < line.size(); i += 2) sum += std::stoul(line.substr(i, 2), nullptr, 16);
  EXPECT_EQ(sum & 0xFF, 0xFFu);
}
