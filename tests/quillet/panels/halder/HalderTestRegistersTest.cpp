// The Halder test-mode registers, the access code setting and the flag
// window's reads as data: the exact words each sends.
#include <gtest/gtest.h>

#include "quillet/panels/halder/HalderFlagReads.h"
#include "quillet/panels/halder/HalderTestRegisters.h"

using namespace quillet::halder;

TEST(HalderTestRegisters, EachRowReadsAndWritesItsOwnWidth) {
  // A read sends the address in the top byte with zero data. A write sends the address plus 0x40,
  // with the data masked to the row's cell count. For example, 0x31 becomes 0x71, and with 8 cells
  // all ones write 0x710000FF; Fuse Address has 9 cells and writes 0x1FF.
  struct Case {
    int address;
    const char* name;
    const char* stem;
    int cells;
    bool writable;
    std::uint32_t read, writeAllOnes;
  } cases[] = {
      {0x30, "Passcode", "Passcode", 8, false, 0x30000000, 0x700000FF},
      {0x31, "TM0", "TM0", 8, true, 0x31000000, 0x710000FF},
      {0x32, "TM1", "TM1", 8, true, 0x32000000, 0x720000FF},
      {0x33, "TM2", "TM2", 8, true, 0x33000000, 0x730000FF},
      {0x34, "TM3", "TM3", 8, true, 0x34000000, 0x740000FF},
      {0x38, "TM_Fuse_State", "Fuse_State", 8, true, 0x38000000, 0x780000FF},
      {0x39, "TM_Fuse_Address", "Fuse_Address", 9, true, 0x39000000, 0x790001FF},
      {0x3A, "TM_Fuse_Data", "Fuse_Data", 8, true, 0x3A000000, 0x7A0000FF},
      {0x3B, "TM_Fuse_Mirror_Address", "Fuse_Mirror", 8, true, 0x3B000000, 0x7B0000FF},
      {0x3C, "TM_Fuse_Cell_Param", "Fuse_Cell_Param", 8, true, 0x3C000000, 0x7C0000FF},
  };
  // The table lists the rows in TestModeRows order, so the count must match.
  ASSERT_EQ(TestModeRows().size(), std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    const TestModeRow& row = TestModeRows()[k];
    EXPECT_EQ(row.address, c.address) << c.name << ": top to bottom";
    // TestModeRowOf returns a reference into the same table, not a copy of the row.
    EXPECT_EQ(&TestModeRowOf(c.address), &row) << c.name;
    EXPECT_EQ(row.name, c.name);
    EXPECT_EQ(row.stem, c.stem) << c.name;
    EXPECT_EQ(row.count(), c.cells) << c.name;
    EXPECT_EQ(row.writable, c.writable) << c.name;
    EXPECT_EQ(row.readWord(), c.read) << c.name;
    // Data bits above the row's width are always sent as 0.
    EXPECT_EQ(row.writeWord(0xFFFFFF), c.writeAllOnes) << c.name;
    // With zero data only the command byte remains.
    EXPECT_EQ(row.writeWord(0), c.writeAllOnes & 0xFF000000) << c.name;
  }
  // 0xA5 fits in TM0's eight bits, so it is sent unchanged.
  EXPECT_EQ(TestModeRowOf(kTm0).writeWord(0xA5), 0x710000A5u);
  // 0x35 to 0x37 are not rows, and an unknown address throws.
  EXPECT_THROW(TestModeRowOf(0x35), std::out_of_range);
  // The captions' blanks are kept as they are.
  EXPECT_EQ(TestModeRowOf(kTm1).captions[7], "     SG     SS");
  EXPECT_EQ(TestModeRowOf(kTm1).captions[4], "OSC GATE");
  EXPECT_EQ(TestModeRowOf(kFuseAddress).captions[8], "FTIMER 3");
  EXPECT_EQ(TestModeRowOf(kTestModeAccess).captions[0], "TM Enable");
}

TEST(HalderTestRegisters, TheOscillatorWordWritesOnlyOscGateOfTm1) { EXPECT_EQ(kOscillatorAlwaysOnWord, 0x72000010u); }

// Valid only as exactly six hex digits, in either case. An empty string, five or seven digits, a
// 0x prefix, a non-hex letter, blanks and a sign all give nullopt.
TEST(HalderTestRegisters, TheAccessCodeIsExactlySixHexDigitsOfItsSetting) {
  struct Case {
    const char* setting;
    std::optional<std::uint32_t> code;
  } cases[] = {
      {"A1b2C3", 0xA1B2C3},     {"000000", 0x000000},      {"FFFFFF", 0xFFFFFF},     {"", std::nullopt},
      {"12345", std::nullopt},  {"1234567", std::nullopt}, {"0x1234", std::nullopt}, {"12345G", std::nullopt},
      {" 12345", std::nullopt}, {"12 345", std::nullopt},  {"-12345", std::nullopt},
  };
  // The access register's write command is 0x30 plus 0x40, so code 0xA1B2C3 goes out as
  // 0x70A1B2C3.
  for (const auto& c : cases) EXPECT_EQ(TestModeCode(c.setting), c.code) << '"' << c.setting << '"';
  // The code goes out as the data of a write to the access register.
  EXPECT_EQ(PasscodeWord(0xA1B2C3), 0x70A1B2C3u);
}

TEST(HalderFlagReads, ReadAllSendsTheSevenFlagReadsInOrder) {
  // frame is the window frame holding the row, and hidden lists the cells the row does not show.
  struct Case {
    const char* frame;
    const char* row;
    std::uint32_t word;
    int cells;
    std::vector<int> hidden;
  } cases[] = {
      {"Regulator Flags", "Regulator_Flag", 0x8A000000, 24, {20, 21, 22, 23}},
      {"Mode Flags", "MODE_Flags", 0x89000000, 10, {}},
      {"Interrupt Flags", "Interrupt_Flag", 0x88000080, 16, {3, 4, 12}},
      {"CAN01 Flags", "CAN0_Flags", 0x8B000000, 16, {}},
      {"CAN01 Flags", "CAN1_Flags", 0x8B800000, 16, {}},
      {"LIN01 Flags", "LIN01_Flags", 0x8C000000, 16, {}},
      {"LIN23 Flags", "LIN23_Flags", 0x8D000000, 16, {}},
  };
  // Seven reads fill six frames: CAN0 and CAN1 share "CAN01 Flags", and CAN1's read differs from
  // CAN0's by data bit 23 (0x8B800000).
  const auto& reads = FlagWindowReads();
  ASSERT_EQ(reads.size(), std::size(cases));
  for (std::size_t k = 0; k < reads.size(); ++k) {
    const Case& c = cases[k];
    EXPECT_EQ(reads[k].frame, c.frame) << k;
    EXPECT_EQ(reads[k].row->name, c.row) << k;
    EXPECT_EQ(reads[k].row->word(), c.word) << c.row;
    EXPECT_EQ(reads[k].row->count(), c.cells) << c.row;
    EXPECT_EQ(reads[k].row->hidden, c.hidden) << c.row;
  }
  // The trailing blank of the caption is kept.
  EXPECT_EQ(reads[1].row->captions.back(), "WD INT at 50% Flash ");
  EXPECT_EQ(reads[4].row->captions[13], "CAN1L to VBAT");
  EXPECT_EQ(reads[6].row->captions[8], "LIN3 Bus Dom Clamp");
}
