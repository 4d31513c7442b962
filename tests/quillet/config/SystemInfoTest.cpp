// Where the About box finds the system-information program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "quillet/config/SystemInfo.h"

using platform::MemoryRegistry;
using platform::Registry;
using platform::RegistryRoot;
using platform::RegistryValue;

namespace {

// Forwards to a memory registry and remembers how each key was opened.
class WatchedRegistry final : public Registry {
 public:
  // Holds the real keys and values; every override records what it needs, then forwards here.
  MemoryRegistry inner;
  // One entry per openKey call, in call order, so a test can check that no key was opened for
  // anything but reading.
  std::vector<Access> opens;
  // Counts createKey and deleteKey calls through this wrapper; a lookup that only reads leaves it
  // at zero.
  int changes = 0;

  std::unique_ptr<platform::RegistryKey> openKey(RegistryRoot root, const std::string& path, Access access) override {
    opens.push_back(access);
    return inner.openKey(root, path, access);
  }
  std::unique_ptr<platform::RegistryKey> createKey(RegistryRoot root, const std::string& path) override {
    ++changes;
    return inner.createKey(root, path);
  }
  bool deleteKey(RegistryRoot root, const std::string& path) override {
    ++changes;
    return inner.deleteKey(root, path);
  }
  // Seeds a LocalMachine value by calling inner directly, so seeding neither counts as a change
  // nor records an open.
  void put(const char* key, const char* name, const RegistryValue& value) {
    inner.createKey(RegistryRoot::LocalMachine, key)->setValue(name, value);
  }
};

// A temporary directory named by process id, created on construction and removed with its contents
// on destruction.
struct Folder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("quillet-sysinfo-" + std::to_string(::getpid()));
  Folder() { std::filesystem::create_directories(path); }
  ~Folder() { std::filesystem::remove_all(path); }
};

}  // namespace

TEST(SystemInfo, KeyValuesAreReadAsTheirStoredTextWithoutATerminatingZero) {
  // Each case stores one value and expects GetKeyValue's result and the text it leaves behind; for
  // example, an 11-byte string ending in two zeros comes back as 10 bytes, losing only one zero,
  // and 1024 characters still fit while 1025 fail.
  struct Case {
    RegistryValue stored;
    bool ok;
    std::string value;
  } cases[] = {
      {RegistryValue::text("/opt/info"), true, "/opt/info"},
      {{platform::kRegString, "/opt/info"}, true, "/opt/info"},  // stored without its zero
      {{platform::kRegString, std::string("/opt/info\0\0", 11)}, true, std::string("/opt/info\0", 10)},
      {{platform::kRegString, ""}, true, ""},
      {{platform::kRegDword, std::string("\x01\0\0\0", 4)}, true, ""},  // not a string: no usable path
      {{platform::kRegString, std::string(1024, 'a')}, true, std::string(1024, 'a')},
      {{platform::kRegString, std::string(1025, 'a')}, false, ""},  // longer than the reader's buffer
  };
  for (const auto& c : cases) {
    WatchedRegistry r;
    r.put("SOFTWARE\\K", "V", c.stored);
    // Starts non-empty so each case shows whether the call overwrote it; the failing case expects
    // it emptied.
    std::string value = "old";
    EXPECT_EQ(quillet::GetKeyValue(&r, RegistryRoot::LocalMachine, "SOFTWARE\\K", "V", value), c.ok);
    EXPECT_EQ(value, c.value);
  }
  // A missing key fails and clears the output; so does a key that lacks the named value, and a
  // null registry.
  WatchedRegistry r;
  std::string value = "old";
  EXPECT_FALSE(quillet::GetKeyValue(&r, RegistryRoot::LocalMachine, "SOFTWARE\\K", "V", value));
  EXPECT_EQ(value, "");
  r.put("SOFTWARE\\K", "Other", RegistryValue::text("x"));
  EXPECT_FALSE(quillet::GetKeyValue(&r, RegistryRoot::LocalMachine, "SOFTWARE\\K", "V", value));
  EXPECT_FALSE(quillet::GetKeyValue(nullptr, RegistryRoot::LocalMachine, "SOFTWARE\\K", "V", value));
}

TEST(SystemInfo, TheProgramComesFromThePathKeyElseFromTheFolderKeyWhenItsFileExists) {
  const Folder folder;
  const std::string withProgram = folder.path.string();
  // An empty file is enough, because the lookup only checks that the file exists in the folder.
  std::ofstream(folder.path / "MSINFO32.EXE") << "";
  // A folder without that file: the folder key alone then yields no program.
  const std::string empty = (folder.path / "empty").string();
  std::filesystem::create_directories(empty);

  // The PATH value wins whenever it is set, even when the folder key points at a folder holding
  // the program; otherwise the result is the folder plus the file name, and only if that file
  // exists.
  struct Case {
    const char* path;      // value of the first key, null for none
    std::string location;  // value of the second key, empty for none
    std::optional<std::string> program;
  } cases[] = {
      {nullptr, "", std::nullopt},
      {"/usr/bin/sysinfo", "", "/usr/bin/sysinfo"},
      {"/usr/bin/sysinfo", withProgram, "/usr/bin/sysinfo"},
      {nullptr, withProgram, withProgram + "/MSINFO32.EXE"},
      {nullptr, empty, std::nullopt},
  };
  for (const auto& c : cases) {
    WatchedRegistry r;
    if (c.path) r.put(quillet::kSysInfoKey, "PATH", RegistryValue::text(c.path));
    if (!c.location.empty()) r.put(quillet::kSysInfoLocationKey, "MSINFO", RegistryValue::text(c.location));
    // Keeps only the lookup's own opens for the checks below.
    r.opens.clear();
    EXPECT_EQ(quillet::systemInfoProgram(&r), c.program) << (c.path ? c.path : "-") << " " << c.location;
    // Looked up, never written.
    EXPECT_FALSE(r.opens.empty());
    for (const auto access : r.opens) EXPECT_EQ(access, Registry::Access::Read);
    EXPECT_EQ(r.changes, 0);
  }
  // A null registry yields no program rather than an error.
  EXPECT_EQ(quillet::systemInfoProgram(nullptr), std::nullopt);
}
