// Programming and verifying a full 0x8000-0xFFFF image through the exported
// functions: the number of device exchanges and the time each costs.
//   BM_FullImageThroughSimulatedDevice  library and simulated device together
//   BM_FullImageLibraryOnly             the library alone, on a bus that
//                                       answers every exchange at once
//   BM_SparseImageThroughSimulatedDevice  only a few pages flagged
#include <benchmark/benchmark.h>

#include <vector>

#include "kelvolink/LinkInternal.h"
#include "kelvolink/kelvolink.h"
#include "sim/progdevice/SimProgDevice.h"

namespace {

constexpr std::uint8_t kPass = 0x02;
constexpr std::uint8_t kFail = 0x10;
constexpr std::uint32_t kStart = 0x8000;
constexpr std::uint32_t kEnd = 0xFFFF;

// A bus that takes every command and answers every status poll with ackpass.
class InstantBus final : public platform::ProgBus {
 public:
  platform::ProgHandle open(const std::string&, int) override { return 1; }
  bool ioControl(platform::ProgHandle, std::uint32_t, std::span<const std::uint8_t>, std::span<std::uint8_t> output,
                 std::size_t& returned) override {
    ++exchanges;
    returned = output.empty() ? 0 : 1;
    if (returned) output[0] = kPass;
    return true;
  }
  bool close(platform::ProgHandle) override { return true; }
  std::uint64_t exchanges = 0;
};

struct Image {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(0x10000, 0xFF);
  std::vector<std::uint8_t> flags = std::vector<std::uint8_t>(0x400, 0);
  explicit Image(std::uint32_t pageStep) {
    for (std::uint32_t a = kStart; a <= kEnd; ++a) bytes[a] = static_cast<std::uint8_t>(a * 13 + 5);
    for (std::uint32_t page = kStart / 64; page <= kEnd / 64; page += pageStep) flags[page] = 1;
  }
};

// Program and verify the range, as Kelvo does with a progsize of 0x40.
void programAndVerify(benchmark::State& state, const Image& image) {
  std::uint8_t status = 0;
  if (Open_Device(0x40, 0x40, 0x200, kStart, 0xFDFF, 0xFE00, 0, kPass, kFail, 0) != KELVOLINK_OK ||
      Prog_Block(kStart, kStart >> 8, kEnd, kEnd >> 8, 0, 0, 0, image.bytes.data(), image.flags.data(), &status) !=
          KELVOLINK_OK ||
      Verify_Block(kStart, kStart >> 8, kEnd, kEnd >> 8, 0, 0, 0, image.bytes.data(), image.flags.data(), &status) !=
          KELVOLINK_OK ||
      Close_Device() != KELVOLINK_OK)
    state.SkipWithError("program and verify failed");
}

void reportExchanges(benchmark::State& state, std::uint64_t exchanges) {
  state.counters["exchanges"] = benchmark::Counter(static_cast<double>(exchanges), benchmark::Counter::kAvgIterations);
  state.counters["time_per_exchange"] =
      benchmark::Counter(static_cast<double>(exchanges), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void throughSimulatedDevice(benchmark::State& state, std::uint32_t pageStep) {
  sim::ProgDeviceConfig config;  // in memory, no log
  config.presence = sim::Presence::Present;
  sim::SimProgDevice device(config);
  platform::SystemClock clock;
  kelvolink::processLink() = kelvolink::Link(device, clock);
  const Image image(pageStep);
  for (auto _ : state) programAndVerify(state, image);
  reportExchanges(state, device.exchanges());
}

void BM_FullImageThroughSimulatedDevice(benchmark::State& state) { throughSimulatedDevice(state, 1); }
BENCHMARK(BM_FullImageThroughSimulatedDevice)->Unit(benchmark::kMicrosecond);

// One page in 64 flagged: only those pieces cost exchanges.
void BM_SparseImageThroughSimulatedDevice(benchmark::State& state) { throughSimulatedDevice(state, 64); }
BENCHMARK(BM_SparseImageThroughSimulatedDevice)->Unit(benchmark::kMicrosecond);

void BM_FullImageLibraryOnly(benchmark::State& state) {
  InstantBus bus;
  platform::SystemClock clock;
  kelvolink::processLink() = kelvolink::Link(bus, clock);
  const Image image(1);
  for (auto _ : state) programAndVerify(state, image);
  reportExchanges(state, bus.exchanges);
}
BENCHMARK(BM_FullImageLibraryOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
