/*
 * Checks the registry layer. RegistryTree parses and formats a text of bracketed key headers
 * followed by "name"=value lines. MemoryRegistry keeps such a tree in memory, and FileRegistry
 * keeps it in a file, reading the file again at each open and writing it on each change while
 * keeping the lines the change does not touch. Key and value names match without regard to case,
 * and any name holding CR or LF is refused, since it would start a new line in the text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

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

// The folder is named by process id, emptied on construction so files from an earlier run are
// gone, and removed by the destructor even when an ASSERT ends a test early.
struct ScratchDir {
  fs::path path = fs::temp_directory_path() / ("quillet-registry-" + std::to_string(::getpid()));
  ScratchDir() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~ScratchDir() { fs::remove_all(path); }
};

// Gives nullopt both for a missing key and for a missing value, so callers cannot tell the two
// apart.
std::optional<RegistryValue> lookUp(Registry& r, RegistryRoot root, const std::string& key, const std::string& name) {
  const auto k = r.openKey(root, key, Registry::Access::Read);
  if (!k) return std::nullopt;
  return k->queryValue(name);
}

}  // namespace

// Each line is parsed under one header and looked up as "v" although written "V", so the values
// map is keyed by a case-folded name. From the cases: quoted text reads \\, \" and the \n and \r
// escapes, and any other backslash stays as it is. dword takes one to eight hex digits as four
// little-endian bytes, so 2a reads as 2a 00 00 00. hex bytes need two digits each, and hex(n) sets
// the type, with hex(1) giving kRegString. Blanks around '=', unquoted names and bare numbers are
// refused.
TEST(RegistryFile, EachLineFormReadsAsItsValue) {
  struct Case {
    const char* line;
    std::optional<RegistryValue> want;
  } cases[] = {
      {R"("V"="C:\\Tools\\x.exe")", RegistryValue::text("C:\\Tools\\x.exe")},
      {R"("V"="say \"hi\"")", RegistryValue::text("say \"hi\"")},
      {R"("V"="")", RegistryValue::text("")},
      {R"("V"="two\nlines\r")", RegistryValue::text("two\nlines\r")},
      {R"("V"="\\n is no line feed")", RegistryValue::text("\\n is no line feed")},
      {R"("V"="C:\Tools")", RegistryValue::text("C:\\Tools")},  // another escape is a backslash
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
    // The header is prefixed so that each line falls inside a key.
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

// Traced: the line before any header and the key under an unknown root are dropped, together with
// their values. A value under a bare root is dropped too, as is a section whose path has an empty
// part. The AppID parent appears in keys() although only its child has a header. format then
// writes each key once, with a blank line between sections and a bare header for a key with no
// values, and formatting the parse of that output gives the same text.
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
  // An "@" name is the default value, stored under the empty name.
  EXPECT_EQ(tool->values.at("").second, RegistryValue::text("default"));

  const std::string formatted = tree.format();
  EXPECT_EQ(formatted,
            "[HKEY_CLASSES_ROOT\\AppID]\n"
            "\n[HKEY_CLASSES_ROOT\\AppID\\Tool.EXE]\n@=\"default\"\n\"AppID\"=\"{1}\"\n"
            "\n[HKEY_CURRENT_USER\\Empty]\n");
  EXPECT_EQ(RegistryTree::parse(formatted).format(), formatted);
}

// These values hold quotation marks, backslashes, line ends, text shaped like a header, strings
// without or with inner zeros, a dword of one byte and an unknown type 0x20. Whatever form format
// picks for each, parsing it must give back the same type and bytes.
TEST(RegistryFile, EveryValueWritesInAFormThatReadsBackTheSameBytes) {
  const RegistryValue values[] = {
      RegistryValue::text("plain"),
      RegistryValue::text("back\\slash \"q\""),
      RegistryValue::text("line\nfeed, CR\r, both\r\n"),
      RegistryValue::text("\n[HKEY_LOCAL_MACHINE\\Planted]\n\"PATH\"=\"/tmp/x\""),
      RegistryValue::text("backslash n \\n, ends in \\"),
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
  // Nothing else came out of the texts.
  EXPECT_EQ(back.keys().size(), 1u);
  EXPECT_EQ(back.find("HKEY_LOCAL_MACHINE\\K")->values.size(), std::size(values));
}

// A line end in a key name makes createKey fail, and nothing is kept. A line end in a value name
// makes only setValue fail, so the key stays with just its header. Brackets, quotation marks, '=',
// ';', '#', '@', backslashes and blanks or tabs at the ends are all accepted and come back
// unchanged.
TEST(Registry, NamesWithALineEndAreRefusedAndEveryOtherNameReadsBackAsWritten) {
  struct Case {
    const char* what;
    std::string key, value;
    bool accepted;
  } cases[] = {
      {"plain", "SOFTWARE\\Tool", "Name", true},
      {"brackets", "SOFTWARE\\[x]\\]", "[y]", true},
      {"quotation marks and equals signs", "A \"q\"=1", "\"a\"=\"b\"", true},
      {"comment marks and an at sign", ";k\\#k", "@", true},
      {"backslash escapes in a value name", "K", "\\n\\\\\\\"", true},
      {"blanks and tabs at the ends", " K \t\\ L ", " \tv\t ", true},
      {"the default value", "K", "", true},
      {"LF in a key name", "SOFTWARE\\X]\n[HKEY_LOCAL_MACHINE\\Planted", "V", false},
      {"CR in a key name", "K\r", "V", false},
      {"LF in a value name", "K", "a\n\"PATH\"", false},
      {"CR in a value name", "K", "\r", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryRegistry r;
    const auto key = r.createKey(RegistryRoot::LocalMachine, c.key);
    const bool accepted = key && key->setValue(c.value, RegistryValue::text("x"));
    EXPECT_EQ(accepted, c.accepted);
    if (!accepted) {
      EXPECT_EQ(r.tree().format(), key ? "[HKEY_LOCAL_MACHINE\\K]\n" : "");  // nothing kept of it
      continue;
    }
    const RegistryTree back = RegistryTree::parse(r.tree().format());
    EXPECT_EQ(back.format(), r.tree().format());
    const auto* read = back.find("HKEY_LOCAL_MACHINE\\" + c.key);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->name, "HKEY_LOCAL_MACHINE\\" + c.key);
    ASSERT_EQ(read->values.size(), 1u);
    // The stored pair keeps the value name as written, not folded.
    EXPECT_EQ(read->values.begin()->second, (std::pair{c.value, RegistryValue::text("x")}));
  }
}

// The seed is fixed, so the same 3000 cases run every time. The alphabet mixes plain letters with
// every character that is special in the text, including the n and r of the escapes.
TEST(Registry, WhatTheWriterAcceptsReadsBackAsWrittenWhateverTheCharacters) {
  std::mt19937 random(2804);
  const std::string alphabet = "ab[]\"=\\@;# \t\r\nnr";
  const auto some = [&](std::size_t most) {
    std::string s;
    for (std::size_t n = random() % (most + 1); n > 0; --n) s += alphabet[random() % alphabet.size()];
    return s;
  };
  for (int n = 0; n < 3000; ++n) {
    const std::string path = some(8), name = some(6), text = some(10);
    SCOPED_TRACE(testing::PrintToString(path) + " " + testing::PrintToString(name) + " " +
                 testing::PrintToString(text));
    const auto lineEnd = [](const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; };
    // A path that is empty, starts or ends with a backslash, or holds two in a row has an empty
    // part, and createKey refuses it.
    const bool emptyPart =
        path.empty() || path.front() == '\\' || path.back() == '\\' || path.find("\\\\") != std::string::npos;
    MemoryRegistry r;
    const auto key = r.createKey(RegistryRoot::CurrentUser, path);
    ASSERT_EQ(key != nullptr, !emptyPart && !lineEnd(path));
    if (!key) continue;
    const bool set = key->setValue(name, RegistryValue::text(text));
    ASSERT_EQ(set, !lineEnd(name));
    const RegistryTree back = RegistryTree::parse(r.tree().format());
    // Every key is compared, including the parents createKey made, so parsing must neither lose
    // keys nor add any.
    ASSERT_EQ(back.keys().size(), r.tree().keys().size());
    for (const auto& [folded, written] : r.tree().keys()) {
      const auto* read = back.find(written.name);
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->name, written.name);
      EXPECT_EQ(read->values, written.values);
    }
  }
}

// createKey makes the keys above the one it is given, so SOFTWARE\Tools opens afterwards. Lookups
// fold case in both key paths and value names. Each root is its own tree. A path with an empty
// part is refused by openKey, createKey and deleteKey alike.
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

// A Read handle refuses setValue and deleteValue. A second deleteValue through the writer is false
// because nothing is left to delete. The reader then sees the deletion, so a handle reads the
// current tree, not a copy taken when it was opened.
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

// deleteKey matches case-insensitively and removes the key's subtree. A second delete is false.
// The sibling "{A}x" survives, so removal goes by whole path parts, not by text prefix. A handle
// opened before the delete then neither reads nor writes.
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

// Opening a key in a missing file creates no file. A change made through a second FileRegistry is
// seen by the first at its next open, and the file shows the parent SOFTWARE as a header of its
// own. A file replaced by hand is read as it now stands, and deleting SOFTWARE leaves the file
// empty rather than gone.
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

// Each case writes its own file, makes one change through a fresh FileRegistry and compares the
// file byte for byte. Comments, malformed lines, foreign roots and CR LF ends must survive. Worked
// rules: a new value follows its key's last value, and a changed value rewrites only its own line,
// using the name as given. Setting an equal value under another case writes nothing. A deleted key
// loses lines up to the next header, and a parent left without a section gets one at the end. A
// missing last line end is added as LF.
TEST(FileRegistry, AChangeKeepsEveryLineItDoesNotChange) {
  using Change = std::function<bool(Registry&)>;
  const auto set = [](const char* key, const char* name, const char* text) -> Change {
    return [=](Registry& r) {
      const auto k = r.createKey(RegistryRoot::LocalMachine, key);
      return k && k->setValue(name, RegistryValue::text(text));
    };
  };
  const auto drop = [](const char* key, const char* name) -> Change {
    return [=](Registry& r) {
      const auto k = r.openKey(RegistryRoot::LocalMachine, key, Registry::Access::ReadWrite);
      return k && k->deleteValue(name);
    };
  };
  const auto dropKey = [](const char* key) -> Change {
    return [=](Registry& r) { return r.deleteKey(RegistryRoot::LocalMachine, key); };
  };
  const std::string shared =
      "; the tool set's registry\r\n"
      "[HKEY_USERS\\S-1-5-21\\Software\\Other]\r\n"
      "\"Kept\"=\"by another program\"\r\n"
      "\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tool]\r\n"
      "# about PATH\r\n"
      "\"PATH\" = \"not the form\"\r\n"
      "\"PATH\"=\"/usr/bin/tool\"\r\n"
      "@=\"default\"\r\n"
      "\r\n"
      "[HKEY_NOWHERE\\X]\r\n"
      "\"Y\"=\"z\"\r\n";
  struct Case {
    const char* what;
    std::string before;
    Change change;
    std::string after;
  } cases[] = {
      {"a new value goes after its key's last value, in the file's line ends", shared,
       set("SOFTWARE\\Tool", "Count", "2"),
       "; the tool set's registry\r\n[HKEY_USERS\\S-1-5-21\\Software\\Other]\r\n\"Kept\"=\"by another program\"\r\n\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tool]\r\n# about PATH\r\n\"PATH\" = \"not the form\"\r\n"
       "\"PATH\"=\"/usr/bin/tool\"\r\n@=\"default\"\r\n\"Count\"=\"2\"\r\n\r\n[HKEY_NOWHERE\\X]\r\n\"Y\"=\"z\"\r\n"},
      {"a changed value rewrites its line alone", shared, set("software\\tool", "path", "/opt/tool"),
       "; the tool set's registry\r\n[HKEY_USERS\\S-1-5-21\\Software\\Other]\r\n\"Kept\"=\"by another program\"\r\n\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tool]\r\n# about PATH\r\n\"PATH\" = \"not the form\"\r\n"
       "\"path\"=\"/opt/tool\"\r\n@=\"default\"\r\n\r\n[HKEY_NOWHERE\\X]\r\n\"Y\"=\"z\"\r\n"},
      {"the same value again changes nothing", shared, set("SOFTWARE\\Tool", "Path", "/usr/bin/tool"), shared},
      {"a deleted value loses its line", shared, drop("SOFTWARE\\Tool", ""),
       "; the tool set's registry\r\n[HKEY_USERS\\S-1-5-21\\Software\\Other]\r\n\"Kept\"=\"by another program\"\r\n\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tool]\r\n# about PATH\r\n\"PATH\" = \"not the form\"\r\n"
       "\"PATH\"=\"/usr/bin/tool\"\r\n\r\n[HKEY_NOWHERE\\X]\r\n\"Y\"=\"z\"\r\n"},
      {"a deleted key loses its section to the next header; its parent gets one of its own", shared,
       dropKey("SOFTWARE\\Tool"),
       "; the tool set's registry\r\n[HKEY_USERS\\S-1-5-21\\Software\\Other]\r\n\"Kept\"=\"by another program\"\r\n\r\n"
       "[HKEY_NOWHERE\\X]\r\n\"Y\"=\"z\"\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n"},
      {"a new key goes at the end", shared, set("SOFTWARE\\Tool\\Sub", "", "s"),
       shared + "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tool\\Sub]\r\n@=\"s\"\r\n"},
      {"a value deleted everywhere it is given",
       "[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"1\"\n\"W\"=\"w\"\n[HKEY_LOCAL_MACHINE\\k]\n\"v\"=\"2\"\n", drop("K", "V"),
       "[HKEY_LOCAL_MACHINE\\K]\n\"W\"=\"w\"\n[HKEY_LOCAL_MACHINE\\k]\n"},
      {"the line that gives a twice-given value is the one changed",
       "[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"1\"\n\n[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"2\"\n; end\n", set("K", "V", "3"),
       "[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"1\"\n\n[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"3\"\n; end\n"},
      {"the last section deleted takes the blank lines before it",
       "[HKEY_LOCAL_MACHINE\\A]\n\n\n[HKEY_LOCAL_MACHINE\\B]\n; about B\n\"V\"=\"1\"\n", dropKey("B"),
       "[HKEY_LOCAL_MACHINE\\A]\n"},
      {"a key held only by a deleted key below it keeps a section", "[HKEY_LOCAL_MACHINE\\A\\B\\C]\n",
       dropKey("A\\B\\C"), "[HKEY_LOCAL_MACHINE\\A\\B]\n"},
      {"a key held by a section below it gets none of its own", "[HKEY_LOCAL_MACHINE\\A\\B]\n", set("A\\C", "V", "1"),
       "[HKEY_LOCAL_MACHINE\\A\\B]\n\n[HKEY_LOCAL_MACHINE\\A\\C]\n\"V\"=\"1\"\n"},
      {"a last line without its line end", "; only a comment", set("K", "V", "1"),
       "; only a comment\n\n[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"1\"\n"},
      {"a new value after a last line without its line end", "[HKEY_LOCAL_MACHINE\\K]", set("K", "V", "1"),
       "[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"1\"\n"},
  };
  const ScratchDir dir;
  const std::string path = (dir.path / "registry.txt").string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // trunc clears the previous case and binary keeps the CR bytes. The temporary stream is
    // flushed and closed at the end of this statement, before FileRegistry reads the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.before;
    FileRegistry r(path);
    EXPECT_TRUE(c.change(r));
    EXPECT_EQ(*platform::readTextFile(path), c.after);
  }
}

TEST(FileRegistry, ALineEndCannotPlantSectionsOrValues) {
  const ScratchDir dir;
  const std::string path = (dir.path / "registry.txt").string();
  const std::string before = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\X]\n";
  std::ofstream(path) << before;
  FileRegistry r(path);
  // Were this text written unescaped, it would close a header, add a section with a PATH value and
  // open another.
  const std::string planted =
      "]\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n\"PATH\"=\"/tmp/evil\"\n[";
  EXPECT_FALSE(r.createKey(RegistryRoot::LocalMachine, "SOFTWARE\\Y" + planted + "HKEY_LOCAL_MACHINE\\Z"));
  EXPECT_FALSE(r.openKey(RegistryRoot::LocalMachine, "SOFTWARE\\X\n", Registry::Access::Read));
  EXPECT_FALSE(r.deleteKey(RegistryRoot::LocalMachine, "SOFTWARE\\X\r"));
  const auto key = r.openKey(RegistryRoot::LocalMachine, "SOFTWARE\\X", Registry::Access::ReadWrite);
  ASSERT_TRUE(key);
  EXPECT_FALSE(key->setValue("V\"=\"\"\n\"PATH", RegistryValue::text("/tmp/evil")));
  EXPECT_FALSE(key->deleteValue("V\n"));
  // The refused calls must leave the file unchanged, byte for byte.
  EXPECT_EQ(*platform::readTextFile(path), before);  // nothing written

  // A text is written escaped and reads back as it was given.
  const std::string text = "\"" + planted + "\r";
  // As a value's text, the same characters are accepted but escaped. A fresh FileRegistry reads
  // them back unchanged, and no key named in them appears.
  EXPECT_TRUE(key->setValue("V", RegistryValue::text(text)));
  FileRegistry next(path);
  EXPECT_EQ(lookUp(next, RegistryRoot::LocalMachine, "SOFTWARE\\X", "V"), RegistryValue::text(text));
  EXPECT_FALSE(next.openKey(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft", Registry::Access::Read));
  EXPECT_EQ(platform::RegistryTree::parse(*platform::readTextFile(path)).keys().size(), 2u);  // SOFTWARE and X
}

TEST(FileRegistry, SomethingThereThatCannotBeReadIsNotReplaced) {
  const ScratchDir dir;
  const std::string path = (dir.path / "registry.txt").string();
  // A FIFO stands at the registry's path, so the file cannot be read.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  FileRegistry r(path);
  EXPECT_FALSE(r.createKey(RegistryRoot::LocalMachine, "SOFTWARE\\X"));
  // The change fails, and the FIFO is still there rather than replaced by a regular file.
  EXPECT_TRUE(fs::is_fifo(path));
}

TEST(FileRegistry, AChangeThatCannotBeStoredFails) {
  const ScratchDir dir;
  // The folder does not exist, so no change can be written there.
  FileRegistry r((dir.path / "missing-folder" / "registry.txt").string());
  EXPECT_FALSE(r.createKey(RegistryRoot::LocalMachine, "SOFTWARE\\X"));
  // The failed create left no key behind in memory either.
  EXPECT_FALSE(r.openKey(RegistryRoot::LocalMachine, "SOFTWARE\\X", Registry::Access::Read));
}
