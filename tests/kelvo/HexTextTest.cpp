/*
 * Tests the hex text helpers. HexToUInt, HexToByte and HexField4 parse hexadecimal text and report
 * a bad number through a dialog sink, while AddressHex and ByteHex format values as fixed-width
 * upper-case hex. Each parsing case gets a fresh ScriptedDialogs, so expectBadNumberBox sees only
 * the boxes from that one call.
 */
#include <gtest/gtest.h>

#include "kelvo/formats/HexText.h"
#include "tests/support/ScriptedDialogs.h"

using kelvo::HexField4;
using kelvo::HexToByte;
using kelvo::HexToUInt;

namespace {

// A bad number is one box: "Invalid Hex Number!" captioned "Error".
void expectBadNumberBox(testing_support::ScriptedDialogs& dialogs, bool bad, const std::string& input) {
  // take() also forgets the boxes it returns, so nothing carries over into a later check.
  const auto shown = dialogs.take();
  if (!bad) {
    EXPECT_TRUE(shown.empty()) << input;
    return;
  }
  ASSERT_EQ(shown.size(), 1u) << input;
  EXPECT_EQ(shown[0].text, "Invalid Hex Number!");
  EXPECT_EQ(shown[0].title, "Error");
}

}  // namespace

TEST(HexText, UIntParsesBothCasesWrapsAt32BitsAndRefusesOtherCharacters) {
  // Only the low 32 bits survive: in "123456789" the leading 1 shifts out, leaving 0x23456789. Any
  // bad character gives 0 and one box, so a space, a line end, a 0x prefix or a sign is refused.
  // Empty text is 0 with no box.
  struct Case { const char* text; std::uint32_t value; bool bad; } cases[] = {
      {"", 0, false},          {"0", 0, false},          {"8000", 0x8000, false},
      {"fdFF", 0xFDFF, false}, {"FFFFFFFF", 0xFFFFFFFF, false}, {"123456789", 0x23456789, false},
      {"12G4", 0, true},       {" 10", 0, true},         {"10\n", 0, true},
      {"0x10", 0, true},       {"-1", 0, true},
  };
  for (const auto& c : cases) {
    testing_support::ScriptedDialogs dialogs;
    EXPECT_EQ(HexToUInt(c.text, dialogs), c.value) << c.text;
    expectBadNumberBox(dialogs, c.bad, c.text);
  }
}

TEST(HexText, ByteKeepsEightBitsAtEveryStep) {
  // The same wrapping happens at 8 bits: "123" keeps 0x23 and "1FF" keeps 0xFF. A bad digit in
  // either place gives 0.
  struct Case { const char* text; std::uint8_t value; bool bad; } cases[] = {
      {"", 0, false}, {"FF", 0xFF, false}, {"a5", 0xA5, false}, {"1FF", 0xFF, false},
      {"123", 0x23, false}, {"G1", 0, true}, {"1G", 0, true},
  };
  for (const auto& c : cases) {
    testing_support::ScriptedDialogs dialogs;
    EXPECT_EQ(HexToByte(c.text, dialogs), c.value) << c.text;
    expectBadNumberBox(dialogs, c.bad, c.text);
  }
}

TEST(HexText, FourCharacterFieldCutShortByTheLineEndIsABadNumber) {
  // Four characters are read from pos: "S1138000FF" at 4 gives 0x8000. Fewer than four left, as in
  // "S113800" or "end=0xFFF" at 6, is a bad number. Text after the four characters is ignored.
  struct Case { const char* line; std::size_t pos; std::uint32_t value; bool bad; } cases[] = {
      {"S1138000FF", 4, 0x8000, false},
      {"S113800", 4, 0, true},
      {"S113", 4, 0, true},
      {"end=0xFFF", 6, 0, true},
      {"end=0xFFFF trailing", 6, 0xFFFF, false},
      {"end", 3, 0, true},
  };
  for (const auto& c : cases) {
    testing_support::ScriptedDialogs dialogs;
    EXPECT_EQ(HexField4(c.line, c.pos, dialogs), c.value) << c.line;
    expectBadNumberBox(dialogs, c.bad, c.line);
  }
}

TEST(HexText, AddressesShowFourDigitsAndBytesTwo) {
  EXPECT_EQ(kelvo::AddressHex(0x0000), "0000");
  EXPECT_EQ(kelvo::AddressHex(0x0ABC), "0ABC");
  EXPECT_EQ(kelvo::AddressHex(0xFFFF), "FFFF");
  EXPECT_EQ(kelvo::ByteHex(0x00), "00");
  EXPECT_EQ(kelvo::ByteHex(0x0F), "0F");
  EXPECT_EQ(kelvo::ByteHex(0xA5), "A5");
}
