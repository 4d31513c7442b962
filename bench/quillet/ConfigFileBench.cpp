// Opening and saving a configuration file that holds many quick commands
// (32-bit words), through the File menu's handlers in a whole program on
// the simulated adapter. Target: 10,000 quick commands open and save in at
// most 200 ms each, the time growing linearly with the file.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QListWidget>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "bench/quillet/QuilletProgram.h"
#include "quillet/core/QuickCommands.h"
#include "quillet/core/SimpleCombo.h"

namespace {

using bench_support::QuilletProgram;

// Built on first call and shared by every benchmark in the process, so the word length, quick
// commands and file name one benchmark leaves behind are what the next one starts from.
QuilletProgram& program() {
  static QuilletProgram* p = new QuilletProgram;
  return *p;
}

// Made once per process; the process id in its name keeps two runs at once from sharing files.
std::filesystem::path folder() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("quillet-config-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

// The whole file as bytes, read in binary so line ends compare exactly; a file that cannot be
// opened gives an empty string.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A configuration of 32-bit words with `count` quick commands, a few lines
// of Commands To Send and a batch, saved by the program itself; its path.
std::string makeFile(QuilletProgram& prog, int count) {
  const std::string path = (folder() / ("commands-" + std::to_string(count) + ".spi")).string();
  // A file already made for this count is reused, so the open and save benchmarks with the same
  // count share one file.
  if (std::filesystem::exists(path)) return path;
  quillet::Globals& g = prog.app->g;
  quillet::frmConfigureSPI& dialog = prog.config->form();
  // The word length goes through the dialog and its Apply before any command is stored, so every
  // command below is stored and saved as a 32-bit word.
  dialog.cmbSPIWordLength->setEditText("32");
  dialog.cmdApply_Click();
  g.QuickCommandArray.recreate(33, 2);
  g.QuickCommandArrayEmpty = g.FlagOn;
  prog.main().lstCommandsToSend->clear();
  prog.main().clearBatches();
  for (int i = 0; i < count; ++i) {
    std::vector<quillet::Integer> bits(32);
    // Bit b of i times the constant, wrapped to 32 bits: i = 0 gives all zeros, and any odd
    // product, as for i = 1, sets bit 0.
    for (int b = 0; b < 32; ++b) bits[b] = ((i * 2654435761u) >> b) & 1;
    quillet::storeQuickCommand(g, std::nullopt, bits, "Command " + std::to_string(i));
  }
  prog.main().refillQuickCommandLists();
  for (const char* line : {"Command 1", "* Pause", "Command 2"}) prog.main().appendCommandToSend(line);
  prog.main().readBatchItem(1, "Batch");
  prog.main().readBatchItem(1, "Command 3");
  g.ConfigFileName = path;
  // Saved by the program's own handler, so the opening benchmark reads a file in the program's own
  // format.
  prog.main().itemSave_Click();
  return path;
}

void open(QuilletProgram& prog, const std::string& path) {
  prog.app->commandLine = path;
  prog.app->g.OpenFromCommandLine = true;
  prog.main().itemOpen_Click();
}

void BM_OpenConfigurationFile(benchmark::State& state) {
  QuilletProgram& prog = program();
  const int count = static_cast<int>(state.range(0));
  const std::string path = makeFile(prog, count);
  for (auto _ : state) {
    open(prog, path);
    // Checked on each pass: the stored count and both lists must all reach `count`.
    if (quillet::quickCommandCount(prog.app->g) != count || prog.main().lstCommandsAvailable->count() != count ||
        prog.main().cmbMasterQCList->count() != count)
      state.SkipWithError("the quick commands were not all read");
  }
  // makeFile wrote three Commands To Send lines and one batch.
  if (prog.main().commandsToSendLines().size() != 3 || prog.main().lstBatchList.count() != 1)
    state.SkipWithError("the lists were not read");
  if (prog.dialogs.shown) state.SkipWithError(prog.dialogs.last.c_str());
  state.SetComplexityN(count);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_OpenConfigurationFile)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_SaveConfigurationFile(benchmark::State& state) {
  QuilletProgram& prog = program();
  const int count = static_cast<int>(state.range(0));
  const std::string path = makeFile(prog, count);
  // Read before any save, so the saved copy can be compared byte for byte at the end.
  const std::string original = readFile(path);
  open(prog, path);
  const std::string out = (folder() / "saved.spi").string();
  // Saves go to a second file, so the file being compared against stays unchanged.
  prog.app->g.ConfigFileName = out;
  for (auto _ : state) {
    // The save handler is expected to clear this flag; still 1 afterwards means nothing was
    // written.
    prog.app->g.ConfigChanged = 1;
    prog.main().itemSave_Click();
    if (prog.app->g.ConfigChanged != 0) state.SkipWithError("the file was not written");
  }
  if (readFile(out) != original) state.SkipWithError("the saved file differs from the one opened");
  if (prog.dialogs.shown) state.SkipWithError(prog.dialogs.last.c_str());
  state.SetComplexityN(count);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SaveConfigurationFile)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
  const int status = bench_support::runWithOffscreenApplication(argc, argv);
  std::error_code ec;
  // Removes every file the benchmarks made; the error code keeps a failed removal from throwing.
  std::filesystem::remove_all(folder(), ec);
  return status;
}
