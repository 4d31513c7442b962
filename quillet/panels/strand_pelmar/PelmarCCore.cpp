/*
 * Pure logic for the PelmarC panel, with no widgets. It maps register addresses to rows of flag
 * cells, packs control choices into 4-bit data values, and gives captions and control sets for
 * each variant. planLowPowerEntry turns the user's low-power choices into an ordered list of
 * steps, or a refusal.
 */
#include "quillet/panels/strand_pelmar/PelmarCCore.h"

namespace quillet::pelmarc {

namespace {
// Packs four flags into a nibble, with b3 as the highest bit: bits(true, false, false, true) is 9.
int bits(bool b3, bool b2, bool b1, bool b0) { return (b3 ? 8 : 0) | (b2 ? 4 : 0) | (b1 ? 2 : 0) | (b0 ? 1 : 0); }

const std::array<const char*, kInterruptTextCell> kCellCaptions = {
    "0",
    "LINOT",
    "TXDOM",
    "RXSHORT",
    "BATFAIL",
    "VDDOT",
    "VSUV",
    "VSOV",
    "LS1CL",
    "LS1OP",
    "LS2CL",
    "LS2OP",
    "L1",
    "L2",
    "L3",
    "L4",
    "WDWO",
    "WDOFF",
    "WDERR",
    "WDTO",
    "ISR0",
    "ISR1",
    "ISR2",
    "ISR3",
    "LSS",
    "HSS",
    "LINS",
    "VMS",
    "HS1CL",
    "HS1OP",
    "HS2CL",
    "HS2OP",
    "Low Side thermal Shutdown",
    "High Side thermal Shutdown",
};
}  // namespace

int rowBase(int address) {
  switch (address) {
    // Each control register shares its flag row with the matching status register, so a write and
    // a read paint the same four cells.
    case MCR:
    case VSR: return 4;
    case WUCR:
    case WUSR: return 12;
    case LINCR:
    case LINSR: return 0;
    case HSCR:
    case HSSR: return 28;
    case LSCR:
    case LSSR: return 8;
    case TIMCR:
    case WDSR: return 16;
    case IMR:
    case ISR: return kIsrBase;
    default: return -1;
  }
}

int shutdownCell(int address) {
  if (address == HSCR || address == HSSR) return kHighSideShutdownCell;
  if (address == LSCR || address == LSSR) return kLowSideShutdownCell;
  return -1;
}

// Example: mode 2 with high-voltage shutdown gives 2 + 8 = 10. Bits beyond the mode's two low bits
// are dropped.
int mcrData(int mode, bool highVoltageShutdown) { return (mode & 3) + (highVoltageShutdown ? 8 : 0); }

int wucrData(const std::array<bool, 4>& in) { return bits(in[3], in[2], in[1], in[0]); }

int lincrData(int slewRate, bool receiverOnly, bool j2602Off) {
  return (slewRate & 3) + (receiverOnly ? 4 : 0) + (j2602Off ? 8 : 0);
}

int switchData(bool sw1On, bool sw2On, bool sw1Pwm, bool sw2Pwm) { return bits(sw2Pwm, sw1Pwm, sw2On, sw1On); }

int timcrData(bool cyclicSense, int prescalerIndex, int intervalIndex) {
  // Cyclic sense sets bit 3 and uses the interval index: interval 5 gives 13. Otherwise the
  // prescaler index is used alone, kept to 0-7.
  return cyclicSense ? 8 + (intervalIndex & 7) : (prescalerIndex & 7);
}

int amuxcrData(int channel, bool divider36) { return (channel & 7) + (divider36 ? 8 : 0); }

int cfrData(bool gain14_5, bool autoZero, bool cyclicX8, bool hallSupply) {
  return bits(hallSupply, cyclicX8, autoZero, gain14_5);
}

int imrData(const std::array<bool, 4>& m) { return bits(m[3], m[2], m[1], m[0]); }

std::string interruptSourceText(int code) {
  static const std::array<const char*, 7> kTexts = {
      kNoInterruptText,
      "Lx Wake-up from Stop and Sleep Mode",
      "HS Interrupt (Over-temperature)",
      "LS Interrupt (Over-temperature)",
      "LIN Wake-up / LIN Interrupt",
      "Voltage Monitor Interrupt",
      "Forced Wake-up",
  };
  // Codes outside 0-6 give "Not defined" rather than indexing past the table.
  return code >= 0 && code < static_cast<int>(kTexts.size()) ? kTexts[code] : "Not defined";
}

std::vector<int> readAllOrder(Variant v) {
  // PelmarA's read-all skips LSSR.
  if (v == Variant::PelmarA) return {VSR, WUSR, LINSR, HSSR, WDSR, ISR};
  return {VSR, WUSR, LINSR, HSSR, LSSR, WDSR, ISR};
}

std::string flagCaption(int cell, Variant v) {
  // Cells outside the caption table get an empty caption. A cell that the variant lacks shows "-"
  // in place of its flag name.
  if (cell < 0 || cell >= kInterruptTextCell) return {};
  const bool missing =
      (v == Variant::PelmarB && (cell == 14 || cell == 15 || cell == 30 || cell == 31)) ||
      (v == Variant::PelmarA && (cell == 13 || cell == 14 || cell == 15 || cell == 24 || (cell >= 8 && cell <= 11)));
  return missing ? "-" : kCellCaptions[cell];
}

VariantControls variantControls(Variant v) {
  VariantControls c;
  switch (v) {
    // PelmarC keeps every default of VariantControls; the other variants only switch fields off or
    // force clears.
    case Variant::PelmarC: break;
    case Variant::PelmarB:
      c.l3l4 = false;
      c.highSide2 = false;
      c.forceHighSide2Off = true;
      c.forceLowSidesOff = false;
      c.gainChoice = false;
      c.autoZero = false;
      c.hallSupply = false;
      c.clearHallSupply = true;
      c.amuxL3L4 = false;
      c.selectAmuxDisabled = true;
      break;
    case Variant::PelmarA:
      c.l2 = false;
      c.l3l4 = false;
      c.lowSide = false;
      c.gainChoice = false;
      c.autoZero = false;
      c.clearHallSupply = true;
      c.amuxL2 = false;
      c.amuxL3L4 = false;
      c.selectAmuxDisabled = true;
      c.lowSideMask = false;
      break;
  }
  return c;
}

EntryPlan planLowPowerEntry(const EntryChoices& c) {
  EntryPlan plan;
  // Both refusals are checked before any step is planned, so a refused entry sends nothing.
  if (c.wakeUp != WakeUp::None && !c.intervalChosen) {
    plan.refusal = kChooseIntervalMessage;
    return plan;
  }
  if (c.wakeUp == WakeUp::CyclicSense && !c.highSide1 && !c.highSide2) {
    plan.refusal = kChooseHighSideMessage;
    return plan;
  }
  auto& s = plan.steps;
  if (c.stopAutoRead) s.push_back(EntryStep::StopAutoRead);
  s.push_back(EntryStep::WriteWucr);
  if (c.wakeUp != WakeUp::None) s.push_back(EntryStep::WriteCfr);
  s.push_back(EntryStep::WriteTimcr);
  s.push_back(EntryStep::WriteHscr);
  // The stop flag is raised before the MCR write that enters low power. LowerStopWD is always the
  // last step. Example: no wake-up and neither option set gives WriteWucr, WriteTimcr, WriteHscr,
  // WriteMcr, NormalView, LowerStopWD.
  if (c.stopWatchdog) s.push_back(EntryStep::RaiseStopWD);
  s.push_back(EntryStep::WriteMcr);
  s.push_back(EntryStep::NormalView);
  if (c.stopWatchdog) s.push_back(EntryStep::WatchdogOff);
  s.push_back(EntryStep::LowerStopWD);
  return plan;
}

}  // namespace quillet::pelmarc
