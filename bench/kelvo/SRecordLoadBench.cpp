// Loading a full 64 KiB firmware image: 4096 S1 records of 16 bytes each,
// read from a file into the source image and its page flags.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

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

}  // namespace
