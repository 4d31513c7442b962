// The sequence file: exact bytes, record reading, stops, limits and messages.
#include "quillet/panels/common/SequenceFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace quillet {

// gtest finds PrintTo by argument-dependent lookup, so it sits in SequenceRow's namespace; failure
// messages then show a row as its name and value.
void PrintTo(const SequenceRow& row, std::ostream* out) {
  *out << ::testing::PrintToString(row.name) << " / " << ::testing::PrintToString(row.value);
}

namespace {

using Outcome = SequenceFileLoad::Outcome;

// Binary mode keeps CR LF pairs as they are, so a test can compare exact file contents.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Named by process and current test, so tests in one run use separate directories; removed with
// their contents afterwards.
struct Folder {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sequence-file-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  Folder() { std::filesystem::create_directories(dir); }
  ~Folder() { std::filesystem::remove_all(dir); }
  std::string path(const char* name) const { return (dir / name).string(); }
};

TEST(SequenceFile, WritesTheFirstLineThenOneTabEndedLinePerRowWithCrLf) {
  const std::vector<SequenceRow> rows{{"Commands", "Value in Hex"}, {"MUX Write", "5"}, {"Wait", ""}};
  // The first line is always Command TAB Value; each row adds its name, TAB, value, TAB and CR LF,
  // even when the value is empty.
  EXPECT_EQ(sequenceFileText(rows), "Command\tValue\r\nCommands\tValue in Hex\t\r\nMUX Write\t5\t\r\nWait\t\t\r\n");
  // No rows still writes the first line.
  EXPECT_EQ(sequenceFileText({}), "Command\tValue\r\n");
  // The program's UTF-8 texts go out in the code page of its text files.
  EXPECT_EQ(sequenceFileText({{"Caf\u00e9", "\u20ac"}}), "Command\tValue\r\nCaf\xe9\t\x80\t\r\n");
  // Loading maps those code-page bytes back to the same UTF-8 text.
  EXPECT_EQ(parseSequenceFile("Command\tValue\r\nCaf\xe9\t\x80\t\r\n").rows,
            (std::vector<SequenceRow>{{"Caf\u00e9", "\u20ac"}}));
}

TEST(SequenceFile, ASavedFileHoldsExactlyItsTextAndLoadsBackTheSameRows) {
  const Folder f;
  const std::vector<SequenceRow> rows{{"Commands", "Value in Hexa"},
                                      {"Enhanced 2", "10ms"},
                                      {"Spe Mode Read Low", ""},
                                      {" leading blank", "\"quoted\""},
                                      {"Init Misc Write", "40"}};
  const std::string path = f.path("seq.txt");
  // The file on disk holds exactly sequenceFileText, and loading it gives the same rows back,
  // leading blanks and quote characters inside fields included.
  ASSERT_TRUE(writeSequenceFile(path, rows));
  EXPECT_EQ(readAll(path), sequenceFileText(rows));
  const auto bytes = readSequenceFile(path);
  ASSERT_TRUE(bytes);
  const SequenceFileLoad load = parseSequenceFile(*bytes);
  EXPECT_EQ(load.outcome, Outcome::Complete);
  EXPECT_EQ(load.rows, rows);

  // appendSequenceLine adds one line in the same format to an existing file; for a missing file it
  // fails and creates nothing.
  ASSERT_TRUE(appendSequenceLine(path, {"MUX Read Low", ""}));
  EXPECT_EQ(readAll(path), sequenceFileText(rows) + "MUX Read Low\t\t\r\n");
  EXPECT_FALSE(appendSequenceLine(f.path("missing.txt"), {"MUX Read Low", ""})) << "appends only to a file made before";
  EXPECT_FALSE(std::filesystem::exists(f.path("missing.txt")));
  // Writing fails when the folder does not exist; reading a missing file gives nothing.
  EXPECT_FALSE(writeSequenceFile(f.path("no-such-folder/seq.txt"), rows));
  EXPECT_FALSE(readSequenceFile(f.path("missing.txt")));
}

TEST(SequenceFile, ReadsRecordsAndStopsAtTheFirstOneThatIsNotARow) {
  const std::string first = "Command\tValue\r\n";
  // stopLine is the 1-based line where loading stopped, 0 when it did not stop; the first line is
  // never a row, whatever it holds.
  struct Case {
    std::string bytes;
    Outcome outcome;
    std::vector<SequenceRow> rows;
    int stopLine;
  } cases[] = {
      {"", Outcome::Empty, {}, 0},
      {"\r\n\r\n", Outcome::Empty, {}, 0},
      {first, Outcome::Complete, {}, 0},
      {"anything at all\n", Outcome::Complete, {}, 0},
      {first + "Commands\tValue in Hexa\t\r\nMUX Write\t5\t\r\n",
       Outcome::Complete,
       {{"Commands", "Value in Hexa"}, {"MUX Write", "5"}},
       0},
      // LF or lone CR line ends, no line end at the end, text after the second TAB.
      {"Command\tValue\nA\t1\t\rB\t2\textra", Outcome::Complete, {{"A", "1"}, {"B", "2"}}, 0},
      // A comma cuts a line into two records.
      {first + "Commands\tValue in Hexa\t\r\nIO Write\t3,5\t\r\nMUX Write\t1\t\r\n",
       Outcome::Comma,
       {{"Commands", "Value in Hexa"}},
       3},
      {first + "A\t1\t,junk\r\n", Outcome::Comma, {{"A", "1"}}, 2},
      {first + "A\t1\t,B\t2\t\r\n", Outcome::Complete, {{"A", "1"}, {"B", "2"}}, 0},
      // Records short of their two TABs add nothing, so the lists stay in step.
      {first + "A\t1\t\r\nWait\t10\r\nB\t2\t\r\n", Outcome::NotARow, {{"A", "1"}}, 3},
      {first + "A\t1\t\r\nno tab at all\r\n", Outcome::NotARow, {{"A", "1"}}, 3},
      {first + "\r\nA\t1\t\r\n", Outcome::NotARow, {}, 2},
      // A quoted record runs to its closing quote and loses the quotes.
      {first + "\"A,B\tC\t\"\r\nD\t4\t\r\n", Outcome::Complete, {{"A,B", "C"}, {"D", "4"}}, 0},
      {first + "\"X\r\nY\tZ\t\" dropped\r\nD\t4\t\r\n", Outcome::Complete, {{"X\r\nY", "Z"}, {"D", "4"}}, 0},
      {first + "\"X\tY\t\r\n", Outcome::Complete, {{"X", "Y"}}, 0},
  };
  for (const auto& c : cases) {
    const SequenceFileLoad load = parseSequenceFile(c.bytes);
    EXPECT_EQ(load.outcome, c.outcome) << c.bytes;
    EXPECT_EQ(load.rows, c.rows) << c.bytes;
    EXPECT_EQ(load.stopLine, c.stopLine) << c.bytes;
  }
}

TEST(SequenceFile, EveryRowALoadAcceptsComesBackWholeFromSaveAndLoad) {
  const std::string first = "Command\tValue\r\n";
  const std::string after = "D\t4\t\r\n";  // a row after it, which a cut-short reload would lose
  struct Case {
    std::string record;  // as found in a file, without its line end
    SequenceRow row;     // what a load makes of it
    std::string saved;   // its line as saved: ordinary rows byte for byte as read
  } cases[] = {
      {"MUX Write\t12\t", {"MUX Write", "12"}, "MUX Write\t12\t\r\n"},
      {"Wait\t\t", {"Wait", ""}, "Wait\t\t\r\n"},
      {"\tx\t", {"", "x"}, "\tx\t\r\n"},
      {" \"quoted\"\tv\"\t", {" \"quoted\"", "v\""}, " \"quoted\"\tv\"\t\r\n"},
      {"\"A\tB\t\" dropped", {"A", "B"}, "A\tB\t\r\n"},
      // Commas and line ends come only from a quoted record: they are quoted again.
      {"\"MUX Write,x\t12\t\"", {"MUX Write,x", "12"}, "\"MUX Write,x\t12\t\"\r\n"},
      {"\"IO Write\t3,5\t\"", {"IO Write", "3,5"}, "\"IO Write\t3,5\t\"\r\n"},
      {"\"X\r\nY\tZ\t\" dropped", {"X\r\nY", "Z"}, "\"X\r\nY\tZ\t\"\r\n"},
      {"\"A\rB\tC\nD\t\"", {"A\rB", "C\nD"}, "\"A\rB\tC\nD\t\"\r\n"},
      {"\",\t,\t\"", {",", ","}, "\",\t,\t\"\r\n"},
      {"\"Caf\xe9,\x81\t\x80\t\"", {"Caf\u00e9,\u0081", "\u20ac"}, "\"Caf\xe9,\x81\t\x80\t\"\r\n"},
  };
  // Each record must load to its row, save to the expected line and reload to the same rows; only
  // names or values holding a comma or a line end are saved quoted, so the quoted record with
  // dropped text comes back unquoted.
  for (const auto& c : cases) {
    const SequenceFileLoad load = parseSequenceFile(first + c.record + "\r\n" + after);
    ASSERT_EQ(load.outcome, Outcome::Complete) << c.record;
    const std::vector<SequenceRow> rows{c.row, {"D", "4"}};
    ASSERT_EQ(load.rows, rows) << c.record;
    const std::string saved = sequenceFileText(load.rows);
    EXPECT_EQ(saved, first + c.saved + after) << c.record;
    const SequenceFileLoad again = parseSequenceFile(saved);
    EXPECT_EQ(again.outcome, Outcome::Complete) << c.record;
    EXPECT_EQ(again.rows, rows) << c.record;
  }
}

TEST(SequenceFile, WhatAnyFileLoadsSavesToAFileThatLoadsTheSame) {
  // Files of the characters that matter to records, fields and the code page.
  const char alphabet[] = {'a', '\t', ',', '"', '\r', '\n', ' ', '\x81', '\xe9'};
  // A fixed seed makes the 3000 random files the same on every run, so a failure repeats.
  std::mt19937 random(5489u);
  std::uniform_int_distribution<std::size_t> length(0, 40), pick(0, sizeof alphabet - 1);
  for (int n = 0; n < 3000; ++n) {
    std::string bytes = "Command\tValue\r\n";
    for (std::size_t k = length(random); k > 0; --k) bytes += alphabet[pick(random)];
    // Whatever rows the first load yields, even one that stopped early, saving and loading them
    // again must complete with the same rows.
    const SequenceFileLoad load = parseSequenceFile(bytes);
    const SequenceFileLoad again = parseSequenceFile(sequenceFileText(load.rows));
    ASSERT_EQ(again.outcome, Outcome::Complete) << ::testing::PrintToString(bytes);
    ASSERT_EQ(again.rows, load.rows) << ::testing::PrintToString(bytes);
  }
}

TEST(SequenceFile, AFileHoldsAtMostAThousandRowsAfterItsFirstLine) {
  // Makes a file of the given number of lines: the first line, then Wait rows numbered from 2, so
  // the row on line i carries the value i.
  const auto file = [](int lines) {
    std::string text = "Command\tValue\r\n";
    for (int i = 2; i <= lines; ++i) text += "Wait\t" + std::to_string(i) + "\t\r\n";
    return text;
  };
  // 1001 lines hold 1000 rows, exactly the limit, and load completely.
  const SequenceFileLoad full = parseSequenceFile(file(1001));
  EXPECT_EQ(full.outcome, Outcome::Complete);
  EXPECT_EQ(full.rows.size(), 1000u);

  const SequenceFileLoad cut = parseSequenceFile(file(1200));
  EXPECT_EQ(cut.outcome, Outcome::RecordLimit);
  ASSERT_EQ(cut.rows.size(), 1000u);
  EXPECT_EQ(cut.rows.back(), (SequenceRow{"Wait", "1001"}));
  EXPECT_EQ(cut.stopLine, 1002);
  EXPECT_EQ(sequenceLoadMessage("/d/long.txt", cut),
            "Loading stopped at line 1002 of /d/long.txt: a sequence file holds at most 1000 rows. "
            "1000 rows were loaded.");
}

TEST(SequenceFile, TheMessageSaysWhereAndWhyALoadStopped) {
  const auto message = [](const std::string& bytes) {
    return sequenceLoadMessage("/d/s.txt", parseSequenceFile(bytes));
  };
  // A complete load has no message.
  EXPECT_EQ(message("Command\tValue\r\nA\t1\t\r\n"), std::nullopt);
  // An empty file leaves the lists as they were.
  EXPECT_EQ(message(""), "/d/s.txt holds no sequence. The lists are unchanged.");
  EXPECT_EQ(message("Command\tValue\r\nA\t1\t\r\nIO Write\t3,5\t\r\n"),
            "Loading stopped at line 3 of /d/s.txt: a comma splits the line, and sequence lines cannot hold one. "
            "1 row was loaded.");
  // A record short of its two TABs: the message names the line and counts the rows loaded before
  // it, here none.
  EXPECT_EQ(message("Command\tValue\r\nWait\r\n"),
            "Loading stopped at line 2 of /d/s.txt: the line is not a command, a TAB, a value and a TAB. "
            "0 rows were loaded.");
}

}  // namespace
}  // namespace quillet
