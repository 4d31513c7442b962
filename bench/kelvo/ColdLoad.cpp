// One load of an S-record file in a process of its own, as Kelvo meets it:
// the window's image and page flags already exist, the file was written by
// another tool, and nothing has been read before. Prints the load's time in
// nanoseconds; exits non-zero when the image differs from the file.
#include <chrono>
#include <cstdio>
#include <memory>

#include "bench/kelvo/ForeignSRecordFile.h"
#include "bench/support/CountingDialogs.h"
#include "kelvo/formats/KelvoData.h"
#include "kelvo/formats/SourceImage.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  auto data = std::make_unique<kelvo::KelvoData>();
  bench_support::CountingDialogs dialogs;
  const auto start = std::chrono::steady_clock::now();
  const int result = kelvo::LoadSRecordFile(argv[1], data->image, data->pageFlags, dialogs);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  if (result != 0 || dialogs.shown != 0) return 3;
  for (std::uint32_t a = 0; a < kelvo::kImageSize; ++a)
    if (data->image[a] != bench_kelvo::patternByte(a)) return 4;
  for (std::uint8_t flag : data->pageFlags)
    if (flag != 0xFF) return 5;
  std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()));
  return 0;
}
