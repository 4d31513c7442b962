#pragma once
// The Halder device's test mode as data: the access register (0x30), the
// four test-mode registers TM0 to TM3 (0x31-0x34) and the five fuse
// registers (0x38-0x3C), each a row of bit cells with its words; the fixed
// "7MHz Oscillator Always On" word; and the test-mode access code, which
// comes from a setting.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quillet/panels/halder/HalderWord.h"

namespace quillet::halder {

inline constexpr int kTestModeAccess = 0x30, kTm0 = 0x31, kTm1 = 0x32, kTm2 = 0x33, kTm3 = 0x34, kFuseState = 0x38,
                     kFuseAddress = 0x39, kFuseData = 0x3A, kFuseMirror = 0x3B, kFuseCellParam = 0x3C;

struct TestModeRow {
  int address = 0;
  std::string frame;  // "Fuse Address"
  std::string name;   // the cell array: "TM_Fuse_Address"
  // Names the row's buttons: "Btn_Read_" + stem and "Btn_Write_" + stem.
  std::string stem;
  std::vector<std::string> captions;  // cell i = data bit i
  // The access register only shows what a read returned: no "Write", and
  // its cells take no clicks.
  bool writable = true;

  int count() const { return static_cast<int>(captions.size()); }
  std::uint32_t mask() const { return (std::uint32_t{1} << count()) - 1; }
  std::uint32_t readWord() const { return wordOf(Command::Read, address); }
  // The row's cells in data bits 0 .. count-1; the higher data bits are 0.
  std::uint32_t writeWord(std::uint32_t cells) const { return wordOf(Command::Write, address, cells & mask()); }
};

// Top to bottom as the window shows them: Passcode, TM0-TM3, then the fuse
// rows. Every row has 8 cells but Fuse Address, which has 9.
const std::vector<TestModeRow>& TestModeRows();
// The row of a register; throws std::out_of_range for any other address.
const TestModeRow& TestModeRowOf(int address);

// A write of the whole TM1 register with only bit 4 ("OSC GATE") set.
inline constexpr std::uint32_t kOscillatorAlwaysOnWord = wordOf(Command::Write, kTm1, 1u << 4);

// The device's 24-bit test-mode access code goes with the device's
// test-mode support, so the program carries none: it is the setting
// "[halder] test_mode_code", exactly six hexadecimal digits.
inline constexpr const char* kSettingTestModeCode = "halder/test_mode_code";
inline constexpr const char* kCodeNotConfiguredMessage = "Test-mode access code is not configured.";

// The code in a setting's text; nothing for any text that is not exactly
// six hexadecimal digits.
std::optional<std::uint32_t> TestModeCode(const std::string& setting);
// The code written to the access register.
constexpr std::uint32_t PasscodeWord(std::uint32_t code) { return wordOf(Command::Write, kTestModeAccess, code); }

}  // namespace quillet::halder
