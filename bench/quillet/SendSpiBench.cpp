// CPU cost of one SendSPI over the simulated adapter, and of the simulator
// alone, so the program's own share per frame is the difference.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/base/Platform.h"
#include "quillet/core/SpiEngine.h"
#include "sim/adapter/SimAdapter.h"

namespace {

struct Rig {
  platform::SystemClock clock;
  std::shared_ptr<sim::SimAdapter> adapter = std::make_shared<sim::SimAdapter>(clock);
  sim::SimUsbBackend usb{adapter};
  platform::Platform p;
  quillet::Globals g;
  quillet::PanelHooks panels;
  quillet::EngineLinks links;
  quillet::AdapterLink link{g, p};
  quillet::SpiEngine engine{g, p, link, panels, links};

  explicit Rig(int length) {
    adapter->record = false;
    p.clock = &clock;
    p.usb = &usb;
    links.usbChosen = [] { return true; };
    link.open();
    link.setUpReader();
    link.setUpWriter();
    g.SPIWordLength = static_cast<quillet::Integer>(length);
    g.resizeWordToSend(length);
    for (int i = 0; i < length; i += 3) g.WordToSend[i] = 1;
  }
};

void BM_SendSPI(benchmark::State& state) {
  Rig rig(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!rig.engine.SendSPI()) state.SkipWithError("transfer failed");
    benchmark::DoNotOptimize(rig.g.WordReceived.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendSPI)->Arg(8)->Arg(16)->Arg(32)->Arg(40);

// The simulator's share: one frame written and its reply read, nothing else.
void BM_SimulatorExchangeOnly(benchmark::State& state) {
  Rig rig(8);
  auto* writer = rig.link.Endpoint2();
  auto* reader = rig.link.Endpoint1();
  platform::Frame8 frame{0x08, 0x40, 0, 0x5A, 0, 0, 0, 0}, reply{};
  for (auto _ : state) {
    writer->write(frame, 0);
    reader->read(reply);
    benchmark::DoNotOptimize(reply);
  }
}
BENCHMARK(BM_SimulatorExchangeOnly);

}  // namespace
