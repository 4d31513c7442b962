// The Halder word builders and the word display's captions.
#include <gtest/gtest.h>

#include <functional>

#include "quillet/panels/halder/HalderWord.h"

using namespace quillet::halder;
using Word = std::vector<quillet::Integer>;

namespace {
// Each element holds one bit of the word, element i standing for 2^i, as the values read back
// through WordValue show.
Word ones(int n) { return Word(n, 1); }
// The listed element indices are bit positions, so withBits({30, 24}) is the value 0x41000000,
// shown below as 4100-0000.
Word withBits(std::initializer_list<int> bits, int n = 32) {
  Word w(n, 0);
  for (int b : bits) w[b] = 1;
  return w;
}
}  // namespace

// The all-ones starts show which bits each builder leaves alone. An address over all ones replaces
// only bits 24-29, so 0x13000000 gives 0xD3FFFFFF. The bit-30 address 0x40000000 writes no command
// bit but still clears bits 24-29, giving 0xC0FFFFFF. SetSpiData keeps only the low 24 bits of the
// hex text, stops at the first non-hex character and only adds bits, while BuildWord leaves
// nothing of the start behind.
TEST(HalderWord, BuildersSetTheirOwnElementsOnly) {
  struct Case {
    const char* what;
    std::function<void(Word&)> op;
    Word start;
    std::uint32_t expected;
  } cases[] = {
      {"read", [](Word& w) { SetReadCmd(w); }, ones(32), 0x3FFFFFFF},
      {"write after flags",
       [](Word& w) {
         // Flags sets bit 31, and the write that follows clears it again while setting bit 30,
         // leaving 0x40000000.
         SetFlagsCmd(w);
         SetWriteCmd(w);
       },
       Word(32, 0), 0x40000000},
      {"flags", [](Word& w) { SetFlagsCmd(w); }, Word(32, 0), 0x80000000},
      {"address 3F", [](Word& w) { SetSpiAddress(w, 0x3F000000); }, Word(32, 0), 0x3F000000},
      {"address 01", [](Word& w) { SetSpiAddress(w, 0x01000000); }, Word(32, 0), 0x01000000},
      {"address 13 over all ones", [](Word& w) { SetSpiAddress(w, 0x13000000); }, ones(32), 0xD3FFFFFF},
      {"address of a command bit only", [](Word& w) { SetSpiAddress(w, 0x40000000); }, ones(32), 0xC0FFFFFF},
      {"data 8000", [](Word& w) { SetSpiData(w, "8000"); }, Word(32, 0), 0x00008000},
      {"data FFFFFF", [](Word& w) { SetSpiData(w, "FFFFFF"); }, Word(32, 0), 0x00FFFFFF},
      {"whole word keeps its data bits only", [](Word& w) { SetSpiData(w, "43000123"); }, Word(32, 0), 0x123},
      {"lower-case digits", [](Word& w) { SetSpiData(w, "1ff"); }, Word(32, 0), 0x1FF},
      {"digits up to the first other character", [](Word& w) { SetSpiData(w, "12x4"); }, Word(32, 0), 0x12},
      {"empty data", [](Word& w) { SetSpiData(w, ""); }, Word(32, 0), 0},
      {"data starting beyond F", [](Word& w) { SetSpiData(w, "G1"); }, Word(32, 0), 0},
      {"data adds bits only", [](Word& w) { SetSpiData(w, "0"); }, withBits({3}), 0x8},
      {"whole write", [](Word& w) { BuildWord(w, Command::Write, 3, 0x123); }, ones(32), 0x43000123},
      {"whole flag read", [](Word& w) { BuildWord(w, Command::Flags, 0x0B, 0x800000); }, ones(32), 0x8B800000},
  };
  for (auto& c : cases) {
    // Each case works on its own copy of its start word, so no case sees another's bits.
    Word w = c.start;
    c.op(w);
    EXPECT_EQ(WordValue(w), c.expected) << c.what;
  }
}

TEST(HalderWord, ClearingAndBuildingStayInsideTheWord) {
  Word w = ones(40);
  ClearWordToSend(w, 32);
  EXPECT_EQ(std::count(w.begin(), w.end(), 1), 8);  // elements 32-39 untouched
  Word shortWord = ones(8);
  // Clearing and building touch only elements that exist, so the eight-element word is neither
  // grown nor overrun. Of Write, 0x3F and 0xFF, only the data's low eight bits fit, giving 0xFF.
  ClearWordToSend(shortWord, 32);
  BuildWord(shortWord, Command::Write, 0x3F, 0xFF);
  EXPECT_EQ(shortWord.size(), 8u);
  EXPECT_EQ(WordValue(shortWord), 0xFFu);
}

TEST(HalderWord, WordsAsNumbers) {
  // The command sits in bits 30-31 and the address in bits 24-29, so Write with address 3 is
  // 0x40000000 | 0x03000000.
  EXPECT_EQ(wordOf(Command::Write, 3), 0x43000000u);
  EXPECT_EQ(wordOf(Command::Read, 5), 0x05000000u);
  EXPECT_EQ(wordOf(Command::Flags, 0x0D), 0x8D000000u);
  EXPECT_EQ(wordOf(Command::Write, 0x1F, 0x1FFFFFF), 0x5FFFFFFFu);  // data keeps 24 bits
  EXPECT_EQ(WordValue({1, 2, 1}), 0x5u);                            // a 2 counts as 0
}

// The caption splits the 32-bit value into its high and low 16 bits, each shown as four upper-case
// hex digits. Bits 30, 27 and 8 make 0x48000100, shown as 4800-0100, and an empty word reads as
// zero.
TEST(HalderWord, CaptionsShowBothHalvesAsFourDigits) {
  EXPECT_EQ(WordCaption(kWordSentCaption, withBits({30, 24})), "SPI Word Sent:4100-0000");
  EXPECT_EQ(WordCaption(kWordSentCaption, withBits({30, 26, 25, 24})), "SPI Word Sent:4700-0000");
  EXPECT_EQ(WordCaption(kWordRcvdCaption, ones(32)), "SPI Word Rcvd:FFFF-FFFF");
  EXPECT_EQ(WordCaption(kWordRcvdCaption, withBits({0})), "SPI Word Rcvd:0000-0001");
  EXPECT_EQ(WordCaption(kWordSentCaption, withBits({30, 27, 8})), "SPI Word Sent:4800-0100");
  EXPECT_EQ(WordCaption(kWordRcvdCaption, Word{}), "SPI Word Rcvd:0000-0000");
}

TEST(HalderWord, HexTextsPadToTheirDigits) {
  // HexPadded pads with leading zeros up to the width but never cuts a longer value, so 0xABCDEF12
  // keeps all eight digits at width 4.
  EXPECT_EQ(HexPadded(0x3000000, 8), "03000000");
  EXPECT_EQ(HexPadded(0, 4), "0000");
  EXPECT_EQ(HexPadded(0xABCDEF12, 4), "ABCDEF12");
  // Nine digits overflow 32 bits, so the first digit is shifted out.
  EXPECT_EQ(LeadingHex("123456789"), 0x23456789u);  // the last eight digits
}
