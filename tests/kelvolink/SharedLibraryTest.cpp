// libkelvolink.so as it ships: exactly the nine functions exported, no Qt,
// and, loaded into a process, the simulated programming device as its
// backend, set up by the environment variables.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <set>
#include <sstream>

#include "kelvolink/kelvolink.h"
#include "sim/common/SimState.h"
#include "tests/kelvolink/SimDeviceFixture.h"

namespace {

using kelvolink_test::SimDeviceFixture;
namespace fs = std::filesystem;

std::string commandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  EXPECT_EQ(::pclose(pipe), 0) << command;
  return out;
}

TEST(KelvolinkLibrary, ExportsExactlyTheNineFunctions) {
  std::set<std::string> names;
  std::istringstream lines(commandOutput(std::string("nm -D --defined-only ") + KELVOLINK_LIBRARY_PATH));
  for (std::string line; std::getline(lines, line);) names.insert(line.substr(line.rfind(' ') + 1));
  EXPECT_EQ(names, (std::set<std::string>{"Open_Device", "Close_Device", "Get_Status", "Prog_Block", "Read_Block",
                                          "Erase_Block", "Erase_All", "Write_FFFF", "Verify_Block"}));
}

TEST(KelvolinkLibrary, NeedsNoQt) {
  const std::string needed = commandOutput(std::string("readelf -d ") + KELVOLINK_LIBRARY_PATH);
  EXPECT_NE(needed.find("(NEEDED)"), std::string::npos);
  EXPECT_EQ(needed.find("Qt"), std::string::npos) << needed;
}

class LoadedLibrary : public SimDeviceFixture {
 protected:
  template <typename F>
  F* function(const char* name) {
    void* f = ::dlsym(handle, name);
    EXPECT_NE(f, nullptr) << name;
    return reinterpret_cast<F*>(f);
  }
  void* handle = nullptr;
};

// The process's first use of the library reads the environment, so the
// whole run is one test.
TEST_F(LoadedLibrary, ProgramsTheSimulatedDeviceThatTheEnvironmentDescribes) {
  const std::string flash = (dir / "flash.bin").string();
  ::setenv("QUILLET_SIM_DIR", dir.c_str(), 1);
  ::unsetenv("KELVOLINK_DEVICE");
  ::setenv("KELVOLINK_SIM_FLASH", flash.c_str(), 1);
  ::setenv("KELVOLINK_SIM_LOG", config.logPath.c_str(), 1);
  const std::string configFile = (dir / "device.conf").string();
  std::ofstream(configFile) << "status_pass = 08\nbusy_polls = 1\n";
  ::setenv("KELVOLINK_SIM_CONFIG", configFile.c_str(), 1);

  handle = ::dlopen(KELVOLINK_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << ::dlerror();
  auto* open = function<decltype(Open_Device)>("Open_Device");
  auto* close = function<decltype(Close_Device)>("Close_Device");
  auto* program = function<decltype(Prog_Block)>("Prog_Block");
  auto* verify = function<decltype(Verify_Block)>("Verify_Block");
  auto* read = function<decltype(Read_Block)>("Read_Block");

  // Absent until the adapter is in its update mode.
  EXPECT_EQ(open(0x40, 0x40, 0x200, 0x8000, 0xFDFF, 0xFE00, 0, 0x08, 0x10, 0), KELVOLINK_FAILED);
  sim::setAdapterUpdateMode(true);
  ASSERT_EQ(open(0x40, 0x40, 0x200, 0x8000, 0xFDFF, 0xFE00, 0, 0x08, 0x10, 0), KELVOLINK_OK);

  std::vector<std::uint8_t> image(0x10000, 0xFF), flags(0x400, 0), back(0x80);
  for (std::uint32_t a = 0xC000; a < 0xC080; ++a) image[a] = static_cast<std::uint8_t>(a ^ 0x5A);
  flags[0xC000 / 64] = flags[0xC040 / 64] = 1;
  std::uint8_t status = 0;
  EXPECT_EQ(program(0xC000, 0xC0, 0xC0FF, 0xC0, 0, 0, 0, image.data(), flags.data(), &status), KELVOLINK_OK);
  EXPECT_EQ(verify(0xC000, 0xC0, 0xC0FF, 0xC0, 0, 0, 0, image.data(), flags.data(), &status), KELVOLINK_OK);
  EXPECT_EQ(status, 0x08);
  EXPECT_EQ(read(0xC000, 0xC0, 0xC07F, 0xC0, 0, 0, back.data()), KELVOLINK_OK);
  EXPECT_EQ(back, std::vector<std::uint8_t>(image.begin() + 0xC000, image.begin() + 0xC080));
  EXPECT_EQ(close(), KELVOLINK_OK);
  ::dlclose(handle);

  // A later process finds the programmed bytes in the flash file.
  std::ifstream in(flash, std::ios::binary);
  const std::vector<std::uint8_t> stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(stored.size(), 0x10000u);
  EXPECT_EQ(stored, image);

  const auto lines = logLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.front(), "OPEN FAIL");
  EXPECT_EQ(lines[1], "OPEN");
  EXPECT_EQ(lines[3], "READ 8F 00 00 00 00 -> 01");  // the configured busy answer
  EXPECT_EQ(lines.back(), "CLOSE");
}

// Every export once, in a fresh process (the library reads its environment
// at its first use), with no device configured: no KELVOLINK_DEVICE, no
// update-mode marker, the flash file left to its default in the state
// directory. The child's exit code is the number of exports that did not
// fail as they must.
int callEveryExportWithoutADevice() {
  void* library = ::dlopen(KELVOLINK_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  if (!library) return 100;
  auto get = [&](const char* name) { return ::dlsym(library, name); };
  std::vector<std::uint8_t> image(0x10000, 0x00), flags(0x400, 0xFF), destination(0x100);
  std::uint8_t status = 0;
  const int results[] = {
      reinterpret_cast<decltype(&Open_Device)>(get("Open_Device"))(0x40, 0x40, 0x200, 0x8000, 0xFDFF, 0xFE00, 0, 2,
                                                                   0x10, 0),
      reinterpret_cast<decltype(&Get_Status)>(get("Get_Status"))(&status),
      reinterpret_cast<decltype(&Prog_Block)>(get("Prog_Block"))(0, 0x80, 0xFF, 0x80, 0, 0, 0, image.data(),
                                                                 flags.data(), &status),
      reinterpret_cast<decltype(&Read_Block)>(get("Read_Block"))(0, 0x80, 0xFF, 0x80, 0, 0, destination.data()),
      reinterpret_cast<decltype(&Erase_Block)>(get("Erase_Block"))(0, 0x80, 0xFF, 0x80, 0x100, &status),
      reinterpret_cast<decltype(&Erase_All)>(get("Erase_All"))(0, 0, &status),
      reinterpret_cast<decltype(&Write_FFFF)>(get("Write_FFFF"))(&status),
      reinterpret_cast<decltype(&Verify_Block)>(get("Verify_Block"))(0, 0x80, 0xFF, 0x80, 0, 0, 0, image.data(),
                                                                     flags.data(), &status),
      reinterpret_cast<decltype(&Close_Device)>(get("Close_Device"))(),
  };
  int wrong = 0;
  for (int r : results) wrong += r != KELVOLINK_FAILED;
  return wrong;
}

TEST(KelvolinkLibrary, WithoutADeviceNoExportTouchesTheStateDirectory) {
  const fs::path root = fs::temp_directory_path() / ("kelvolink-nodevice-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "runtime");
  fs::create_directories(root / "state");
  // The state directory given, and the default one under the runtime directory.
  struct Case { const char* name; const char* simDir; } cases[] = {
      {"QUILLET_SIM_DIR", "state"}, {"XDG_RUNTIME_DIR", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (c.simDir)
        ::setenv("QUILLET_SIM_DIR", (root / c.simDir).c_str(), 1);
      else
        ::unsetenv("QUILLET_SIM_DIR");
      ::setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
      for (const char* name : {"KELVOLINK_DEVICE", "KELVOLINK_SIM_FLASH", "KELVOLINK_SIM_LOG", "KELVOLINK_SIM_CONFIG"})
        ::unsetenv(name);
      std::_Exit(callEveryExportWithoutADevice());
    }
    int childStatus = 0;
    ASSERT_EQ(::waitpid(child, &childStatus, 0), child);
    ASSERT_TRUE(WIFEXITED(childStatus));
    EXPECT_EQ(WEXITSTATUS(childStatus), 0) << "exports that did not fail";
    EXPECT_TRUE(fs::is_empty(root / "state"));
    EXPECT_TRUE(fs::is_empty(root / "runtime"));  // not even quillet-sim made
  }
  fs::remove_all(root);
}

}  // namespace
