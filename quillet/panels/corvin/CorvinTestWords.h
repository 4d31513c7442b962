#pragma once
// The Corvin test mode as data. In test mode, writes to register addresses
// 1 and 2 select test functions: the first word (0x42, a function byte),
// the second, where there is one, (0x44, a parameter). Here: the pending
// test words and which action prepared them, the two trimming bytes from
// the trimming choices, the TXD-low time caption, the threshold and flag
// table with the texts of its three labels, the scan-test lists and the
// six-word scan pattern.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "quillet/core/Globals.h"

namespace quillet::corvin::testmode {

struct Word {
  std::uint8_t command = 0, data = 0;
  bool operator==(const Word&) const = default;
};

inline constexpr std::uint8_t kFunctionWrite = 0x42;   // register address 1
inline constexpr std::uint8_t kParameterWrite = 0x44;  // register address 2

// ---------------------------------------------------------------- pending words

// TestModeWords: first command, first data, second command, second data.
// Each action fills what it needs; the rest keeps its last value while the
// window stays loaded. Which action prepared them is kept apart from the
// words, so no data byte can pass for a threshold selection.
class TestModeWords {
 public:
  enum class PreparedBy { Nothing, CanLin, Thermal, Threshold, Test, Pattern, Trimming };

  const std::array<Integer, 4>& words() const { return words_; }
  Word first() const { return {byte(0), byte(1)}; }
  Word second() const { return {byte(2), byte(3)}; }
  PreparedBy preparedBy() const { return preparedBy_; }

  // A CAN and LIN button k: (0x42, 0x10) then (0x44, k).
  void canLin(int k);
  // The thermal sensors: (0x42, 0x30), or 0x31 with the temperature
  // offset; the second word becomes (0x44, 0) and is not sent.
  void thermal(bool withOffset);
  // A threshold or flag chosen from the list: function 0x40, parameter k.
  void selectThreshold(int k);
  // "Send Threshold or flags": true, with both command bytes set, while the
  // last words came from a threshold selection.
  bool prepareThresholdSend();
  // A test button: (0x42, 0x50) scan, 0x60 peripheral scan, 0x70 IDDQ.
  void test(int index);
  // One word of the scan pattern, in the first word.
  void patternWord(const Word& w);
  // Trimming without burning: (0x42, byte 1) then (0x44, byte 2).
  void trimming(std::uint8_t byte1, std::uint8_t byte2);

 private:
  std::uint8_t byte(int i) const { return static_cast<std::uint8_t>(words_[i] & 0xFF); }
  void set(int i, int value) { words_[i] = static_cast<Integer>(value); }

  std::array<Integer, 4> words_{};
  PreparedBy preparedBy_ = PreparedBy::Nothing;
};

inline constexpr const char* kSelectCommandMessage = "Please select a command to send";
inline constexpr const char* kPowerDownMessage = "To leave test mode, CorvinC must be powered down";
// "Enter in Test mode" while the adapter's guard byte ([adapter]
// test_mode_key) is unset or unreadable: the entry is not sent.
inline constexpr const char* kKeyNotConfiguredMessage = "Test-mode key is not configured.";

// ---------------------------------------------------------------- trimming

// The option indexes of the "Trimming" tab.
struct Trimming {
  int device = 0;       // trim_version: 0 CorvinA .. 3 CorvinC D
  bool vdd3V3 = false;  // trim_volt(0) "3.3 V" selected
  int oscillator = 0;   // trim_osci 0-7
  int bias = 0;         // trim_bias 0-3
  bool lin0 = true;     // trim_lin(0) "LIN 0" selected
  int fuse = 0;         // trim_fuse 0-3
};
inline constexpr int kWrite2Fuse = 3;
// Byte 1: 001 00 device Vdd (0x20-0x27); byte 2: oscillator (7-5), bias
// (4-3), LIN (2), fuse command (1-0).
std::uint8_t trimmingByte1(const Trimming& t);
std::uint8_t trimmingByte2(const Trimming& t);

// The TXD-low time bar (100 to 170) and its caption "~ 170 µs".
inline constexpr int kTxdLowMin = 100, kTxdLowMax = 170, kTxdLowStart = 133;
std::string txdLowCaption(int value);

// ---------------------------------------------------------------- CAN and LIN

struct CanLinTest {
  const char* button;
  const char* label;
};
extern const std::array<CanLinTest, 13> kCanLinTests;

// ---------------------------------------------------------------- thresholds

// One entry of "Select threshold or flag": what the device shows on MISO
// and, for most entries, on RXD (nullptr: nothing).
struct Threshold {
  const char* listText;
  const char* misoName;
  const char* rxdName;
  const char* misoDescription;
  const char* rxdDescription;
};
std::span<const Threshold> thresholds();
inline constexpr const char* kThresholdPrompt = "Select threshold or flag";

// The three labels under the list for entry k: the names, the pins and the
// descriptions, MISO first, two line breaks (CR LF) between MISO and RXD.
struct ThresholdLabels {
  std::string names, pins, descriptions;
  bool operator==(const ThresholdLabels&) const = default;
};
ThresholdLabels thresholdLabels(int k);

// ---------------------------------------------------------------- scan tests

// "Flag Sel[15:0]": entry k reads k in two places, " - " and the flag.
inline constexpr int kFlagSelEntries = 55;
std::string flagSelEntry(int k);
inline constexpr const char* kFlagSelPrompt =
    "Flag Sel[15:0] - select which analog flag/status will be visible on MISO ";

// The FlagSel box's number: its leading number rounded half to even; no
// number, or one past the 32-bit signed range, gives 0.
std::int32_t flagSelValue(const std::string& text);
// The FlagSel bits 0-5 the pattern carries (two's complement for a
// negative number).
inline int flagSelBit(std::int32_t value, int bit) {
  return static_cast<int>((static_cast<std::uint32_t>(value) >> bit) & 1u);
}

// The four option frames of the pattern.
struct ScanOptions {
  bool vdd5V = true;    // bit 6: "1 - 5V"
  bool vddOff = false;  // bit 68: "1 - Off"
  bool io0 = false;     // bit 69
  bool io1 = false;     // bit 70
};
// The six words of the 96-bit scan vector, first sent first.
std::array<Word, 6> scanPattern(std::int32_t flagSel, const ScanOptions& options);

}  // namespace quillet::corvin::testmode
