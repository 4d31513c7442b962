#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "ParallelFixture.h"

using namespace quillet;
using parallel_test::applyDefaults;
using parallel_test::renderLines;

namespace {

sim::SimPort quietPort(sim::SimPortConfig::Device device = sim::SimPortConfig::Device::None) {
  sim::SimPortConfig c;
  c.device = device;
  return sim::SimPort(c);
}

// Writes and samples of a 2-bit word whose bits go out as X then Y, per type.
// Chip select is active low, so "C0" is asserted.
struct SequenceCase {
  int type;
  const char* lines;
};
constexpr SequenceCase kSequences[] = {
    {1, "C0K0D0 C0K0DX C0K1DX S C0K0DY C0K1DY S C0K0D0 C1K0D0"},  // end: clock low, DI zero
    {2, "C0K0D0 C0K1DX C0K0DX S C0K1DY C0K0DY S C1K0D0"},
    {3, "C0K1D0 C0K1DX C0K0DX S C0K1DY C0K0DY S C0K1D0 C1K1D0"},  // end: clock high, DI zero
    {4, "C0K1D0 C0K0DX C0K1DX S C0K0DY C0K1DY S C1K1D0"},
    {5, "C0K0D0 C0K1D0 S C0K0DX C0K1DX S C0K0DY C1K0D0"},         // no rise after the last bit
    {6, "C0K0D0 S C0K1DX C0K0DX S C0K1DY C0K0DY C1K0D0"},
    {7, "C0K1D0 C0K0D0 S C0K1DX C0K0DX S C0K1DY C0K0DY C1K0DY C1K1D0"},  // end: CS idle, clock low
    {8, "C0K1D0 S C0K0DX C0K1DX S C0K0DY C0K1DY C1K1D0"},
};

std::string withBits(std::string lines, char x, char y) {
  for (char& c : lines) c = c == 'X' ? x : c == 'Y' ? y : c;
  return lines;
}

class TransferSequence : public ::testing::TestWithParam<std::tuple<SequenceCase, bool>> {};

TEST_P(TransferSequence, WritesAndSamplesInTheTypesOrder) {
  const auto [c, msbFirst] = GetParam();
  Globals g;
  applyDefaults(g, c.type, msbFirst, 2);
  g.WordToSend = {0, 1};  // element 1 goes first with the most significant bit first
  auto port = quietPort();
  ASSERT_TRUE(ParallelTransfer(g, port).clocked());
  EXPECT_EQ(renderLines(port), msbFirst ? withBits(c.lines, '1', '0') : withBits(c.lines, '0', '1'));
}

INSTANTIATE_TEST_SUITE_P(AllTypes, TransferSequence,
                         ::testing::Combine(::testing::ValuesIn(kSequences), ::testing::Bool()),
                         [](const auto& info) {
                           return "Type" + std::to_string(std::get<0>(info.param).type) +
                                  (std::get<1>(info.param) ? "MsbFirst" : "LsbFirst");
                         });

// Element indexes in send order.
std::vector<int> sendOrder(int length, bool msbFirst) {
  std::vector<int> order;
  for (int k = 0; k < length; ++k) order.push_back(msbFirst ? length - 1 - k : k);
  return order;
}

// First and last elements 0, so a word shifted by one bit in either order
// starts with the bit the idle line gives.
const std::vector<Integer> kWord{0, 1, 1, 0, 1, 0, 1, 1, 0};

// The word sent, shifted one bit later in send order: the first bit received
// is 0, bit k is the bit sent at k - 1.
std::vector<Integer> shiftedByOne(const std::vector<Integer>& word, bool msbFirst) {
  std::vector<Integer> out(word.size(), 0);
  const auto order = sendOrder(static_cast<int>(word.size()), msbFirst);
  for (size_t k = 1; k < order.size(); ++k) out[order[k]] = word[order[k - 1]];
  return out;
}

class TypeAndOrder : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(TypeAndOrder, DataOutWiredToDataInGivesTheWordOrItShiftedByOneBit) {
  const auto [type, msbFirst] = GetParam();
  Globals g;
  applyDefaults(g, type, msbFirst, static_cast<int>(kWord.size()));
  g.WordToSend = kWord;
  auto port = quietPort(sim::SimPortConfig::Device::Wire);
  ASSERT_TRUE(ToggleDataPort(g, port));
  ASSERT_TRUE(ParallelTransfer(g, port).clocked());
  EXPECT_EQ(g.WordReceived, type <= 4 ? kWord : shiftedByOne(kWord, msbFirst));
  // The raw status byte of each bit is kept at that bit's index.
  for (size_t i = 0; i < kWord.size(); ++i)
    EXPECT_EQ((g.StatusSamples[i] >> g.DOpinBit) & 1, g.WordReceived[i]) << "bit " << i;
}

TEST_P(TypeAndOrder, LoopbackDeviceTakesExactlyTheWordAndSendsItBack) {
  const auto [type, msbFirst] = GetParam();
  Globals g;
  applyDefaults(g, type, msbFirst, static_cast<int>(kWord.size()));
  sim::SimPortConfig c;
  c.spiType = type;
  sim::SimPort port(c);
  const auto* device = dynamic_cast<const sim::ClockedSpiDevice*>(port.device());
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(ToggleDataPort(g, port));
  g.WordToSend = kWord;
  ASSERT_TRUE(ParallelTransfer(g, port).clocked());
  EXPECT_EQ(g.WordReceived, std::vector<Integer>(kWord.size(), 0)) << "nothing to send back yet";
  // The device took the word's bits, in send order, and no stray one.
  std::vector<bool> sent;
  for (int i : sendOrder(static_cast<int>(kWord.size()), msbFirst)) sent.push_back(kWord[i] == 1);
  EXPECT_EQ(device->received(), sent);
  g.resizeWordToSend(static_cast<int>(kWord.size()));
  ASSERT_TRUE(ParallelTransfer(g, port).clocked());
  EXPECT_EQ(g.WordReceived, kWord);
}

INSTANTIATE_TEST_SUITE_P(AllTypes, TypeAndOrder, ::testing::Combine(::testing::Range(1, 9), ::testing::Bool()),
                         [](const auto& info) {
                           return "Type" + std::to_string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "MsbFirst" : "LsbFirst");
                         });

TEST(ParallelTransfer, BadElementIsRefusedBeforeAnyWrite) {
  Globals g;
  applyDefaults(g, 1, true, 4);
  auto port = quietPort();
  ASSERT_TRUE(ToggleDataPort(g, port));
  port.clearLog();
  g.WordToSend = {1, 0, 2, 1};  // the bad element is sent after the good element 3
  const auto r = ParallelTransfer(g, port);
  EXPECT_EQ(r.outcome, ParallelTransferResult::Outcome::BadElement);
  EXPECT_EQ(r.badIndex, 2);
  EXPECT_TRUE(g.USBFailed);
  EXPECT_TRUE(port.log().empty());
  EXPECT_TRUE(port.pins()[2]) << "chip select stays idle (high)";
  EXPECT_EQ(g.WordReceived, std::vector<Integer>(4, 0));
}

TEST(ParallelTransfer, WithoutAPortAddressNothingIsWritten) {
  Globals g;  // no apply yet: address, pins and levels all 0
  g.SPIWordLength = 8;
  g.resizeWordToSend(8);
  g.WordToSend[0] = 1;
  auto port = quietPort();
  port.clearLog();
  const auto r = ParallelTransfer(g, port);
  EXPECT_EQ(r.outcome, ParallelTransferResult::Outcome::NoPort);
  EXPECT_FALSE(g.USBFailed);
  EXPECT_TRUE(port.log().empty());
  EXPECT_EQ(g.WordReceived, std::vector<Integer>(8, 0));
}

TEST(ParallelTransfer, DataOutPolarityAndBitDecideTheReceivedValues) {
  Globals g;
  applyDefaults(g, 1, true, 3);
  g.DOOneLevel = 0, g.DOZeroLevel = 1;  // "Low = 1 (DOB)"
  g.WordToSend = {1, 0, 1};
  auto port = quietPort(sim::SimPortConfig::Device::Wire);
  ASSERT_TRUE(ParallelTransfer(g, port).clocked());
  EXPECT_EQ(g.WordReceived, (std::vector<Integer>{0, 1, 0}));
}

// Levels of the connector pins over time, read back from a VCD file.
struct Trace {
  std::map<std::string, int> pinOf;  // identifier code -> pin
  std::vector<std::pair<std::uint64_t, std::map<int, bool>>> changes;
};

Trace readVcd(const std::string& path) {
  std::ifstream in(path);
  Trace t;
  std::string line;
  std::uint64_t now = 0;
  bool body = false;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string w;
    words >> w;
    if (w == "$var") {
      std::string type, size, code, name;
      words >> type >> size >> code >> name;
      EXPECT_EQ(type, "wire");
      t.pinOf[code] = std::stoi(name.substr(3));
    } else if (w == "$enddefinitions") {
      body = true;
    } else if (body && !w.empty() && w[0] == '#') {
      now = std::stoull(w.substr(1));
      t.changes.push_back({now, {}});
    } else if (body && (w[0] == '0' || w[0] == '1')) {
      EXPECT_FALSE(t.changes.empty()) << line;
      if (t.changes.empty()) break;
      t.changes.back().second[t.pinOf.at(w.substr(1))] = w[0] == '1';
    }
  }
  return t;
}

TEST(ParallelTransfer, VcdShowsChipSelectClockAndDataInTheTypesOrder) {
  const auto path = (std::filesystem::temp_directory_path() / "quillet_parallel_vcd_test.vcd").string();
  {
    Globals g;
    applyDefaults(g, 2, true, 2);
    sim::SimPortConfig c;
    c.device = sim::SimPortConfig::Device::Wire;
    c.vcdPath = path;
    sim::SimPort port(c);
    ASSERT_TRUE(ToggleDataPort(g, port));
    g.WordToSend = {0, 1};
    ASSERT_TRUE(ParallelTransfer(g, port).clocked());
  }
  std::ifstream raw(path);
  std::string header((std::istreambuf_iterator<char>(raw)), {});
  EXPECT_NE(header.find("$timescale 1 us $end"), std::string::npos);
  const Trace t = readVcd(path);
  ASSERT_EQ(t.pinOf.size(), 17u);

  const std::vector<std::pair<int, std::string>> kSpiPins{{2, "C"}, {3, "D"}, {4, "K"}, {12, "x"}};
  // Replay the changes after time 0 as events "<pin><level>" on the SPI pins.
  std::vector<std::string> events;
  std::uint64_t last = 0;
  for (const auto& [time, pins] : t.changes) {
    EXPECT_GE(time, last);
    last = time;
    if (time == 0) continue;
    std::string step;
    for (const auto& [pin, name] : kSpiPins)
      if (auto it = pins.find(pin); it != pins.end()) step += (step.empty() ? "" : "+") + name + (it->second ? "1" : "0");
    if (!step.empty()) events.push_back(step);
  }
  // Initial access idles the lines (C1); then type 2: CS low, DI=1 with the
  // rising clock (the device's wire follows DI onto pin 12), clock falls,
  // DI=0 with the next rise, clock falls, then CS rises. C/D/K = pins 2/3/4,
  // x = pin 12.
  const std::vector<std::string> expected{"C1", "C0", "D1+K1+x1", "K0", "D0+K1+x0", "K0", "C1"};
  EXPECT_EQ(events, expected);
  std::filesystem::remove(path);
}

}  // namespace
