// Loading a full 64 KiB firmware image into the source image and its page
// flags:
//   BM_LoadSRecordFile64K             the hot loop: a file of Kelvo's own
//                                     records (16 bytes, CR LF), loaded again
//                                     and again in one process
//   BM_LoadForeignSRecordFile64KCold  the case a user meets: one load, in a
//                                     fresh process, of a file another tool
//                                     wrote (32-byte records, LF, S0 header,
//                                     S5 count); target at most 2 ms
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "bench/kelvo/ForeignSRecordFile.h"

#include "bench/support/CountingDialogs.h"
#include "kelvo/formats/KelvoData.h"
#include "kelvo/formats/SRecord.h"
#include "kelvo/formats/SourceImage.h"

namespace {

using NoDialogs = bench_support::CountingDialogs;  // no box is expected; a bad record would show one

std::string writeFullImageFile() {
  const auto path = std::filesystem::temp_directory_path() / ("bench-kelvo-" + std::to_string(::getpid()) + ".s19");
  std::ofstream out(path, std::ios::binary);
  std::array<std::uint8_t, 16> bytes;
  for (std::uint32_t address = 0; address < kelvo::kImageSize; address += 16) {
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>((address + i) * 31);
    out << kelvo::FormatS1Record(static_cast<std::uint16_t>(address), bytes) << "\r\n";
  }
  return path.string();
}

void BM_LoadSRecordFile64K(benchmark::State& state) {
  const std::string path = writeFullImageFile();
  auto data = std::make_unique<kelvo::KelvoData>();
  NoDialogs dialogs;
  for (auto _ : state) {
    if (kelvo::LoadSRecordFile(path, data->image, data->pageFlags, dialogs) != 0 || dialogs.shown != 0) {
      state.SkipWithError("load failed");
      break;
    }
    benchmark::DoNotOptimize(data->image.data());
  }
  if (data->image[0x1234] != static_cast<std::uint8_t>(0x1234 * 31) || data->pageFlags[1023] != 0xFF)
    state.SkipWithError("image differs from the file");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kelvo::kImageSize));
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadSRecordFile64K)->Unit(benchmark::kMicrosecond);

// Runs the cold-load program once; its load time in seconds, or a negative
// value when it failed or found the image wrong.
double coldLoadSeconds(const std::string& path) {
  int out[2];
  if (::pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char* argv[] = {const_cast<char*>(KELVO_COLD_LOAD_PATH), const_cast<char*>(path.c_str()), nullptr};
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, KELVO_COLD_LOAD_PATH, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  char text[32] = {};
  const ssize_t got = spawned == 0 ? ::read(out[0], text, sizeof text - 1) : -1;
  ::close(out[0]);
  int status = 0;
  if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      got <= 0)
    return -1;
  return std::strtoll(text, nullptr, 10) * 1e-9;
}

void BM_LoadForeignSRecordFile64KCold(benchmark::State& state) {
  const auto path = std::filesystem::temp_directory_path() / ("bench-kelvo-foreign-" + std::to_string(::getpid()) + ".s19");
  bench_kelvo::writeForeignFile(path.string());
  for (auto _ : state) {
    const double seconds = coldLoadSeconds(path.string());
    if (seconds < 0) {
      state.SkipWithError("the cold load failed or its image differs from the file");
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kelvo::kImageSize));
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadForeignSRecordFile64KCold)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
