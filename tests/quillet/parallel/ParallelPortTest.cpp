/*
 * Checks ToggleDataPort and ToggleControlPort against a simulated port by comparing its call log.
 * Each pin table goes out as one byte at the base address or at base + 2. Each write is bracketed
 * with EnablePorts/DisablePorts only when the port reports the restricted family and fast mode 1.
 * An address above 0x7FFF still reaches its port. Without a base address, nothing at all is
 * logged.
 */
#include <gtest/gtest.h>

#include "ParallelFixture.h"

using namespace quillet;
using Op = sim::PortCall::Op;

namespace {

// No device is attached, so the log holds only the port's own calls.
sim::SimPort portWith(bool winNT, int fastMode) {
  sim::SimPortConfig c;
  c.isWinNT = winNT;
  c.fastMode = fastMode;
  c.device = sim::SimPortConfig::Device::None;
  return sim::SimPort(c);
}

// Keeps writes and enable/disable brackets and drops the IsWinNT/GetFastMode queries, so
// comparisons do not depend on how often those are asked.
std::vector<sim::PortCall> outsAndBrackets(const sim::SimPort& port) {
  std::vector<sim::PortCall> out;
  for (const auto& c : port.log())
    if (c.op == Op::Outp || c.op == Op::EnablePorts || c.op == Op::DisablePorts) out.push_back(c);
  return out;
}

TEST(ToggleDataPort, SendsEveryRowAsOneByte) {
  Globals g;
  g.LPTBaseAddress = 0x378;
  // Data pin index 3 high gives the single byte 1 << 3 = 8.
  g.DataPortPins[3].level = g.PinHigh;
  auto port = portWith(false, 0);
  ASSERT_TRUE(ToggleDataPort(g, port));
  EXPECT_EQ(outsAndBrackets(port), (std::vector<sim::PortCall>{{Op::Outp, 0x378, 8}}));
}

TEST(ToggleControlPort, RestingRowsHoldEveryControlPinLow) {
  Globals g;
  g.LPTBaseAddress = 0x278;
  parallel_test::applyDefaults(g, 1, true, 8);
  // applyDefaults resets the base to 0x378, so 0x278 has to be set again after it.
  g.LPTBaseAddress = 0x278;
  sim::SimPortConfig c;
  c.lptAddress = {0x278, 0, 0};
  c.device = sim::SimPortConfig::Device::None;
  sim::SimPort port(c);
  ASSERT_TRUE(ToggleControlPort(g, port));
  // The control register is at base + 2, here 0x27A. 0x0B sets bits 0, 1 and 3 and clears bit 2,
  // because the port hardware inverts pins 1, 14 and 17, so writing 1 holds them low.
  EXPECT_EQ(outsAndBrackets(port), (std::vector<sim::PortCall>{{Op::Outp, 0x27A, 0x0B}}));
  for (int pin : {1, 14, 16, 17}) EXPECT_FALSE(port.pins()[pin]) << "pin " << pin;
}

struct BracketCase {
  bool winNT;
  int fastMode;
  bool bracketed;
};

class FastModeBracket : public ::testing::TestWithParam<BracketCase> {};

// The data write at 0x378 comes before the control write at 0x37A, each of value 0, and a bracket
// names only the one address being written.
TEST_P(FastModeBracket, EnablesExactlyThePortWrittenOnlyInFastModeOnTheRestrictedFamily) {
  const auto c = GetParam();
  Globals g;
  g.LPTBaseAddress = 0x378;
  auto port = portWith(c.winNT, c.fastMode);
  ASSERT_TRUE(ToggleDataPort(g, port));
  ASSERT_TRUE(ToggleControlPort(g, port));
  std::vector<sim::PortCall> expected;
  for (int p : {0x378, 0x37A}) {
    if (c.bracketed) expected.push_back({Op::EnablePorts, p, p});
    expected.push_back({Op::Outp, p, 0});
    if (c.bracketed) expected.push_back({Op::DisablePorts, p, p});
  }
  EXPECT_EQ(outsAndBrackets(port), expected);
}

// Both queries are asked again after the write, in the same order.
TEST_P(FastModeBracket, AsksBothQuestionsBeforeAndAfterEveryWrite) {
  const auto c = GetParam();
  Globals g;
  g.LPTBaseAddress = 0x378;
  auto port = portWith(c.winNT, c.fastMode);
  ASSERT_TRUE(ToggleDataPort(g, port));
  std::vector<Op> ops;
  for (const auto& call : port.log())
    if (call.op == Op::IsWinNT || call.op == Op::GetFastMode || call.op == Op::Outp) ops.push_back(call.op);
  EXPECT_EQ(ops, (std::vector<Op>{Op::IsWinNT, Op::GetFastMode, Op::Outp, Op::IsWinNT, Op::GetFastMode}));
}

INSTANTIATE_TEST_SUITE_P(Cases, FastModeBracket,
                         ::testing::Values(BracketCase{true, 1, true}, BracketCase{true, 0, false},
                                           BracketCase{false, 1, false}));

TEST(TogglePorts, AnAddressAbove7FFFReachesItsPort) {
  // A plug-in card's port; the 16-bit address holds it as a negative value.
  sim::SimPortConfig c;
  // 0xD010 does not fit a signed 16-bit value, so the port list holds it as a negative number.
  c.lptAddress = {static_cast<std::int16_t>(0xD010), 0, 0};
  c.device = sim::SimPortConfig::Device::None;
  sim::SimPort port(c);
  Globals g;
  g.LPTBaseAddress = port.GetLPTPortAddress(1);
  g.DataPortPins[1].level = g.PinHigh;
  g.ControlPortPins[2].level = g.PinHigh;
  ASSERT_TRUE(ToggleDataPort(g, port));
  ASSERT_TRUE(ToggleControlPort(g, port));
  // Data index 1 gives 0x02 and control index 2 gives 0x04, and reading base + 2 returns that
  // control byte.
  EXPECT_EQ(port.dataRegister(), 0x02);
  EXPECT_EQ(port.controlRegister(), 0x04);
  EXPECT_EQ(port.Inp(g.LPTBaseAddress + 2), 0x04);
}

TEST(TogglePorts, WithoutAPortAddressWriteNothing) {
  Globals g;
  g.DataPortPins[0].level = g.PinHigh;
  auto port = portWith(true, 1);
  // With the default base of 0, both calls return false before asking about the family or fast
  // mode, so the log stays empty.
  EXPECT_FALSE(ToggleDataPort(g, port));
  EXPECT_FALSE(ToggleControlPort(g, port));
  EXPECT_TRUE(port.log().empty());
}

}  // namespace
