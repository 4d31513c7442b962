/*
 * Checks how a word of bits, stored least significant first, is written to the log: most
 * significant bit first, either in binary groups of eight counted from the right or in hex. In
 * binary, any stored value other than 0 or 1 is written as x. It also checks how a transfer
 * becomes five lines, which are joined with CR LF into the log file text.
 */
#include <gtest/gtest.h>

#include "quillet/core/LogText.h"

using namespace quillet;

namespace {
// Bit i of value goes to element i, least significant first, matching how words are stored.
std::vector<Integer> word(int length, std::uint64_t value) {
  std::vector<Integer> w(length);
  for (int i = 0; i < length; ++i) w[i] = (value >> i) & 1;
  return w;
}
}  // namespace

TEST(LogText, WordsInBinaryAndHex) {
  struct Case {
    int length;
    std::uint64_t value;
    bool hex;
    const char* text;
  } cases[] = {
      {8, 0xA5, false, "10100101"},
      {12, 0xA5C, false, "1010 01011100"},
      {16, 0x12F0, false, "00010010 11110000"},
      {40, 0xFF00FF00FFull, false, "11111111 00000000 11111111 00000000 11111111"},
      {1, 1, false, "1"},
      {12, 0x0F0, true, "0F0"},
      {10, 0x2F5, true, "2F5"},
      {40, 0x123456789Aull, true, "123456789A"},
      {3, 5, true, "5"},
  };
  // At 12 bits the binary text is 1010 01011100: a group of four on the left and a full group of
  // eight, because groups are counted from the right.
  for (const auto& c : cases) EXPECT_EQ(logWordText(word(c.length, c.value), c.length, c.hex), c.text) << c.text;
}

TEST(LogText, ReceivedValuesOtherThanZeroOrOneShowAsXInBinaryOnly) {
  const std::vector<Integer> received{1, 2, 0, -1};
  // The elements are printed from the top down: -1 gives x, 0 gives 0, 2 gives x and 1 gives 1.
  EXPECT_EQ(logWordText(received, 4, false), "x0x1");
  EXPECT_EQ(hexWordText({1, 1, 0, 0}, 4), "3");
  // A word shorter than its length reads the missing bits as 0.
  EXPECT_EQ(logWordText({1}, 4, false), "0001");
}

TEST(LogText, ATransferIsFiveLinesAndTheFileEndsEveryLineWithCrLf) {
  EXPECT_EQ(transferLogLines(word(8, 0xA5), word(8, 0x3C), 8, false),
            (std::vector<std::string>{"SPI Word Sent:", "  10100101", "SPI Word Received:", "  00111100", " "}));
  EXPECT_EQ(logFileText({"SPI Word Sent:", "  1", " "}), "SPI Word Sent:\r\n  1\r\n \r\n");
  EXPECT_EQ(logFileText({}), "");
}
