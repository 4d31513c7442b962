// CPU time of the bit-banged transfer per bit, port access excluded: the port
// here answers every call at once and does nothing, so what is measured is
// the engine (the pin tables, the register sums, the fast-mode questions and
// the bit loop). A real port access costs about 1 us.
#include <benchmark/benchmark.h>

#include "quillet/core/ParallelPort.h"

namespace {

class NullPort final : public platform::PortIo {
 public:
  void Outp(int, int value) override { benchmark::DoNotOptimize(value); }
  std::int16_t Inp(int) override { return 0x20; }
  void EnablePorts(int, int) override {}
  void DisablePorts(int, int) override {}
  bool IsWinNT() override { return false; }
  std::int32_t GetFastMode() override { return 0; }
  void SetFastMode(int) override {}
  std::int16_t GetLPTPortAddress(int) override { return 0x378; }
};

void BM_ParallelTransfer(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0));
  const int length = static_cast<int>(state.range(1));
  quillet::Globals g;
  g.LPTBaseAddress = 0x378;
  g.CSpinBit = 0, g.DIpinBit = 1, g.CLKpinBit = 2, g.DOpinBit = 5;
  g.CLKHighLevel = 1, g.CLKLowLevel = 0, g.CSActiveLevel = 0, g.CSIdleLevel = 1;
  g.DIOneLevel = 1, g.DIZeroLevel = 0, g.DOOneLevel = 1, g.DOZeroLevel = 0;
  g.SPIType = type;
  g.MSBFirst = g.FlagOn;
  g.SPIWordLength = length;
  g.resizeWordToSend(length);
  for (int i = 0; i < length; i += 3) g.WordToSend[i] = 1;
  NullPort port;
  for (auto _ : state) benchmark::DoNotOptimize(quillet::ParallelTransfer(g, port));
  state.counters["ns_per_bit"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * length,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ParallelTransfer)->ArgsProduct({{1, 2, 5, 7}, {8, 32, 160}})->Unit(benchmark::kNanosecond);

}  // namespace
