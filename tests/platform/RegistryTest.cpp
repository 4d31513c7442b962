#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/Registry.h"
#include "platform/base/TextFile.h"

namespace fs = std::filesystem;
using platform::FileRegistry;
using platform::MemoryRegistry;
using platform::Registry;
using platform::RegistryRoot;
using platform::RegistryTree;
using platform::RegistryValue;

namespace {

struct ScratchDir {
  fs::path path = fs::temp_directory_path() / ("quillet-registry-" + std::to_string(::getpid()));
  ScratchDir() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~ScratchDir() { fs::remove_all(path); }
};

std::optional<RegistryValue> lookUp(Registry& r, RegistryRoot root, const std::string& key, const std::string& name) {
  const auto k = r.openKey(root, key, Registry::Access::Read);
  if (!k) return std::nullopt;
  return k->queryValue(name);
}

}  // namespace

TEST(RegistryFile, EachLineFormReadsAsItsValue) {
  struct Case {
    const char* line;
    std::optional<RegistryValue> want;
  } cases[] = {
      {R"("V"="C:\\Tools\\x.exe")", RegistryValue::text("C:\\Tools\\x.exe")},
      {R"("V"="say \"hi\"")", RegistryValue::text("say \"hi\"")},
      {R"("V"="")", RegistryValue::text("")},
      {R"("V"=dword:0000002a)", RegistryValue{platform::kRegDword, std::string("\x2a\0\0\0", 4)}},
      {R"("V"=DWORD:FFFFFFFF)", RegistryValue{platform::kRegDword, std::string("\xff\xff\xff\xff", 4)}},
      {R"("V"=hex:01,ff)", RegistryValue{platform::kRegBinary, "\x01\xff"}},
      {R"("V"=hex(1):41,42)", RegistryValue{platform::kRegString, "AB"}},  // a string without its zero
      {R"("V"=hex(7):)", RegistryValue{7, ""}},
      {R"(  "V" = "spaced"  )", std::nullopt},  // blanks before '=' are not the form
      {R"("V"="unclosed)", std::nullopt},
      {R"("V"="a"b")", std::nullopt},
      {R"("V"=dword:123456789)", std::nullopt},
      {R"("V"=dword:xyz)", std::nullopt},
      {R"("V"=hex:1,2)", std::nullopt},
      {R"("V"=hex(zz):01)", std::nullopt},
      {R"("V"=hex(123456789):01)", std::nullopt},
      {R"("V"=42)", std::nullopt},
      {R"(V="x")", std::nullopt},
      {R"("V)", std::nullopt},
  };
  for (const auto& c : cases) {
    const RegistryTree tree = RegistryTree::parse(std::string("[HKEY_LOCAL_MACHINE\\K]\n") + c.line + "\n");
    const auto* key = tree.find("HKEY_LOCAL_MACHINE\\K");
    ASSERT_NE(key, nullptr) << c.line;
    const auto it = key->values.find("v");
    if (c.want) {
      ASSERT_NE(it, key->values.end()) << c.line;
      EXPECT_EQ(it->second.second, *c.want) << c.line;
    } else {
      EXPECT_EQ(it, key->values.end()) << c.line;
    }
  }
}

TEST(RegistryFile, KeysOutsideTheRootsAndValuesOutsideAKeyAreIgnoredAndTheTextRoundTrips) {
  const std::string text =
      "; comment\r\n"
      "\"Orphan\"=\"x\"\r\n"
      "[HKEY_NOWHERE\\A]\n\"Lost\"=\"x\"\n"
      "[HKEY_LOCAL_MACHINE]\n\"AtRoot\"=\"x\"\n"
      "[HKEY_LOCAL_MACHINE\\A\\\\B]\n\"Bad\"=\"x\"\n"
      "[HKEY_CLASSES_ROOT\\AppID\\Tool.EXE]\n"
      "@=\"default\"\n"
      "\"AppID\"=\"{1}\"\n"
      "# another comment\n"
      "[HKEY_CURRENT_USER\\Empty]\n";
  const RegistryTree tree = RegistryTree::parse(text);
  std::vector<std::string> names;
  for (const auto& [folded, key] : tree.keys()) names.push_back(key.name);
  EXPECT_EQ(names, (std::vector<std::string>{"HKEY_CLASSES_ROOT\\AppID", "HKEY_CLASSES_ROOT\\AppID\\Tool.EXE",
                                             "HKEY_CURRENT_USER\\Empty"}));
  const auto* tool = tree.find("hkey_classes_root\\appid\\tool.exe");
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->values.size(), 2u);
  EXPECT_EQ(tool->values.at("").second, RegistryValue::text("default"));

  const std::string formatted = tree.format();
  EXPECT_EQ(formatted,
            "[HKEY_CLASSES_ROOT\\AppID]\n"
            "\n[HKEY_CLASSES_ROOT\\AppID\\Tool.EXE]\n@=\"default\"\n\"AppID\"=\"{1}\"\n"
            "\n[HKEY_CURRENT_USER\\Empty]\n");
  EXPECT_EQ(RegistryTree::parse(formatted).format(), formatted);
}

TEST(RegistryFile, EveryValueWritesInAFormThatReadsBackTheSameBytes) {
  const RegistryValue values[] = {
      RegistryValue::text("plain"),
      RegistryValue::text("back\\slash \"q\""),
      {platform::kRegString, "no zero"},
      {platform::kRegString, std::string("two\0zeros\0", 10)},
      {platform::kRegString, ""},
      {platform::kRegDword, std::string("\x01\x02\x03\x04", 4)},
      {platform::kRegDword, "\x01"},
      {platform::kRegBinary, std::string("\0\xff", 2)},
      {0x20, "x"},
  };
  MemoryRegistry r;
  auto key = r.createKey(RegistryRoot::LocalMachine, "K");
  ASSERT_TRUE(key);
  int i = 0;
  for (const auto& v : values) ASSERT_TRUE(key->setValue("v" + std::to_string(i++), v));
  const RegistryTree back = RegistryTree::parse(r.tree().format());
  i = 0;
  for (const auto& v : values) {
    const std::string name = "v" + std::to_string(i++);
    EXPECT_EQ(back.find("HKEY_LOCAL_MACHINE\\K")->values.at(name).second, v) << name;
  }
}

TEST(Registry, KeysAndValuesAreFoundWithoutRegardToCaseAndCreateMakesTheKeysAbove) {
  MemoryRegistry r;
  EXPECT_FALSE(r.openKey(RegistryRoot::LocalMachine, "SOFTWARE\\Tools", Registry::Access::Read));
  {
    auto key = r.createKey(RegistryRoot::LocalMachine, "SOFTWARE\\Tools\\Info");
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->setValue("PATH", RegistryValue::text("/opt/info")));
  }
  EXPECT_TRUE(r.openKey(RegistryRoot::LocalMachine, "software\\TOOLS", Registry::Access::Read));
  EXPECT_EQ(lookUp(r, RegistryRoot::LocalMachine, "Software\\Tools\\INFO", "path"), RegistryValue::text("/opt/info"));
  // Another root is another tree.
  EXPECT_FALSE(r.openKey(RegistryRoot::CurrentUser, "SOFTWARE\\Tools\\Info", Registry::Access::Read));
  EXPECT_EQ(lookUp(r, RegistryRoot::LocalMachine, "SOFTWARE\\Tools\\Info", "missing"), std::nullopt);
  for (const char* bad : {"", "\\SOFTWARE", "SOFTWARE\\", "SOFTWARE\\\\Tools"}) {
    EXPECT_FALSE(r.openKey(RegistryRoot::LocalMachine, bad, Registry::Access::Read)) << bad;
    EXPECT_FALSE(r.createKey(RegistryRoot::LocalMachine, bad)) << bad;
    EXPECT_FALSE(r.deleteKey(RegistryRoot::LocalMachine, bad)) << bad;
  }
}

TEST(Registry, AKeyOpenedForReadingRefusesEveryChange) {
  MemoryRegistry r;
  r.createKey(RegistryRoot::ClassesRoot, "AppID")->setValue("", RegistryValue::text("x"));
  auto reader = r.openKey(RegistryRoot::ClassesRoot, "AppID", Registry::Access::Read);
  ASSERT_TRUE(reader);
  EXPECT_FALSE(reader->setValue("", RegistryValue::text("y")));
  EXPECT_FALSE(reader->deleteValue(""));
  EXPECT_EQ(reader->queryValue(""), RegistryValue::text("x"));
  auto writer = r.openKey(RegistryRoot::ClassesRoot, "AppID", Registry::Access::ReadWrite);
  EXPECT_TRUE(writer->deleteValue(""));
  EXPECT_FALSE(writer->deleteValue(""));
  EXPECT_EQ(reader->queryValue(""), std::nullopt);
}

TEST(Registry, DeletingAKeyRemovesWhatIsBelowItAndLeavesItsParentAndNeighbours) {
  MemoryRegistry r;
  r.createKey(RegistryRoot::ClassesRoot, "AppID\\{A}\\Deep");
  r.createKey(RegistryRoot::ClassesRoot, "AppID\\{A}x");
  auto held = r.openKey(RegistryRoot::ClassesRoot, "AppID\\{A}", Registry::Access::ReadWrite);
  ASSERT_TRUE(held);
  EXPECT_TRUE(r.deleteKey(RegistryRoot::ClassesRoot, "appid\\{a}"));
  EXPECT_FALSE(r.deleteKey(RegistryRoot::ClassesRoot, "AppID\\{A}"));
  EXPECT_FALSE(r.openKey(RegistryRoot::ClassesRoot, "AppID\\{A}\\Deep", Registry::Access::Read));
  EXPECT_TRUE(r.openKey(RegistryRoot::ClassesRoot, "AppID", Registry::Access::Read));
  EXPECT_TRUE(r.openKey(RegistryRoot::ClassesRoot, "AppID\\{A}x", Registry::Access::Read));
  // A handle to a removed key reads nothing and writes nothing.
  EXPECT_FALSE(held->setValue("v", RegistryValue::text("x")));
  EXPECT_EQ(held->queryValue("v"), std::nullopt);
}

TEST(FileRegistry, ChangesAreInTheFileForTheNextProgramAndReadingNeverWrites) {
  const ScratchDir dir;
  const std::string path = (dir.path / "registry.txt").string();
  FileRegistry first(path);
  EXPECT_FALSE(first.openKey(RegistryRoot::LocalMachine, "SOFTWARE\\X", Registry::Access::Read));
  EXPECT_FALSE(fs::exists(path));

  FileRegistry second(path);
  ASSERT_TRUE(second.createKey(RegistryRoot::LocalMachine, "SOFTWARE\\X")->setValue("P", RegistryValue::text("/a")));
  // The first one sees it at its next open.
  EXPECT_EQ(lookUp(first, RegistryRoot::LocalMachine, "SOFTWARE\\X", "P"), RegistryValue::text("/a"));
  EXPECT_EQ(*platform::readTextFile(path),
            "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\X]\n\"P\"=\"/a\"\n");

  // A file written by hand is read as it stands.
  std::ofstream(path) << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Y]\r\n\"Q\"=\"/b\"\r\n";
  EXPECT_EQ(lookUp(first, RegistryRoot::LocalMachine, "SOFTWARE\\Y", "Q"), RegistryValue::text("/b"));
  EXPECT_FALSE(first.openKey(RegistryRoot::LocalMachine, "SOFTWARE\\X", Registry::Access::Read));
  EXPECT_TRUE(first.deleteKey(RegistryRoot::LocalMachine, "SOFTWARE"));
  EXPECT_EQ(*platform::readTextFile(path), "");
}

TEST(FileRegistry, AChangeThatCannotBeStoredFails) {
  const ScratchDir dir;
  FileRegistry r((dir.path / "missing-folder" / "registry.txt").string());
  EXPECT_FALSE(r.createKey(RegistryRoot::LocalMachine, "SOFTWARE\\X"));
  EXPECT_FALSE(r.openKey(RegistryRoot::LocalMachine, "SOFTWARE\\X", Registry::Access::Read));
}
