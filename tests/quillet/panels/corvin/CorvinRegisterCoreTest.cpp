// The Corvin core of the registers at addresses 10 to 20: option fields,
// timer choices, the Mode register's low-power cells and mode names, the
// device identification text, and the reads with their "Read all" runs,
// ">All" rows and automatic-read boxes.
#include <gtest/gtest.h>

#include "quillet/panels/corvin/CorvinFields.h"
#include "quillet/panels/corvin/CorvinReads.h"

namespace quillet::corvin {
namespace {

// withTimerChoice writes the item's PRE and TIM bits into the combo's field and keeps every other
// bit. Wd uses bits 0-4, so 0xE0 with item 31 becomes 0xFF. Items outside the list leave the byte
// unchanged.
TEST(CorvinTimers, TheItemIndexGivesPreAndTimAndLeavesTheOtherField) {
  struct {
    TimerCombo combo;
    int item;
    std::uint8_t before, after;
  } cases[] = {
      {TimerCombo::Wd, 12, 0x00, 0x03},      // "20 ms": PRE 3, TIM 0
      {TimerCombo::ImcuStp, 7, 0x03, 0xE3},  // "32 ms": PRE 3, TIM 1
      {TimerCombo::Wd, 31, 0xE0, 0xFF},      // "512 ms" fills bits 0-4 only
      {TimerCombo::Wd, 0, 0xFF, 0xE0},        {TimerCombo::ImcuStp, 0, 0xFF, 0x1F},
      {TimerCombo::Fwu, 0, 0xFF, 0xF0},        // "48 ms"
      {TimerCombo::WdStp, 0, 0xF0, 0x00},      // "12 ms / 48 ms"
      {TimerCombo::Fwu, 7, 0x00, 0x0B},        // "542 ms": PRE 3, TIM 1, whatever the text says
      {TimerCombo::Fwu, 11, 0x00, 0x0D},       // "2096 ms": PRE 5, TIM 1
      {TimerCombo::CycSense, 15, 0x0F, 0xFF},  // PRE 7 in bits 4-6, TIM in bit 7
      {TimerCombo::CycInt, 1, 0xF0, 0xF8},     // TIM in bit 3
      {TimerCombo::WdStp, 5, 0x00, 0xA0},      // PRE 2, TIM 1
      {TimerCombo::Wd, 32, 0x5A, 0x5A},        // past the list: nothing
      {TimerCombo::Fwu, -1, 0x5A, 0x5A},
  };
  // The frame name from timerField labels a failing case.
  for (const auto& c : cases)
    EXPECT_EQ(withTimerChoice(c.before, c.combo, c.item), c.after) << timerField(c.combo).frame << " item " << c.item;
}

// Each combo's field gives a timer index, an item list, a prompt and a last item. Prompts are
// compared exactly, trailing spaces included. Wd has 32 items, so item 32 in the test above is one
// past the end.
TEST(CorvinTimers, ListsPromptsAndRegisters) {
  struct {
    TimerCombo combo;
    int timer;
    std::size_t items;
    const char* prompt;
    const char* last;
  } cases[] = {{TimerCombo::ImcuStp, 0, 8, "Select I MCU STP Timing", "32 ms"},
               {TimerCombo::Wd, 0, 32, "Select WD Timer ", "512 ms"},
               {TimerCombo::CycSense, 1, 16, "Select CYC SENSE timing", "512 ms"},
               {TimerCombo::CycInt, 1, 16, "Select CYC INT", "1024 ms"},
               {TimerCombo::WdStp, 2, 16, "Select WD Stop / Flash timing", "2048 ms / 32768 ms "},
               {TimerCombo::Fwu, 2, 16, "Select FWU timing", "8192 ms"}};
  for (const auto& c : cases) {
    const TimerField& f = timerField(c.combo);
    EXPECT_EQ(f.timer, c.timer) << c.prompt;
    EXPECT_EQ(f.items.size(), c.items) << c.prompt;
    EXPECT_STREQ(f.prompt, c.prompt);
    EXPECT_STREQ(f.items.back(), c.last);
  }
  EXPECT_STREQ(timerField(TimerCombo::Wd).items[12], "20 ms");
  EXPECT_STREQ(timerField(TimerCombo::Fwu).items[7], "542 ms");
}

TEST(CorvinOptionFields, OptionsWriteTheirCodesAndCellsSelectThemBack) {
  // Regulator: "OC monitoring ON, disable the 5V CAN regulator" and Vaux 6.
  std::uint8_t reg = withOption(0, *fieldOfOption(kRegulatorFields, 3), 3);
  reg = withOption(reg, *fieldOfOption(kRegulatorFields, 6), 6);
  EXPECT_EQ(reg, 0x98);
  // A cell with no field returns nullptr, so callers must check the result before passing it to
  // optionHeld.
  EXPECT_EQ(fieldOfCell(kRegulatorFields, 5), nullptr) << "cell 5 has no aid";

  struct {
    OptionFields fields;
    int option;
    std::uint8_t before, after;
  } writes[] = {
      {kCanFields, 1, 0x00, 0x01},  {kCanFields, 0, 0xFF, 0xFE}, {kCanFields, 3, 0x00, 0x08},
      {kCanFields, 6, 0x00, 0x20},  {kCanFields, 7, 0x00, 0x30},  // both "SLOW": codes 2 and 3
      {kCanFields, 11, 0x0F, 0xCF}, {kIoFields, 15, 0x00, 0xC0}, {kIoFields, 5, 0xFF, 0xF7},
      {kLinFields, 3, 0xC5, 0xF5},  // "Fast": cells 4 and 5, the others stay
      {kLinFields, 7, 0x05, 0xC5},  {kLinFields, 0, 0x35, 0x05},
  };
  // For example, CAN options 6 and 7 write 0x20 and 0x30 into the same two bits. LIN option 3
  // turns 0xC5 into 0xF5, setting bits 4-5 and keeping the rest.
  for (const auto& w : writes)
    EXPECT_EQ(withOption(w.before, *fieldOfOption(w.fields, w.option), w.option), w.after) << w.option;

  struct {
    OptionFields fields;
    int cell;
    std::uint8_t value;
    int option;
  } reads[] = {
      {kIoFields, 5, 0x20, 10},  // I/O cell 5 alone: pin 2 "N/A"
      {kIoFields, 0, 0x03, 3},        {kCanFields, 0, 0x01, 1},       {kCanFields, 3, 0x08, 3},
      {kCanFields, 6, 0x40, 9},       {kLinFields, 5, 0x20, 2},  // LIN cell 5: "N/A"
      {kRegulatorFields, 7, 0x80, 6}, {kRegulatorFields, 3, 0x08, 1},
  };
  // fieldOfCell finds the field that contains a cell, and optionHeld turns the byte's bits in that
  // field back into an option index.
  for (const auto& r : reads) {
    const OptionField* f = fieldOfCell(r.fields, r.cell);
    ASSERT_NE(f, nullptr) << r.cell;
    EXPECT_EQ(optionHeld(*f, r.value), r.option) << r.cell;
  }
  EXPECT_EQ(fieldOfCell(kCanFields, 1), nullptr);
  EXPECT_EQ(fieldOfCell(kCanFields, 2), nullptr);
  EXPECT_EQ(fieldOfCell(kLinFields, 1), nullptr);
}

// Sleep has features only in boxes 0 and 1 (cells 4 and 3), while stop uses cells 6 down to 3. Any
// box without a feature, including box 4, gives -1.
TEST(CorvinModeRegister, LowPowerFeatureCellsByMode) {
  const int sleep[] = {4, 3, -1, -1};
  const int stop[] = {6, 5, 4, 3};
  for (int box = 0; box < 4; ++box) {
    EXPECT_EQ(lowPowerFeatureCell(true, box), sleep[box]) << box;
    EXPECT_EQ(lowPowerFeatureCell(false, box), stop[box]) << box;
  }
  EXPECT_EQ(lowPowerFeatureCell(false, 4), -1);
}

// modeNameLabel returns label 8 to 13. The bounds are asserted before the label is used, so that
// subtracting kFirstModeLabel indexes kModeNames in range. Both 0x80 and 0xFF name Stop, and both
// 0x00 and 0x03 name Init.
TEST(CorvinModeRegister, TheReadHighNamesTheMode) {
  struct {
    std::uint8_t data;
    const char* name;
  } cases[] = {{0x1B, "Normal Mode"},
               {0x03, "Init Mode"},
               {0x00, "Init Mode"},
               {0x0B, "Flash Mode"},
               {0x13, "Normal Request Mode"},
               {0x80, "Low Power Vdd On Mode (Stop)"},
               {0xFF, "Low Power Vdd On Mode (Stop)"},
               {0x20, "Other Mode"},
               {0x78, "Other Mode"}};
  for (const auto& c : cases) {
    const int label = modeNameLabel(c.data);
    ASSERT_GE(label, 8);
    ASSERT_LE(label, 13);
    EXPECT_STREQ(kModeNames[label - kFirstModeLabel], c.name) << int(c.data);
  }
}

// deviceIdText turns the identification byte into text, and 0x00 gives the set-up warning.
TEST(CorvinDeviceId, TheIdentificationByteAsText) {
  struct {
    std::uint8_t id;
    const char* text;
  } cases[] = {{0xE9, "5V - CorvinCD - v2.0"},   {0x18, "3.3V - CorvinA - v4.-1"},
               {0x47, "3.3V - CorvinCS - v1.6"}, {0x00, "Make sure set up is correct"},
               {0x80, "5V - CorvinA - v1.-1"},   {0x32, "3.3V - CorvinB - v3.1"}};
  for (const auto& c : cases) EXPECT_EQ(deviceIdText(c.id), c.text) << int(c.id);
}

// The command rises by 2 per register: a low read of register 10 is 0x15 and of 13 is 0x15 + 6 =
// 0x1B. A low and a high read of one register share a command, 0x1D for register 14, and differ
// only in the data, 0x00 against 0x80.
TEST(CorvinReads, CommandsDataNamesAndValues) {
  struct {
    Read read;
    std::uint8_t command, data;
    const char* name;
    const char* value;
  } cases[] = {{{10, Op::ReadLow}, 0x15, 0x00, "Timer 0 Read Low", ""},
               {{13, Op::ReadLow}, 0x1B, 0x00, "Wd Refresh Read Low", ""},
               {{14, Op::ReadHigh}, 0x1D, 0x80, "Mode RM Read High", "80"},
               {{18, Op::ReadHigh}, 0x25, 0x80, "Interrupts Read High", "80"},
               {{20, Op::ReadLow}, 0x29, 0x00, "LIN 1 Read Low", ""},
               {{14, Op::ReadFlagLow}, 0xDD, 0x00, "Mode RM Read Flag Low", ""},
               {{18, Op::ReadFlagHigh}, 0xE5, 0x80, "Interrupts Read Flag High", "80"},
               {{20, Op::ReadFlagLow}, 0xE9, 0x00, "LIN 1 Read Flag Low", ""},
               {kGeneralFlags, 0xBF, 0x00, "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(commandOf(c.read), c.command) << c.name;
    EXPECT_EQ(dataOf(c.read), c.data) << c.name;
    EXPECT_EQ(nameOf(c.read), c.name);
    EXPECT_EQ(valueOf(c.read), c.value) << c.name;
  }
}

// The (command, data) words of a plan.
std::vector<std::pair<int, int>> words(const ReadAllPlan& plan) {
  std::vector<std::pair<int, int>> out;
  for (const Read& r : plan.reads) out.emplace_back(commandOf(r), dataOf(r));
  return out;
}
using Words = std::vector<std::pair<int, int>>;

// Each plan carries its reads and checkAfter, the count of reads after which the adapter failure
// is tested. CorvinCD's low plan has 16 reads and a check after 2; CorvinA has 13, starting at
// register 5.
TEST(CorvinReads, ReadAllRunsByDevice) {
  EXPECT_EQ(words(readAllLow(Variant::CorvinCD)), (Words{{0x01, 0},
                                                         {0x0B, 0},
                                                         {0x0D, 0},
                                                         {0x0F, 0},
                                                         {0x11, 0},
                                                         {0x13, 0},
                                                         {0x15, 0},
                                                         {0x17, 0},
                                                         {0x19, 0},
                                                         {0x1B, 0},
                                                         {0x1F, 0},
                                                         {0x21, 0},
                                                         {0x23, 0},
                                                         {0x25, 0},
                                                         {0x27, 0},
                                                         {0x29, 0}}));
  EXPECT_EQ(readAllLow(Variant::CorvinCD).checkAfter, 2u) << "after MUX and Init Vreg";
  const ReadAllPlan a = readAllLow(Variant::CorvinA);
  EXPECT_EQ(a.reads.front(), (Read{5, Op::ReadLow})) << "no MUX on CorvinA";
  EXPECT_EQ(a.reads.size(), 13u);
  EXPECT_EQ(a.checkAfter, 1u);
  EXPECT_EQ(readAllLow(Variant::CorvinCS).reads.back(), (Read{19, Op::ReadLow}));

  EXPECT_EQ(words(readAllHigh(Variant::CorvinCD)),
            (Words{{0x1D, 0x80}, {0x21, 0x80}, {0x23, 0x80}, {0x25, 0x80}, {0x27, 0x80}, {0x29, 0x80}}));
  EXPECT_EQ(words(readAllHigh(Variant::CorvinB)), (Words{{0x1D, 0x80}, {0x21, 0x80}, {0x23, 0x80}, {0x25, 0x80}}));
  EXPECT_EQ(readAllHigh(Variant::CorvinB).checkAfter, 1u);

  EXPECT_EQ(words(readAllFlags(Variant::CorvinB)), (Words{{0xDF, 0x00},
                                                          {0xE1, 0x00},
                                                          {0xE3, 0x00},
                                                          {0xE5, 0x00},
                                                          {0xDD, 0x80},
                                                          {0xDF, 0x80},
                                                          {0xE1, 0x80},
                                                          {0xE3, 0x80},
                                                          {0xE5, 0x80}}));
  // Flag plans differ by variant: CorvinCS has 10 reads, CorvinB has 9, and CorvinCD includes LIN
  // 1's flag low at index 5.
  EXPECT_EQ(words(readAllFlags(Variant::CorvinCS)).size(), 10u);
  EXPECT_EQ(readAllFlags(Variant::CorvinCD).reads[5], (Read{20, Op::ReadFlagLow}));
  EXPECT_EQ(readAllFlags(Variant::CorvinCD).checkAfter, 1u);

  // variantOfOption covers opt_vb indices 2 to 7. Options 1 and 8 give no variant, and each
  // variant tells whether it has MUX and each LIN.
  struct {
    int option;
    bool mux, lin0, lin1;
  } variants[] = {{2, true, true, true},    {3, true, true, false},  {4, true, false, false},
                  {5, false, false, false}, {6, true, false, false}, {7, true, false, false}};
  for (const auto& v : variants) {
    const auto variant = variantOfOption(v.option);
    ASSERT_TRUE(variant) << v.option;
    EXPECT_EQ(hasMux(*variant), v.mux) << v.option;
    EXPECT_EQ(hasLin0(*variant), v.lin0) << v.option;
    EXPECT_EQ(hasLin1(*variant), v.lin1) << v.option;
  }
  EXPECT_FALSE(variantOfOption(1));
  EXPECT_FALSE(variantOfOption(8));
}

// Joins each row's name and value with "|" so that a whole tab's rows compare as one vector.
std::vector<std::string> names(const std::vector<Read>& rows) {
  std::vector<std::string> out;
  for (const Read& r : rows) out.push_back(nameOf(r) + "|" + valueOf(r));
  return out;
}

// The ">All" rows are fixed per tab and do not depend on the variant.
TEST(CorvinReads, TheAllRowsOfEachTab) {
  EXPECT_EQ(
      names(allLowRows()),
      (std::vector<std::string>{"MUX Read Low|", "Init Vreg Read Low|", "Init Wdog Read Low|", "Init Lin IO Read Low|",
                                "Init Misc Read Low|", "Spe Mode Read Low|", "Timer 0 Read Low|", "Timer 1 Read Low|",
                                "Timer 2 Read Low|", "Wd Refresh Read Low|", "Regulator Read Low|", "CAN Read Low|",
                                "IO Read Low|", "Interrupts Read Low|", "LIN 0 Read Low|", "LIN 1 Read Low|"}));
  EXPECT_EQ(names(allHighRows()),
            (std::vector<std::string>{"Mode RM Read High|80", "CAN Read High|80", "IO Read High|80",
                                      "Interrupts Read High|80", "LIN 0 Read High|80", "LIN 1 Read High|80"}));
  EXPECT_EQ(
      names(allFlagRows()),
      (std::vector<std::string>{"Mode RM Read Flag High|80", "Regulator Read Flag Low|", "Regulator Read Flag High|80",
                                "CAN Read Flag Low|", "CAN Read Flag High|80", "IO Read Flag Low|",
                                "IO Read Flag High|80", "LIN 0 Read Flag Low|", "LIN 1 Read Flag Low|",
                                "Interrupts Read Flag Low|", "Interrupts Read Flag High|80"}));
}

// autoRead maps boxes 1-16 to low reads of register box + 4, for example box 10 to register 14.
// Boxes 17-22 are high reads and 23-35 are flag reads. Box 36 is General Flags, and boxes 34, 37,
// 39 and 41 have no read.
TEST(CorvinReads, AutomaticReadBoxes) {
  struct {
    int box;
    std::optional<Read> read;
  } cases[] = {{0, Read{0, Op::ReadLow}},
               {1, Read{5, Op::ReadLow}},
               {5, Read{9, Op::ReadLow}},
               {6, Read{10, Op::ReadLow}},
               {10, Read{14, Op::ReadLow}},
               {16, Read{20, Op::ReadLow}},
               {17, Read{14, Op::ReadHigh}},
               {18, Read{16, Op::ReadHigh}},
               {20, Read{18, Op::ReadHigh}},
               {22, Read{20, Op::ReadHigh}},
               {23, Read{14, Op::ReadFlagLow}},
               {29, Read{20, Op::ReadFlagLow}},
               {30, Read{14, Op::ReadFlagHigh}},
               {33, Read{17, Op::ReadFlagHigh}},
               {34, std::nullopt},
               {35, Read{18, Op::ReadFlagHigh}},
               {36, kGeneralFlags},
               {37, std::nullopt},
               {39, std::nullopt},
               {41, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(autoRead(c.box), c.read) << c.box;

  // The pass holds boxes 0 to 33, then 35 and 36, which is 36 entries. Box 34 is skipped because
  // it has no read.
  const std::vector<int> pass = autoReadPass();
  ASSERT_EQ(pass.size(), 36u);
  EXPECT_EQ(pass[33], 33);
  EXPECT_EQ(pass[34], 35) << "\"Safe RST\" after the other flag reads";
  EXPECT_EQ(pass[35], 36) << "\"General Flags\" last";
}

// Ticking the low group yields 18 states ending with box 10 forced off, and unticking yields 17.
// The flag group runs from 24 to 35, leaving box 23 alone, and a box that leads no group yields
// nothing.
TEST(CorvinReads, SelectAllBoxes) {
  const auto low = selectAll(kSelectAllLow, true);
  ASSERT_EQ(low.size(), 18u);
  EXPECT_EQ(low.front(), (BoxState{0, true}));
  EXPECT_EQ(low.back(), (BoxState{10, false})) << "\"Leave DBG\" stays out";
  EXPECT_EQ(selectAll(kSelectAllLow, false).size(), 17u);
  EXPECT_EQ(selectAll(kSelectAllHigh, true),
            (std::vector<BoxState>{{17, true}, {18, true}, {19, true}, {20, true}, {21, true}, {22, true}}));
  const auto flags = selectAll(kSelectAllFlags, false);
  ASSERT_EQ(flags.size(), 11u);
  EXPECT_EQ(flags.front(), (BoxState{24, false})) << "box 23 keeps its state";
  EXPECT_EQ(flags.back(), (BoxState{35, false}));
  EXPECT_TRUE(selectAll(34, true).empty());
}

}  // namespace
}  // namespace quillet::corvin
