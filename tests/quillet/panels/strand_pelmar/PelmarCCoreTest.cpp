/*
 * Tests the PelmarC logic behind the panel with no window or adapter. It covers how a register
 * address and a nibble of data make the byte sent, and how each tab's choices pack into that
 * nibble. It also checks which display cells each address paints, the interrupt source texts, the
 * read-all order and cell captions per variant, which controls each variant enables, and the
 * ordered steps of entering a low-power mode.
 */
#include "quillet/panels/strand_pelmar/PelmarCCore.h"

#include <gtest/gtest.h>

namespace quillet::pelmarc {
namespace {

// The address fills the high nibble and the data the low one, so WUCR with all four wake-up inputs
// is 0x20 | 0xF = 0x2F. A read of ISR carries no data and is 0xF0.
TEST(PelmarCCore, WriteWordsFromTheTabsChoices) {
  const std::array<bool, 4> all{true, true, true, true}, none{};
  // wucrData maps L1-L4 to bits 0-3, so L2 and L4 give 0xA, and switchData takes its four flags as
  // bits 0-3 in argument order. timcrData with a false first flag returns its second value
  // unchanged; with a true one it returns 8 | the third value, so (true, 2, 0) is 0x8.
  struct Case {
    const char* name;
    int address, data;
    std::uint8_t word;
  } cases[] = {
      {"MCR defaults", MCR, mcrData(0, true), 0x08},
      {"MCR watchdog clear, shutdown disabled", MCR, mcrData(3, false), 0x03},
      {"MCR sleep", MCR, mcrData(2, true), 0x0A},
      {"WUCR defaults", WUCR, wucrData(all), 0x2F},
      {"WUCR L1 only", WUCR, wucrData({true, false, false, false}), 0x21},
      {"WUCR L2 and L4", WUCR, wucrData({false, true, false, true}), 0x2A},
      {"LINCR defaults", LINCR, lincrData(0, false, false), 0x40},
      {"LINCR fast, rx only, J2602 off", LINCR, lincrData(2, true, true), 0x4E},
      {"LINCR reserved slew rate", LINCR, lincrData(3, false, false), 0x43},
      {"HSCR defaults", HSCR, switchData(false, false, false, false), 0x60},
      {"HSCR HS2 on", HSCR, switchData(false, true, false, false), 0x62},
      {"HSCR HS1 on under PWM", HSCR, switchData(true, false, true, false), 0x65},
      {"LSCR LS2 under PWM", LSCR, switchData(false, false, false, true), 0x88},
      {"LSCR all", LSCR, switchData(true, true, true, true), 0x8F},
      {"TIMCR defaults", TIMCR, timcrData(false, 0, 0), 0xA0},
      {"TIMCR cyclic sense 140ms", TIMCR, timcrData(true, 7, 7), 0xAF},
      {"TIMCR prescaler 14, whatever the interval", TIMCR, timcrData(false, 7, 3), 0xA7},
      {"TIMCR no cyclic sense", TIMCR, timcrData(true, 2, 0), 0xA8},
      {"AMUXCR defaults", AMUXCR, amuxcrData(0, true), 0xC8},
      {"AMUXCR reserved, divider 1", AMUXCR, amuxcrData(1, false), 0xC1},
      {"AMUXCR L4 input", AMUXCR, amuxcrData(7, true), 0xCF},
      {"CFR defaults", CFR, cfrData(false, false, false, false), 0xD0},
      {"CFR 14.5 and all boxes", CFR, cfrData(true, true, true, true), 0xDF},
      {"CFR cyclic x 8", CFR, cfrData(false, false, true, false), 0xD4},
      {"IMR defaults", IMR, imrData(all), 0xEF},
      {"IMR none", IMR, imrData(none), 0xE0},
      {"IMR high side only", IMR, imrData({false, false, false, true}), 0xE8},
      {"a read", ISR, 0, 0xF0},
  };
  for (const auto& c : cases) EXPECT_EQ(word(c.address, c.data), c.word) << c.name;
}

// Each status row is four consecutive cells starting at rowBase, shared by a control register and
// its status register. AMUXCR and CFR have no row (-1), and only the high-side and low-side pairs
// have a shutdown cell, 33 and 32.
TEST(PelmarCCore, EachAddressPaintsItsRow) {
  struct Case {
    int address, base, shutdown;
  } cases[] = {
      {MCR, 4, -1},     {VSR, 4, -1},   {WUCR, 12, -1}, {WUSR, 12, -1}, {LINCR, 0, -1},  {LINSR, 0, -1},
      {HSCR, 28, 33},   {HSSR, 28, 33}, {LSCR, 8, 32},  {LSSR, 8, 32},  {TIMCR, 16, -1}, {WDSR, 16, -1},
      {AMUXCR, -1, -1}, {CFR, -1, -1},  {IMR, 20, -1},  {ISR, 20, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rowBase(c.address), c.base) << c.address;
    EXPECT_EQ(shutdownCell(c.address), c.shutdown) << c.address;
  }
}

// Codes 0-6 each have their own text, while 7 and 15 both read Not defined.
TEST(PelmarCCore, InterruptSourceTexts) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {0, "No Interrupt"},
      {1, "Lx Wake-up from Stop and Sleep Mode"},
      {2, "HS Interrupt (Over-temperature)"},
      {3, "LS Interrupt (Over-temperature)"},
      {4, "LIN Wake-up / LIN Interrupt"},
      {5, "Voltage Monitor Interrupt"},
      {6, "Forced Wake-up"},
      {7, "Not defined"},
      {15, "Not defined"},
  };
  for (const auto& c : cases) EXPECT_EQ(interruptSourceText(c.code), c.text) << c.code;
}

// PelmarA drops only the LSSR read from the seven; PelmarB keeps the full list.
TEST(PelmarCCore, ReadAllLeavesOutTheLowSidesOnlyOnThePelmarA) {
  const std::vector<int> all{VSR, WUSR, LINSR, HSSR, LSSR, WDSR, ISR};
  EXPECT_EQ(readAllOrder(Variant::PelmarC), all);
  EXPECT_EQ(readAllOrder(Variant::PelmarB), all);
  EXPECT_EQ(readAllOrder(Variant::PelmarA), (std::vector<int>{VSR, WUSR, LINSR, HSSR, WDSR, ISR}));
}

// A cell whose feature a variant lacks reads "-". PelmarB loses L3, L4 and the HS2 cells, and
// PelmarA loses L2-L4 and the low-side cells including LSS. The shutdown caption in cell 32 is the
// same for all three.
TEST(PelmarCCore, VariantsRelabelTheCellsOfMissingFeatures) {
  struct Case {
    int cell;
    const char *c, *b, *a;
  } cases[] = {
      {0, "0", "0", "0"},
      {3, "RXSHORT", "RXSHORT", "RXSHORT"},
      {7, "VSOV", "VSOV", "VSOV"},
      {8, "LS1CL", "LS1CL", "-"},
      {11, "LS2OP", "LS2OP", "-"},
      {12, "L1", "L1", "L1"},
      {13, "L2", "L2", "-"},
      {14, "L3", "-", "-"},
      {15, "L4", "-", "-"},
      {19, "WDTO", "WDTO", "WDTO"},
      {23, "ISR3", "ISR3", "ISR3"},
      {24, "LSS", "LSS", "-"},
      {27, "VMS", "VMS", "VMS"},
      {29, "HS1OP", "HS1OP", "HS1OP"},
      {30, "HS2CL", "-", "HS2CL"},
      {31, "HS2OP", "-", "HS2OP"},
      {32, "Low Side thermal Shutdown", "Low Side thermal Shutdown", "Low Side thermal Shutdown"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(flagCaption(c.cell, Variant::PelmarC), c.c) << c.cell;
    EXPECT_EQ(flagCaption(c.cell, Variant::PelmarB), c.b) << c.cell;
    EXPECT_EQ(flagCaption(c.cell, Variant::PelmarA), c.a) << c.cell;
  }
}

// Besides what each variant enables, the force and clear flags say what switching to it changes. C
// forces both low sides off. B forces the second high side off and clears the Hall supply. A
// forces the low sides off and clears the Hall supply while keeping its box enabled.
TEST(PelmarCCore, VariantControlStates) {
  const auto c = variantControls(Variant::PelmarC), b = variantControls(Variant::PelmarB),
             a = variantControls(Variant::PelmarA);
  // C: everything on; both low sides forced off; nothing cleared.
  EXPECT_TRUE(c.l2 && c.l3l4 && c.highSide2 && c.lowSide && c.gainChoice && c.autoZero && c.hallSupply && c.amuxL2 &&
              c.amuxL3L4 && c.lowSideMask && c.forceLowSidesOff);
  EXPECT_FALSE(c.forceHighSide2Off || c.clearHallSupply || c.selectAmuxDisabled);
  // B: no L3/L4, no second high side, fewer CFR features; low sides left as they are.
  EXPECT_TRUE(b.l2 && !b.l3l4 && !b.highSide2 && b.forceHighSide2Off && b.lowSide && !b.forceLowSidesOff);
  EXPECT_TRUE(!b.gainChoice && !b.autoZero && !b.hallSupply && b.clearHallSupply);
  EXPECT_TRUE(b.amuxL2 && !b.amuxL3L4 && b.selectAmuxDisabled && b.lowSideMask);
  // A: no L2-L4, no low sides; the second high side and the Hall supply box stay.
  EXPECT_TRUE(!a.l2 && !a.l3l4 && a.highSide2 && !a.forceHighSide2Off && !a.lowSide && a.forceLowSidesOff);
  EXPECT_TRUE(!a.gainChoice && !a.autoZero && a.hallSupply && a.clearHallSupply);
  EXPECT_TRUE(!a.amuxL2 && !a.amuxL3L4 && a.selectAmuxDisabled && !a.lowSideMask);
}

// A refusal returns its message and no steps, and CFR is written only when the wake-up is not
// None. The fifth choice adds StopAutoRead first. The sixth adds RaiseStopWD before the MCR write
// and WatchdogOff after NormalView. LowerStopWD ends every plan carried out here.
TEST(PelmarCCore, LowPowerEntryPlans) {
  using S = EntryStep;
  struct Case {
    const char* name;
    // Cyclic sense is refused when the third and fourth choices are both false, yet a forced
    // wake-up with those two false passes.
    EntryChoices choices;
    std::string refusal;
    std::vector<S> steps;
  } cases[] = {
      {"forced wake-up without an interval",
       {WakeUp::Forced, false, true, true, true, true},
       kChooseIntervalMessage,
       {}},
      {"cyclic sense without an interval",
       {WakeUp::CyclicSense, false, true, false, true, true},
       kChooseIntervalMessage,
       {}},
      {"cyclic sense without a high side",
       {WakeUp::CyclicSense, true, false, false, true, true},
       kChooseHighSideMessage,
       {}},
      {"forced wake-up, everything stopped",
       {WakeUp::Forced, true, false, false, true, true},
       "",
       {S::StopAutoRead, S::WriteWucr, S::WriteCfr, S::WriteTimcr, S::WriteHscr, S::RaiseStopWD, S::WriteMcr,
        S::NormalView, S::WatchdogOff, S::LowerStopWD}},
      {"cyclic sense with HS2, nothing stopped",
       {WakeUp::CyclicSense, true, false, true, false, false},
       "",
       {S::WriteWucr, S::WriteCfr, S::WriteTimcr, S::WriteHscr, S::WriteMcr, S::NormalView, S::LowerStopWD}},
      {"no scheduled wake-up needs no interval and writes no CFR",
       {WakeUp::None, false, false, false, true, false},
       "",
       {S::StopAutoRead, S::WriteWucr, S::WriteTimcr, S::WriteHscr, S::WriteMcr, S::NormalView, S::LowerStopWD}},
  };
  for (const auto& c : cases) {
    const EntryPlan plan = planLowPowerEntry(c.choices);
    EXPECT_EQ(plan.refusal, c.refusal) << c.name;
    EXPECT_EQ(plan.steps, c.steps) << c.name;
  }
}

}  // namespace
}  // namespace quillet::pelmarc
