// The Corvin core of the test mode: the pending words and which action
// prepared them, the trimming bytes, the TXD-low caption, the threshold
// labels, the FlagSel list and number, and the scan pattern.
#include <gtest/gtest.h>

#include "quillet/panels/corvin/CorvinTestWords.h"

namespace quillet::corvin::testmode {

// Found by argument lookup, so failures print the words.
std::ostream& operator<<(std::ostream& out, const Word& w);
// Prints a word as its two bytes in hex, so {0x42, 0x40} shows as (42,40), then puts the stream
// back to decimal for the rest of the failure message.
std::ostream& operator<<(std::ostream& out, const Word& w) {
  return out << std::hex << "(" << int(w.command) << "," << int(w.data) << ")" << std::dec;
}

namespace {

// Each case runs its actions on fresh words, then asks for a threshold send. It succeeds only when
// no other action follows the last selection; threshold sends may follow it. A canLin, thermal,
// test, pattern word or trimming clears the selection, and a selection made after trimming is
// pending again.
TEST(CorvinTestWords, OnlyAThresholdSelectionLeftPendingCanBeSent) {
  enum Action { Select7, CanLin3, Thermal, Test0, Pattern40, Trim, SendThreshold };
  const auto act = [](TestModeWords& w, Action a) {
    switch (a) {
      case Select7: w.selectThreshold(7); break;
      case CanLin3: w.canLin(3); break;
      case Thermal: w.thermal(true); break;
      case Test0: w.test(0); break;
      case Pattern40: w.patternWord({0x00, 0x40}); break;  // the last pattern word with "1 - 5V"
      case Trim: w.trimming(0x21, 0x00); break;
      case SendThreshold: w.prepareThresholdSend(); break;
    }
  };
  struct {
    std::vector<Action> actions;
    bool sendable;
  } cases[] = {
      {{}, false},
      {{Select7}, true},
      {{Select7, SendThreshold}, true},  // a sent selection stays pending
      {{Select7, CanLin3}, false},
      {{Select7, Thermal}, false},
      {{Select7, Test0}, false},
      {{Select7, Pattern40}, false},  // its data byte 0x40 is no selection
      {{Select7, Trim}, false},
      {{Trim, Select7}, true},
  };
  for (const auto& c : cases) {
    TestModeWords w;
    for (Action a : c.actions) act(w, a);
    EXPECT_EQ(w.prepareThresholdSend(), c.sendable) << c.actions.size();
    // A pending selection of 7 gives the threshold word (0x42,0x40) followed by (0x44,7), the
    // selection being the second word's data.
    if (c.sendable) {
      EXPECT_EQ(w.first(), (Word{0x42, 0x40}));
      EXPECT_EQ(w.second(), (Word{0x44, 7}));
    }
  }
}

// words() lists command, data, command, data, all zero before any action. Each action rewrites the
// first word and sets the second word's data only if it has a parameter: canLin(12) gives
// 0x42,0x10,0x44,12, and thermal(false) sets that data to 0. The test number steps the first data
// by 0x10, from 0x60 for test 1 to 0x80 for test 3.
TEST(CorvinTestWords, EachActionFillsTheWordsItNeedsAndKeepsTheRest) {
  TestModeWords w;
  EXPECT_EQ(w.words(), (std::array<Integer, 4>{0, 0, 0, 0}));
  w.canLin(12);
  EXPECT_EQ(w.words(), (std::array<Integer, 4>{0x42, 0x10, 0x44, 12}));
  w.thermal(false);
  EXPECT_EQ(w.words(), (std::array<Integer, 4>{0x42, 0x30, 0x44, 0}));
  w.thermal(true);
  EXPECT_EQ(w.first(), (Word{0x42, 0x31}));
  w.selectThreshold(18);
  w.test(2);
  EXPECT_EQ(w.words(), (std::array<Integer, 4>{0x42, 0x70, 0x44, 18})) << "the parameter stays";
  w.test(1);
  EXPECT_EQ(w.first(), (Word{0x42, 0x60}));
  w.test(3);  // the pattern's button: its words follow
  EXPECT_EQ(w.first(), (Word{0x42, 0x80}));
  w.trimming(0x26, 0xFE);
  EXPECT_EQ(w.words(), (std::array<Integer, 4>{0x42, 0x26, 0x44, 0xFE}));
}

// Each case gives the six trimming choices in the struct's order and the two bytes built from
// them.
TEST(CorvinTestWords, TrimmingBytesFromTheChoices) {
  struct {
    Trimming t;
    std::uint8_t byte1, byte2;
  } cases[] = {
      {{}, 0x21, 0x00},                         // "CorvinA", "5 V", "  -", "00", "LIN 0", "No effect"
      {{3, true, 7, 3, false, 2}, 0x26, 0xFE},  // "CorvinC D", "3.3 V", "-5%", "11", "LIN 1", "Read"
      {{1, false, 3, 1, true, 3}, 0x23, 0x6B},  // "CorvinB", "5 V", "+15%", "01", "LIN 0", "Write2fuse"
      {{2, true, 4, 2, true, 1}, 0x24, 0x91},   // "CorvinC S", "3.3 V", "-20%", "10", "LIN 0", "Write2prg"
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trimmingByte1(c.t), c.byte1);
    EXPECT_EQ(trimmingByte2(c.t), c.byte2);
  }
  // The caption grows with the bar value. 100 gives ~129 µs, and 133 gives ~170 µs, the caption
  // the test-mode window shows before its bar is moved.
  struct {
    int value;
    const char* caption;
  } txd[] = {{100, "~ 129 \u00B5s"},
             {101, "~ 130 \u00B5s"},
             {133, "~ 170 \u00B5s"},
             {150, "~ 192 \u00B5s"},
             {170, "~ 217 \u00B5s"}};
  for (const auto& c : txd) EXPECT_EQ(txdLowCaption(c.value), c.caption);
}

// There are 19 entries, numbered 0 to 18. Each label joins two names with \r\n\r\n, and MISO is
// the second label. An entry without a second name keeps the break with nothing after it.
TEST(CorvinTestWords, ThresholdLabelsPutMisoAboveRxd) {
  ASSERT_EQ(thresholds().size(), 19u);
  EXPECT_EQ(
      thresholdLabels(0),
      (ThresholdLabels{"Vdd5thr1\r\n\r\nVdd5thr2", "MISO\r\n\r\nRXD",
                       "Threshold 1  from VDD (5V - normal mode)\r\n\r\nThreshold 2  from VDD (5V - normal mode)"}));
  EXPECT_EQ(thresholdLabels(9),
            (ThresholdLabels{"RXc sense\r\n\r\n", "MISO\r\n\r\n", "RXcan sense output input threshold\r\n\r\n"}));
  EXPECT_EQ(thresholdLabels(18), (ThresholdLabels{"BIAS_STP\r\n\r\n", "MISO\r\n\r\n", "\r\n\r\n"}));
  EXPECT_EQ(std::string(thresholds()[14].listText),
            "Resdet 68K Ohms resistor comparator output and Dbg pin input threshold (~9V)");
  EXPECT_EQ(thresholdLabels(19), ThresholdLabels{});
}

// An entry is its number padded to two characters, then " - " and the description, which may be
// empty, as for 5. A number past the list, such as 55, gives an empty string.
TEST(CorvinTestWords, FlagSelEntriesAndNumbers) {
  EXPECT_EQ(flagSelEntry(0), " 0 - Threshold 1  from VDD (5V \u2013 normal mode)");
  EXPECT_EQ(flagSelEntry(5), " 5 - ");
  EXPECT_EQ(flagSelEntry(23), "23 - Timer oscillator signal (50us \u2013 20KHz)");
  EXPECT_EQ(flagSelEntry(54), "54 - LIN1 output signal on when detecting DPI");
  EXPECT_EQ(flagSelEntry(55), "");

  // Only the leading number is read (" 7x" is 7), and fractions round half to even (2.5 to 2, 3.5
  // to 4). &H marks hex. Empty text, text that is not a number, and text beyond the 32-bit range
  // give 0.
  struct {
    const char* text;
    std::int32_t value;
  } numbers[] = {{"5", 5},    {"63", 63},        {"", 0},    {"abc", 0},   {" 7x", 7},
                 {"2.5", 2},  {"3.5", 4},        {"-1", -1}, {"&H3F", 63}, {"2147483647", 2147483647},
                 {"1e10", 0}, {"-2147483649", 0}};
  for (const auto& n : numbers) EXPECT_EQ(flagSelValue(n.text), n.value) << n.text;
}

// Only the second and last words are checked per case. FlagSel's low six bits land in bits 7 to 12
// of the second word, which also has a fixed 0x01: 5 gives (0x02,0x81) and 0x2A gives (0x15,0x01).
// The second to fourth options add 0x10, 0x20 and 0x40 to its data, and the first option sets the
// last word's 0x40.
TEST(CorvinTestWords, TheScanPatternPlacesFlagSelAndTheOptionBits) {
  const ScanOptions defaults;
  EXPECT_EQ(
      scanPattern(5, defaults),
      (std::array<Word, 6>{{{0x00, 0x00}, {0x02, 0x81}, {0x08, 0x24}, {0x01, 0x00}, {0x2A, 0x00}, {0x00, 0x40}}}));
  struct {
    std::int32_t flagSel;
    ScanOptions options;
    Word second, last;
  } cases[] = {
      {63, defaults, {0x1F, 0x81}, {0x00, 0x40}},
      {0, {false, false, false, false}, {0x00, 0x01}, {0x00, 0x00}},
      {-1, defaults, {0x1F, 0x81}, {0x00, 0x40}},  // two's complement bits 0-5
      {-64, defaults, {0x00, 0x01}, {0x00, 0x40}},
      {64, defaults, {0x00, 0x01}, {0x00, 0x40}},  // bit 6 and above are not carried
      {0, {true, true, false, false}, {0x00, 0x11}, {0x00, 0x40}},
      {0, {true, false, true, false}, {0x00, 0x21}, {0x00, 0x40}},
      {0, {true, false, false, true}, {0x00, 0x41}, {0x00, 0x40}},
      {0x2A, {true, false, false, false}, {0x15, 0x01}, {0x00, 0x40}},
  };
  for (const auto& c : cases) {
    const auto words = scanPattern(c.flagSel, c.options);
    EXPECT_EQ(words[1], c.second) << c.flagSel;
    EXPECT_EQ(words[5], c.last) << c.flagSel;
  }
}

}  // namespace
}  // namespace quillet::corvin::testmode
