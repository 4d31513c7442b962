// The Halder register map, cells and codes as data: the words that choices
// give, checked against the device's own encoding rules.
#include <gtest/gtest.h>

#include <cmath>

#include "quillet/panels/common/CellRow.h"
#include "quillet/panels/halder/HalderRegisters.h"

using namespace quillet::halder;
using quillet::CellRow;

namespace {

// Finds the option group with exactly this name on the tab at `address`. An unknown name throws
// std::out_of_range carrying that name, so a misspelled case stops that test and shows the name,
// rather than quietly checking some other group.
const OptionGroup& group(int address, const std::string& name) {
  for (const auto& g : RegisterTabOf(address).options)
    if (g.name == name) return g;
  throw std::out_of_range(name);
}

// Same lookup as group(), but over the tab's combo tables instead of its option groups.
const ComboTable& combo(int address, const std::string& name) {
  for (const auto& c : RegisterTabOf(address).combos)
    if (c.name == name) return c;
  throw std::out_of_range(name);
}

// Turns a button index into its code string and writes the string's value into the cells the group
// lists. An index with no code fails through ASSERT_TRUE. ASSERT_TRUE returns only from this
// helper, so the caller carries on with the row unchanged.
void choose(CellRow& row, const OptionGroup& g, int index) {
  const auto code = OptionCode(g, index);
  ASSERT_TRUE(code) << g.name << " " << index;
  row.setCode(g.cells.data(), g.cells.size(), CodeValue(*code));
}

// The combo counterpart of choose(). The text must match an item's caption exactly (" 4" has none,
// as the timer test shows), and that item's code goes into the combo's cells.
void choose(CellRow& row, const ComboTable& c, const std::string& text) {
  const auto code = ComboCode(c, text);
  ASSERT_TRUE(code) << c.name << " " << text;
  row.setCode(c.cells.data(), c.cells.size(), CodeValue(*code));
}

// The word "Write" sends after the given option choices on a fresh tab.
std::uint32_t writeAfter(int address, std::initializer_list<std::pair<const char*, int>> choices) {
  // Each call starts from a new, all-clear row sized to the tab, so cases never leak into one
  // another. With no choices, the kInit word is 0x43000000: the tab's command byte over zero data.
  const RegisterTab& tab = RegisterTabOf(address);
  CellRow row(tab.row.count());
  // Choices apply in order, so a later choice in the same group overwrites the earlier one's
  // cells. The doubled MCU_OC_Option case relies on this and ends as button 4's code alone,
  // 0x2000.
  for (const auto& [name, index] : choices) choose(row, group(address, name), index);
  return tab.row.writeWord(row.value());
}

}  // namespace

// Every tab the map describes must agree with its map entry on cell count, on whether it has flag
// rows, and on address. RAM_A, RAM_B and W/D Refresh only join the name list and are not looked up
// as tabs.
TEST(HalderRegisters, TheMapAgreesWithTheTabsItDescribes) {
  std::vector<std::string> tabs;
  for (const auto& r : RegisterMap()) {
    tabs.push_back(r.tab);
    if (r.address == kRamA || r.address == kRamB || r.address == kWdRefresh) continue;
    const RegisterTab& t = RegisterTabOf(r.address);
    EXPECT_EQ(t.row.count(), r.cells) << r.tab;
    EXPECT_EQ(!t.flags.empty(), r.flagReads) << r.tab;
    EXPECT_EQ(t.row.address, r.address);
    for (const auto& g : t.options) {
      // Each code string carries one digit per cell its group covers, and every covered cell lies
      // inside the row.
      for (const auto& c : g.choices) EXPECT_EQ(c.code.size(), g.cells.size()) << g.name;
      for (int cell : g.cells) EXPECT_LT(cell, t.row.count()) << g.name;
    }
    for (const auto& c : t.combos)
      for (const auto& item : c.items) EXPECT_EQ(item.code.size(), c.cells.size()) << c.name;
  }
  // The map's order is fixed: twenty tabs, starting with the two RAM entries.
  EXPECT_EQ(tabs,
            (std::vector<std::string>{"RAM_A",     "RAM_B", "INIT",      "SPE_MODE", "TIMER", "AMUX",  "W/D Refresh",
                                      "Interrupt", "MODE",  "Regulator", "CAN01",    "LIN01", "LIN23", "SGWU",
                                      "SGFS",      "SGWUD", "SGM0",      "SGM1",     "SGMT",  "SGT"}));
  EXPECT_EQ(PatternTabAddresses().size(), 17u);
}

// Each case lists choices made on a fresh tab and the whole 32-bit word that Write sends. For
// example, VDDLrst_Option button 0 leaves 0x43000000, so its code is all zero, while button 3 sets
// data bits 5 and 6 (0x60).
TEST(HalderRegisters, OptionChoicesGiveTheirWords) {
  struct Case {
    int address;
    std::initializer_list<std::pair<const char*, int>> choices;
    std::uint32_t word;
  } cases[] = {
      {kInit, {}, 0x43000000},
      {kInit, {{"SAFEB_Option", 4}, {"WD_spi_Option", 3}}, 0x43070600},
      {kInit, {{"SAFEB_Option", 2}, {"VAUX3_5_Option", 2}}, 0x43050006},
      {kInit, {{"VAUX3_5_Option", 1}}, 0x43000004},
      {kInit, {{"WDN_WIN_Option", 1}, {"WD2INT_Option", 1}}, 0x43008100},
      {kInit, {{"VDDLrst_Option", 0}}, 0x43000000},
      {kInit, {{"VDDLrst_Option", 3}}, 0x43000060},
      {kInit, {{"WDSAFEb_Option", 2}, {"VDDrstD_Option", 1}}, 0x43001008},
      {kInit, {{"MCU_OC_Option", 5}, {"MCU_OC_Option", 4}}, 0x43002000},
      {kMode, {{"MODE_Option_VDD_ON", 10}}, 0x490000D0},
      {kMode, {{"MODE_Option_VDD_OFF", 2}}, 0x49000070},
      {kMode, {{"MODE_Option_VDD_ON", 0}}, 0x49000080},
      {kRegulator, {{"Vaux_Option1", 3}, {"CAN5V_Option", 1}}, 0x4A0000C8},
      {kCan01, {{"CAN0_Mode_Option", 3}}, 0x4B000006},
      {kCan01, {{"CAN1_Mode_Option", 1}}, 0x4B000200},
      {kLin01, {{"LIN0_Mode_Option", 1}}, 0x4C000010},
      {kLin01, {{"LIN1_Mode_Option", 2}, {"LIN1_SlewRate_Option", 3}}, 0x4C0003C0},
      {kLin23, {{"LIN2_SlewRate_Option", 2}, {"LIN3_Mode_Option", 1}}, 0x4D000204},
  };
  // std::hex makes a failure print the expected word in hex, the same form as the table.
  for (const auto& c : cases) EXPECT_EQ(writeAfter(c.address, c.choices), c.word) << std::hex << c.word;
}

// MCU_OC_Option buttons 3 to 5 repeat the codes of buttons 0 to 2, so index 4 writes what index 1
// does, while VDDLrst_Option buttons 0 and 3 differ. Captions may repeat too: LIN0 slew-rate
// buttons 2 and 3 share one caption but write "10" and "11".
TEST(HalderRegisters, SharedCodesAndCaptions) {
  const auto& mcu = group(kInit, "MCU_OC_Option");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(OptionCode(mcu, i), OptionCode(mcu, i + 3));
  EXPECT_NE(OptionCode(group(kInit, "VDDLrst_Option"), 0), OptionCode(group(kInit, "VDDLrst_Option"), 3));
  const auto& slew = group(kLin01, "LIN0_SlewRate_Option");
  EXPECT_EQ(slew.choices[2].caption, "Slew rate for fast baud rate");
  EXPECT_EQ(slew.choices[3].caption, slew.choices[2].caption);
  EXPECT_EQ(*OptionCode(slew, 2), "10");
  EXPECT_EQ(*OptionCode(slew, 3), "11");
  EXPECT_FALSE(OptionCode(group(kLin01, "LIN0_Mode_Option"), 3));  // three buttons only
  // The low-power captions are compared as exact strings, runs of blanks included.
  EXPECT_EQ(LowPowerVddOnCaption(10), "ON             OFF                     ON                 OFF");
  EXPECT_EQ(LowPowerVddOffCaption(2), "ON             OFF");
  EXPECT_EQ(group(kMode, "MODE_Option_VDD_ON").choices.size(), 16u);
  // Which groups start with their first button selected.
  for (const char* name : {"VAUX3_5_Option", "VDDrstD_Option", "WD2INT_Option", "SAFEB_Option"})
    EXPECT_TRUE(group(kInit, name).firstSelected) << name;
  EXPECT_FALSE(group(kInit, "MCU_OC_Option").firstSelected);
  EXPECT_FALSE(group(kCan01, "CAN0_Mode_Option").firstSelected);
  EXPECT_TRUE(group(kRegulator, "CAN5V_Option").firstSelected);
}

// Each case chooses one item on a clear 24-cell row and checks the row's raw value, with no
// command byte. Combo_Periodic_Scan covers cells 12 to 15: "4" is base 4 times 2^0, code 1000,
// giving 0x8000. "512" is 4 times 2^7, code 1111, giving 0xF000.
TEST(HalderRegisters, TimerChoicesGiveTheirCells) {
  struct Case {
    const char* combo;
    const char* text;
    std::uint32_t data;
  } cases[] = {
      {"Combo_Periodic_Scan", "4", 0x008000},       {"Combo_Periodic_Scan", "6", 0x001000},
      {"Combo_Periodic_Scan", "512", 0x00F000},     {"Combo_WD_Period_Norm_Mode", "3", 0x000008},
      {"Combo_WD_Period_Norm_Mode", "5", 0x000001}, {"Combo_WD_Period_Norm_Mode", "512", 0x00001F},
      {"Combo_WD_Flash_Mode", "256", 0x800000},     {"Combo_WD_Low_Power_Mode", "16", 0x800000},
      {"Combo_I_mcu_Timer", "6", 0x000020},         {"Combo_Periodic_Interrupt", "1024", 0x000F00},
      {"Combo_Forced_Wakeup", "64", 0x080000},
  };
  for (const auto& c : cases) {
    CellRow row(24);
    choose(row, combo(kTimer, c.combo), c.text);
    EXPECT_EQ(row.value(), c.data) << c.combo << " " << c.text;
  }
  // The low-power and flash watchdog combos share cells: the last one decides.
  CellRow row(24);
  choose(row, combo(kTimer, "Combo_WD_Low_Power_Mode"), "16");
  // Flash "48" is base 48 times 2^0, an all-zero code, so it clears the shared cell 23 that
  // low-power "16" had set. Choosing "16" again sets that cell back.
  choose(row, combo(kTimer, "Combo_WD_Flash_Mode"), "48");
  EXPECT_EQ(row.value(), 0u);
  choose(row, combo(kTimer, "Combo_WD_Low_Power_Mode"), "16");
  EXPECT_EQ(row.value(), 0x800000u);
  // Only exact captions exist: 5 is neither 3 nor 4 times a power of two, and a leading blank
  // spoils "4".
  EXPECT_FALSE(ComboCode(combo(kTimer, "Combo_Periodic_Scan"), "5"));
  EXPECT_FALSE(ComboCode(combo(kTimer, "Combo_Periodic_Scan"), " 4"));
}

// The device's encoding: the highest cell (or two, in the normal-mode
// watchdog) picks a base period, the lower cells n, the period being the
// base times 2^n.
TEST(HalderRegisters, EveryTimerTableFollowsTheDevicesEncoding) {
  // One rule per combo: how many leading code digits choose the base, and the base periods indexed
  // by that digit value.
  struct Rule {
    const char* combo;
    int baseBits;
    std::vector<double> bases;
  } rules[] = {
      {"Combo_Periodic_Scan", 1, {3, 4}},
      {"Combo_Periodic_Interrupt", 1, {6, 8}},
      {"Combo_Forced_Wakeup", 1, {48, 64}},
      {"Combo_WD_Low_Power_Mode", 1, {12, 16}},
      {"Combo_WD_Flash_Mode", 1, {48, 256}},
      {"Combo_I_mcu_Timer", 1, {3, 4}},
      {"Combo_WD_Period_Norm_Mode", 2, {2.5, 3, 3.5, 4}},
  };
  for (const auto& r : rules) {
    const ComboTable& c = combo(kTimer, r.combo);
    // With 2^cells items, every possible code has exactly one item.
    EXPECT_EQ(c.items.size(), std::size_t{1} << c.cells.size()) << r.combo;
    // The combo opens on its first item, whose code is all zero: the smallest base times 2^0.
    EXPECT_EQ(c.initialText, c.items.front().caption);
    EXPECT_EQ(CodeValue(c.items.front().code), 0u);
    for (const auto& item : c.items) {
      // Code digits read as binary. For Combo_WD_Period_Norm_Mode, "5" has code 00001: base digits
      // 00 pick 2.5, n is 1, and 2.5 times 2 is 5, matching the 0x000001 case above. "512" is
      // 11111: 4 times 2^7.
      const unsigned base = CodeValue(item.code.substr(0, r.baseBits));
      const unsigned n = CodeValue(item.code.substr(r.baseBits));
      // The caption, parsed with stod, must equal the product exactly, which holds because every
      // base times a power of two is exact in a double.
      EXPECT_EQ(std::stod(item.caption), r.bases[base] * std::pow(2, n)) << r.combo << " " << item.caption;
    }
  }
}

// The channel selection is the tab's first combo. Cells 0 to 2 are hidden, and each case presets
// them to 1 so that a choice which wrote them would show. The word carries the item's position
// shifted past those three cells: 0x98 >> 3 = 19 for the temperature sensor, and 0x160 >> 3 = 44
// for Vcp.
TEST(HalderRegisters, AmuxChannelsWriteTheirPositionAboveTheUnusedBits) {
  const RegisterTab& amux = RegisterTabOf(kAmux);
  const ComboTable& selection = amux.combos.front();
  struct Case {
    const char* text;
    std::uint32_t word;
  } cases[] = {
      {"All Functions Disabled.", 0x46000000},
      {"Voltage at SG0", 0x46000008},
      {"Device internal temp sensor voltage", 0x46000098},
      {"Vint5 divided by 2", 0x460000A0},
      {"Vcp divided by 5", 0x46000160},
  };
  for (const auto& c : cases) {
    CellRow row(amux.row.count());
    row.setValue(0x7);  // hidden cells read as set
    choose(row, selection, c.text);
    EXPECT_EQ(row.value() & 7, 7u) << "the hidden cells are not touched";
    // The preset 7 is absent from every expected word, so writeWord leaves the hidden cells out of
    // the word it sends.
    EXPECT_EQ(amux.row.writeWord(row.value()), c.word) << c.text;
  }
  // The base channels end with the temperature sensor and the next entry is Vint5, the same
  // neighbours that sit at positions 19 and 20 in the words above.
  EXPECT_EQ(AmuxChannels().size(), 45u);
  EXPECT_EQ(AmuxChannels()[kAmuxBaseChannels - 1], "Device internal temp sensor voltage");
  EXPECT_EQ(AmuxChannels()[kAmuxBaseChannels], "Vint5 divided by 2");
  EXPECT_EQ(amux.row.hidden, (std::vector<int>{0, 1, 2}));
}

// Each flag row is found by name, and its read word and cell count are checked. The `found` flag
// makes a missing name fail instead of passing with no checks. The CAN0 and CAN1 flags share the
// top byte 0x8B and differ only in bit 23.
TEST(HalderRegisters, FlagReadsAndSequenceValues) {
  struct Case {
    int address;
    const char* row;
    std::uint32_t word;
    int cells;
  } cases[] = {
      {kInterrupt, "Interrupt_Flag", 0x88000080, 16}, {kMode, "MODE_Flags", 0x89000000, 10},
      {kRegulator, "Regulator_Flag", 0x8A000000, 24}, {kCan01, "CAN0_Flags", 0x8B000000, 16},
      {kCan01, "CAN1_Flags", 0x8B800000, 16},         {kLin01, "LIN01_Flags", 0x8C000000, 16},
      {kLin23, "LIN23_Flags", 0x8D000000, 16},
  };
  for (const auto& c : cases) {
    bool found = false;
    for (const auto& f : RegisterTabOf(c.address).flags) {
      if (f.name != c.row) continue;
      found = true;
      EXPECT_EQ(f.word(), c.word) << c.row;
      EXPECT_EQ(f.count(), c.cells) << c.row;
    }
    EXPECT_TRUE(found) << c.row;
  }
  // In these values a read keeps the plain address as its top byte (03 for Init). A write adds
  // 0x40 (43, 48), and the flag reads above add 0x80 (88 for Interrupt). SeqWriteValue puts the
  // data as six hex digits below the top byte.
  EXPECT_EQ(SeqWriteValue(kInterrupt, 0x101), "48000101");
  EXPECT_EQ(SeqWriteValue(kInit, 0), "43000000");
  EXPECT_EQ(SeqReadValue(kInit), "03000000");
  // Init's read row carries the sequence command text "Init Reg Read", while AMUX has no read text
  // at all.
  EXPECT_EQ(RegisterTabOf(kInit).row.seqRead, "Init Reg Read");
  EXPECT_TRUE(RegisterTabOf(kAmux).row.seqRead.empty());
  EXPECT_EQ(RegisterTabOf(kSgm1).row.captions.back(), "   SG15    Bit 2");
  EXPECT_EQ(RegisterTabOf(kSgm0).row.captions[3], "   SG1   Bit 0");
}
