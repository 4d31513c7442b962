#pragma once
// The flag window's page as data: the seven flag reads of "Read All", in
// the order they go out. Each is a flag row of a register tab (the same
// cells, captions, hidden cells and word as that tab's flag "Read"), under
// the frame the window shows it in.
#include <string>
#include <vector>

#include "quillet/panels/halder/HalderRegisters.h"

namespace quillet::halder {

struct FlagWindowRead {
  std::string frame;  // "Mode Flags"; the two CAN01 rows share "CAN01 Flags"
  const FlagRow* row;
};

// Regulator, MODE, Interrupt, CAN0, CAN1, LIN01, LIN23.
const std::vector<FlagWindowRead>& FlagWindowReads();

}  // namespace quillet::halder
