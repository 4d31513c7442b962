// Resident memory of the two session-log lists at capacity, measured as the
// real program meets it: a fresh process, the main window started and
// painted, both lists filled to 20,000 lines and painted again. Its own
// executable, so no earlier benchmark's freed memory hides the growth.
#include <benchmark/benchmark.h>

#include "bench/quillet/QuilletProgram.h"

namespace {

void BM_MemoryOfTwoFullLists(benchmark::State& state) {
  bench_support::QuilletProgram prog;
  QApplication::processEvents();
  const int capacity = prog.app->g.LogCapacity;
  long grown = 0;
  for (auto _ : state) {
    const long before = bench_support::residentKiB();
    prog.fillLogs(capacity);
    QApplication::processEvents();
    grown = bench_support::residentKiB() - before;
  }
  if (prog.logLines() != capacity || prog.main().lstSessionLogMult->count() != capacity)
    state.SkipWithError("the lists are not full");
  state.counters["lines_per_list"] = prog.logLines();
  state.counters["MiB_for_two_lists"] = static_cast<double>(grown) / 1024.0;
}
BENCHMARK(BM_MemoryOfTwoFullLists)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_support::runWithOffscreenApplication(argc, argv); }
