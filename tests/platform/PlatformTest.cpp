/*
 * Checks the base platform helpers: INI settings parsed into "section/key" names, drive C paths
 * mapped under a root folder, fileExists, a fake clock whose readings move time, and reading text
 * files whole, line by line and writing them. Each file test works in a folder under the temp
 * directory named with the process id, so two runs at once do not share it, and removes the folder
 * at the end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Clock.h"
#include "platform/base/Platform.h"
#include "platform/base/Settings.h"
#include "platform/base/TextFile.h"

namespace fs = std::filesystem;

// Per the cases, CR LF and LF both end lines, and lines starting with ';' or '#' are comments.
// Keys before any section keep bare names. Blanks around keys and values are trimmed while inner
// ones stay ("/tmp/c d"). A line with no '=' or an empty key is dropped.
TEST(Settings, IniTextGivesSectionSlashKeyNames) {
  const auto values = platform::IniSettings::parse(
      "top = 1\r\n; comment\n# comment = 2\n[usb]\nid = 1234:abcd\n\n[paths]\n c_root=/tmp/c d \nbroken line\n = no key\n");
  const std::map<std::string, std::string> want{{"top", "1"}, {"usb/id", "1234:abcd"}, {"paths/c_root", "/tmp/c d"}};
  EXPECT_EQ(values, want);
}

// The file is read in the constructor: a missing file gives no settings, and value's second
// argument is returned for an absent key.
TEST(Settings, IniFileIsReadWhenTheSettingsAreMade) {
  const fs::path dir = fs::temp_directory_path() / ("quillet-settings-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "s.ini").string();
  EXPECT_FALSE(platform::IniSettings(path).contains(platform::kSettingUsbId)) << "no file: no settings";
  std::ofstream(path) << "[usb]\nid = 1111:2222\n";
  const platform::IniSettings settings(path);
  EXPECT_EQ(settings.value(platform::kSettingUsbId), "1111:2222");
  EXPECT_EQ(settings.value("missing", "dflt"), "dflt");
  fs::remove_all(dir);
}

// Only a C: prefix of either case followed by a separator is mapped, with backslashes turned into
// slashes. Other drives, POSIX paths and a bare "C:" come back unchanged.
TEST(Paths, DriveCPathsAreLookedUpUnderTheRootDirectory) {
  struct Case { const char* in; const char* out; } cases[] = {
      {"C:\\CorvinCVBopt.txt", "/r/CorvinCVBopt.txt"},
      {"c:/HalderTM.TXT", "/r/HalderTM.TXT"},
      {"C:\\a\\b.txt", "/r/a/b.txt"},
      {"/home/x.spi", "/home/x.spi"},
      {"D:\\x.txt", "D:\\x.txt"},
      {"C:", "C:"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::mapDrivePath(c.in, "/r"), c.out) << c.in;
}

TEST(Paths, FileExistsIsTrueOnlyForFilesThatAreNotFolders) {
  const fs::path dir = fs::temp_directory_path() / ("quillet-fe-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "f.txt") << "x";
  EXPECT_TRUE(platform::fileExists((dir / "f.txt").string()));
  EXPECT_FALSE(platform::fileExists(dir.string()));
  EXPECT_FALSE(platform::fileExists((dir / "none.txt").string()));
  EXPECT_FALSE(platform::fileExists(""));
  // Quotation marks around a path are not stripped, so the quoted name is not found.
  EXPECT_FALSE(platform::fileExists("\"" + (dir / "f.txt").string() + "\""));
  fs::remove_all(dir);
}

// If each reading moves time on by 2 ms, the k-th reading after start is 2k later. The loop runs
// while 2k < 500, which gives 249 passes, and reading 250 ends it at exactly 500. peek must then
// show the 1000 added on top.
TEST(FakeClock, EveryReadingMovesTimeOnSoPollsEnd) {
  platform::FakeClock clock(2);
  const auto start = clock.nowMs();
  int polls = 0;
  while (clock.nowMs() - start < 500) ++polls;
  EXPECT_EQ(polls, 249);
  clock.advance(1000);
  EXPECT_GE(clock.peek(), 1500);
}

// i * 7 cast to char runs through all 256 byte values, since 7 shares no factor with 256. Binary
// mode keeps every byte, NUL and CR included, exactly as given.
TEST(TextFile, ReadsEveryByteOfFilesWithAndWithoutALength) {
  const fs::path dir = fs::temp_directory_path() / ("quillet-textfile-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string big;
  for (int i = 0; i < 200000; ++i) big += static_cast<char>(i * 7);  // NUL and CR among them
  struct Case { const char* name; std::string bytes; } cases[] = {{"empty", ""}, {"one line", "S1\r\n"}, {"large", big}};
  for (const auto& c : cases) {
    const std::string path = (dir / c.name).string();
    std::ofstream(path, std::ios::binary) << c.bytes;
    EXPECT_EQ(platform::readTextFile(path), c.bytes) << c.name;
  }
  // A file that reports no length is read to its end.
  const auto status = platform::readTextFile("/proc/self/status");
  // ASSERT stops the test here, so the next line never dereferences an empty optional.
  ASSERT_TRUE(status.has_value());
  EXPECT_NE(status->find("Pid:"), std::string::npos);
  EXPECT_EQ(platform::readTextFile((dir / "missing").string()), std::nullopt);
  EXPECT_EQ(platform::readTextFile(dir.string()), std::nullopt);
  fs::remove_all(dir);
}

TEST(TextFile, LinesComeOneByOneWhateverTheirLengthAndLineEnds) {
  const fs::path dir = fs::temp_directory_path() / ("quillet-lines-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string longLine(40000, 'x');  // longer than the reader's buffer
  std::string across;                      // lines that straddle every buffer boundary
  std::vector<std::string> acrossLines;
  // Line lengths cycle through 0 to 36, so empty lines occur. Line ends alternate between LF and
  // CR LF, and the loop stops at 3000 lines.
  for (int i = 0; acrossLines.size() < 3000; ++i) {
    acrossLines.push_back(std::string(static_cast<std::size_t>(i % 37), static_cast<char>('a' + i % 26)));
    across += acrossLines.back() + (i % 2 ? "\r\n" : "\n");
  }
  struct Case { const char* name; std::string bytes; std::vector<std::string> lines; } cases[] = {
      {"empty", "", {}},
      {"CR LF and LF", "S1\r\nS2\n\nS3", {"S1", "S2", "", "S3"}},
      {"a lone CR stays", "a\rb\n", {"a\rb"}},
      {"long line", "A\n" + longLine + "\nB\n", {"A", longLine, "B"}},
      {"many short lines", across, acrossLines},
  };
  for (const auto& c : cases) {
    const std::string path = (dir / c.name).string();
    std::ofstream(path, std::ios::binary) << c.bytes;
    std::vector<std::string> lines;
    EXPECT_TRUE(platform::forEachFileLine(path, [&](std::string_view line) { lines.emplace_back(line); })) << c.name;
    EXPECT_EQ(lines, c.lines) << c.name;
  }
  // The callback fails the test if it is ever called, so a missing file or a folder must give
  // false without yielding any line.
  const auto none = [](std::string_view) { ADD_FAILURE() << "a line from nothing"; };
  EXPECT_FALSE(platform::forEachFileLine((dir / "missing").string(), none));
  EXPECT_FALSE(platform::forEachFileLine(dir.string(), none));
  fs::remove_all(dir);
}

TEST(TextFile, OnlyRegularFilesAreReadSoAFifoOrADeviceNeverHoldsTheProgram) {
  const fs::path dir = fs::temp_directory_path() / ("quillet-fifo-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // A FIFO with no writer would block an ordinary open for ever; /dev/zero
  // would never end; a folder has no text.
  const std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto none = [](std::string_view) { ADD_FAILURE() << "a line from a file that is not regular"; };
  // /dev/null is empty yet still refused, so what counts is the file type, not whether reading
  // would end.
  for (const std::string& path : {fifo, std::string("/dev/zero"), std::string("/dev/null"), dir.string()}) {
    EXPECT_EQ(platform::readTextFile(path), std::nullopt) << path;
    EXPECT_FALSE(platform::forEachFileLine(path, none)) << path;
  }
  fs::remove_all(dir);
}

// The file is made mode 0640, and a symlink to "victim" is placed at path + ".tmp". The write must
// leave victim's text and the link alone, replace the contents and keep the mode.
TEST(TextFile, AWriteReplacesTheFileWholeThroughAFreshNameAndKeepsItsMode) {
  const fs::path dir = fs::temp_directory_path() / ("quillet-write-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "registry.txt").string();
  std::ofstream(path) << "old";
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A planted link at the name a fixed temporary file would take is neither
  // followed nor removed.
  std::ofstream(dir / "victim") << "keep";
  fs::create_symlink(dir / "victim", path + ".tmp");

  ASSERT_TRUE(platform::writeTextFile(path, "new\n"));
  EXPECT_EQ(platform::readTextFile(path), "new\n");
  EXPECT_EQ(platform::readTextFile((dir / "victim").string()), "keep");
  EXPECT_TRUE(fs::is_symlink(path + ".tmp"));
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The three entries are registry.txt, victim and the planted link.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3) << "no temporary file left";

  // A folder that cannot take the file: false, and nothing left behind.
  EXPECT_FALSE(platform::writeTextFile((dir / "missing" / "x.txt").string(), "x"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
  fs::remove_all(dir);
}
