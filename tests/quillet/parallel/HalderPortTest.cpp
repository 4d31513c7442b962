// The simulated Halder device on the simulated port's connector: a Halder
// word clocked through the parallel path gets the device's same-word reply.
#include <gtest/gtest.h>

#include "ParallelFixture.h"
#include "sim/port/ClockedHalderDevice.h"

using namespace quillet;
using parallel_test::applyDefaults;

namespace {

// Element i holds bit i of the word, least significant first, so 0x03000000 sets elements 24 and
// 25 and every other element is 0.
std::vector<Integer> bits(std::uint32_t word) {
  std::vector<Integer> w(32);
  for (int i = 0; i < 32; ++i) w[i] = (word >> i) & 1;
  return w;
}

// Inverse of bits(): only elements exactly equal to 1 set a bit, and elements past index 31 are
// ignored.
std::uint32_t value(const std::vector<Integer>& w) {
  std::uint32_t v = 0;
  for (int i = 0; i < 32 && i < static_cast<int>(w.size()); ++i)
    if (w[i] == 1) v |= std::uint32_t{1} << i;
  return v;
}

class HalderOnThePort : public ::testing::TestWithParam<int> {
 protected:
  // The port has no built-in device, so the attached Halder device is the only one on the
  // connector. Its raw pointer is taken before ownership moves into the port. ToggleDataPort then
  // puts the resting levels on the lines before the first word.
  HalderOnThePort() : port(config()) {
    auto d = std::make_unique<sim::ClockedHalderDevice>(sim::SpiWiring{}, GetParam());
    device = d.get();
    port.attach(std::move(d));
    applyDefaults(g, GetParam(), true, 32);
    EXPECT_TRUE(ToggleDataPort(g, port));
  }
  static sim::SimPortConfig config() {
    sim::SimPortConfig c;
    c.device = sim::SimPortConfig::Device::None;
    return c;
  }
  // Each call is one full chip-select cycle of 32 bits, sent most significant bit first.
  std::uint32_t transfer(std::uint32_t word) {
    g.WordToSend = bits(word);
    EXPECT_TRUE(ParallelTransfer(g, port).clocked());
    return value(g.WordReceived);
  }

  Globals g;
  sim::SimPort port;
  sim::ClockedHalderDevice* device = nullptr;
};

}  // namespace

// The reply puts the status in the top byte and the 24-bit contents below it, so status 0x80 and
// register 0xABCDEF read back as 0x80ABCDEF. A write replies with the old contents, and the new
// value shows only on the next read. The count of 5 means every full 32-bit selection counted
// once.
TEST_P(HalderOnThePort, AWordIsAnsweredInTheSameSelectionAndTakesEffectAtItsEnd) {
  device->model.status = 0x80;
  device->model.registers[0x03] = 0xABCDEF;
  device->model.flags[0x0B] = 0x0011;
  device->model.can1Flags = 0x0022;
  EXPECT_EQ(transfer(0x03000000), 0x80ABCDEFu);
  EXPECT_EQ(transfer(0x43000005), 0x80ABCDEFu);  // a write answers what was there
  EXPECT_EQ(device->model.registers[0x03], 0x000005u);
  EXPECT_EQ(transfer(0x03000000), 0x80000005u);
  EXPECT_EQ(transfer(0x8B000000), 0x80000011u);
  EXPECT_EQ(transfer(0x8B800000), 0x80000022u);  // data bit 23 picks the second bank
  EXPECT_EQ(device->model.wordsTaken, 5);
}

// Whichever the type, the address is in before the data goes out.
INSTANTIATE_TEST_SUITE_P(AllTypes, HalderOnThePort, ::testing::Range(1, 9));

// A 16-bit selection under type 1 clocks bits but never completes a 32-bit word, so the
// default-built device counts none.
TEST(HalderOnThePortWord, AShortSelectionIsNotAWord) {
  Globals g;
  sim::SimPortConfig c;
  c.device = sim::SimPortConfig::Device::None;
  sim::SimPort port(c);
  auto d = std::make_unique<sim::ClockedHalderDevice>();
  sim::ClockedHalderDevice* device = d.get();
  port.attach(std::move(d));
  applyDefaults(g, 1, true, 16);
  ASSERT_TRUE(ToggleDataPort(g, port));
  g.WordToSend.assign(16, 1);
  ASSERT_TRUE(ParallelTransfer(g, port).clocked());
  EXPECT_EQ(device->model.wordsTaken, 0);
}
