// Continuous sending over the simulated adapter with both session-log lists
// holding 19,000 lines and the default log policy (five steps logged, then
// the "Suspended" notice): frames per second, and the longest gap between
// two passes of the event loop, which is how long the window stays deaf.
// Targets: at least 20,000 frames per second, no gap longer than 50 ms.
// Each run checks that every step sent its frame, that the log got exactly
// the five entries and the notice, and that no box was raised.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <algorithm>
#include <chrono>
#include <functional>

#include "bench/quillet/QuilletProgram.h"
#include "quillet/core/QuickCommands.h"
#include "quillet/core/SimpleCombo.h"

namespace {

using bench_support::QuilletProgram;
using Steady = std::chrono::steady_clock;

constexpr int kLogLines = 19000;
constexpr int kStepsPerRun = 20000;
constexpr double kTargetFramesPerSecond = 20000;
constexpr double kTargetLongestGapMs = 50;

// The yield of the program's clock: one pass of the Qt event loop. A gap is
// the time from the end of one pass to the start of the next, in which no
// event is served.
struct EventLoopPasses {
  Steady::time_point last;
  double longestGapMs = 0;
  std::function<void()> afterPass;
};
EventLoopPasses passes;

void eventLoopPass() {
  const double gap = std::chrono::duration<double, std::milli>(Steady::now() - passes.last).count();
  passes.longestGapMs = std::max(passes.longestGapMs, gap);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (passes.afterPass) passes.afterPass();
  passes.last = Steady::now();
}

QuilletProgram& program() {
  static QuilletProgram* p = new QuilletProgram(&eventLoopPass);
  return *p;
}

// Runs continuous sending on `tab` for kStepsPerRun steps per iteration.
void continuousSending(benchmark::State& state, int tab) {
  QuilletProgram& prog = program();
  quillet::frmMain& main = prog.main();
  main.TabStripMain->setCurrentIndex(tab - 1);
  if (tab == 2) {
    // One quick command, the word of the single-word tab, as the list.
    main.cmbMasterQCList->setCurrentIndex(-1);
    main.lstCommandsToSend->clear();
    quillet::storeQuickCommand(prog.app->g, std::nullopt, {1, 0, 1, 0, 0, 1, 0, 1}, "bench");
    main.refillQuickCommandLists();
    main.lstCommandsToSend->addItem("bench");
  }
  double longestGapMs = 0;
  double seconds = 0;
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    prog.fillLogs(kLogLines);
    const int before = prog.logLines();
    const auto framesBefore = prog.adapter->framesWritten();
    passes = {};
    long steps = 0;
    passes.afterPass = [&] {
      if (++steps == kStepsPerRun) main.cmdStopContinuous_Click();
    };
    passes.last = Steady::now();
    const auto started = passes.last;
    state.ResumeTiming();

    main.cmdSendContinuous_Click();

    state.PauseTiming();
    seconds += std::chrono::duration<double>(Steady::now() - started).count();
    const auto sent = prog.adapter->framesWritten() - framesBefore;
    if (sent != static_cast<std::uint64_t>(kStepsPerRun)) state.SkipWithError("a step sent no frame");
    if (prog.logLines() != before + 5 * 5 + 2) state.SkipWithError("the log did not get five entries and the notice");
    if (prog.dialogs.shown) state.SkipWithError(prog.dialogs.last.c_str());
    longestGapMs = std::max(longestGapMs, passes.longestGapMs);
    frames += static_cast<long>(sent);
    passes.afterPass = nullptr;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(frames);
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["longest_gap_ms"] = longestGapMs;
  std::string missed;
  if (seconds > 0 && frames / seconds < kTargetFramesPerSecond) missed += " below 20,000 frames/s";
  if (longestGapMs > kTargetLongestGapMs) missed += " a gap above 50 ms";
  state.SetLabel(missed.empty() ? "targets met" : "target missed:" + missed);
}

void BM_ContinuousSingleWord(benchmark::State& state) { continuousSending(state, 1); }
void BM_ContinuousCommandList(benchmark::State& state) { continuousSending(state, 2); }

BENCHMARK(BM_ContinuousSingleWord)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ContinuousCommandList)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return bench_support::runWithOffscreenApplication(argc, argv); }
