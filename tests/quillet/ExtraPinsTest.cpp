// The extra pins' levels over the adapter and on the parallel port.
#include <gtest/gtest.h>

#include "quillet/core/ExtraPins.h"

using namespace quillet;

namespace {
// One row of the adapter table: the pin name and where its level sits in ExtraPinBits; when byte
// is negative, bit is never read.
struct PinBitCase {
  const char* name;
  int byte, bit;  // byte -1: none
};

class AdapterPinBits : public ::testing::TestWithParam<PinBitCase> {};

TEST_P(AdapterPinBits, GoByTheLastThreeCharacters) {
  const auto& c = GetParam();
  const auto pin = adapterPinBit(c.name);
  // A name with no bit must give an empty result, not a default position.
  if (c.byte < 0) {
    EXPECT_FALSE(pin);
    return;
  }
  ASSERT_TRUE(pin);
  EXPECT_EQ(pin->byte, c.byte);
  EXPECT_EQ(pin->bit, c.bit);
}

// The cases fix the layout: Data 0 to Data 4 take bits 0 to 4 of byte 0, Control 0 to Control 2
// follow at bits 5 to 7, so Control 3 moves to bit 0 of byte 1; Data 5 and names outside the
// scheme get nothing.
INSTANTIATE_TEST_SUITE_P(Cases, AdapterPinBits,
                         ::testing::Values(PinBitCase{"Data 0", 0, 0}, PinBitCase{"Data 4", 0, 4},
                                           PinBitCase{"Control 0", 0, 5}, PinBitCase{"Control 2", 0, 7},
                                           PinBitCase{"Control 3", 1, 0}, PinBitCase{"Data 5", -1, 0},
                                           PinBitCase{"LED", -1, 0}, PinBitCase{"a", -1, 0}));

TEST(ExtraPinLevels, AdapterRowsReadExtraPinBits) {
  Globals g;
  // 0x48 sets bits 3 and 6 of byte 0, which are Data 3 and Control 1; 0x01 sets bit 0 of byte 1,
  // which is Control 3.
  g.ExtraPinBits = {0x48, 0x01};  // Data3, Control1, Control3
  EXPECT_TRUE(adapterPinIsHigh(g, "Data 3"));
  EXPECT_TRUE(adapterPinIsHigh(g, "Control 1"));
  EXPECT_TRUE(adapterPinIsHigh(g, "Control 3"));
  EXPECT_FALSE(adapterPinIsHigh(g, "Data 0"));
  // LED has no adapter bit, so it reads low whatever the bytes hold.
  EXPECT_FALSE(adapterPinIsHigh(g, "LED"));
}

// Control rows 0 and 1 read inverted and row 2 reads as stored; a name is looked up in the data
// rows before the control rows.
TEST(ExtraPinLevels, ParallelRowsReadTheTablesWithTheControlInversion) {
  Globals g;
  g.DataPortPins[3] = {"LED", g.PinHigh};
  g.ControlPortPins[2] = {"EN", g.PinHigh};
  g.ControlPortPins[0] = {"RST", g.PinLow};  // inverted: high at the connector
  g.ControlPortPins[1] = {"WAKE", g.PinHigh};
  g.ControlPortPins[3] = {"LED", g.PinHigh};  // the data pin of that name decides
  EXPECT_TRUE(parallelPinIsHigh(g, "LED"));
  EXPECT_TRUE(parallelPinIsHigh(g, "EN"));
  EXPECT_TRUE(parallelPinIsHigh(g, "RST"));
  // WAKE sits on inverted control bit 1, so its stored high level reads low at the connector.
  EXPECT_FALSE(parallelPinIsHigh(g, "WAKE"));
  // A name found in no row reads low.
  EXPECT_FALSE(parallelPinIsHigh(g, "none"));
}

TEST(ExtraPinLevels, AdapterPinsSetAndClearTheirOwnBit) {
  Globals g;
  struct Case {
    const char* name;
    bool high;
    bool matched;
    std::array<std::uint8_t, 2> after;
  } cases[] = {
      {"Data 3", true, true, {0x08, 0x00}},    {"Control 3", true, true, {0x08, 0x01}},
      {"Control 0", true, true, {0x28, 0x01}}, {"Data 3", false, true, {0x20, 0x01}},
      {"LED", true, false, {0x20, 0x01}},      {"Control 3", false, true, {0x20, 0x00}},
  };
  // All cases act on one state in order, so each expected pair of bytes carries the earlier steps:
  // Control 0 high adds 0x20 to 0x08 to give 0x28, and the unmatched LED leaves {0x20, 0x01} as it
  // was.
  for (const auto& c : cases) {
    EXPECT_EQ(setAdapterPin(g, c.name, c.high), c.matched) << c.name;
    EXPECT_EQ(g.ExtraPinBits, c.after) << c.name << " " << c.high;
    // The level is read back only for names that have a bit.
    if (c.matched) { EXPECT_EQ(adapterPinIsHigh(g, c.name), c.high) << c.name; }
  }
}

TEST(ExtraPinLevels, ParallelPinsChangeDataRowsFirstAndInvertControlBits013) {
  Globals g;
  g.DataPortPins[2] = {"LED", g.PinLow};
  g.DataPortPins[5] = {"LED", g.PinLow};
  g.ControlPortPins[3] = {"LED", g.PinHigh};
  g.ControlPortPins[0] = {"RST", g.PinHigh};
  g.ControlPortPins[1] = {"WAKE", g.PinHigh};
  g.ControlPortPins[2] = {"EN", g.PinLow};

  // Both data rows of the name change; the control row of the same name does not.
  EXPECT_EQ(setParallelPin(g, "LED", true), ParallelPinRegister::Data);
  EXPECT_EQ(g.DataPortPins[2].level, g.PinHigh);
  EXPECT_EQ(g.DataPortPins[5].level, g.PinHigh);
  // Control row 3 also bears the name LED but is not written, because data rows of that name were
  // found first.
  EXPECT_EQ(g.ControlPortPins[3].level, g.PinHigh);

  struct Case {
    const char* name;
    bool high;
    int bit;
    Integer level;
  } cases[] = {
      {"RST", true, 0, 0}, {"RST", false, 0, 1}, {"WAKE", true, 1, 0}, {"EN", true, 2, 1}, {"EN", false, 2, 0}};
  // Stored levels show the inversion: RST on bit 0 set high stores 0 and set low stores 1, and
  // WAKE on bit 1 stores 0 for high, while EN on bit 2 stores the level as asked.
  for (const auto& c : cases) {
    EXPECT_EQ(setParallelPin(g, c.name, c.high), ParallelPinRegister::Control) << c.name;
    EXPECT_EQ(g.ControlPortPins[c.bit].level, c.level) << c.name << " " << c.high;
    // Reading back through parallelPinIsHigh must undo the same inversion that the write applied.
    EXPECT_EQ(parallelPinIsHigh(g, c.name), c.high) << c.name;
  }
  const auto before = g.ControlPortPins;
  // A name found in no row returns None and writes nothing; row 0 is checked as the sample of the
  // control rows.
  EXPECT_EQ(setParallelPin(g, "nowhere", true), ParallelPinRegister::None);
  EXPECT_EQ(g.ControlPortPins[0].level, before[0].level);
}

// Log lines spell the level in capitals; command lines add a leading asterisk and a blank; the
// already-lines append the level in lower case in parentheses.
TEST(ExtraPinLevels, LinesNameTheLevelAndThePin) {
  EXPECT_EQ(setPinLogLine(true, "Data 3"), "Set HIGH: Data 3");
  EXPECT_EQ(setPinLogLine(false, "my pin"), "Set LOW: my pin");
  EXPECT_EQ(setPinCommandLine(true, "Data 0"), "* Set HIGH: Data 0");
  EXPECT_EQ(setPinCommandLine(false, "LED"), "* Set LOW: LED");
  EXPECT_EQ(pinAlreadyLine(true, "LED"), "Set HIGH: LED (already high)");
  EXPECT_EQ(pinAlreadyLine(false, "LED"), "Set LOW: LED (already low)");
}

}  // namespace
