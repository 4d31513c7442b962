// The session log near its capacity: appending an entry, and a logged Send
// Once on the single-word tab, with both lists holding between 19,000 and
// 20,000 lines (the capacity). The memory of two full lists is measured by
// bench_session_log_memory, in a process of its own.
#include <benchmark/benchmark.h>

#include "bench/quillet/QuilletProgram.h"

namespace {

using bench_support::QuilletProgram;

constexpr int kNearCapacity = 19000;

QuilletProgram& program() {
  static QuilletProgram* p = new QuilletProgram;
  return *p;
}

void BM_UpdateLogNearCapacity(benchmark::State& state) {
  QuilletProgram& prog = program();
  const int capacity = prog.app->g.LogCapacity;
  prog.fillLogs(kNearCapacity);
  for (auto _ : state) {
    if (prog.logLines() + 5 > capacity) {
      state.PauseTiming();
      prog.fillLogs(kNearCapacity);
      state.ResumeTiming();
    }
    const int before = prog.logLines();
    prog.main().UpdateLog();
    if (prog.logLines() != before + 5) state.SkipWithError("the entry was not appended");
  }
}
// One entry appended to both lists between 19,000 and 20,000 lines.
BENCHMARK(BM_UpdateLogNearCapacity)->Unit(benchmark::kMicrosecond);

void BM_LoggedSendOnceNearCapacity(benchmark::State& state) {
  QuilletProgram& prog = program();
  const int capacity = prog.app->g.LogCapacity;
  prog.fillLogs(kNearCapacity);
  const auto frames = prog.adapter->framesWritten();
  long sent = 0;
  for (auto _ : state) {
    if (prog.logLines() + 5 > capacity) {
      state.PauseTiming();
      prog.fillLogs(kNearCapacity);
      state.ResumeTiming();
    }
    const int before = prog.logLines();
    prog.main().DoSPISingle();
    if (prog.logLines() != before + 5) state.SkipWithError("the send was not logged");
    ++sent;
  }
  if (prog.adapter->framesWritten() - frames != static_cast<std::uint64_t>(sent))
    state.SkipWithError("a send wrote no frame");
  if (prog.dialogs.shown) state.SkipWithError(prog.dialogs.last.c_str());
  state.SetItemsProcessed(sent);
}
BENCHMARK(BM_LoggedSendOnceNearCapacity)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_support::runWithOffscreenApplication(argc, argv); }
