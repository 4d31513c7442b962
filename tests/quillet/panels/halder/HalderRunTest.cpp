// The Halder sequence run as logic: what each command text does, the
// words of read and write rows, wait values, the texts of the read-back and
// index columns, and the rows a run visits with its loop.
#include <gtest/gtest.h>

#include "quillet/panels/halder/HalderRun.h"

namespace quillet::halder {
namespace {

using Kind = RowAction::Kind;

// Each case is a command text and what decodeRow makes of it. Members a case leaves out keep their
// defaults and are compared only for the kinds that use them. Matching is exact in case and
// blanks: the trailing blank in "Goto Init with WD Refresh " is part of that command.
TEST(HalderRunRows, EveryCommandTextAndWhatItDoes) {
  struct {
    const char* command;
    Kind kind;
    int address = 0;  // Read, Write
    ButtonRow button = ButtonRow::SimpleRefresh;
  } cases[] = {
      {"Ack Safe Condition", Kind::Button, 0, ButtonRow::AckSafeCondition},
      {"INT Request", Kind::Button, 0, ButtonRow::IntRequest},
      {"Simple Watchdog Refresh", Kind::Button, 0, ButtonRow::SimpleRefresh},
      {"Out of Watchdog Inhibit", Kind::Button, 0, ButtonRow::OutOfWdInhibit},
      {"Wakeup Via SPI Write", Kind::Button, 0, ButtonRow::WakeupViaSpiWrite},
      {"Goto Flash Mode", Kind::Button, 0, ButtonRow::GotoFlashMode},
      {"Goto Init Mode", Kind::Button, 0, ButtonRow::GotoInitMode},
      {"Goto Init with WD Refresh ", Kind::Button, 0, ButtonRow::GotoInitWithWdRefresh},
      {"Goto Reset Mode", Kind::Button, 0, ButtonRow::GotoResetMode},
      {"Reset SG Inputs", Kind::Button, 0, ButtonRow::ResetSgInputs},
      {"Init Reg Read", Kind::Read, 0x03},
      {"SPE_MODE Reg Read", Kind::Read, 0x04},
      {"TIMER Reg Read", Kind::Read, 0x05},
      {"Init Reg Write", Kind::Write, 0x03},
      {"SPE_MODE Reg Write", Kind::Write, 0x04},
      {"TIMER Reg Write", Kind::Write, 0x05},
      {"AMUX Reg Write", Kind::Write, 0x06},
      {"Interrupt Reg Write", Kind::Write, 0x08},
      {"MODE Reg Write", Kind::Write, 0x09},
      {"Regulator Reg Write", Kind::Write, 0x0A},
      {"CAN01 Reg Write", Kind::Write, 0x0B},
      {"LIN01 Reg Write", Kind::Write, 0x0C},
      {"LIN23 Reg Write", Kind::Write, 0x0D},
      {"SGWU Reg Write", Kind::Write, 0x0E},
      {"SGFS Reg Write", Kind::Write, 0x0F},
      {"SGWUD Reg Write", Kind::Write, 0x10},
      {"SGM0 Reg Write", Kind::Write, 0x11},
      {"SGM1 Reg Write", Kind::Write, 0x12},
      {"SGMT Reg Write", Kind::Write, 0x13},
      {"SGT Reg Write", Kind::Write, 0x14},
      {"Wait", Kind::Wait},
      // Outside the vocabulary: case and blanks count.
      {"wait", Kind::Unknown},
      {"Goto Init with WD Refresh", Kind::Unknown},
      {"IO Write", Kind::Unknown},
      {"init reg read", Kind::Unknown},
      {"", Kind::Unknown},
  };
  for (const auto& c : cases) {
    const RowAction a = decodeRow(c.command);
    EXPECT_EQ(a.kind, c.kind) << c.command;
    if (a.kind == Kind::Read || a.kind == Kind::Write) { EXPECT_EQ(a.address, c.address) << c.command; }
    if (a.kind == Kind::Button) { EXPECT_EQ(a.button, c.button) << c.command; }
  }
  // 31 commands: the 10 buttons, 3 reads, 17 writes and Wait listed above.
  EXPECT_EQ(Vocabulary().size(), 31u);
}

// rowWord keeps a write's command byte from its address and reads the value as hex data. Parsing
// stops at the first non-hex digit ("12G4" gives 0x12), and nothing parsable gives zero data. Only
// the low 24 bits of the last eight digits count, so "ABCDEF0123456789" becomes 23456789, cut to
// 0x456789 under SGT's 0x54. Reads ignore the value, and unknown and button rows give 0.
TEST(HalderRunRows, ReadAndWriteWordsTakeTheDataBitsOfTheValue) {
  struct {
    const char* command;
    const char* value;
    std::uint32_t word;
  } cases[] = {
      {"Init Reg Read", "03000000", 0x03000000},
      {"Init Reg Read", "FFFFFF", 0x03000000},  // a read's value is not sent
      {"Interrupt Reg Write", "48000101", 0x48000101},
      {"Init Reg Write", "430001FF", 0x430001FF},
      {"Init Reg Write", "1FF", 0x430001FF},       // the data digits alone
      {"Init Reg Write", "7F0001FF", 0x430001FF},  // another command and address are dropped
      {"Init Reg Write", "1ff", 0x430001FF},
      {"Init Reg Write", "12G4", 0x43000012},
      {"Init Reg Write", "", 0x43000000},
      {"Init Reg Write", "zz", 0x43000000},
      {"SGT Reg Write", "ABCDEF0123456789", 0x54456789},  // the last eight digits, data bits only
      {"IO Write", "FF", 0x00000000},
      {"Simple Watchdog Refresh", "47000000", 0x00000000},  // its button sends its word
  };
  for (const auto& c : cases) EXPECT_EQ(rowWord(decodeRow(c.command), c.value), c.word) << c.command << c.value;
}

// waitMs reads a leading decimal number, allowing blanks around it and ignoring trailing text
// ("12ms" is 12). It rounds halves to the even neighbour (0.5 to 0, 1.5 to 2, 2.5 to 2, 3.5 to 4),
// turns negative and unreadable values into 0, and caps the result at kLongestWaitMs, which is
// 2^31 − 1.
TEST(HalderRunValues, WaitsAreDecimalMillisecondsRoundedHalfToEvenWithinTheTimersRange) {
  struct {
    const char* value;
    std::int64_t ms;
  } cases[] = {
      {"6", 6},
      {" 20 ", 20},
      {"2.5", 2},
      {"3.5", 4},
      {"0.5", 0},
      {"1.5", 2},
      {"12ms", 12},
      {"1e3", 1000},
      {"0", 0},
      {"-5", 0},
      {"", 0},
      {"abc", 0},
      {"&H10", 0},  // decimal only
      {"2147483647", kLongestWaitMs},
      {"2147483648", kLongestWaitMs},
      {"1e30", kLongestWaitMs},
  };
  for (const auto& c : cases) EXPECT_EQ(waitMs(c.value), c.ms) << c.value;
  EXPECT_EQ(kLongestWaitMs, 2147483647);
  // wholeDecimal reads numbers the same way: a heading text gives 0, a huge negative clamps at
  // −2^62, and 4.5 rounds half-to-even to 4.
  EXPECT_EQ(wholeDecimal("Start Index"), 0);
  EXPECT_EQ(wholeDecimal("-1e30"), -(std::int64_t{1} << 62));
  EXPECT_EQ(wholeDecimal("4.5"), 4);
}

// Unlike waitMs, isDecimalNumber wants the whole text to be one number. Spaces may surround it but
// tabs may not. A sign, a lone leading or trailing point and an exponent with digits are accepted;
// units, commas, inner blanks, a doubled sign and a bare exponent are not.
TEST(HalderRunValues, InsertWaitTakesOneDecimalNumber) {
  struct {
    const char* text;
    bool number;
  } cases[] = {{"6", true},    {" 6 ", true},  {"-3", true},    {"+2.5", true},  {".5", true},  {"5.", true},
               {"1e3", true},  {"1E-2", true}, {"", false},     {" ", false},    {".", false},  {"6ms", false},
               {"1,5", false}, {"6\t", false}, {"\t6", false},  {"&H10", false}, {"e3", false}, {"1e", false},
               {"1 0", false}, {"--1", false}, {"Value", false}};
  for (const auto& c : cases) EXPECT_EQ(isDecimalNumber(c.text), c.number) << '"' << c.text << '"';
}

// readBackText drops the reply's top byte and prints the 24 data bits as eight zero-padded hex
// digits. indexText pads rows below 10 with two blanks and prints larger rows as they are, with no
// limit at kIndexRows.
TEST(HalderRunValues, ReadBackAndIndexTexts) {
  EXPECT_EQ(readBackText(0xAB123456), "00123456");
  EXPECT_EQ(readBackText(0), "00000000");
  EXPECT_EQ(readBackText(0xFFFFFFFF), "00FFFFFF");
  struct {
    std::int64_t row;
    const char* text;
  } rows[] = {{0, "  0"}, {1, "  1"}, {9, "  9"}, {10, "10"}, {50, "50"}, {51, "51"}, {1234, "1234"}};
  for (const auto& r : rows) EXPECT_EQ(indexText(r.row), r.text) << r.row;
  EXPECT_EQ(kIndexRows, 51);
}

// The rows a run visits; "Stop Loop" is pressed once `stopAfter` rows have
// run (0: never). At most 40 rows are run.
std::vector<std::int64_t> visit(std::int64_t first, std::int64_t last, RowRun::Loop loop, int stopAfter,
                                std::vector<std::pair<std::int64_t, std::int64_t>>* repeats = nullptr) {
  // Runs at most 40 rows, so a loop that never ends still returns. Before each advance, the loop's
  // stopped flag is set once stopAfter rows have run, so the advance after row number stopAfter is
  // the first to see Stop Loop. Repeat steps are recorded with the block bounds they report.
  std::vector<std::int64_t> rows;
  RowRun run(first, last);
  while (!run.done() && rows.size() < 40) {
    rows.push_back(run.row());
    loop.stopped = stopAfter > 0 && static_cast<int>(rows.size()) >= stopAfter;
    const RowRun::Step step = run.advance(loop);
    if (step.kind == RowRun::Step::Kind::Repeat && repeats) repeats->push_back({step.first, step.last});
  }
  return rows;
}

// Loop initialisers give an enable flag, then the start and stop rows. In these cases a loop holds
// only when first ≤ start ≤ stop ≤ last. Otherwise rows run straight through and Stop Loop is
// ignored, as the "counts only with a loop that holds" case shows.
TEST(HalderRunLoops, ALoopRepeatsItsBlockUntilStopLoopEndsTheRun) {
  using Rows = std::vector<std::int64_t>;
  struct {
    const char* what;
    std::int64_t first, last;
    RowRun::Loop loop;
    int stopAfter;
    Rows rows;
  } cases[] = {
      {"no loop", 1, 5, {false, 2, 4}, 0, {1, 2, 3, 4, 5}},
      {"Stop Loop ends the run at the next check", 1, 5, {true, 2, 4}, 8, {1, 2, 3, 4, 2, 3, 4, 2}},
      {"Stop Loop before the block is reached", 1, 5, {true, 2, 4}, 1, {1}},
      {"a block that ends the sequence", 1, 3, {true, 1, 3}, 7, {1, 2, 3, 1, 2, 3, 1}},
      {"a block of one row", 1, 3, {true, 2, 2}, 5, {1, 2, 2, 2, 2}},
      {"start before the first row: ignored", 1, 5, {true, 0, 4}, 0, {1, 2, 3, 4, 5}},
      {"stop beyond the last row: ignored", 1, 5, {true, 2, 6}, 0, {1, 2, 3, 4, 5}},
      {"start after stop: ignored", 1, 5, {true, 4, 2}, 0, {1, 2, 3, 4, 5}},
      {"Stop Loop counts only with a loop that holds", 1, 5, {true, 0, 4}, 1, {1, 2, 3, 4, 5}},
      {"the heading row is never run", 0, 3, {false}, 0, {1, 2, 3}},
      {"no rows", 1, 0, {true, 1, 1}, 0, {}},
  };
  // Take "Stop Loop ends the run at the next check": rows 1 to 4 run, then the block returns to 2.
  // The flag is set after the eighth row visited (row 2), and that row's advance ends the run
  // instead of moving on to 3.
  for (const auto& c : cases) EXPECT_EQ(visit(c.first, c.last, c.loop, c.stopAfter), c.rows) << c.what;

  // With stopAfter 8, the block 2 to 4 is re-entered twice, after the fourth and seventh rows
  // visited, and each Repeat step reports the bounds 2 and 4.
  std::vector<std::pair<std::int64_t, std::int64_t>> repeats;
  visit(1, 5, {true, 2, 4}, 8, &repeats);
  EXPECT_EQ(repeats, (std::vector<std::pair<std::int64_t, std::int64_t>>{{2, 4}, {2, 4}}));
}

}  // namespace
}  // namespace quillet::halder
