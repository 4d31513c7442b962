/*
 * Holds the fixed table of Halder test-mode registers that the window builds its rows from. It
 * also looks up one row by register address and parses the configured test-mode access code. The
 * table is built once on first use and returned by reference, so a row found by TestModeRowOf
 * stays valid for the life of the program.
 */
#include "quillet/panels/halder/HalderTestRegisters.h"

#include <stdexcept>

#include "platform/base/Text.h"

namespace quillet::halder {

// The captions' inner and leading blanks are the device sheet's own line
// breaks; the cells lay them out on two lines.
const std::vector<TestModeRow>& TestModeRows() {
  // Each entry gives the register address, the frame caption, the cell-row name, the stem for
  // button names and the cell captions. Only the access row passes false for writable; the other
  // rows take the default. The Fuse Address row has nine cells, while every other row has eight.
  static const std::vector<TestModeRow> rows = {
      {kTestModeAccess,
       "Passcode",
       "Passcode",
       "Passcode",
       {"TM Enable", "  REV ID  0", "  REV ID  1", "  REV ID  2", "  REV ID  3", "5", "6", "7"},
       false},
      {kTm0, "TM0", "TM0", "TM0", {"TLIM", "DMUX0", "DMUX1", "DMUX2", "DMUX3", "AMUX TST", "REG RST", "Vpre LS Det"}},
      {kTm1,
       "TM1",
       "TM1",
       "TM1",
       {"SCAN", " Disable Timers", "  SG  1mA", "TIM GATE", "OSC GATE", "JTAG", "  AUX  1.8V", "     SG     SS"}},
      {kTm2,
       "TM2",
       "TM2",
       "TM2",
       {" SMPS CLK", "VDD/Aux OC/UV", "QP TEST 0", "QP TEST 1", "  VDD  SEL", "   V JR   Off", "    ATB   EN",
        "  Vpre  Htol"}},
      {kTm3, "TM3", "TM3", "TM3", {" Gate Stress", "1", "2", "3", "4", "5", "6", "7"}},
      {kFuseState,
       "Fuse State",
       "TM_Fuse_State",
       "Fuse_State",
       {"     FST     0", "     FST     1", "     FST     2", "FSTM", "   FMSK   0", "   FMSK  1", "FTST", "FTH"}},
      {kFuseAddress,
       "Fuse Address",
       "TM_Fuse_Address",
       "Fuse_Address",
       {" FADDR 0", " FADDR 1", " FADDR 2", " FADDR 3", "  FADDR  4", "FTIMER 0", "FTIMER 1", "FTIMER 2", "FTIMER 3"}},
      {kFuseData,
       "Fuse Data",
       "TM_Fuse_Data",
       "Fuse_Data",
       {"FMRData 0", "FMRData 1", "FMRData 2", "FMRData 3", "FMRData 4", "FMRData 5", "FMRData 6", "FMRData 7"}},
      {kFuseMirror,
       "Fuse Mirror",
       "TM_Fuse_Mirror_Address",
       "Fuse_Mirror",
       {"FMADDR 0", "FMADDR 1", "FMADDR 2", "FMADDR 3", "FMADDR 4", "FLOCK", "FPARITY", "FERR"}},
      {kFuseCellParam,
       "Fuse Cell Param",
       "TM_Fuse_Cell_Param",
       "Fuse_Cell_Param",
       {"FPOL", " FPOL ERR", "  FTRIM  0", "  FTRIM  1", "  FTRIM  2", "  FTRIM  3", "  FTRIM  4", " FTST ERR"}},
  };
  return rows;
}

const TestModeRow& TestModeRowOf(int address) {
  for (const auto& row : TestModeRows())
    if (row.address == address) return row;
  // An address that is not in the table throws, so callers must pass an address taken from a row
  // of the table.
  throw std::out_of_range("no test-mode register at this address");
}

std::optional<std::uint32_t> TestModeCode(const std::string& setting) {
  constexpr std::size_t kDigits = 6;
  // A code is exactly six characters, and each one must be a hex digit.
  if (setting.size() != kDigits) return std::nullopt;
  std::uint32_t code = 0;
  for (char c : setting) {
    const int digit = platform::hexDigitValue(c);
    if (digit < 0) return std::nullopt;
    // Each digit adds four bits, so six digits make a 24-bit code: "12AB34" becomes 0x12AB34. Any
    // character that is not a hex digit yields nullopt.
    code = (code << 4) | static_cast<std::uint32_t>(digit);
  }
  return code;
}

}  // namespace quillet::halder
