// The session log near its capacity: appending an entry, and a logged Send
// Once on the single-word tab, with both lists holding just under 20000
// lines. Reports the process's resident memory with two full lists.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <fstream>
#include <string>

#include "bench/support/CountingDialogs.h"
#include "platform/base/Platform.h"
#include "quillet/config/frmConfigureSPI.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/core/SessionLogList.h"
#include "quillet/core/frmMain.h"
#include "sim/adapter/SimAdapter.h"

namespace {

long residentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

struct Program {
  platform::SystemClock clock;
  std::shared_ptr<sim::SimAdapter> adapter = std::make_shared<sim::SimAdapter>(clock);
  sim::SimUsbBackend usb{adapter};
  bench_support::CountingDialogs dialogs;
  platform::MemorySettings settings;
  platform::Platform p;
  std::unique_ptr<quillet::QuilletApp> app;
  std::unique_ptr<quillet::ConfigDialogHost> config;

  Program() {
    adapter->record = false;
    p.dialogs = &dialogs;
    p.clock = &clock;
    p.settings = &settings;
    p.usb = &usb;
    p.endProgram = [] {};
    app = std::make_unique<quillet::QuilletApp>(p);
    config = std::make_unique<quillet::ConfigDialogHost>(*app);
    app->configDialog = config.get();
    app->Main("");
  }
  quillet::frmMain& main() { return app->mainForm.get(); }
  // Both lists just below capacity: 3999 entries of five lines.
  void fillNearCapacity() {
    main().cmdClearLogSingle_Click();
    for (int i = 0; i < (app->g.LogCapacity - 5) / 5; ++i) main().UpdateLog();
  }
};

Program& program() {
  static Program* p = new Program;
  return *p;
}

void BM_UpdateLogNearCapacity(benchmark::State& state) {
  Program& prog = program();
  prog.fillNearCapacity();
  const long before = prog.main().lstSessionLogSingle->count();
  for (auto _ : state) {
    state.PauseTiming();
    while (prog.main().lstSessionLogSingle->count() > before) prog.fillNearCapacity();
    state.ResumeTiming();
    prog.main().UpdateLog();
    state.PauseTiming();
    prog.fillNearCapacity();
    state.ResumeTiming();
  }
}
// One entry appended to both lists at 19995 lines (fill not timed).
BENCHMARK(BM_UpdateLogNearCapacity)->Iterations(20)->Unit(benchmark::kMicrosecond);

void BM_LoggedSendOnceNearCapacity(benchmark::State& state) {
  Program& prog = program();
  prog.main().cmdClearLogSingle_Click();
  // Start some thousand entries below capacity so the run stays below it.
  for (int i = 0; i < (prog.app->g.LogCapacity - 5) / 5 - 2000; ++i) prog.main().UpdateLog();
  int sent = 0;
  for (auto _ : state) {
    if (prog.main().lstSessionLogSingle->count() + 5 >= prog.app->g.LogCapacity) {
      state.PauseTiming();
      prog.main().cmdClearLogSingle_Click();
      for (int i = 0; i < (prog.app->g.LogCapacity - 5) / 5 - 2000; ++i) prog.main().UpdateLog();
      state.ResumeTiming();
    }
    prog.main().DoSPISingle();
    ++sent;
  }
  state.SetItemsProcessed(sent);
}
BENCHMARK(BM_LoggedSendOnceNearCapacity)->Unit(benchmark::kMicrosecond);

void BM_MemoryOfTwoFullLists(benchmark::State& state) {
  Program& prog = program();
  prog.main().cmdClearLogSingle_Click();
  const long before = residentKiB();
  for (auto _ : state) {
    prog.fillNearCapacity();
    prog.main().UpdateLog();
  }
  state.counters["lines_per_list"] = prog.main().lstSessionLogSingle->count();
  state.counters["MiB_for_two_lists"] = static_cast<double>(residentKiB() - before) / 1024.0;
}
BENCHMARK(BM_MemoryOfTwoFullLists)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
