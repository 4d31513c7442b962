/*
 * Describes the Corvin reads as plain data: the address and op behind each Read all run, each >All
 * list and each automatic-read box, plus the command and data bytes a read sends. Variant tests
 * decide which MUX and LIN reads a Read all run includes, while the >All lists always include
 * them. The box numbers and button indices here must match the ones the panel gives its read_auto
 * boxes and flag buttons, as runRead and autoRead are used there.
 */
#include "quillet/panels/corvin/CorvinReads.h"

#include "quillet/panels/corvin/CorvinWord.h"

namespace quillet::corvin {

namespace {

constexpr int kMux = 0, kInitVreg = 5, kMode = 14, kInterrupts = 18, kLin0 = 19, kLin1 = 20;
// The read-low rows of the low tab after Init Vreg, in the panel's order
// (the Mode register's read low, "Leave DBG", is no part of them).
constexpr int kLowAfterInitVreg[] = {6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, kInterrupts};
// The registers with a read-high button, in the high tab's order.
constexpr int kHighReads[] = {kMode, 16, 17, kInterrupts, kLin0, kLin1};

constexpr bool isHigh(Op op) { return op == Op::ReadHigh || op == Op::ReadFlagHigh; }

void addLins(std::vector<Read>& reads, Variant v, Op op) {
  if (hasLin0(v)) reads.push_back({kLin0, op});
  if (hasLin1(v)) reads.push_back({kLin1, op});
}

}  // namespace

std::optional<Variant> variantOfOption(int option) {
  // Options 2 to 7 map in order onto the six variants, e.g. option 4 gives CorvinB; any other
  // option gives nullopt.
  if (option < kFirstVariantOption || option > kFirstVariantOption + 5) return std::nullopt;
  return static_cast<Variant>(option - kFirstVariantOption);
}

bool hasMux(Variant v) { return v != Variant::CorvinA; }
bool hasLin0(Variant v) { return v == Variant::CorvinCD || v == Variant::CorvinCS; }
bool hasLin1(Variant v) { return v == Variant::CorvinCD; }

std::uint8_t commandOf(const Read& r) {
  // The general-flags read is tested first; its command is the fixed kGeneralFlagsRead whatever
  // its op.
  if (r.address == kGeneralFlagsAddress) return kGeneralFlagsRead;
  return r.op == Op::ReadFlagLow || r.op == Op::ReadFlagHigh ? flagReadCommand(r.address) : readCommand(r.address);
}

// The data byte picks the half: kReadHigh for the high and flag-high reads, kReadLow for the rest.
std::uint8_t dataOf(const Read& r) { return isHigh(r.op) ? kReadHigh : kReadLow; }

std::string nameOf(const Read& r) {
  return r.address == kGeneralFlagsAddress ? std::string() : rowName(r.address, r.op);
}

std::string valueOf(const Read& r) { return isHigh(r.op) ? "80" : ""; }

ReadAllPlan readAllLow(Variant v) {
  ReadAllPlan plan;
  if (hasMux(v)) plan.reads.push_back({kMux, Op::ReadLow});
  plan.reads.push_back({kInitVreg, Op::ReadLow});
  // checkAfter is 2 with the MUX and 1 without, so USBFailed is always tested right after the Init
  // Vreg read.
  plan.checkAfter = plan.reads.size();
  for (int a : kLowAfterInitVreg) plan.reads.push_back({a, Op::ReadLow});
  addLins(plan.reads, v, Op::ReadLow);
  return plan;
}

ReadAllPlan readAllHigh(Variant v) {
  ReadAllPlan plan;
  // a < kLin0 keeps the LIN registers out of this loop; addLins adds them only for variants that
  // have them.
  for (int a : kHighReads)
    if (a < kLin0) plan.reads.push_back({a, Op::ReadHigh});
  addLins(plan.reads, v, Op::ReadHigh);
  return plan;
}

ReadAllPlan readAllFlags(Variant v) {
  ReadAllPlan plan;
  // Flag lows of 15-18, then the LINs' flag lows by variant, then flag highs 14-18. The Mode flag
  // low (address 14) is never part of the run, and checkAfter keeps its default of 1.
  for (int a = 15; a <= kInterrupts; ++a) plan.reads.push_back({a, Op::ReadFlagLow});
  addLins(plan.reads, v, Op::ReadFlagLow);
  for (int a = kMode; a <= kInterrupts; ++a) plan.reads.push_back({a, Op::ReadFlagHigh});
  return plan;
}

std::vector<Read> allLowRows() {
  std::vector<Read> rows{{kMux, Op::ReadLow}, {kInitVreg, Op::ReadLow}};
  for (int a : kLowAfterInitVreg) rows.push_back({a, Op::ReadLow});
  rows.push_back({kLin0, Op::ReadLow});
  rows.push_back({kLin1, Op::ReadLow});
  return rows;
}

std::vector<Read> allHighRows() {
  std::vector<Read> rows;
  for (int a : kHighReads) rows.push_back({a, Op::ReadHigh});
  return rows;
}

std::vector<Read> allFlagRows() {
  return {{kMode, Op::ReadFlagHigh},      {15, Op::ReadFlagLow},          {15, Op::ReadFlagHigh},
          {16, Op::ReadFlagLow},          {16, Op::ReadFlagHigh},         {17, Op::ReadFlagLow},
          {17, Op::ReadFlagHigh},         {kLin0, Op::ReadFlagLow},       {kLin1, Op::ReadFlagLow},
          {kInterrupts, Op::ReadFlagLow}, {kInterrupts, Op::ReadFlagHigh}};
}

std::optional<Read> autoRead(int box) {
  if (box == 0) return Read{kMux, Op::ReadLow};
  // Boxes 1-16 read the low halves of addresses 5-20; e.g. box 10 is address 14, the Mode read low
  // "Leave DBG".
  if (box >= 1 && box <= 16) return Read{box + 4, Op::ReadLow};
  // Boxes 17-22 follow kHighReads in order: box 17 is Mode, box 22 is LIN 1.
  if (box >= 17 && box <= 22) return Read{kHighReads[box - 17], Op::ReadHigh};
  if (box >= 23 && box <= 29) return Read{kFirstFlagAddress + box - 23, Op::ReadFlagLow};
  if (box >= 30 && box <= 33) return Read{kFirstFlagAddress + box - 30, Op::ReadFlagHigh};
  // Box 34, a master box, and every box from 37 up fall through to nullopt.
  if (box == 35) return Read{kInterrupts, Op::ReadFlagHigh};
  if (box == 36) return kGeneralFlags;
  return std::nullopt;
}

std::vector<int> autoReadPass() {
  std::vector<int> order;
  for (int box = 0; box <= 33; ++box) order.push_back(box);
  order.push_back(35);
  order.push_back(36);
  return order;
}

std::vector<BoxState> selectAll(int box, bool ticked) {
  std::vector<BoxState> out;
  const auto range = [&](int first, int last) {
    for (int b = first; b <= last; ++b) out.push_back({b, ticked});
  };
  switch (box) {
    case kSelectAllLow:
      range(0, 16);
      // Ticking the low tab's select-all ticks boxes 0-16 and then clears box 10 again, so Leave
      // DBG ends unticked. Clearing it clears all seventeen.
      if (ticked) out.push_back({kLeaveDebugBox, false});
      break;
    case kSelectAllHigh: range(17, 22); break;
    case kSelectAllFlags:
      // The flag select-all covers boxes 24-33 and 35, leaving box 23 (the Mode flag low) as it
      // is.
      range(kLeaveDebugFlagBox + 1, 33);
      out.push_back({35, ticked});
      break;
    default: break;
  }
  return out;
}

}  // namespace quillet::corvin
