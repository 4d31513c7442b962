#pragma once
// The Halder device's registers as the panel shows them, as data: the
// register map, and for each register tab its row of bit cells, its flag
// rows, and the input aids (option groups and combo boxes) that put a
// field's code into the cells. Codes are written as the cells read them,
// highest cell first ("10": the first cell named is set, the second clear).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quillet/panels/halder/HalderWord.h"

namespace quillet::halder {

// Register addresses.
inline constexpr int kRamA = 0x01, kRamB = 0x02, kInit = 0x03, kSpeMode = 0x04, kTimer = 0x05, kAmux = 0x06,
                     kWdRefresh = 0x07, kInterrupt = 0x08, kMode = 0x09, kRegulator = 0x0A, kCan01 = 0x0B,
                     kLin01 = 0x0C, kLin23 = 0x0D, kSgwu = 0x0E, kSgfs = 0x0F, kSgwud = 0x10, kSgm0 = 0x11,
                     kSgm1 = 0x12, kSgmt = 0x13, kSgt = 0x14;
// Write-only commands, always with data 0.
inline constexpr int kOutOfWdInhibit = 0x1E, kAckSafeCondition = 0x1F;

// One line of the register map: the register's tab (in tab order), its
// number of data cells and whether its address answers the flag command.
struct RegisterInfo {
  int address;
  std::string tab;
  int cells;
  bool flagReads;
};
const std::vector<RegisterInfo>& RegisterMap();

struct RegisterRow {
  int address = 0;
  std::string name;                     // the cell array: "Init_Reg"
  std::string frame;                    // "INIT Register"
  std::vector<std::string> captions;    // cell i = data bit i
  std::vector<int> hidden;              // cells that cannot be clicked
  std::string seqRead, seqWrite;        // the "> Seq" lines; empty: no such button
  std::uint32_t writeMask = kDataMask;  // data bits a write keeps (AMUX drops 0-2)
  // Names the tab's buttons: "Btn_Read_" + stem, "Btn_Write_", "Btn_Seq_Read_", "Btn_Seq_Write_".
  std::string stem{};
  std::uint32_t initialCells = 0;  // the cells when the panel is created

  int count() const { return static_cast<int>(captions.size()); }
  std::uint32_t readWord() const { return wordOf(Command::Read, address); }
  std::uint32_t writeWord(std::uint32_t cells) const { return wordOf(Command::Write, address, cells & writeMask); }
};

struct FlagRow {
  int address = 0;
  std::string name;   // "Interrupt_Flag"
  std::string frame;  // "Interrupt Flags"
  std::string readButton;
  std::vector<std::string> captions;
  std::vector<int> hidden;
  std::uint32_t extraData = 0;  // data bits set in the flag read

  int count() const { return static_cast<int>(captions.size()); }
  std::uint32_t word() const { return wordOf(Command::Flags, address, extraData); }
};

struct Choice {
  std::string caption;
  std::string code;  // bits, highest cell first
};

// An option-button array in a frame of its own.
struct OptionGroup {
  std::string name;        // "VDDrstD_Option"
  std::string frame;       // "VDDrstD"
  std::vector<int> cells;  // highest first
  std::vector<Choice> choices;
  bool firstSelected = false;  // index 0 selected when the panel is created
  int column = 0;              // layout column, 0 at the left
};

// A combo box whose chosen text is looked up in its table.
struct ComboTable {
  std::string name;        // "Combo_Periodic_Scan"
  std::string frame;       // "Periodic Scan (ms)"
  std::vector<int> cells;  // highest first
  std::vector<Choice> items;
  std::string initialText;
  int column = 0;
};

struct RegisterTab {
  RegisterRow row;
  std::vector<FlagRow> flags;
  std::vector<OptionGroup> options;
  std::vector<ComboTable> combos;
  std::string note;  // note label at the lower left; empty: none
};

// The tab of a register built on the common pattern (INIT, SPE_MODE, TIMER,
// AMUX, Interrupt, MODE, Regulator, CAN01, LIN01, LIN23 and the seven
// switch-input registers); throws std::out_of_range for any other address.
const RegisterTab& RegisterTabOf(int address);
// Every such tab, in tab order.
const std::vector<int>& PatternTabAddresses();

// The value of a code text ("101" = 5).
unsigned CodeValue(const std::string& bits);
// The code of a combo text: exact, case-sensitive, first match in table
// order; nullopt for a text in no row.
std::optional<std::string> ComboCode(const ComboTable& table, const std::string& text);
// The code of an option index; nullopt for an index without one.
std::optional<std::string> OptionCode(const OptionGroup& group, int index);

// The "> Seq" values: a write is the whole word in upper-case hexadecimal
// (always 8 digits), a read the address x 0x1000000 padded to 8 digits.
std::string SeqWriteValue(int address, std::uint32_t cells);
std::string SeqReadValue(int address);

// AMUX device selection: positions 0-19 always offered, 20-44 the test
// multiplexer entries offered with the test-mode marker file.
inline constexpr int kAmuxBaseChannels = 20;
const std::vector<std::string>& AmuxChannels();

// The wetting-current items of the SGM0/SGM1 combos; an item's code is its
// position.
const std::vector<std::string>& WettingCurrents();

// Captions of the MODE tab's low-power option buttons: the "ON"/"OFF"
// words of the code's bits under their header.
inline constexpr const char* kVddOnHeader = "     FWU    Periodic Sense     Peroidic INT    Watchdog";
inline constexpr const char* kVddOffHeader = "     FWU    Periodic Sense";
std::string LowPowerVddOnCaption(int k);   // k = 0..15
std::string LowPowerVddOffCaption(int k);  // k = 0..3

}  // namespace quillet::halder
