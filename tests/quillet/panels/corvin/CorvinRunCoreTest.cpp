// The Corvin sequence run as logic: row values, what each row does with
// its parity, the rows of a segment with its loop, the stop conditions.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "quillet/panels/corvin/CorvinRun.h"
#include "quillet/panels/corvin/CorvinVocabulary.h"

namespace quillet::corvin {
namespace {

using Kind = RowStep::Kind;

// Each case expects the value of the text's leading hex digits. Spaces are skipped (" 4 1" gives
// 0x41) and parsing stops at the first non-hex character ("3z9" gives 3). No digits or a leading
// minus give 0. Seventeen digits overflow 64 bits, and the value holds at UINT64_MAX instead of
// wrapping.
TEST(CorvinRunValues, RegisterValuesAreLeadingHexDigitsThatNeverWrap) {
  struct {
    const char* text;
    std::uint64_t value;
  } cases[] = {{"", 0},        {"5", 5},       {"a5", 0xA5},     {"FF", 0xFF},
               {"0FF", 0xFF},  {"1FF", 0x1FF}, {"3z9", 3},       {"zz", 0},
               {" 4 1", 0x41}, {"-1", 0},      {"FFFF", 0xFFFF}, {"100000000000000FF", UINT64_MAX}};
  // The streamed text names the failing case in the output, since every case shares this one
  // EXPECT.
  for (const auto& c : cases) EXPECT_EQ(hexRowValue(c.text), c.value) << c.text;
}

// wholeNumber rounds halves to the even neighbour (2.5 gives 2, 3.5 gives 4, -0.5 gives 0). It
// keeps the number in front of a unit ("12ms" gives 12), reads "&H" as hex ("&H10" gives 16), and
// clamps far-out values to plus or minus 2^62 instead of overflowing.
TEST(CorvinRunValues, NumbersInTextsRoundHalfToEvenAndHoldAtTheirLimits) {
  struct {
    const char* text;
    std::int64_t value;
  } cases[] = {{"", 0},    {"Value", 0},     {"10", 10},   {"2.5", 2},   {"3.5", 4},          {"-0.5", 0},
               {"-7", -7}, {"70000", 70000}, {"12ms", 12}, {"&H10", 16}, {"1e30", 1LL << 62}, {"-1e30", -(1LL << 62)}};
  for (const auto& c : cases) EXPECT_EQ(wholeNumber(c.text), c.value) << c.text;
  // numberIn keeps the fraction that wholeNumber rounds away.
  EXPECT_EQ(numberIn("3.5"), 3.5);
}

// forbiddenCharacter gives nullopt for texts holding none of TAB, CR, LF or comma, the empty text
// included. "a,b\tc" holds both a comma and a TAB, and the comma is the one named.
TEST(CorvinRunValues, TextsASequenceFileCannotKeepAreNamed) {
  struct {
    const char* text;
    std::optional<std::string> named;
  } cases[] = {{"10", std::nullopt}, {"", std::nullopt}, {"1\t0", "TAB"},     {"1\r", "CR"},
               {"\n1", "LF"},        {"3,5", "comma"},   {"a,b\tc", "comma"}, {"Value in Hexa", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(forbiddenCharacter(c.text), c.named) << c.text;
  // The message picks the article from the name, so a comma is "a comma" but LF is "an LF".
  EXPECT_EQ(
      forbiddenCharacterMessage("comma"),
      "The value holds a comma, which a sequence file cannot keep in a value. Please enter the value without it.");
  EXPECT_EQ(forbiddenCharacterMessage("LF"),
            "The value holds an LF, which a sequence file cannot keep in a value. Please enter the value without it.");
}

// A Word row gets its command from the row's name and its data byte from the value's leading hex
// digits. A name outside the vocabulary, or an empty one, still plans a Word with command 0, and
// "7q" keeps only its digit 7.
TEST(CorvinRunRows, EachRowKindFromItsNameAndValue) {
  struct {
    const char* name;
    const char* value;
    Kind kind;
    int command, data;  // Word rows
  } words[] = {
      {"IO Read Low", "", Kind::Word, 0x23, 0x00},
      {"IO Read High", "80", Kind::Word, 0x23, 0x80},
      {"LIN 0 Write", "5", Kind::Word, 0x66, 0x05},  // parity off: bit 0 clear
      {"Mode RM Read Flag High", "80", Kind::Word, 0xDD, 0x80},
      {"Write RAM", "3C", Kind::Word, 0x00, 0x3C},  // outside the vocabulary: command 0
      {"", "", Kind::Word, 0x00, 0x00},
      {"CAN Write", "7q", Kind::Word, 0x60, 0x07},
  };
  for (const auto& c : words) {
    // Parity is passed as off, so none of these rows may carry a parity bit.
    const RowStep step = planRow(1, c.name, c.value, false);
    EXPECT_EQ(step.kind, c.kind) << c.name;
    EXPECT_EQ(step.command, c.command) << c.name;
    EXPECT_EQ(step.data, c.data) << c.name;
    EXPECT_FALSE(step.parityBit) << c.name;
  }

  // A Wait row keeps the whole number of its value as milliseconds, negative ones included. A
  // negative wait is what the message calls no wait. Parity on does not change the kind.
  const RowStep wait = planRow(1, "Wait", "250", true);
  EXPECT_EQ(wait.kind, Kind::Wait);
  EXPECT_EQ(wait.waitMs, 250);
  EXPECT_EQ(planRow(1, "Wait", "-3", false).waitMs, -3) << "no wait";

  const RowStep mode = planRow(1, "Special Mode", "2", true);
  EXPECT_EQ(mode.kind, Kind::SpecialMode);
  EXPECT_EQ(mode.specialMode, 2);

  // Here the watchdog mode 2 comes with the name "Enhanced 2", and the period code comes from the
  // value only when it is a period text. "500 ms", with its space, is not one, so periodCode stays
  // empty.
  const RowStep start = planRow(1, "Enhanced 2", "500ms", false);
  EXPECT_EQ(start.kind, Kind::WatchdogStart);
  EXPECT_EQ(start.watchdogMode, 2);
  EXPECT_EQ(start.periodCode, 7);
  EXPECT_EQ(planRow(1, "Simple WD", "500 ms", false).periodCode, std::nullopt) << "not a period text";

  // A watchdog button row plans the same step whatever its value holds.
  const RowStep button = planRow(1, "Stop Watchdog", "anything", false);
  EXPECT_EQ(button.kind, Kind::WatchdogButton);
  EXPECT_EQ(button.watchdogButton, 2);
}

// Two kinds of value stop the run: one that does not fit the data byte, whether or not the name is
// in the vocabulary, and a Special Mode outside 0 to 3. The Stop message names the row number
// passed in (4 here), the row's name and the value as typed.
TEST(CorvinRunRows, ValuesThatDoNotFitStopTheRunNamingTheRow) {
  struct {
    const char* name;
    const char* value;
    std::string message;
  } cases[] = {
      {"IO Write", "1FF",
       "Row 4 (IO Write): the value \"1FF\" does not fit the data byte (0 to FF). The run stops here."},
      {"Some Name", "100",
       "Row 4 (Some Name): the value \"100\" does not fit the data byte (0 to FF). The run stops here."},
      {"Special Mode", "4", "Row 4 (Special Mode): the mode \"4\" is not one of 0 to 3. The run stops here."},
      {"Special Mode", "-1", "Row 4 (Special Mode): the mode \"-1\" is not one of 0 to 3. The run stops here."},
      {"Special Mode", "55", "Row 4 (Special Mode): the mode \"55\" is not one of 0 to 3. The run stops here."},
  };
  for (const auto& c : cases) {
    const RowStep step = planRow(4, c.name, c.value, false);
    EXPECT_EQ(step.kind, Kind::Stop) << c.name << " " << c.value;
    EXPECT_EQ(step.message, c.message);
  }
  // A refused "Init Misc Write" switches nothing.
  const RowStep refused = planRow(1, "Init Misc Write", "140", false);
  EXPECT_EQ(refused.kind, Kind::Stop);
  // With parityOn unset, a caller that threads the flag keeps its parity as it was.
  EXPECT_FALSE(refused.parityOn);
  // The edges that fit.
  EXPECT_EQ(planRow(1, "IO Write", "FF", false).kind, Kind::Word);
  EXPECT_EQ(planRow(1, "Special Mode", "0", false).kind, Kind::SpecialMode);
  EXPECT_EQ(planRow(1, "Special Mode", "3", false).kind, Kind::SpecialMode);
}

// specialModeValue turns a recorded byte into the mode text of its top two bits. For example, 0x95
// is 1001 0101, so 0x95 >> 6 is 2 and the text is "2"; 0x65 (0110 0101) gives "1".
TEST(CorvinRunRows, ARecordedSecuredWriteRunsAsTheSameModeChange) {
  const std::pair<std::uint8_t, const char*> values[] = {{0x15, "0"}, {0x55, "1"}, {0x95, "2"},
                                                         {0x65, "1"}, {0xFF, "3"}, {0x00, "0"}};
  for (const auto& [written, value] : values) EXPECT_EQ(specialModeValue(written), value) << int(written);
  // Every byte a secured write can carry: its line goes to the mode of its bits 7-6.
  for (int written = 0; written <= 0xFF; ++written) {
    const RowStep step = planRow(3, kSpecialModeRow, specialModeValue(static_cast<std::uint8_t>(written)), false);
    // ASSERT stops at the first failing byte, so specialMode is never read from a step of another
    // kind.
    ASSERT_EQ(step.kind, Kind::SpecialMode) << written;
    EXPECT_EQ(step.specialMode, written >> 6) << written;
  }
}

// The caller threads parity: each planRow gets the current flag, and a step that reports parityOn
// changes it from that row on, the switching row included. Per the table's notes, the parity bit
// is 1 when the data byte has an even count of set bits. It lands in bit 0 of the command, turning
// 0x66 into 0x67 for data 0x05. Here "40" switches parity on and "0" switches it off.
TEST(CorvinRunRows, InitMiscWriteSwitchesParityFromItsOwnWriteOn) {
  // Rows in order, parity carried from row to row: the command each sends.
  struct {
    const char* name;
    const char* value;
    int command;
    bool parityAfter;
    std::optional<std::uint8_t> parityBit;
  } rows[] = {
      {"LIN 0 Write", "5", 0x66, false, std::nullopt},
      {"Init Misc Write", "40", 0x50, true, 0},          // 0x40: one bit set, parity bit 0
      {"LIN 0 Write", "5", 0x67, true, 1},               // 0x05: two bits set, parity bit 1
      {"LIN 0 Read Low", "", 0x27, true, std::nullopt},  // reads carry the read bit only
      {"Special Mode", "1", 0x00, true, std::nullopt},
      {"Init Misc Write", "0", 0x50, false, std::nullopt},
      {"LIN 0 Write", "5", 0x66, false, std::nullopt},
  };
  // The flag starts off, as at the start of a run.
  bool parity = false;
  for (const auto& r : rows) {
    const RowStep step = planRow(1, r.name, r.value, parity);
    // Only a step that sets parityOn changes the flag; every other row leaves it as it was.
    if (step.parityOn) parity = *step.parityOn;
    EXPECT_EQ(step.command, r.command) << r.name << " " << r.value;
    EXPECT_EQ(parity, r.parityAfter) << r.name << " " << r.value;
    EXPECT_EQ(step.parityBit, r.parityBit) << r.name << " " << r.value;
  }
}

// The rows a segment runs, given when "Stop Loop" is pressed (after that
// many rows have run; -1: never, then the list is cut at `limit`).
std::vector<std::int64_t> rowsRun(Segment s, Segment::Loop loop, int stopAfter, int limit = 12,
                                  std::vector<Segment::Repeat>* repeats = nullptr) {
  std::vector<std::int64_t> out;
  // The limit cuts runs that would never end, such as a one-row loop that is never stopped.
  while (!s.done() && static_cast<int>(out.size()) < limit) {
    out.push_back(s.row());
    // Clearing mayRepeat once stopAfter rows have run stands for pressing "Stop Loop". The advance
    // call right after already sees it.
    if (stopAfter >= 0 && static_cast<int>(out.size()) >= stopAfter) loop.mayRepeat = false;
    // advance returns a Repeat only when it jumps back, and the jump is recorded only when the
    // caller passes a vector.
    if (auto r = s.advance(loop); r && repeats) repeats->push_back(*r);
  }
  return out;
}

TEST(CorvinRunRows, ALoopRepeatsItsBlockUntilStoppedAndOnlyWhenTheSegmentHoldsItWhole) {
  using Rows = std::vector<std::int64_t>;
  std::vector<Segment::Repeat> repeats;
  // The loop is 2 to 4 with a stop after 7 rows. Rows 1 to 4 run and the block 2 to 4 repeats
  // once. At the seventh row (4) mayRepeat is cleared, so the run goes on to 5. The single jump is
  // recorded as first 2, last 4.
  EXPECT_EQ(rowsRun(Segment(1, 5), {true, 2, 4}, 7, 12, &repeats), (Rows{1, 2, 3, 4, 2, 3, 4, 5}));
  ASSERT_EQ(repeats.size(), 1u);
  EXPECT_EQ(repeats[0].first, 2);
  EXPECT_EQ(repeats[0].last, 4);

  struct {
    const char* what;
    Segment segment;
    Segment::Loop loop;
    Rows rows;
  } cases[] = {
      {"off", Segment(1, 5), {false, 2, 4}, {1, 2, 3, 4, 5}},
      {"stop beyond the segment", Segment(1, 3), {true, 2, 4}, {1, 2, 3}},
      {"start before the segment", Segment(3, 6), {true, 2, 4}, {3, 4, 5, 6}},
      {"stopped from the start", Segment(1, 4), {true, 2, 3, false}, {1, 2, 3, 4}},
      {"start above stop", Segment(1, 5), {true, 4, 2}, {1, 2, 3, 4, 5}},
      {"one row", Segment(1, 3), {true, 2, 2}, {1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
      {"rows before 1 are not rows", Segment(-3, 2), {true, 0, 1}, {1, 2}},
      {"empty segment", Segment(4, 3), {true, 4, 3}, {}},
  };
  // Every case runs to its end, with no stop pressed. The loop only acts when Start and Stop both
  // lie inside the segment with Start not above Stop. Rows below 1 are skipped, the empty segment
  // 4 to 3 runs nothing, and the one-row loop repeats row 2 until the limit of 12.
  for (const auto& c : cases) EXPECT_EQ(rowsRun(c.segment, c.loop, -1), c.rows) << c.what;
}

// pickLoopRow fills the field the third member of LoopFields points at (true: Start), then flips
// it. A pick that leaves Stop below Start raises Stop to Start's text. For example, Stop "x" on
// its own reads as 0 and stays; picking 1 into it is below 2.5, so Stop becomes "2.5".
TEST(CorvinRunLoopFields, SelectionsFillStartThenStopAndStopNeverStaysBelowStart) {
  struct {
    LoopFields before;
    std::vector<std::int64_t> rows;  // selected in turn
    LoopFields after;
  } cases[] = {
      {{"Start Index", "Stop Index", true}, {3, 7}, {"3", "7", true}},
      {{"Start Index", "Stop Index", true}, {3, 7, 5}, {"5", "7", false}},
      {{"Start Index", "Stop Index", true}, {7, 3}, {"7", "7", true}},  // 3 raised to Start at once
      {{"2.5", "x", false}, {1}, {"2.5", "2.5", true}},                 // Start's number, as it reads
      {{"&H10", "4", true}, {0}, {"0", "4", false}},
  };
  for (const auto& c : cases) {
    LoopFields f = c.before;
    for (std::int64_t row : c.rows) pickLoopRow(f, row);
    EXPECT_EQ(f, c.after) << c.before.start << " " << c.before.stop << " " << c.rows.size();
  }

  struct {
    const char *start, *stop;
    std::optional<std::string> raised;
  } stops[] = {{"3", "7", std::nullopt}, {"7", "3", "7"},           {"7", "7", std::nullopt},
               {"x", "y", std::nullopt}, {"&H10", "15", "16"},      {"2.5", "2", "2.5"},
               {"1e20", "0", "1e+20"},   {"-3", "x", std::nullopt}, {"4", "-1", "4"}};
  // raisedStop gives a new Stop text only when Stop reads below Start, written as Start's number:
  // "&H10" gives "16", and "1e20" gives "1e+20". Texts that are not numbers read as 0, so "x"
  // against "y" needs nothing, while "-1" under "4" is raised to "4".
  for (const auto& c : stops) EXPECT_EQ(raisedStop(c.start, c.stop), c.raised) << c.start << " " << c.stop;
}

// pickLoadedRows picks rows 0 to rows-1 in order, as single picks would. For example, four rows on
// a fresh panel fill Start 0, Stop 1, Start 2, Stop 3, leaving {"2","3",true}. An odd count ends
// on a Start that raises the Stop before it; 1001 rows end with Start 1000 and Stop 999 raised to
// 1000.
TEST(CorvinRunLoopFields, ALoadPicksEachRowItAddsHeaderRowFirst) {
  struct {
    LoopFields before;
    std::int64_t rows;  // loaded, the header row included
    LoopFields after;
  } cases[] = {
      // The header and three rows into a fresh panel: Start 2, Stop 3, and
      // the next selection fills Start.
      {{"Start Index", "Stop Index", true}, 4, {"2", "3", true}},
      {{"Start Index", "Stop Index", true}, 3, {"2", "2", false}},
      {{"Start Index", "Stop Index", true}, 1, {"0", "Stop Index", false}},
      {{"Start Index", "Stop Index", true}, 0, {"Start Index", "Stop Index", true}},
      // After one pick by hand the load's picks start with Stop; a Stop
      // raised on the way is set again by the later picks.
      {{"7", "7", false}, 4, {"3", "3", false}},
      {{"7", "9", false}, 1, {"7", "7", true}},
      {{"1", "2", true}, 1001, {"1000", "1000", false}},
  };
  for (const auto& c : cases) {
    LoopFields f = c.before;
    pickLoadedRows(f, c.rows);
    EXPECT_EQ(f, c.after) << c.before.start << " " << c.before.stop << " " << c.rows;
  }
}

// The first argument picks which line decides: false means the second argument, true means the
// third. The other line's state makes no difference.
TEST(CorvinRunConditions, AConditionWaitsForItsOwnLine) {
  EXPECT_TRUE(conditionMet(false, true, false));
  EXPECT_FALSE(conditionMet(false, false, true));
  EXPECT_TRUE(conditionMet(true, false, true));
  EXPECT_FALSE(conditionMet(true, true, false));
}

// One-digit row numbers get two leading spaces; two-digit numbers are not padded.
TEST(CorvinRunText, RowNumberTexts) {
  std::map<int, std::string> cases{{0, "  0"}, {2, "  2"}, {9, "  9"}, {10, "10"}, {41, "41"}};
  for (const auto& [row, text] : cases) EXPECT_EQ(rowNumberText(row), text);
}

}  // namespace
}  // namespace quillet::corvin
