/*
 * Builds the words the test-mode window sends and the texts it shows. Each TestModeWords action
 * writes its words through set into four positions and records itself in preparedBy_. Positions 0
 * and 2 take the function-write and parameter-write commands, and positions 1 and 3 take their
 * bytes. A threshold choice fills only 1 and 3 and needs prepareThresholdSend before it can go
 * out. The free functions pack the trimming bytes, format captions, look up the threshold and
 * flag-select tables, and turn a flag-select number plus options into a fixed six-word scan
 * pattern.
 */
#include "quillet/panels/corvin/CorvinTestWords.h"

#include <cmath>
#include <limits>

#include "quillet/core/NumberText.h"

namespace quillet::corvin::testmode {

// ---------------------------------------------------------------- pending words

namespace {
// Function bytes for position 1; thermal adds 1 to its code when the offset is wanted, giving 0x30
// or 0x31.
constexpr int kCanLinFunction = 0x10, kThermalFunction = 0x30, kThresholdFunction = 0x40, kTestsPrepared = 0x80;
constexpr int kTestFunctions[] = {0x50, 0x60, 0x70};
}  // namespace

void TestModeWords::canLin(int k) {
  set(0, kFunctionWrite);
  set(1, kCanLinFunction);
  set(2, kParameterWrite);
  set(3, k);
  preparedBy_ = PreparedBy::CanLin;
}

void TestModeWords::thermal(bool withOffset) {
  set(0, kFunctionWrite);
  set(1, kThermalFunction + (withOffset ? 1 : 0));
  set(2, kParameterWrite);
  set(3, 0);
  preparedBy_ = PreparedBy::Thermal;
}

// Only the bytes are set here, not the commands in positions 0 and 2, which prepareThresholdSend
// fills later.
void TestModeWords::selectThreshold(int k) {
  set(1, kThresholdFunction);
  set(3, k);
  preparedBy_ = PreparedBy::Threshold;
}

// Succeeds only while the last preparing call was selectThreshold; any other action in between
// makes it return false and leaves the positions untouched.
bool TestModeWords::prepareThresholdSend() {
  if (preparedBy_ != PreparedBy::Threshold) return false;
  set(0, kFunctionWrite);
  set(2, kParameterWrite);
  return true;
}

// Position 1 first takes the prepared-tests byte 0x80, and index 0 to 2 replaces it with 0x50,
// 0x60 or 0x70. Any other index keeps 0x80, and positions 2 and 3 keep what they held before.
void TestModeWords::test(int index) {
  set(0, kFunctionWrite);
  set(1, kTestsPrepared);
  if (index >= 0 && index < 3) set(1, kTestFunctions[index]);
  preparedBy_ = PreparedBy::Test;
}

// Only positions 0 and 1 are written, so 2 and 3 still hold whatever an earlier action put there.
void TestModeWords::patternWord(const Word& w) {
  set(0, w.command);
  set(1, w.data);
  preparedBy_ = PreparedBy::Pattern;
}

void TestModeWords::trimming(std::uint8_t byte1, std::uint8_t byte2) {
  set(0, kFunctionWrite);
  set(1, byte1);
  set(2, kParameterWrite);
  set(3, byte2);
  preparedBy_ = PreparedBy::Trimming;
}

// ---------------------------------------------------------------- trimming

std::uint8_t trimmingByte1(const Trimming& t) {
  // Bit 5 is always set, the device sits in bits 1-2, and bit 0 is set when vdd3V3 is off; device
  // 2 without 3.3 V gives 0x20 | 0x04 | 0x01 = 0x25.
  return static_cast<std::uint8_t>(0x20 | (t.device & 3) << 1 | (t.vdd3V3 ? 0 : 1));
}

std::uint8_t trimmingByte2(const Trimming& t) {
  // Oscillator in bits 5-7, bias in bits 3-4, bit 2 set when lin0 is off, fuse in bits 0-1;
  // oscillator 5, bias 1, lin0 on, fuse 2 give 0xA0 | 0x08 | 0x02 = 0xAA.
  return static_cast<std::uint8_t>((t.oscillator & 7) << 5 | (t.bias & 3) << 3 | (t.lin0 ? 0 : 4) | (t.fuse & 3));
}

std::string txdLowCaption(int value) {
  // value x 1.26 + 3, cut to an integer, in whole numbers.
  const long product = static_cast<long>(value) * 126 + 300;
  // Rounds toward minus infinity on both signs: value 10 gives 1560 / 100 = 15, value -10 gives
  // -960, which becomes -((960 + 99) / 100) = -10.
  const long micro = product >= 0 ? product / 100 : -((-product + 99) / 100);
  return "~ " + std::to_string(micro) + " \u00B5s";
}

// ---------------------------------------------------------------- CAN and LIN

const std::array<CanLinTest, 13> kCanLinTests{{
    {"Txpd", "TX permanent dominant timeout"},
    {"Rxpr", "RX permanent recessive flag"},
    {"can_uf", "CAN failure/recover under detection"},
    {"can_f", "CAN failure/recover fully detected"},
    {"H5", "CANH short to VDD comparator Threshold"},
    {"HB", "CANH short to Battery comparator Threshold"},
    {"HG", "CANH short to GND comparator Threshold"},
    {"L5", "CANL short to VDD comparator Threshold"},
    {"LB", "CANL short to Battery comparator Threshold"},
    {"LG", "CANL short to GND comparator Threshold"},
    {"CAN ILIM", "CANH/CANL current limit threshold"},
    {"HF LIN0", "LIN0 output signal on when detecting DPI"},
    {"HF LIN1", "LIN1 output signal on when detecting DPI"},
}};

// ---------------------------------------------------------------- thresholds

namespace {

// Each row holds a group caption, the MISO signal's name, the RXD signal's name, and the two
// descriptions in the same order; nullptr marks a row with no RXD signal.
constexpr Threshold kThresholds[] = {
    {"Threshold 1 and 2 from VDD (5V - normal mode)", "Vdd5thr1", "Vdd5thr2",
     "Threshold 1  from VDD (5V - normal mode)", "Threshold 2  from VDD (5V - normal mode)"},
    {"Threshold from VDD ", "Vdd3p3thr", "Vddstop", "Threshold  from VDD (3.3V - normal mode)",
     "Threshold from VDD (stop mode 3.3 and 5V)"},
    {"Vdd overcurrent detection (normal mode)", "Vdd_oc", "Vsup2_uv", "Vdd overcurrent detection (normal mode)",
     "Vsup2 under voltage detection"},
    {"Vdd overcurrent detection (stop mode)", "Vdd_oc_stop", "Vsup1_ov", "Vdd overcurrent detection (stop mode)",
     "Vsup1 over voltage detection"},
    {"Vddcan low threshold and overcurrent detection", "Vrcan_low", "Vrcan_oc", "Vddcan low threshold ",
     "Vddcan overcurrent detection"},
    {"Vaux regulator low threshold and overcurrent detection", "Vaux_low", "Vaux_oc", "Vaux regulator low threshold",
     "Vaux regulator overcurrent threshold"},
    {"Txl0 and Txl1 input threshold", "Txl0", "Txl1", "Txl0 input threshold", "Txl1 input threshold"},
    {"Txcan and Mosi input threshold", "Txc", "MOSI", "Txcan input threshold", "Mosi input threshold"},
    {"Sclk and Csb input threshold", "Sclk", "Csb", "Sclk input threshold", "Csb  input threshold"},
    {"RXCan sense output input threshold", "RXc sense", nullptr, "RXcan sense output input threshold", nullptr},
    {"RXLin0 and Lin1 sense output input threshold", "Rxlin0 sense", "Rxlin1 sense",
     "RXlin0 sense output input threshold", "RXlin1 sense output input threshold"},
    {"OSC and Timer oscillator signal", "Osc", "Osc_tim", "OSC signal (5MHz)",
     "Timer oscillator signal (50us - 20KHz)"},
    {"RST  and INTb pin sense input threshold", "Rst sense", "Intb sense", "RST pin sense input threshold",
     "Intb pin sense input threshold"},
    {"Resdet 15K and 33K Ohms resistor comparator output", "Resdet<0>", "Resdet<1>",
     "Resdet 15K Ohms resistor comparator output", "Resdet 33K Ohms resistor comparator output"},
    {"Resdet 68K Ohms resistor comparator output and Dbg pin input threshold (~9V)", "Resdet<2>", "Dbg",
     "Resdet 68K Ohms resistor comparator output", "Dbg pin input threshold (~9V)"},
    {"High voltage IO0 and IO1 input threshold", "IO0", "IO1", "High voltage IO0 input threshold",
     "High voltage IO1 input threshold"},
    {"High voltage LINT0 and LINT1 input threshold", "IOLINT0", "IOLINT1", "High voltage LINT0 input threshold",
     "High voltage LINT1 input threshold"},
    {"Vsup and Vbat sense under voltage flag", "VSUV", "VBUV", "Vsup under voltage flag",
     "Vbatsense under voltage flag"},
    {"(BIAS_STP)", "BIAS_STP", nullptr, "", nullptr},
};

constexpr const char* kTwoBreaks = "\r\n\r\n";

// A null RXD text still leaves the two line breaks after the MISO text.
std::string pair(const char* miso, const char* rxd) { return std::string(miso) + kTwoBreaks + (rxd ? rxd : ""); }

}  // namespace

std::span<const Threshold> thresholds() { return kThresholds; }

// An index outside the table gives default labels. Otherwise the three texts are the signal names,
// the headings, and the descriptions, where the "RXD" heading appears only for rows that have an
// RXD signal.
ThresholdLabels thresholdLabels(int k) {
  if (k < 0 || k >= static_cast<int>(std::size(kThresholds))) return {};
  const Threshold& t = kThresholds[k];
  return {pair(t.misoName, t.rxdName), pair("MISO", t.rxdName ? "RXD" : nullptr),
          pair(t.misoDescription, t.rxdDescription)};
}

// ---------------------------------------------------------------- scan tests

namespace {

// Indexed by flag-select number; an empty string marks a number with no text, though flagSelEntry
// still lists it.
constexpr const char* kFlagSelTexts[kFlagSelEntries] = {
    "Threshold 1  from VDD (5V \u2013 normal mode)",
    "Threshold 2  from VDD (5V \u2013 normal mode)",
    "Threshold  from VDD (3.3V \u2013 normal mode)",
    "Threshold from VDD (stop mode 3.3 and 5V)",
    "Vdd overcurrent detection (normal mode)",
    "",
    "Vdd overcurrent detection (stop mode)",
    "",
    "Vddcan low threshold ",
    "Vddcan overcurrent detection",
    "Vaux regulator low threshold",
    "Vaux regulator overcurrent threshold",
    "Txl0 input threshold",
    "Txl1 input threshold",
    "Txcan input threshold",
    "Mosi input threshold",
    "Sclk input threshold",
    "Csb  input threshold",
    "RXcan sense output input threshold",
    "",
    "RXlin0 sense output input threshold",
    "RXlin1 sense output input threshold",
    "OSC signal (5MHz)",
    "Timer oscillator signal (50us \u2013 20KHz)",
    "RST pin sense input threshold",
    "Intb pin sense input threshold",
    "Resdet 15K Ohms resistor comparator output",
    "Resdet 33K Ohms resistor comparator output",
    "Resdet 68K Ohms resistor comparator output",
    "Dbg pin input threshold (~9V)",
    "High voltage IO0 input threshold",
    "High voltage IO1 input threshold",
    "High voltage LINT0 input threshold",
    "High voltage LINT1 input threshold",
    "Vsup under voltage flag",
    "Vbatsense under voltage flag",
    "Vaux Overvoltage",
    "Vdd Overvoltage",
    "",
    "",
    "TX permanent dominant timeout",
    "RX permanent recessive flag",
    "CAN failure/recover under detection",
    "CAN failure/recover fully detected",
    "CANH short to VDD comparator Threshold",
    "CANH short to Battery comparator Threshold",
    "CANH short to GND comparator Threshold",
    "CANL short to VDD comparator Threshold",
    "CANL short to Battery comparator Threshold",
    "CANL short to GND comparator Threshold",
    "CANH/CANL current limit threshold",
    "Low-power receiver output",
    "CAN WU/Timeout oscillator",
    "LIN0 output signal on when detecting DPI",
    "LIN1 output signal on when detecting DPI",
};

}  // namespace

// One-digit numbers get a leading space so the list lines up; k = 8 gives " 8 - Vddcan low
// threshold ", and k = 5 gives " 5 - " with nothing after it.
std::string flagSelEntry(int k) {
  if (k < 0 || k >= kFlagSelEntries) return {};
  std::string number = std::to_string(k);
  if (number.size() < 2) number.insert(0, 1, ' ');
  return number + " - " + kFlagSelTexts[k];
}

// Rounding halves to even turns "12.5" into 12 and "13.5" into 14. The negated range test also
// catches NaN, so a number outside int32 or NaN yields 0.
std::int32_t flagSelValue(const std::string& text) {
  const double rounded = std::nearbyint(leadingNumber(text));  // the default mode: half to even
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
    return 0;
  return static_cast<std::int32_t>(rounded);
}

// The command byte carries flag-select bits 5 down to 1 in its bits 4 to 0, and bit 0 of the
// flag-select moves to data bit 7. Data bits 6, 5 and 4 come from io1, io0 and vddOff, and data
// bit 0 is always set.
std::array<Word, 6> scanPattern(std::int32_t flagSel, const ScanOptions& o) {
  const auto f = [flagSel](int bit) { return flagSelBit(flagSel, bit); };
  const int command = f(5) * 16 + f(4) * 8 + f(3) * 4 + f(2) * 2 + f(1);
  const int data = f(0) * 128 + (o.io1 ? 64 : 0) + (o.io0 ? 32 : 0) + (o.vddOff ? 16 : 0) + 1;
  // The six words always go in this order; only the second word and the data byte of the last
  // word, which is 0x40 when vdd5V is on, depend on the arguments.
  return {{{0x00, 0x00},
           {static_cast<std::uint8_t>(command), static_cast<std::uint8_t>(data)},
           {0x08, 0x24},
           {0x01, 0x00},
           {0x2A, 0x00},
           {0x00, static_cast<std::uint8_t>(o.vdd5V ? 0x40 : 0x00)}}};
}

}  // namespace quillet::corvin::testmode
