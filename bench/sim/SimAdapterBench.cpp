// The simulated adapter's own cost per exchange (one frame written, its
// reply read), so that measurements of the program over it can take it out.
#include <benchmark/benchmark.h>

#include "platform/base/Clock.h"
#include "sim/adapter/SimAdapter.h"

static void BM_SimAdapterExchange(benchmark::State& state) {
  platform::FakeClock clock;
  auto adapter = std::make_shared<sim::SimAdapter>(clock);
  adapter->record = false;  // as the program runs it
  sim::SimUsbBackend backend(adapter);
  auto reader = backend.createEndpoint();
  auto writer = backend.createEndpoint();
  reader->open(0);
  writer->open(0);
  reader->bind(platform::kReplyPipe);
  reader->startReading(8, 3, 5);
  writer->bind(platform::kFramePipe);
  writer->startWriting(8, 3, 5, 0);
  const platform::Frame8 frame{0x10, 0x70, 0x00, 0xA5, 0x5A, 0, 0, 0};
  platform::Frame8 reply{};
  for (auto _ : state) {
    writer->write(frame, 0);
    reader->read(reply);
    benchmark::DoNotOptimize(reply);
  }
}
BENCHMARK(BM_SimAdapterExchange);
