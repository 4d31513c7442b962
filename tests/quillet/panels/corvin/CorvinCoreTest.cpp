// The Corvin core: command bytes, parity, the one word exchange, the
// sequence vocabulary and the texts.
#include <gtest/gtest.h>

#include "quillet/panels/corvin/CorvinText.h"
#include "quillet/panels/corvin/CorvinVocabulary.h"
#include "quillet/panels/corvin/CorvinWord.h"

namespace quillet::corvin {
namespace {

TEST(CorvinWord, CommandBytesOfTheAddressMap) {
  struct {
    int address;
    std::uint8_t write, writeWithParityBit, read, flagRead;
  } cases[] = {{0, 0x40, 0x41, 0x01, 0xC1},  {4, 0x48, 0x49, 0x09, 0xC9},  {9, 0x52, 0x53, 0x13, 0xD3},
               {14, 0x5C, 0x5D, 0x1D, 0xDD}, {16, 0x60, 0x61, 0x21, 0xE1}, {20, 0x68, 0x69, 0x29, 0xE9}};
  // writeCommand takes the parity bit as its second argument, so the two write columns differ only
  // by that bit.
  for (const auto& c : cases) {
    EXPECT_EQ(writeCommand(c.address, 0), c.write);
    EXPECT_EQ(writeCommand(c.address, 1), c.writeWithParityBit);
    EXPECT_EQ(readCommand(c.address), c.read);
    EXPECT_EQ(flagReadCommand(c.address), c.flagRead);
  }
}

TEST(CorvinWord, TheParityBitMakesTheNineBitsOddAndIsZeroWhileParityIsOff) {
  struct {
    std::uint8_t data, bit;
  } cases[] = {{0x00, 1}, {0x01, 0}, {0xFF, 1}, {0x60, 1}, {0xE0, 0}, {0x05, 1}, {0x40, 0}, {0x03, 1}, {0x80, 0}};
  // parityBitFor gives the ninth bit that makes the count of ones odd: 0x00 has none, so 1; 0x03
  // has two, so 1; 0x01 has one, so 0. writeParityBit returns that bit only when parity is on,
  // else 0.
  for (const auto& c : cases) {
    EXPECT_EQ(parityBitFor(c.data), c.bit) << int(c.data);
    EXPECT_EQ(writeParityBit(true, c.data), c.bit) << int(c.data);
    EXPECT_EQ(writeParityBit(false, c.data), 0) << int(c.data);
  }
  // A write of register 16 with data 0x03: 0x61 with parity on, 0x60 off.
  EXPECT_EQ(writeCommand(16, writeParityBit(true, 0x03)), 0x61);
  EXPECT_EQ(writeCommand(16, writeParityBit(false, 0x03)), 0x60);
}

TEST(CorvinWord, ReplyBytesCountOnlyElementsHoldingOne) {
  // Sixteen elements: 0 to 7 make the low byte and 8 to 15 the high byte.
  std::vector<Integer> received(16, 0);
  for (int i : {0, 2, 3}) received[i] = 1;
  received[15] = 1;
  received[9] = 2;  // not a set bit
  // Elements 0, 2 and 3 give 1 + 4 + 8 = 13; element 15 is bit 7 of the high byte, 128; element 9
  // holds 2 and adds nothing.
  EXPECT_EQ(replyOf(received).low, 13);
  EXPECT_EQ(replyOf(received).high, 128);
  // A two-element reply gives low 3 and high 0.
  EXPECT_EQ(replyOf({1, 1}).low, 3) << "missing elements read as 0";
  EXPECT_EQ(replyOf({1, 1}).high, 0);
}

TEST(CorvinWord, AnExchangeSendsAFreshMaskedWordInItsOwnFormatAndPutsBackWhatWasInForce) {
  Globals g;
  g.SPIWordLength = 8;  // as the Strand panel leaves it
  g.SPIType = 1;
  g.MSBFirst = g.FlagOff;
  g.WordToSend = {1, 1, 1, 1, 1, 1, 1, 1};
  std::vector<Integer> sent;
  Integer length = 0, type = 0, msb = 0;
  // Records the word, length, type and bit order in force at the moment of sending, then leaves a
  // reply with only element 15 set, which replyOf reads as high byte 0x80.
  const auto send = [&] {
    sent = g.WordToSend;
    length = g.SPIWordLength;
    type = g.SPIType;
    msb = g.MSBFirst;
    g.WordReceived.assign(16, 0);
    g.WordReceived[15] = 1;
    return true;
  };
  ASSERT_TRUE(exchangeWord(g, send, 0x152, -1));
  std::vector<Integer> want(16, 0);
  want[8] = 0x52;
  want[0] = 0xFF;
  EXPECT_EQ(sent, want);
  // During the send the format was a 16-element word of type 2, most significant bit first,
  // whatever the globals held before.
  EXPECT_EQ(length, 16);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(msb, g.FlagOn);
  // Afterwards length, type, bit order and the word to send are back to the values set above,
  // while the reply stays in WordReceived.
  EXPECT_EQ(g.SPIWordLength, 8);
  EXPECT_EQ(g.SPIType, 1);
  EXPECT_EQ(g.MSBFirst, g.FlagOff);
  EXPECT_EQ(g.WordToSend, std::vector<Integer>(8, 1));
  EXPECT_EQ(replyOf(g.WordReceived).high, 0x80) << "the reply stays for the caller";
  // A send that fails makes exchangeWord fail.
  EXPECT_FALSE(exchangeWord(
      g, [] { return false; }, 0x01, 0x00));
}

TEST(CorvinVocabulary, RowNamesAndWhatTheyDo) {
  using K = RowAction::Kind;
  // Register rows carry a command byte and whether they write; every other kind carries command 0
  // and no write.
  struct {
    const char* name;
    K kind;
    std::uint8_t command;
    bool isWrite;
  } cases[] = {
      {"MUX Write", K::Register, 0x40, true},
      {"MUX Read High", K::Register, 0x01, false},
      {"Init Lin IO Read Low", K::Register, 0x0F, false},
      {"Init Misc Write", K::Register, 0x50, true},
      {"Spe Mode Read Low", K::Register, 0x13, false},
      {"Wd Refresh Read Low", K::Register, 0x1B, false},
      {"Mode RM Read Flag High", K::Register, 0xDD, false},
      {"Regulator Read Flag Low", K::Register, 0xDF, false},
      {"Interrupts Write", K::Register, 0x64, true},
      {"LIN 1 Read Flag Low", K::Register, 0xE9, false},
      {"Special Mode", K::SpecialMode, 0, false},
      {"Wait", K::Wait, 0, false},
      // Not in the vocabulary: the operations a register lacks, other
      // spellings, the recorded RAM writes.
      {"Regulator Read High", K::Unknown, 0, false},
      {"LIN 0 Read Flag High", K::Unknown, 0, false},
      {"Spe Mode Write", K::Unknown, 0, false},
      {"mux Write", K::Unknown, 0, false},
      {"MUX  Write", K::Unknown, 0, false},
      {"Write RAM", K::Unknown, 0, false},
      {"", K::Unknown, 0, false},
  };
  // Names must match exactly: a change of case or a doubled space gives Unknown, as does a
  // register paired with an operation it lacks.
  for (const auto& c : cases) {
    const RowAction a = decodeRow(c.name);
    EXPECT_EQ(a.kind, c.kind) << c.name;
    EXPECT_EQ(a.command, c.command) << c.name;
    EXPECT_EQ(a.isWrite, c.isWrite) << c.name;
  }
  // Enhanced 4 selects watchdog mode 3.
  EXPECT_EQ(decodeRow("Enhanced 4").kind, K::WatchdogMode);
  EXPECT_EQ(decodeRow("Enhanced 4").watchdogMode, 3);
  const std::pair<const char*, int> buttons[] = {{"Start Watchdog", 0},
                                                 {"Stop Watchdog", 2},
                                                 {"Start Watchdog Current", 4},
                                                 {"Stop Watchdog Current", 6},
                                                 {"One Simple Watchdog", 12}};
  // Each watchdog button name carries its own number; the numbers are not consecutive.
  for (const auto& [name, button] : buttons) {
    EXPECT_EQ(decodeRow(name).kind, K::WatchdogButton) << name;
    EXPECT_EQ(decodeRow(name).watchdogButton, button) << name;
  }
  // rowName builds a name from register index and operation; each of these names is one that
  // decodeRow accepts above.
  EXPECT_EQ(rowName(0, Op::Write), "MUX Write");
  EXPECT_EQ(rowName(7, Op::ReadLow), "Init Lin IO Read Low");
  EXPECT_EQ(rowName(9, Op::ReadLow), "Spe Mode Read Low");
  EXPECT_EQ(rowName(14, Op::ReadFlagHigh), "Mode RM Read Flag High");
}

TEST(CorvinVocabulary, PeriodTextsGiveTheirCodesExactly) {
  // Each listed period text gives its own index as its code.
  for (std::size_t i = 0; i < kWatchdogPeriods.size(); ++i) EXPECT_EQ(watchdogPeriodCode(kWatchdogPeriods[i]), int(i));
  EXPECT_EQ(watchdogPeriodCode("10ms"), 4);
  EXPECT_EQ(watchdogPeriodCode("5s"), 9);
  // Matching is exact: no change of case, added space or trailing blank is accepted.
  for (const char* other : {"10MS", "10 ms", "", "1 s", "10ms "})
    EXPECT_EQ(watchdogPeriodCode(other), std::nullopt) << other;
}

TEST(CorvinText, HexDigitsInBinaryAndReplyBytes) {
  // Each hex digit becomes a space and four binary digits; lower case is accepted and empty input
  // gives empty text.
  EXPECT_EQ(hexToBin("A5"), " 1010 0101");
  EXPECT_EQ(hexToBin("5"), " 0101");
  EXPECT_EQ(hexToBin("F"), " 1111");
  EXPECT_EQ(hexToBin("10"), " 0001 0000");
  EXPECT_EQ(hexToBin("a"), " 1010");
  EXPECT_EQ(hexToBin(""), "");
  // Bytes below 0x10 get two spaces between the nibbles, the others one; the hex in brackets has
  // no leading zero.
  const std::pair<std::uint8_t, const char*> bytes[] = {{0x05, " 0000  0101  (5)"}, {0xA5, " 1010 0101  (A5)"},
                                                        {0x00, " 0000  0000  (0)"}, {0x10, " 0001 0000  (10)"},
                                                        {0x0F, " 0000  1111  (F)"}, {0xFF, " 1111 1111  (FF)"}};
  for (const auto& [byte, text] : bytes) EXPECT_EQ(replyByteText(byte), text) << int(byte);
}

TEST(CorvinText, AHexEntryCountsItsFirstTwoCharacters) {
  // Only the first two characters count, read as hex up to the first non-hex one: A35 gives 0xA3,
  // 1G gives 1, G1 gives 0; a single space before or after is skipped, so both give 0x0A.
  const std::pair<const char*, int> cases[] = {{"A5", 0xA5}, {"a5", 0xA5}, {"A35", 0xA3}, {"5", 5},
                                               {"", 0},      {"HEX", 0},   {" A", 0x0A},  {"A ", 0x0A},
                                               {"G1", 0},    {"1G", 1},    {"FF", 0xFF},  {"0F7", 0x0F}};
  for (const auto& [text, value] : cases) EXPECT_EQ(hexEntryValue(text), value) << text;
}

TEST(CorvinText, KeyFilters) {
  struct {
    KeyFilter filter;
    int key;
    // Hexa turns a into A and lets backspace and carriage return through; Number takes digits and
    // backspace but not carriage return; Decimal adds the point; BinaryX takes 1, lower-case x and
    // backspace.
    int passes;  // the key that takes effect; 0: refused
  } cases[] = {
      {KeyFilter::Hexa, 'a', 'A'},    {KeyFilter::Hexa, 'F', 'F'},    {KeyFilter::Hexa, '7', '7'},
      {KeyFilter::Hexa, 8, 8},        {KeyFilter::Hexa, 13, 13},      {KeyFilter::Hexa, 'g', 0},
      {KeyFilter::Hexa, 'G', 0},      {KeyFilter::Hexa, ' ', 0},      {KeyFilter::Hexa, 'x', 0},
      {KeyFilter::Number, '9', '9'},  {KeyFilter::Number, 8, 8},      {KeyFilter::Number, '.', 0},
      {KeyFilter::Number, 13, 0},     {KeyFilter::Number, 'a', 0},    {KeyFilter::Decimal, '.', '.'},
      {KeyFilter::Decimal, '0', '0'}, {KeyFilter::Decimal, ',', 0},   {KeyFilter::BinaryX, 'x', 'x'},
      {KeyFilter::BinaryX, 'X', 0},   {KeyFilter::BinaryX, '1', '1'}, {KeyFilter::BinaryX, '2', 0},
      {KeyFilter::BinaryX, 8, 8},
  };
  for (const auto& c : cases) {
    const KeyCheck k = checkKey(c.filter, c.key);
    EXPECT_EQ(k.key, c.passes) << int(c.filter) << " " << c.key;
    // refused is set exactly when no key passes.
    EXPECT_EQ(k.refused, c.passes == 0) << int(c.filter) << " " << c.key;
  }
}

}  // namespace
}  // namespace quillet::corvin
