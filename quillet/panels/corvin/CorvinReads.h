#pragma once
// The Corvin panel's reads as data: every single read (one per read
// button), the device variants that decide which of them the "Read all"
// buttons include, the three "Read all" runs and ">All" row lists, and the
// automatic-read boxes with the order in which a pass runs them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quillet/panels/corvin/CorvinVocabulary.h"

namespace quillet::corvin {

// The device options opt_vb(2) to opt_vb(7), in that order.
enum class Variant { CorvinCD, CorvinCS, CorvinB, CorvinA, CorvinAD, CorvinAS };
inline constexpr int kFirstVariantOption = 2;
std::optional<Variant> variantOfOption(int option);
// The device's MUX register (all but CorvinA), its first LIN interface
// (the registers named "LIN 0": CorvinCD and CorvinCS) and its second
// ("LIN 1": CorvinCD), as the "Read all" buttons count them.
bool hasMux(Variant v);
bool hasLin0(Variant v);
bool hasLin1(Variant v);

// One read: of a register's low or high half or of its flags' low or high
// half; the general flags are address 31.
struct Read {
  int address = 0;
  Op op = Op::ReadLow;
  bool operator==(const Read&) const = default;
};
inline constexpr int kGeneralFlagsAddress = 31;
inline constexpr Read kGeneralFlags{kGeneralFlagsAddress, Op::ReadLow};

std::uint8_t commandOf(const Read& r);
std::uint8_t dataOf(const Read& r);
// The sequence row (and recorded line) of a read: its name and value ("80"
// for the high halves, empty for the low ones). The general flags have no row.
std::string nameOf(const Read& r);
std::string valueOf(const Read& r);

// The flag buttons Cm_RFl(0-6) and Cm_RFh(0-4) read the flags of addresses
// 14 to 20 (14 to 18).
inline constexpr int kFirstFlagAddress = 14;

// A "Read all" run: its reads in order; USBFailed is tested once, after
// the first `checkAfter` reads, and a set flag ends the run there.
struct ReadAllPlan {
  std::vector<Read> reads;
  std::size_t checkAfter = 1;
};
ReadAllPlan readAllLow(Variant v);
ReadAllPlan readAllHigh(Variant v);
ReadAllPlan readAllFlags(Variant v);
// The rows ">All" appends on each read tab, whatever the device.
std::vector<Read> allLowRows();
std::vector<Read> allHighRows();
std::vector<Read> allFlagRows();

// The automatic-read boxes read_auto(0-36): boxes 34 and the two below are
// the master boxes, 39 and 40 the recording, 41-43 the select-all boxes.
inline constexpr int kMasterBoxes[] = {34, 37, 38};
inline constexpr int kRecordingBoxes[] = {39, 40};
inline constexpr int kSelectAllLow = 41, kSelectAllHigh = 42, kSelectAllFlags = 43;
inline constexpr int kLeaveDebugBox = 10;      // left out by the select-all of the low tab
inline constexpr int kLeaveDebugFlagBox = 23;  // never touched by the select-all of the flag tab
// The read a box runs; nullopt for the boxes that run none.
std::optional<Read> autoRead(int box);
// The boxes in the order a pass runs their reads.
std::vector<int> autoReadPass();
// What a select-all box does to the boxes of its tab, in order: each box
// with the state it is given.
struct BoxState {
  int box;
  bool ticked;
  bool operator==(const BoxState&) const = default;
};
std::vector<BoxState> selectAll(int box, bool ticked);

}  // namespace quillet::corvin
