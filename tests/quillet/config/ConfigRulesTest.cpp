/*
 * Tests the rule functions behind the configuration dialog with no window involved. They cover
 * reading the word-length text and its two limits, picking the apply path from the USB box and a
 * Globals, and deciding when the quick-command warning is needed. They also cover resizing
 * Globals' word buffers, clamping the message limit, naming adapter extra pins and looking up the
 * notes for each SPI type. Each function takes plain values or a Globals the test fills in, so
 * every case is a direct input-to-result check.
 */
#include <gtest/gtest.h>

#include "quillet/config/ConfigRules.h"

using namespace quillet;

namespace {

// One parse case: the text, the parsed real value, and the rounded length, where -1 marks a case
// whose entry.length tests false.
struct LengthCase {
  const char* text;
  double value;
  int length;  // -1: does not fit
};

class WordLengthText : public ::testing::TestWithParam<LengthCase> {};

// The value is kept as a double and the length is rounded half to even, so "8.5" gives 8 but "9.5"
// gives 10.
TEST_P(WordLengthText, ReadsTheLeadingNumberAndRoundsHalvesToEven) {
  const auto& c = GetParam();
  const WordLengthEntry entry = readWordLength(c.text);
  EXPECT_DOUBLE_EQ(entry.value, c.value);
  if (c.length < 0)
    EXPECT_FALSE(entry.length);
  else
    EXPECT_EQ(entry.length, c.length);
}

// A leading blank is skipped and trailing letters are ignored ("12abc" reads 12). "&H10" is read
// as hex, 16. Text with no number, and the empty string, give 0 with a length of 0, which still
// counts as a length. Only "-1e9" yields no length at all.
INSTANTIATE_TEST_SUITE_P(Cases, WordLengthText,
                         ::testing::Values(LengthCase{"8", 8, 8}, LengthCase{"8.5", 8.5, 8},
                                           LengthCase{"9.5", 9.5, 10}, LengthCase{" 16", 16, 16},
                                           LengthCase{"12abc", 12, 12}, LengthCase{"&H10", 16, 16},
                                           LengthCase{"abc", 0, 0}, LengthCase{"", 0, 0},
                                           LengthCase{"200", 200, 200}, LengthCase{"-1e9", -1e9, -1}));

struct RefusalCase {
  const char* text;
  const char* message;  // nullptr: accepted
};

class WordLengthLimits : public ::testing::TestWithParam<RefusalCase> {};

// The limit is passed as 160. When a case should be accepted but a refusal comes back, the
// streamed *refusal shows which message appeared.
TEST_P(WordLengthLimits, RefuseAbove160AndBelowOneBit) {
  const auto& c = GetParam();
  const auto refusal = wordLengthRefusal(readWordLength(c.text), 160);
  if (c.message)
    EXPECT_EQ(refusal, c.message);
  else
    EXPECT_FALSE(refusal) << *refusal;
}

// Together these cases show the maximum is checked against the real value while the minimum is
// checked against the rounded length. "160.4" rounds to 160 yet is refused, and "0.6" rounds to 1
// and passes. "0.5" rounds to 0 and is refused. "abc" (length 0) and "-1e9" (no length) give the
// minimum message.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordLengthLimits,
    ::testing::Values(RefusalCase{"160", nullptr}, RefusalCase{"1", nullptr}, RefusalCase{"0.6", nullptr},
                      RefusalCase{"200", "The maximum number of SPI bits is 160"},
                      RefusalCase{"160.4", "The maximum number of SPI bits is 160"},
                      RefusalCase{"0.5", "The minimum number of SPI bits is 1"},
                      RefusalCase{"abc", "The minimum number of SPI bits is 1"},
                      RefusalCase{"-1e9", "The minimum number of SPI bits is 1"}));

// "40.4" would round to 40 but is still above the limit, because the comparison uses the real
// value.
TEST(BinaryLimit, IsComparedAsARealNumber) {
  EXPECT_FALSE(aboveBinaryLimit(readWordLength("40")));
  EXPECT_TRUE(aboveBinaryLimit(readWordLength("40.4")));
  EXPECT_TRUE(aboveBinaryLimit(readWordLength("48")));
}

// A default Globals has no transport. Finding the parallel port selects Parallel. The adapter path
// needs both the box (true) and USBConnected, and with the box false the same Globals falls back
// to Parallel.
TEST(ApplyPathChoice, AdapterNeedsTheBoxAndTheOpenAdapterThenTheParallelPort) {
  Globals g;
  EXPECT_EQ(chooseApplyPath(true, g), ApplyPath::NoTransport);
  g.ParallelPortFound = true;
  EXPECT_EQ(chooseApplyPath(true, g), ApplyPath::Parallel);
  g.USBConnected = true;
  EXPECT_EQ(chooseApplyPath(true, g), ApplyPath::Adapter);
  EXPECT_EQ(chooseApplyPath(false, g), ApplyPath::Parallel);
}

// Fields: the length in force, the configured length, the length about to be applied,
// ConfigChanged, a names count, and whether the warning is expected.
struct WarningCase {
  int inForce, configured, length;
  Integer changed;
  int names;
  bool asks;
};

class QuickCommandWarning : public ::testing::TestWithParam<WarningCase> {};

// Across the cases, the warning appears only when the new length differs from the configured one,
// ConfigChanged is nonzero and the names count is nonzero. The length in force plays no part.
TEST_P(QuickCommandWarning, AsksOnlyWhenTheConfiguredTableWouldBeDestroyed) {
  const auto& c = GetParam();
  Globals g;
  g.SPIWordLength = c.inForce;
  g.ConfiguredSPIWordLength = c.configured;
  g.ConfigChanged = c.changed;
  EXPECT_EQ(quickCommandWarningNeeded(g, c.length, c.names), c.asks);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuickCommandWarning,
                         ::testing::Values(WarningCase{8, 8, 16, 1, 1, true}, WarningCase{8, 8, 8, 1, 1, false},
                                           WarningCase{8, 8, 16, 0, 1, false}, WarningCase{8, 8, 16, 1, 0, false},
                                           // A panel forces 16 over the configured 8: applying 8
                                           // destroys nothing, applying 16 does.
                                           WarningCase{16, 8, 8, 1, 1, false},
                                           WarningCase{16, 8, 16, 1, 1, true}));

// Going from 8 to 12 sets both lengths to 12, refills SingleWordBits with 13 zeros (length plus
// one) and rebuilds the quick-command table with 13 rows while keeping its 2 columns. It also
// marks the table empty, sizes WordToSend to 12 and returns true.
TEST(ApplyWordLength, AChangedLengthRecreatesTheWordAndTheQuickCommandTable) {
  Globals g;
  g.SPIWordLength = 8;
  g.ConfiguredSPIWordLength = 8;
  g.SingleWordBits.assign(9, 1);
  g.QuickCommandArray.recreate(9, 2);
  g.QuickCommandArrayEmpty = 0;
  EXPECT_TRUE(applyWordLength(g, 12));
  EXPECT_EQ(g.SPIWordLength, 12);
  EXPECT_EQ(g.ConfiguredSPIWordLength, 12);
  EXPECT_EQ(g.SingleWordBits, std::vector<Integer>(13, 0));
  EXPECT_EQ(g.QuickCommandArray.rows(), 13);
  EXPECT_EQ(g.QuickCommandArray.cols(), 2);
  EXPECT_EQ(g.QuickCommandArrayEmpty, 1);
  EXPECT_EQ(g.WordToSend.size(), 12u);
}

// Applying 8 while 8 is already configured returns false and leaves SingleWordBits as it was. It
// still brings SPIWordLength back from the forced 32 and shrinks WordToSend to 8.
TEST(ApplyWordLength, TheConfiguredLengthOverAForcedOneKeepsTheWordAndSizesWordToSend) {
  Globals g;
  g.SPIWordLength = 32;  // forced by a device panel
  g.ConfiguredSPIWordLength = 8;
  g.resizeWordToSend(32);
  g.SingleWordBits.assign(9, 1);
  EXPECT_FALSE(applyWordLength(g, 8));
  EXPECT_EQ(g.SPIWordLength, 8);
  EXPECT_EQ(g.WordToSend.size(), 8u);
  EXPECT_EQ(g.SingleWordBits, std::vector<Integer>(9, 1));
}

// The limit is rounded (" 7.5" gives 8). Text that is not a number gives 0, and values are clamped
// between 0 and the capacity passed in, here 20000.
TEST(MessageLimit, IsRoundedAndHeldToTheLogCapacity) {
  struct Case {
    const char* text;
    Integer limit;
  } cases[] = {{"5", 5},         {" 7.5", 8}, {"x", 0},      {"20000", 20000}, {"20001", 20000},
               {"99999", 20000}, {"-1", 0},   {"-99999", 0}, {"0", 0}};
  for (const auto& c : cases) EXPECT_EQ(messageLimitValue(c.text, 20000), c.limit) << c.text;
}

// The nine flags map indexes 0–4 to "Data 0".."Data 4" and 5–8 to "Control 0".."Control 3", so
// index 6 gives "Control 1". Names come out in index order, data rows first.
TEST(AdapterExtraPins, RowsAreTheCheckedPinsDataFirst) {
  std::array<bool, 9> checked{};
  checked[0] = checked[6] = true;
  EXPECT_EQ(adapterExtraPinNames(checked), (std::vector<std::string>{"Data 0", "Control 1"}));
  checked.fill(true);
  EXPECT_EQ(adapterExtraPinNames(checked).back(), "Control 3");
}

// The notes are C strings, so EXPECT_STREQ compares their contents. nonStandard is true exactly
// for types 5 through 8.
TEST(SpiTypeNotes, TypesFiveToEightAreNonStandard) {
  EXPECT_STREQ(spiTypeNotes(1).read, "DI and DO are valid on rising edge of CLK.");
  EXPECT_STREQ(spiTypeNotes(3).polarity, "CLK is high before and after transfer.");
  EXPECT_STREQ(spiTypeNotes(5).toggle, "DI and DO are toggled on falling edge of CLK.");
  for (int t = 1; t <= 8; ++t) EXPECT_EQ(spiTypeNotes(t).nonStandard, t >= 5) << t;
}

}  // namespace
