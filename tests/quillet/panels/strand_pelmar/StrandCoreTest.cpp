/*
 * Checks the Strand register model's pure functions: write words built from a register and the
 * tab's choices, read words, which registers each variant may read, flag captions and titles per
 * variant, and the watchdog period text. A write word is the register's base plus its data. Per
 * the rows the bases are MCR 0x10, RCR 0x30, CAN 0x50, IOR 0x70, WUR 0x90, TIM1 0xB0, TIM2 0xB8,
 * LPC 0xD0 and INTR 0xF0. The rcrData, canData and similar helpers turn the tab's choices into
 * that data.
 */
#include "quillet/panels/strand_pelmar/StrandCore.h"

#include <gtest/gtest.h>

namespace quillet::strand {
namespace {

// rcrData's first argument is data bit 3 (0x38) and its last is bit 0 (0x31). In CAN sleep the
// slew rate is dropped (0x51). In normal mode the slew rate sits in bits 2..1, so 2 gives 0x54,
// and the clear choice adds bit 3 (0x5E). tim1Data(3, true) gives 0xB7, so the window watchdog is
// data bit 2 added to the period index 3.
TEST(StrandCore, WriteWordsFromTheTabsChoices) {
  struct Case {
    const char* name;
    WriteRegister reg;
    int data;
    std::uint8_t word;
  } cases[] = {
      {"MCR normal mode", WriteRegister::MCR, 1, 0x11},
      {"MCR stop mode", WriteRegister::MCR, 3, 0x13},
      {"RCR defaults: WDSTOP 1", WriteRegister::RCR, rcrData(true, false, false, false), 0x38},
      {"RCR all set", WriteRegister::RCR, rcrData(true, true, true, true), 0x3F},
      {"RCR only RSTTH", WriteRegister::RCR, rcrData(false, false, false, true), 0x31},
      {"CAN sleep, wake-up disabled, clear", WriteRegister::CAN, canData({true, 0, true, true}), 0x5B},
      {"CAN sleep ignores the slew rate", WriteRegister::CAN, canData({true, 3, false, false}), 0x51},
      {"CAN normal, slew rate 2", WriteRegister::CAN, canData({false, 2, true, false}), 0x54},
      {"CAN normal, slew rate 3, clear", WriteRegister::CAN, canData({false, 3, false, true}), 0x5E},
      {"IOR HS on", WriteRegister::IOR, iorData(true), 0x74},
      {"IOR defaults", WriteRegister::IOR, iorData(false), 0x70},
      {"WUR low level / both levels", WriteRegister::WUR, wurData(2, 3), 0x9E},
      {"WUR high level / disabled", WriteRegister::WUR, wurData(1, 0), 0x91},
      {"TIM1 350 ms, window watchdog", WriteRegister::TIM1, tim1Data(3, true), 0xB7},
      {"TIM1 defaults: 45 ms", WriteRegister::TIM1, tim1Data(1, false), 0xB1},
      {"TIM2 400 ms", WriteRegister::TIM2, 7, 0xBF},
      {"TIM2 5 ms", WriteRegister::TIM2, 0, 0xB8},
      {"LPC LX2HS1 and HS1AUTO", WriteRegister::LPC, lpcData(true, false, false, true), 0xD9},
      {"LPC FWU and CAN-INT", WriteRegister::LPC, lpcData(false, true, true, false), 0xD6},
      {"INTR VSUPLOW and VDDTEMP masks", WriteRegister::INTR, intrData(true, false, true, false), 0xFA},
      {"INTR HS1OT and CANF masks", WriteRegister::INTR, intrData(false, true, false, true), 0xF5},
  };
  for (const auto& c : cases) EXPECT_EQ(writeWord(c.reg, c.data), c.word) << c.name;
}

// Read word i is i * 0x20. Both variants read every register except that Orrin skips TIM and LPC.
// Indexes outside 0..7, such as 8 and -1, are unreadable.
TEST(StrandCore, ReadWordsAndWhichRegistersEachVariantReads) {
  const std::uint8_t words[] = {0x00, 0x20, 0x40, 0x60, 0x80, 0xA0, 0xC0, 0xE0};
  for (int i = 0; i < kReadRegisters; ++i) {
    EXPECT_EQ(readWord(i), words[i]) << i;
    EXPECT_TRUE(readable(i, Variant::Strand)) << i;
    EXPECT_EQ(readable(i, Variant::Orrin), i != TIM && i != LPC) << i;
  }
  EXPECT_FALSE(readable(8, Variant::Strand));
  EXPECT_FALSE(readable(-1, Variant::Strand));
}

// Only some flags change caption with the variant, for example RCR bit 1 and CAN bits 0 to 2. A
// bit past 3 has an empty caption.
TEST(StrandCore, FlagCaptionsAndTitleFollowTheVariant) {
  struct Case {
    int reg, bit;
    const char* strand;
    const char* orrin;
  } cases[] = {
      {MCR, 0, "WDRST", "WDRST"},   {MCR, 3, "BATFAIL", "BATFAIL"},         {RCR, 1, "CAN SLEEP", "SAFE"},
      {RCR, 3, "WDSTOP", "WDSTOP"}, {CAN, 0, "THERM-CUR", "THERM"},         {CAN, 1, "CAN-UF", "CUR"},
      {CAN, 2, "CAN-F", "TXF"},     {CAN, 3, "CAN-WU", "CAN-WU"},           {IOR, 2, "HS1OT", "HS1OT"},
      {WUR, 3, "L3WU", "L3WU"},     {TIM, 0, "Tx dominant", "Tx dominant"}, {LPC, 3, "CanH to 5V", "CanH to 5V"},
      {INTR, 0, "CANF", "CANF"},    {INTR, 3, "VSUPLOW", "VSUPLOW"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(flagCaption(c.reg, c.bit, Variant::Strand), c.strand) << c.reg << "/" << c.bit;
    EXPECT_EQ(flagCaption(c.reg, c.bit, Variant::Orrin), c.orrin) << c.reg << "/" << c.bit;
  }
  EXPECT_EQ(flagCaption(INTR, 4, Variant::Strand), "");
  EXPECT_EQ(title(Variant::Strand), "Brisel high speed Strand");
  EXPECT_EQ(title(Variant::Orrin), "SBC high speed Orrin");
}

// The bar value is doubled and prefixed with one blank, so 0 gives " 0" and 250 gives " 500".
TEST(StrandCore, WatchdogPeriodTextIsTwiceTheBarWithALeadingBlank) {
  EXPECT_EQ(watchdogPeriodText(3), " 6");
  EXPECT_EQ(watchdogPeriodText(100), " 200");
  EXPECT_EQ(watchdogPeriodText(0), " 0");
  EXPECT_EQ(watchdogPeriodText(250), " 500");
}

}  // namespace
}  // namespace quillet::strand
