#pragma once
// A whole Quillet started on the simulated adapter for the benchmarks: no
// dialog is ever shown (boxes are counted), the adapter keeps no trace.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "bench/support/CountingDialogs.h"
#include "platform/base/Platform.h"
#include "quillet/config/frmConfigureSPI.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/core/SessionLogList.h"
#include "quillet/core/frmMain.h"
#include "sim/adapter/SimAdapter.h"

namespace bench_support {

// The main of a benchmark of the whole program: an offscreen application,
// then the benchmarks given on the command line.
inline int runWithOffscreenApplication(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// The process's resident memory.
inline long residentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

struct QuilletProgram {
  // `yield`: one pass of the event loop, for benchmarks that let it run.
  explicit QuilletProgram(platform::SystemClock::YieldHook yield = nullptr) : clock(yield) { start(); }
  platform::SystemClock clock;
  std::shared_ptr<sim::SimAdapter> adapter = std::make_shared<sim::SimAdapter>(clock);
  sim::SimUsbBackend usb{adapter};
  CountingDialogs dialogs;
  platform::MemorySettings settings;
  platform::Platform p;
  std::unique_ptr<quillet::QuilletApp> app;
  std::unique_ptr<quillet::ConfigDialogHost> config;

  void start() {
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
  int logLines() { return main().lstSessionLogSingle->count(); }
  // Both lists emptied, then filled with transfer entries (five lines each)
  // up to `lines`.
  void fillLogs(int lines) {
    main().cmdClearLogSingle_Click();
    while (logLines() + 5 <= lines) main().UpdateLog();
  }
};

}  // namespace bench_support
