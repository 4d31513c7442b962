/*
 * Tests the setup helpers between the pin dialog and the port. It covers the
 * connector-pin-to-register-bit table, port detection and its sticky found flag, and the
 * validation messages for a pin choice. It also checks how extra-pin tables are rebuilt, where the
 * base address comes from, and the resting byte that apply leaves on the data register.
 */
#include <gtest/gtest.h>

#include "ParallelFixture.h"

using namespace quillet;

namespace {

TEST(ConvertPin, GivesTheRegisterBitOfEachConnectorPin) {
  // Indexed by pin - 1. Pins 2–9 give data bits 0–7. Pins 1, 14, 16 and 17 give control bits 0–3.
  // Pins 10–13 and 15 give status bits 6, 7, 5, 4 and 3.
  const std::vector<Integer> bits{0, 0, 1, 2, 3, 4, 5, 6, 7, 6, 7, 5, 4, 1, 3, 2, 3};
  for (int pin = 1; pin <= 17; ++pin) EXPECT_EQ(ConvertPin(std::to_string(pin)), bits[pin - 1]) << "pin " << pin;
  // Anything but an exact decimal 1 to 17 gives 0, including a trailing blank or a sign. Since
  // pins 1 and 2 also give 0, a result of 0 does not mark bad input.
  for (const char* other : {"", "0", "18", "25", "abc", "3 ", "-3", "123"}) EXPECT_EQ(ConvertPin(other), 0) << other;
}

// The three entries are LPT1 to LPT3, and an address of 0 means that port is absent.
sim::SimPort portAt(std::array<std::int16_t, 3> addresses, bool winNT = false) {
  sim::SimPortConfig c;
  c.lptAddress = addresses;
  c.isWinNT = winNT;
  c.device = sim::SimPortConfig::Device::None;
  return sim::SimPort(c);
}

TEST(DetectParallelPorts, ListsEveryPortFoundWithItsAddress) {
  Globals g;
  auto port = portAt({0x378, 0x278, 0});
  const auto d = DetectParallelPorts(g, port);
  EXPECT_EQ(d.entries, (std::vector<std::string>{"LPT1: 0x378", "LPT2: 0x278"}));
  EXPECT_FALSE(d.showNotDetected);
  EXPECT_TRUE(g.ParallelPortFound);
  // LPTAddress has four slots, and the fourth stays 0 because the simulated port offers only
  // three.
  EXPECT_EQ(g.LPTAddress, (std::array<Integer, 4>{0x378, 0x278, 0, 0}));
}

// The message is wanted on every call until a port has been found once. After that, the found flag
// stays set, so a later empty search asks for no message. It still clears the list and
// LPTAddress[0].
TEST(DetectParallelPorts, NoPortAsksForTheMessageEachTimeUntilOneWasFound) {
  Globals g;
  auto none = portAt({0, 0, 0}, true);
  EXPECT_TRUE(DetectParallelPorts(g, none).showNotDetected);
  EXPECT_TRUE(DetectParallelPorts(g, none).showNotDetected);
  // Fast mode is switched off first on the restricted family.
  ASSERT_GE(none.log().size(), 2u);
  // Call 0 is the family query, and call 1 sets fast mode to 0.
  EXPECT_EQ(none.log()[1], (sim::PortCall{sim::PortCall::Op::SetFastMode, 0}));

  auto one = portAt({0x3BC, 0, 0});
  EXPECT_FALSE(DetectParallelPorts(g, one).showNotDetected);
  const auto again = DetectParallelPorts(g, none);  // the port has gone
  EXPECT_FALSE(again.showNotDetected);
  EXPECT_TRUE(again.entries.empty());
  EXPECT_EQ(g.LPTAddress[0], 0);
}

struct CheckCase {
  const char* name;
  void (*change)(ParallelPinChoice&);
  // One flag per fixed-address checkbox.
  std::array<bool, 3> hardCode;
  bool portSelected;
  bool visible;
  // When null, the choice must be accepted.
  const char* message;  // nullptr: accepted
};

// Pin conflicts are reported only while the dialog is visible. Chip select and data out may share
// a pin, here pin 7. Checking one address box with no detected port selected is accepted, while
// checking two boxes, or having neither a box nor a port, is refused.
const CheckCase kChecks[] = {
    {"Defaults", [](ParallelPinChoice&) {}, {}, true, true, nullptr},
    {"ExtraWithoutPin", [](ParallelPinChoice& p) { p.data[2].enabled = true; }, {}, true, true,
     "No pin assignment was made for one or more Extra Pins."},
    {"ControlWithoutPin", [](ParallelPinChoice& p) { p.control[0].enabled = true; }, {}, true, true,
     "No pin assignment was made for one or more Extra Pins."},
    {"TwoExtrasOnOnePin",
     [](ParallelPinChoice& p) { p.data[0] = {true, "5", "A"}, p.data[1] = {true, "5", "B"}; }, {}, true, true,
     "Pin Conflict!  Please select a different pin configuration."},
    {"TwoExtrasOnOnePinDialogHidden",
     [](ParallelPinChoice& p) { p.data[0] = {true, "5", "A"}, p.data[1] = {true, "5", "B"}; }, {}, true, false,
     nullptr},
    {"ExtraOnClockPin", [](ParallelPinChoice& p) { p.data[0] = {true, "4", "A"}; }, {}, true, true,
     "Pin Conflict!  Please select a different pin configuration."},
    {"DataOutAndChipSelectOnSeven", [](ParallelPinChoice& p) { p.cs = "7", p.dataOut = "7"; }, {}, true, true,
     nullptr},
    {"ControlPinOne", [](ParallelPinChoice& p) { p.control[0] = {true, "1", "C"}; }, {}, true, true, nullptr},
    {"TwoAddressBoxes", [](ParallelPinChoice&) {}, {true, false, true}, true, true,
     "Cannot use more than one address for the Parallel Port!"},
    {"OneAddressBoxNoPort", [](ParallelPinChoice&) {}, {false, true, false}, false, true, nullptr},
    {"NoAddressNoPort", [](ParallelPinChoice&) {}, {}, false, true, "Please Select a Parallel Port."},
};

class ParallelChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ParallelChecks, RefuseWithTheMessageOrAccept) {
  const auto& c = GetParam();
  ParallelPinChoice pins;
  c.change(pins);
  // CheckParallelPins returns the refusal text, or nullopt to accept.
  const auto message = CheckParallelPins(pins, c.hardCode, c.portSelected, c.visible);
  if (c.message)
    EXPECT_EQ(message, std::optional<std::string>(c.message));
  else
    EXPECT_EQ(message, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParallelChecks, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SetPortPinTables, ExtraPinsTakeTheirNamesAtRestingLevels) {
  Globals g;
  g.DataPortPins[6] = {"old", g.PinHigh};
  ParallelPinChoice pins;
  pins.data[0] = {true, "6", "Reset"};
  pins.data[1] = {false, "9", "Unused"};
  pins.control[0] = {true, "16", "Init"};
  pins.control[1] = {true, "17", "Select"};
  // Pin "6" maps to data bit 4 and rests low. The disabled extra on pin 9 gets no name. The stale
  // "old" at index 6 is cleared, so the tables are rebuilt rather than merged. Control pin 16 (bit
  // 2) rests low while pin 17 (bit 3) and pin 1 (bit 0) rest high.
  SetPortPinTables(g, pins);
  EXPECT_EQ(g.DataPortPins[4].name, "Reset");
  EXPECT_EQ(g.DataPortPins[4].level, g.PinLow);
  EXPECT_EQ(g.DataPortPins[6].name, "");
  EXPECT_EQ(g.DataPortPins[7].name, "");
  EXPECT_EQ(g.ControlPortPins[2].name, "Init");
  EXPECT_EQ(g.ControlPortPins[2].level, g.PinLow);
  EXPECT_EQ(g.ControlPortPins[3].name, "Select");
  EXPECT_EQ(g.ControlPortPins[3].level, g.PinHigh);
  EXPECT_EQ(g.ControlPortPins[0].level, g.PinHigh);
}

TEST(ParallelBaseAddress, FromTheChosenPortElseTheFirstCheckedBox) {
  Globals g;
  g.LPTAddress = {0x378, 0x278, 0, 0};
  // With the detected port chosen, the address follows the selected list entry, and an empty
  // selection gives none.
  EXPECT_EQ(ParallelBaseAddress(g, true, "LPT2: 0x278", {}), std::optional<Integer>(0x278));
  EXPECT_EQ(ParallelBaseAddress(g, true, "", {}), std::nullopt);
  // With the detected port not chosen, the entry is ignored and the first checked box decides. The
  // second box gives 0x378 and the first gives 0x3BC.
  EXPECT_EQ(ParallelBaseAddress(g, false, "LPT2: 0x278", {false, true, false}), std::optional<Integer>(0x378));
  EXPECT_EQ(ParallelBaseAddress(g, false, "", {true, false, false}), std::optional<Integer>(0x3BC));
  EXPECT_EQ(ParallelBaseAddress(g, false, "", {}), std::nullopt);
}

TEST(SetRestingLevels, ApplyWritesOneForDefaultPinsAndFiveWhenTheClockRestsHigh) {
  // Chip select idles high on pin 2 (bit 0), giving 0x01. Types 3 and 8 also rest the clock high
  // on pin 4 (bit 2), giving 0x05.
  for (const auto& [type, value] : std::vector<std::pair<int, int>>{{1, 0x01}, {2, 0x01}, {3, 0x05}, {8, 0x05}}) {
    Globals g;
    parallel_test::applyDefaults(g, type, true, 8);
    sim::SimPort port;
    // Only the resting write from ToggleDataPort matters here, so anything the fresh port logged
    // at construction is dropped.
    port.clearLog();
    ASSERT_TRUE(ToggleDataPort(g, port));
    EXPECT_EQ(port.dataRegister(), value) << "type " << type;
  }
}

}  // namespace
