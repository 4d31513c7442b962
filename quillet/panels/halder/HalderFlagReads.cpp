/*
 * Builds the flag window's seven reads once, on the first call to FlagWindowReads. Each flag row
 * is looked up by name in its register's tab, and a name that tab lacks makes flagRow throw
 * std::out_of_range.
 */
#include "quillet/panels/halder/HalderFlagReads.h"

#include <stdexcept>

namespace quillet::halder {

namespace {
const FlagRow* flagRow(int address, const std::string& name) {
  for (const FlagRow& row : RegisterTabOf(address).flags)
    if (row.name == name) return &row;
  throw std::out_of_range("no flag row " + name);
}
}  // namespace

const std::vector<FlagWindowRead>& FlagWindowReads() {
  static const std::vector<FlagWindowRead> reads = {
      {"Regulator Flags", flagRow(kRegulator, "Regulator_Flag")},
      {"Mode Flags", flagRow(kMode, "MODE_Flags")},
      {"Interrupt Flags", flagRow(kInterrupt, "Interrupt_Flag")},
      {"CAN01 Flags", flagRow(kCan01, "CAN0_Flags")},
      {"CAN01 Flags", flagRow(kCan01, "CAN1_Flags")},
      {"LIN01 Flags", flagRow(kLin01, "LIN01_Flags")},
      {"LIN23 Flags", flagRow(kLin23, "LIN23_Flags")},
  };
  return reads;
}

}  // namespace quillet::halder
