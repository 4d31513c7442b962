/*
 * Tests ReadPersonalityFile, which fills a Personality from a text file whose first 23 characters
 * must match the header exactly. If they do not, or the file cannot be opened, it returns 1, shows
 * one untitled message and leaves the record as it was. An accepted file returns 0 after reading
 * ~SECTION~ headers and key=value lines. There a bad hex number shows Invalid Hex Number! once and
 * stores 0. Each test writes its files through TempFiles and records the shown messages in
 * ScriptedDialogs.
 */
#include <gtest/gtest.h>

#include <functional>

#include "kelvo/formats/Personality.h"
#include "tests/kelvo/TempFiles.h"
#include "tests/support/ScriptedDialogs.h"

using kelvo::Personality;
using kelvo::ReadPersonalityFile;

namespace {

// Exactly the 23 characters the reader checks, plus a line end.
const std::string kHeader = "#Vantrel PERSONAL FILE#\n";

// Turns each LF into CR LF, so the same fixture is read with both kinds of line end.
std::string withCrLf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Checks every field the fixture sets; the delay and status fields are compared as plain numbers.
void expectTargetA(const Personality& p) {
  EXPECT_EQ(p.name, "Target A");
  EXPECT_EQ(p.mask, "0K36M");
  EXPECT_EQ(p.product, 0x0908u);
  EXPECT_TRUE(p.lowflash);
  EXPECT_TRUE(p.masserase);
  EXPECT_EQ(p.flashStart, 0x8000u);
  EXPECT_EQ(p.flashEnd, 0xFDFFu);
  EXPECT_EQ(p.flashPageSize, 0x0200u);
  EXPECT_TRUE(p.vectorProgramable);
  EXPECT_EQ(p.vectorStart, 0xFE00u);
  EXPECT_EQ(p.vectorEnd, 0xFFFFu);
  EXPECT_EQ(p.vectorPageSize, 0x0200u);
  EXPECT_TRUE(p.lowflashProgramable);
  EXPECT_EQ(p.lowflashStart, 0x1000u);
  EXPECT_EQ(p.lowflashEnd, 0x7FFFu);
  EXPECT_EQ(p.lowflashPageSize, 0x0100u);
  EXPECT_EQ(p.checksumStart, 0x8000u);
  EXPECT_EQ(p.checksumEnd, 0xFDFFu);
  EXPECT_EQ(p.checksumLocation, 0xFDFFu);
  EXPECT_EQ(p.erasesize, 0x0200u);
  EXPECT_EQ(p.progsize, 0x0040u);
  EXPECT_EQ(p.readsize, 0x0080u);
  EXPECT_EQ(p.progdelay, 0x05);
  EXPECT_EQ(p.berasedelay, 0x14);
  EXPECT_EQ(p.merasedelay, 0x64);
  EXPECT_EQ(p.ackpass, 0x02);
  EXPECT_EQ(p.ackfail, 0x10);
}

}  // namespace

TEST(Personality, ReadsEverySectionAndKeyWithLfOrCrLfLineEnds) {
  kelvo_test::TempFiles files;
  const std::string lf = kelvo_test::readAll(KELVO_FIXTURES "/target_a.imp");
  for (const std::string& path : {std::string(KELVO_FIXTURES "/target_a.imp"), files.write("crlf.imp", withCrLf(lf))}) {
    testing_support::ScriptedDialogs dialogs;
    Personality p;
    EXPECT_EQ(ReadPersonalityFile(path, p, dialogs), 0) << path;
    expectTargetA(p);
  }
}

TEST(Personality, RefusedFileLeavesTheRecordUntouched) {
  kelvo_test::TempFiles files;
  // The refused files are a missing file, an empty file, a header missing its closing #, a
  // lower-case header and a folder path.
  struct Case { std::string path; const char* message; } cases[] = {
      {files.path("missing.imp"), "Can not open personal file"},
      {files.write("empty.imp", ""), "Invalid personal file"},
      {files.write("other.imp", "#Vantrel PERSONAL FILE\n~FLASH~\nstart=0x1234\n"), "Invalid personal file"},
      {files.write("lower.imp", "#vantrel personal file#\n"), "Invalid personal file"},
      {files.path(""), "Can not open personal file"},  // a folder
  };
  for (const auto& c : cases) {
    testing_support::ScriptedDialogs dialogs;
    Personality p;
    // Non-default values that a refused read must not touch.
    p.lowflash = true;
    p.flashStart = 0x4000;
    EXPECT_EQ(ReadPersonalityFile(c.path, p, dialogs), 1) << c.path;
    const auto shown = dialogs.take();
    ASSERT_EQ(shown.size(), 1u) << c.path;
    EXPECT_EQ(shown[0].text, c.message);
    EXPECT_EQ(shown[0].title, "");
    EXPECT_TRUE(p.lowflash);
    EXPECT_EQ(p.flashStart, 0x4000u);
  }
}

// Each case is the file after its first line, read into a record that holds
// flashStart 0x4000, flashEnd 0x5000 and all four flags on.
TEST(Personality, LinesSectionsKeysNumbersAndFlags) {
  struct Case {
    const char* what;
    std::string body;
    std::function<void(const Personality&)> check;
    // How many Invalid Hex Number! messages the case should show; most cases show none.
    int badNumbers = 0;
  } cases[] = {
      {"section and key names ignore case", "~flash~\nPageSize=0x0300\n",
       [](const Personality& p) { EXPECT_EQ(p.flashPageSize, 0x0300u); }},
      {"programable under FLASH is no key", "~FLASH~\nprogramable=1\n",
       [](const Personality& p) { EXPECT_FALSE(p.vectorProgramable); }},
      {"programable under VECTOR", "~VECTOR~\nprogramable=1\n",
       [](const Personality& p) { EXPECT_TRUE(p.vectorProgramable); }},
      {"a flag is off only for 0 right after =", "~INFO~\nlowflash=0x0001\nmasserase=x\n",
       [](const Personality& p) {
         // 0x0001 starts with 0 right after =, so lowflash turns off although the value is 1. x
         // does not start with 0, so masserase stays on.
         EXPECT_FALSE(p.lowflash);
         EXPECT_TRUE(p.masserase);
       }},
      {"an empty flag is on", "~LOWFLASH~\nprogramable=\n",
       [](const Personality& p) { EXPECT_TRUE(p.lowflashProgramable); }},
      {"three digits read the line end", "~FLASH~\nend=0xFFF\n",
       [](const Personality& p) { EXPECT_EQ(p.flashEnd, 0u); }, 1},
      {"three digits on the last line", "~FLASH~\nend=0xFFF",
       [](const Personality& p) { EXPECT_EQ(p.flashEnd, 0u); }, 1},
      {"a number without x is bad and reading goes on", "~FLASH~\nstart=8000\nend=0x9000\n",
       [](const Personality& p) {
         // start=8000 lacks the x, so it stores 0 and shows one message; end on the next line is
         // still read.
         EXPECT_EQ(p.flashStart, 0u);
         EXPECT_EQ(p.flashEnd, 0x9000u);
       }, 1},
      {"an upper-case X is no x", "~FLASH~\nstart=0X8000\n",
       [](const Personality& p) { EXPECT_EQ(p.flashStart, 0u); }, 1},
      {"the four characters after the first x, the rest ignored", "~INFO~\nproduct=0x12345678 rev\n",
       [](const Personality& p) { EXPECT_EQ(p.product, 0x1234u); }},
      {"8-bit fields keep the low byte", "~STATUS~\nackpass=0x0182\n~DLLBUFFER~\nprogdelay=0xAB05\n",
       [](const Personality& p) {
         // 0x0182 keeps 0x82 and 0xAB05 keeps 0x05 in the 8-bit fields.
         EXPECT_EQ(p.ackpass, 0x82);
         EXPECT_EQ(p.progdelay, 0x05);
       }},
      {"text runs to the line end", "~INFO~\nname= Target = B \r\nmask=\n",
       [](const Personality& p) {
         // Everything after the first = up to the line end is kept, blanks and a further =
         // included; the CR is not part of it.
         EXPECT_EQ(p.name, " Target = B ");
         EXPECT_EQ(p.mask, "");
       }},
      {"a header without its closing ~ names no section", "~FLASH\nstart=0x1234\n",
       [](const Personality& p) { EXPECT_EQ(p.flashStart, 0x4000u); }},
      {"text after the last ~ is dropped", "~FLASH~ main ~\nstart=0x1234\n~FLASH~ main\nend=0x2345\n",
       [](const Personality& p) {
         // The text between the first and last ~ of the first header is no section name, so its
         // start is ignored. The second header names FLASH, so end is read.
         EXPECT_EQ(p.flashStart, 0x4000u);
         EXPECT_EQ(p.flashEnd, 0x2345u);
       }},
      {"^ ends the section", "~FLASH~\n^\nstart=0x1234\n",
       [](const Personality& p) { EXPECT_EQ(p.flashStart, 0x4000u); }},
      {"keys before any section, unknown sections and keys, lines without =",
       "start=0x1111\n~OTHER~\nstart=0x2222\n~FLASH~\nstart 0x3333\nbegin=0x4444\n START=0x5555\n",
       [](const Personality& p) { EXPECT_EQ(p.flashStart, 0x4000u); }},
      {"an omitted section keeps its values, the flags are cleared", "~INFO~\nname=Only\n",
       [](const Personality& p) {
         // The four flags end up cleared even though no section sets them, while the numbers of an
         // omitted section stay as they were.
         EXPECT_EQ(p.flashStart, 0x4000u);
         EXPECT_EQ(p.flashEnd, 0x5000u);
         EXPECT_FALSE(p.lowflash || p.masserase || p.vectorProgramable || p.lowflashProgramable);
       }},
      {"a line longer than the 99-character buffer continues as a further line",
       "~FLASH~\nstart=0x8000" + std::string(87, ' ') + "end=0x9000\n",
       [](const Personality& p) {
         // start=0x8000 and 87 blanks fill the 99 characters, so end=0x9000 is read as its own
         // line. In the next case, name= and 94 n fill the buffer in the same way, and tail
         // becomes a line without =, which is ignored.
         EXPECT_EQ(p.flashStart, 0x8000u);
         EXPECT_EQ(p.flashEnd, 0x9000u);
       }},
      {"a long text is cut at the buffer", "~INFO~\nname=" + std::string(94, 'n') + "tail\n",
       [](const Personality& p) { EXPECT_EQ(p.name, std::string(94, 'n')); }},
  };
  kelvo_test::TempFiles files;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::ScriptedDialogs dialogs;
    Personality p;
    // Preset values show what each case changes, keeps or clears.
    p.flashStart = 0x4000;
    p.flashEnd = 0x5000;
    p.lowflash = p.masserase = p.vectorProgramable = p.lowflashProgramable = true;
    EXPECT_EQ(ReadPersonalityFile(files.write("case.imp", kHeader + c.body), p, dialogs), 0);
    c.check(p);
    const auto messages = dialogs.takeMessages();
    // takeMessages gives the texts shown, so each bad number must appear exactly once.
    EXPECT_EQ(messages, std::vector<std::string>(c.badNumbers, "Invalid Hex Number!"));
  }
}

// Anything after the first 23 characters of the header line, here a version and CR LF, is ignored.
// The last line is read although it has no line end.
TEST(Personality, FirstLineNeedsOnlyItsFirst23Characters) {
  kelvo_test::TempFiles files;
  testing_support::ScriptedDialogs dialogs;
  Personality p;
  EXPECT_EQ(ReadPersonalityFile(files.write("v2.imp", "#Vantrel PERSONAL FILE# v2\r\n~INFO~\nname=X"), p, dialogs), 0);
  EXPECT_EQ(p.name, "X");
}
