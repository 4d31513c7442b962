// The configuration file format: fields, records, the setting rows, the
// list lines, the version-2 conversions and the code page.
#include <gtest/gtest.h>

#include <random>

#include "quillet/core/CodePage.h"
#include "quillet/core/ConfigFile.h"
#include "tests/quillet/support/DefaultConfigFile.h"

using namespace quillet;

namespace {

// The settings of a fresh start without an adapter.
ConfigSettings defaultSettings() {
  // This must format to testing_support::defaultConfigurationFile(0); any field not set here keeps
  // its ConfigSettings default.
  ConfigSettings s;
  s.partName = "Generic";
  s.wordLength = "8";
  s.binaryMode = true;
  s.serialMode = 0;
  s.pins = {"2", "3", "12", "4"};
  s.positive = {false, true, true};
  s.msbFirst = true;
  s.spiType = 1;
  // Extra pins 0 to 4 are named Data 0 to Data 4, and pins 5 to 8 are named Control 0 to Control
  // 3.
  for (int i = 0; i < 9; ++i) s.extraPins[i].name = (i < 5 ? "Data " : "Control ") + std::to_string(i < 5 ? i : i - 5);
  s.enableLog = 1;
  s.logOption = {false, false, true};
  s.messageLimit = "5";
  s.baudCode = 64;
  return s;
}

// Bit cells from numbers, bit 0 first.
std::vector<QuickCell> cells(std::initializer_list<int> bits) {
  // Each int becomes an Integer cell, so the result compares cell by cell with what
  // splitQuickCommand returns.
  std::vector<QuickCell> out;
  for (int b : bits) out.emplace_back(static_cast<Integer>(b));
  return out;
}

}  // namespace

// With no lists, the file is the header line plus one line per setting row, 56 in all, and it must
// equal the support copy byte for byte.
TEST(ConfigFileFormat, TheDefaultSettingsGiveTheFiftySixLinesOfTheFormat) {
  const std::string want = testing_support::defaultConfigurationFile(0);
  ConfigFileContents contents;
  contents.settings = defaultSettings();
  const std::string text = formatConfigurationFile(contents);
  EXPECT_EQ(text, want);
  EXPECT_EQ(configFileLines(text).size(), 56u);
}

TEST(ConfigFileFormat, EveryWrittenSettingReadsBackToItsRowAndValue) {
  ConfigSettings s = defaultSettings();
  // A name with quotes and a comma tests the quoting of text values.
  s.partName = "Part \"A\", rev 2";
  s.enableTab = {1, 0, 1, 0, 1};
  s.hardCodeLPT = {0, 1, 0};
  s.spiType = 7;
  s.extraPins[6] = {1, "Reset, low", "14"};
  s.baudCode = 192;
  ConfigFileContents contents;
  contents.settings = s;
  const auto lines = configFileLines(formatConfigurationFile(contents));
  ASSERT_EQ(lines.size(), 1u + kSettingRowCount);
  EXPECT_EQ(configVersion(lines[0]), ConfigVersion::V3);
  // Row i of settingRows() must be file line i + 1, and the reader must return that same row
  // object by address, not an equal copy.
  for (int i = 0; i < kSettingRowCount; ++i) {
    const SettingRow& row = settingRows()[i];
    const ConfigRecord r = readConfigRecord(lines[i + 1]);
    ASSERT_EQ(r.kind, ConfigRecord::Kind::Setting) << lines[i + 1];
    EXPECT_EQ(r.row, &row) << lines[i + 1];
  }
  EXPECT_EQ(readConfigRecord(lines[1]).text, "Part \"A\", rev 2");
  EXPECT_EQ(readConfigRecord(lines[2]).number, 1);
  EXPECT_EQ(readConfigRecord(lines[9]).number, 1);
  EXPECT_EQ(readConfigRecord(lines[21]).number, 7);
  // Entries 40 to 42 hold extra pin 6 as enable, name and pin, in the struct's order; the comma in
  // the name must not split the value.
  EXPECT_EQ(readConfigRecord(lines[40]).number, 1);
  EXPECT_EQ(readConfigRecord(lines[41]).text, "Reset, low");
  EXPECT_EQ(readConfigRecord(lines[42]).text, "14");
  EXPECT_TRUE(readConfigRecord(lines[20]).flag);
  EXPECT_FALSE(readConfigRecord(lines[17]).flag);
  // The baud code is the last setting, entry 54.
  EXPECT_EQ(readConfigRecord(lines[54]).number, 192);
}

// The key may be quoted or bare, and blanks around both parts are trimmed. A quoted value runs to
// its last quotation mark, so inner quotes stay, and an unclosed one runs to the line end. An
// unquoted value is a Number only if all of it parses to a finite value, so 3x and the overflowing
// 1e999 stay Text. #TRUE# and #false# are Boolean in any case. No comma means no value, and ","
// alone gives an empty key with empty text.
TEST(ConfigFileFormat, LinesSplitIntoKeyAndValueByTheirForms) {
  using Form = ConfigValue::Form;
  struct Case {
    std::string line, key;
    bool hasValue;
    Form form;
    std::string text;
  } cases[] = {
      {R"("[PartName]","Generic")", "[PartName]", true, Form::Text, "Generic"},
      {R"("[PartName]","a "quoted", name")", "[PartName]", true, Form::Text, R"(a "quoted", name)"},
      {R"("[PartName]","")", "[PartName]", true, Form::Text, ""},
      {R"("[PartName]","unclosed)", "[PartName]", true, Form::Text, "unclosed"},
      {R"("[PartName]",)", "[PartName]", true, Form::Text, ""},
      {R"("[SPIType]",3)", "[SPIType]", true, Form::Number, "3"},
      {R"("[SPIType]", -2.5 )", "[SPIType]", true, Form::Number, "-2.5"},
      {R"("[SPIType]",1e3)", "[SPIType]", true, Form::Number, "1e3"},
      {R"("[SPIType]",3x)", "[SPIType]", true, Form::Text, "3x"},
      {R"("[SPIType]",1e999)", "[SPIType]", true, Form::Text, "1e999"},
      {R"("[BinaryMode]",#TRUE#)", "[BinaryMode]", true, Form::Boolean, "#TRUE#"},
      {R"("[BinaryMode]",#false#)", "[BinaryMode]", true, Form::Boolean, "#false#"},
      {R"([PartName],"bare key")", "[PartName]", true, Form::Text, "bare key"},
      {R"(  "[PartName]" , "blanks")", "[PartName]", true, Form::Text, "blanks"},
      {R"("[PartName]")", "[PartName]", false, Form::Text, ""},
      {R"("[PartName)", "[PartName", false, Form::Text, ""},
      {"", "", false, Form::Text, ""},
      {",", "", true, Form::Text, ""},
  };
  for (const auto& c : cases) {
    const ConfigLine line = splitConfigLine(c.line);
    EXPECT_EQ(line.key, c.key) << c.line;
    ASSERT_EQ(line.value.has_value(), c.hasValue) << c.line;
    if (!c.hasValue) continue;
    EXPECT_EQ(line.value->form, c.form) << c.line;
    EXPECT_EQ(line.value->text, c.text) << c.line;
  }
}

TEST(ConfigFileFormat, ValuesConvertToIntegersAndBooleansOrNotAtAll) {
  // Puts a dummy key k in front so that only the value part is under test.
  const auto value = [](const char* line) { return *splitConfigLine(std::string("k,") + line).value; };
  struct Case {
    const char* value;
    std::optional<Integer> integer;
    std::optional<bool> boolean;
  } cases[] = {
      {"1", 1, true},
      {"0", 0, false},
      {"-7", -7, true},
      {"2.5", 2, true},  // halves to even
      {"3.5", 4, true},
      {"32767", 32767, true},
      {"32768", std::nullopt, true},
      {"-32769", std::nullopt, true},
      {"#TRUE#", -1, true},
      {"#FALSE#", 0, false},
      {"\"12\"", 12, true},
      {"\" 0 \"", 0, false},
      {"\"True\"", std::nullopt, true},
      {"\"false\"", std::nullopt, false},
      {"\"\"", std::nullopt, std::nullopt},
      {"\"12abc\"", std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt},
      {"\"&H10\"", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(integerOf(value(c.value)), c.integer) << c.value;
    EXPECT_EQ(booleanOf(value(c.value)), c.boolean) << c.value;
  }
}

// Old SI/SO key names read into the DI/DO rows, and keys match case-sensitively. Each row checks
// its own range: SPIType takes 8 but not 0 or 9, SerialMode refuses 2, HardCode378 refuses -1,
// EnableLog refuses 5 while EnableStrand takes 7, and SPIBaudRate refuses 99999. The header line
// and records without a value are skipped.
TEST(ConfigFileFormat, RecordsAreSkippedForUnknownKeysMissingValuesAndValuesTheControlsRefuse) {
  using Kind = ConfigRecord::Kind;
  struct Case {
    const char* line;
    Kind kind;
    const char* row;  // key of the row read
  } cases[] = {
      {R"("[DIpin]","5")", Kind::Setting, "[DIpin]"},
      {R"("[SIpin]","5")", Kind::Setting, "[DIpin]"},
      {R"("[SOpin]","13")", Kind::Setting, "[DOpin]"},
      {R"("[SIpositive]",#TRUE#)", Kind::Setting, "[DIpositive]"},
      {R"("[SOpositive]",0)", Kind::Setting, "[DOpositive]"},
      {R"("[dipin]","5")", Kind::Skip, nullptr},
      {R"("[DIPin]","5")", Kind::Skip, nullptr},
      {R"("[Unknown]","5")", Kind::Skip, nullptr},
      {R"x("Quillet Configuration File (Version 3.x.x)","Verification Line")x", Kind::Skip, nullptr},
      {R"("[SPIType]")", Kind::Skip, nullptr},
      {R"("[SPIType]",8)", Kind::Setting, "[SPIType]"},
      {R"("[SPIType]",9)", Kind::Skip, nullptr},
      {R"("[SPIType]",0)", Kind::Skip, nullptr},
      {R"("[SPIType]","x")", Kind::Skip, nullptr},
      {R"("[SerialMode]",2)", Kind::Skip, nullptr},
      {R"("[HardCode378]",-1)", Kind::Skip, nullptr},
      {R"("[Data3Enable]",1)", Kind::Setting, "[Data3Enable]"},
      {R"("[EnableLog]",5)", Kind::Skip, nullptr},
      {R"("[EnableStrand]",7)", Kind::Setting, "[EnableStrand]"},
      {R"("[SPIBaudRate]",5)", Kind::Setting, "[SPIBaudRate]"},
      {R"("[SPIBaudRate]",99999)", Kind::Skip, nullptr},
      {R"("[BinaryMode]","maybe")", Kind::Skip, nullptr},
      {R"("[BinaryMode]",2)", Kind::Setting, "[BinaryMode]"},
      {R"("[SPIWordLength]",12)", Kind::Setting, "[SPIWordLength]"},
      {R"("[ApplyNow]","anything")", Kind::Setting, "[ApplyNow]"},
      {R"("[QuickCommand]","1 0 x")", Kind::QuickCommand, nullptr},
      {R"("[CommandToSend]",7)", Kind::CommandToSend, nullptr},
      {R"("[BatchItem]","1 B")", Kind::BatchItem, nullptr},
      {R"("[batchitem]","1 B")", Kind::Skip, nullptr},
      {R"("[BatchItem]")", Kind::Skip, nullptr},
  };
  for (const auto& c : cases) {
    const ConfigRecord r = readConfigRecord(c.line);
    EXPECT_EQ(r.kind, c.kind) << c.line;
    if (c.row) {
      ASSERT_NE(r.row, nullptr) << c.line;
      EXPECT_STREQ(r.row->key, c.row) << c.line;
    }
  }
  // A boolean row stores any nonzero number as true, and text rows keep the digits as text.
  EXPECT_TRUE(readConfigRecord(R"("[BinaryMode]",2)").flag);
  EXPECT_EQ(readConfigRecord(R"("[SPIWordLength]",12)").text, "12");
  EXPECT_EQ(readConfigRecord(R"("[CommandToSend]",7)").text, "7");
}

// The first field must match exactly, case included. With the version suffix it is V3, without it
// V2, and for V3 the second field is not checked.
TEST(ConfigFileFormat, HeadersNameTheVersion) {
  EXPECT_EQ(configVersion(R"x("Quillet Configuration File (Version 3.x.x)","Verification Line")x"), ConfigVersion::V3);
  EXPECT_EQ(configVersion(R"x("Quillet Configuration File (Version 3.x.x)","anything")x"), ConfigVersion::V3);
  EXPECT_EQ(configVersion(R"("Quillet Configuration File","Verification Line")"), ConfigVersion::V2);
  EXPECT_EQ(configVersion(R"("quillet configuration file","Verification Line")"), ConfigVersion::Invalid);
  EXPECT_EQ(configVersion(R"("[PartName]","Generic")"), ConfigVersion::Invalid);
  EXPECT_EQ(configVersion(""), ConfigVersion::Invalid);
}

// Lines end at LF, and one CR right before the LF is removed; a CR anywhere else stays. The last
// line needs no LF, and no empty line follows a final LF. Each byte is read as Windows-1252, so
// 0xE9 gives é, 0x80 gives the euro sign and the unassigned 0x81 maps to U+0081, which keeps it;
// NUL bytes are kept too.
TEST(ConfigFileFormat, LinesEndAtLfWithAnOptionalCrAndAreReadInTheCodePage) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\r\n\r\nb\n", {"a", "", "b"}},
      {"a\r\r\n", {"a\r"}},
      {"\xe9t\xe9 \x80 \x81\n", {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xc2\x81"}},
      {std::string("nul\0byte\n", 9), {std::string("nul\0byte", 8)}},
  };
  for (const auto& c : cases) EXPECT_EQ(configFileLines(c.bytes), c.lines) << c.bytes;
}

TEST(ConfigFileFormat, TheCodePageRoundTripsEveryByteAndWritesWhatItCannotHoldAsQuestionMarks) {
  std::string all;
  // All 256 byte values must survive the trip to UTF-8 and back.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(utf8ToWindows1252(windows1252ToUtf8(all)), all);
  struct Case {
    const char* utf8;
    const char* bytes;
  } cases[] = {
      {"plain", "plain"},
      {"\xc3\xa9", "\xe9"},       // e acute
      {"\xe2\x82\xac", "\x80"},   // euro sign
      {"\xc5\xb8", "\x9f"},       // Y diaeresis
      {"\xe4\xb8\xad", "?"},      // outside the code page
      {"\xf0\x9f\x98\x80", "?"},  // four bytes
      {"a\xff"
       "b",
       "a?b"},               // not UTF-8
      {"\xc3", "?"},         // cut short
      {"\xe2\x82z", "??z"},  // broken sequence
  };
  for (const auto& c : cases) EXPECT_EQ(utf8ToWindows1252(c.utf8), c.bytes) << c.utf8;
}

// The first `bits` blank-separated pieces are the bits, written highest bit first, so "1 0" gives
// bit 0 = 0 and bit 1 = 1. The rest after one blank is the name, inner and leading blanks kept. An
// empty piece reads as 0, a non-integer number such as 1.5 stays text, and x1 reads as 0. A
// missing or empty name refuses the line.
TEST(ConfigFileFormat, QuickCommandsSplitIntoTheTableBitsAndTheRestAsName) {
  struct Case {
    std::string value;
    int bits;
    bool ok;
    std::vector<QuickCell> cells;  // bit 0 first
    std::string name;
  } cases[] = {
      {"1 0 1 0 0 1 0 1 Reset", 8, true, cells({1, 0, 1, 0, 0, 1, 0, 1}), "Reset"},
      {"1 0 Two words  here", 2, true, cells({0, 1}), "Two words  here"},
      {"0 1  lead", 2, true, cells({1, 0}), " lead"},
      {"1  x", 2, true, cells({0, 1}), "x"},  // an empty piece is 0
      {"2 -1 odd", 2, true, cells({-1, 2}), "odd"},
      {"1.5 x1 n",
       2,
       true,
       {QuickCell(Integer{0}), QuickCell(std::string("1.5"))},
       "n"},                       // not a whole number: kept as text
      {"1 0 ", 2, false, {}, ""},  // no name
      {"1 0", 2, false, {}, ""},   // too few pieces
      {"", 0, false, {}, ""},
      {"name only", 0, true, {}, "name only"},
  };
  for (const auto& c : cases) {
    const auto pieces = splitQuickCommand(c.value, c.bits);
    ASSERT_EQ(pieces.has_value(), c.ok) << c.value;
    if (!c.ok) continue;
    EXPECT_EQ(pieces->bits, c.cells) << c.value;
    EXPECT_EQ(pieces->name, c.name) << c.value;
  }
}

// The batch number is the text before the first blank and must convert as an integer (99999 does
// not). A leading blank or no blank at all refuses the value, and the text after the blank may be
// empty.
TEST(ConfigFileFormat, BatchItemsSplitAtTheFirstBlank) {
  struct Case {
    std::string value;
    std::optional<Integer> batch;
    std::string text;
  } cases[] = {
      {"1 Batch one", 1, "Batch one"}, {"12 ", 12, ""},
      {"2 * Wait 5", 2, "* Wait 5"},   {"1", std::nullopt, ""},
      {"x name", std::nullopt, ""},    {" 1 a", std::nullopt, ""},
      {"99999 a", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const auto pieces = splitBatchItem(c.value);
    ASSERT_EQ(pieces.has_value(), c.batch.has_value()) << c.value;
    if (!pieces) continue;
    EXPECT_EQ(pieces->batch, *c.batch) << c.value;
    EXPECT_EQ(pieces->text, c.text) << c.value;
  }
}

// A version-2 name starting with "* " becomes "+ ", since readCommandLine would take it as a star
// line; "*" alone becomes "+ ". As a Commands To Send line, Pause becomes "* Pause", the bare word
// Trigger is dropped, and any other text passes through.
TEST(ConfigFileFormat, VersionTwoNamesAndLinesConvert) {
  struct Case {
    const char* in;
    const char* name;
    std::optional<std::string> line;
  } cases[] = {
      {"* Init", "+ Init", "+ Init"},
      {"* * twice", "+ * twice", "+ * twice"},
      {"*", "+ ", "+ "},
      {"*Init", "*Init", "*Init"},
      {"Pause", "Pause", "* Pause"},
      {"Trigger", "Trigger", std::nullopt},
      {"Trigger now", "Trigger now", "Trigger now"},
      {"Reset", "Reset", "Reset"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(v2QuickCommandName(c.in), c.name) << c.in;
    EXPECT_EQ(v2CommandToSend(c.in), c.line) << c.in;
  }
}

TEST(ConfigFileFormat, ListsRoundTripThroughTheirLines) {
  QuickTable table;
  table.recreate(5, 1);  // four bits and the name
  const std::vector<std::pair<std::vector<Integer>, std::string>> commands = {
      {{1, 0, 1, 1}, "Reset"}, {{0, 0, 0, 0}, "two  blanks"}, {{1, 1, 1, 1}, "say \"hi\", then go"}};
  for (std::size_t c = 0; c < commands.size(); ++c) {
    // Each addColumn adds one command column; rows 0 to 3 take its bits and row 4 its name.
    table.addColumn();
    for (int r = 0; r < 4; ++r) table.at(r, static_cast<int>(c)) = commands[c].first[r];
    table.at(4, static_cast<int>(c)) = commands[c].second;
  }
  ConfigFileContents contents;
  contents.settings = defaultSettings();
  contents.quickCommands = &table;
  contents.quickCommandCount = static_cast<int>(commands.size());
  contents.quickCommandBits = 4;
  contents.commandsToSend = {"Reset", "* Pause", "* Wait 100 ms", ""};
  contents.batches = {{"B1", "Reset", "* Pause"}, {"Only a name"}, {"B3", ""}};

  const auto lines = configFileLines(formatConfigurationFile(contents));
  // The count is 56 setting lines, plus one line per quick command, one per Commands To Send line
  // (the empty one included), and one per batch string: 3 + 1 + 2 = 6.
  ASSERT_EQ(lines.size(), 56u + 3 + 4 + 6);
  // Bits are written highest first, so bits 0 to 3 = 1,0,1,1 read as 1 1 0 1.
  EXPECT_EQ(lines[56], R"("[QuickCommand]","1 1 0 1 Reset")");
  std::vector<std::pair<std::vector<Integer>, std::string>> readCommands;
  std::vector<std::string> readLines;
  std::vector<std::vector<std::string>> readBatches;
  for (std::size_t i = 56; i < lines.size(); ++i) {
    const ConfigRecord r = readConfigRecord(lines[i]);
    if (r.kind == ConfigRecord::Kind::QuickCommand) {
      const auto pieces = splitQuickCommand(r.text, 4);
      ASSERT_TRUE(pieces) << lines[i];
      std::vector<Integer> bits;
      for (const QuickCell& cell : pieces->bits) bits.push_back(std::get<Integer>(cell));
      readCommands.emplace_back(bits, pieces->name);
    } else if (r.kind == ConfigRecord::Kind::CommandToSend) {
      readLines.push_back(r.text);
    } else {
      ASSERT_EQ(r.kind, ConfigRecord::Kind::BatchItem) << lines[i];
      const auto item = splitBatchItem(r.text);
      ASSERT_TRUE(item) << lines[i];
      // A batch number one past the last one seen starts a new batch, so a batch's first item, its
      // name, opens it.
      if (item->batch == static_cast<int>(readBatches.size()) + 1) readBatches.emplace_back();
      readBatches.at(item->batch - 1).push_back(item->text);
    }
  }
  EXPECT_EQ(readCommands, commands);
  EXPECT_EQ(readLines, contents.commandsToSend);
  EXPECT_EQ(readBatches, contents.batches);
}

// What an Open takes from the list lines of a file, for a table of `bits`
// bit rows, and the contents that Save writes from it.
struct OpenedLists {
  std::vector<std::vector<QuickCell>> cells;  // per command, bit 0 first
  std::vector<std::string> names, commandsToSend;
  std::vector<std::vector<std::string>> batches;
  bool operator==(const OpenedLists&) const = default;
};

// Mirrors an Open. Quick commands that splitQuickCommand refuses are dropped, and so are batch
// items whose number neither continues a known batch nor starts the next.
OpenedLists openLists(const std::string& file, int bits) {
  OpenedLists out;
  for (const std::string& line : configFileLines(file)) {
    const ConfigRecord r = readConfigRecord(line);
    if (r.kind == ConfigRecord::Kind::QuickCommand) {
      if (auto pieces = splitQuickCommand(r.text, bits)) {
        out.cells.push_back(std::move(pieces->bits));
        out.names.push_back(std::move(pieces->name));
      }
    } else if (r.kind == ConfigRecord::Kind::CommandToSend) {
      out.commandsToSend.push_back(r.text);
    } else if (r.kind == ConfigRecord::Kind::BatchItem) {
      const auto item = splitBatchItem(r.text);
      if (!item) continue;
      if (item->batch == static_cast<int>(out.batches.size()) + 1) out.batches.emplace_back();
      // Numbers below 1 or more than one past the last batch fall outside this check and are
      // ignored.
      if (item->batch >= 1 && item->batch <= static_cast<int>(out.batches.size()))
        out.batches[static_cast<std::size_t>(item->batch - 1)].push_back(item->text);
    }
  }
  return out;
}

// Puts one command in each column, its bits in rows 0 to bits-1 and its name in row bits, with one
// spare column. It then formats the file as a Save would.
std::string saveLists(const OpenedLists& lists, int bits, QuickTable& table) {
  const int count = static_cast<int>(lists.names.size());
  table.recreate(bits + 1, count + 1);
  for (int c = 0; c < count; ++c) {
    for (int b = 0; b < bits; ++b) table.at(b, c) = lists.cells[c][b];
    table.at(bits, c) = lists.names[c];
  }
  ConfigFileContents contents;
  contents.settings = defaultSettings();
  contents.quickCommands = &table;
  contents.quickCommandCount = count;
  contents.quickCommandBits = bits;
  contents.commandsToSend = lists.commandsToSend;
  contents.batches = lists.batches;
  return formatConfigurationFile(contents);
}

TEST(ConfigFileFormat, SaveThenOpenGivesBackWhatTheOpenTook) {
  struct Case {
    const char* what;
    std::string lines;  // after the settings, each ended by CR LF
    OpenedLists opened;
  } cases[] = {
      {"a bit kept as text holding a lone CR",
       "\"[QuickCommand]\",\"0 2.5\rx 1 0 Named\"\r\n",
       {{{Integer{0}, Integer{1}, std::string("2.5\rx"), Integer{0}}}, {"Named"}, {}, {}}},
      {"lone CRs in a name, in a text cell's middle and at its end",
       "\"[QuickCommand]\",\"1.5\r 1 0.5\rb 0 \rName\r\"\r\n\"[QuickCommand]\",\"1 1 1 1 Next\"\r\n",
       {{{Integer{0}, std::string("0.5\rb"), Integer{1}, std::string("1.5\r")},
         {Integer{1}, Integer{1}, Integer{1}, Integer{1}}},
        {"\rName\r", "Next"},
        {},
        {}}},
      {"CRs inside a bit's whole number read as that number",
       "\"[QuickCommand]\",\"1\r 0 \r1\r5 1 N\"\r\n",
       {{{Integer{1}, Integer{15}, Integer{0}, Integer{1}}}, {"N"}, {}, {}}},
      {"lone CRs in Commands To Send and batch lines",
       "\"[CommandToSend]\",\"a\rb\"\r\n\"[CommandToSend]\",\"\r\"\r\n\"[BatchItem]\",\"1 Batch\rOne\"\r\n"
       "\"[BatchItem]\",\"1 line\r\"\r\n",
       {{}, {}, {"a\rb", "\r"}, {{"Batch\rOne", "line\r"}}}},
      {"LF line ends and a CR before the last quotation mark",
       "\"[QuickCommand]\",\"0 0 0 1 Last\r\"\n\"[CommandToSend]\",\"x\r\"\n",
       {{{Integer{1}, Integer{0}, Integer{0}, Integer{0}}}, {"Last\r"}, {"x\r"}, {}}},
  };
  // In the third case the bit pieces, highest first, are 1\r, 0, \r1\r5 and 1, so CRs inside a
  // whole number are ignored and bit 1 reads 15.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = testing_support::defaultConfigurationFile(0) + c.lines;
    const OpenedLists opened = openLists(file, 4);
    EXPECT_EQ(opened, c.opened);
    QuickTable table;
    const std::string saved = saveLists(opened, 4, table);
    // In these cases every opened record is written again, so the line count matches the source
    // file.
    EXPECT_EQ(configFileLines(saved).size(), configFileLines(file).size());
    EXPECT_EQ(openLists(saved, 4), opened);
    QuickTable again;
    // A second open and save must reproduce the first save byte for byte.
    EXPECT_EQ(saveLists(openLists(saved, 4), 4, again), saved);
  }
}

TEST(ConfigFileFormat, QuickCommandsAreWrittenWithExactlyTheBitsAskedFor) {
  QuickTable table;
  // The table has 16 bit rows and a name row, and only bits 0 and 15 are set.
  table.recreate(17, 2);  // a 16-bit table with one command
  for (int r = 0; r < 16; ++r) table.at(r, 0) = static_cast<Integer>(r == 0 || r == 15);
  table.at(16, 0) = std::string("Edge");
  ConfigFileContents contents;
  contents.quickCommands = &table;
  contents.quickCommandCount = 1;
  // With 8 bits only bits 0 to 7 are written, so bit 15 drops out. With 20 bits, bits 16 to 19 are
  // expected as 0. The name reads back as Edge each time.
  for (int bits : {16, 8, 20}) {
    contents.quickCommandBits = bits;
    const auto lines = configFileLines(formatConfigurationFile(contents));
    const auto pieces = splitQuickCommand(readConfigRecord(lines.back()).text, bits);
    ASSERT_TRUE(pieces) << bits;
    EXPECT_EQ(pieces->name, "Edge");
    for (int b = 0; b < bits; ++b)
      EXPECT_EQ(pieces->bits[b], QuickCell(static_cast<Integer>(b == 0 || b == 15))) << bits << " bit " << b;
  }
  // Line ends cannot be held in a line: they are written as blanks.
  contents.quickCommandCount = 0;
  // CR LF inside a list text is written as two blanks, so the value stays on one line.
  contents.commandsToSend = {"one\r\ntwo"};
  EXPECT_EQ(configFileLines(formatConfigurationFile(contents)).back(), R"("[CommandToSend]","one  two")");
}

TEST(ConfigFileFormat, HostileLinesNeverReadOutOfBounds) {
  // The fixed seed makes the 20000 random lines repeat from run to run. The alphabet mixes quotes,
  // brackets, signs, CR, high bytes and a key name, so the parsers meet partial records.
  std::mt19937 random(12345);
  const std::string alphabet = "\"[],# 01-.eE*\t\r\xff\x80QuickCommand";
  for (int n = 0; n < 20000; ++n) {
    std::string line;
    // Lines are 0 to 39 characters long, the empty line included.
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) line += alphabet[random() % alphabet.size()];
    const ConfigRecord r = readConfigRecord(line);
    // A record read as Setting must always name its row.
    if (r.kind == ConfigRecord::Kind::Setting) { ASSERT_NE(r.row, nullptr) << line; }
    const auto pieces = splitQuickCommand(line, static_cast<int>(random() % 5));
    // An accepted quick command never has an empty name.
    if (pieces) { ASSERT_FALSE(pieces->name.empty()); }
    (void)splitBatchItem(line);
    (void)configVersion(line);
    (void)utf8ToWindows1252(line);
    // Even with stray CRs, a text ended by one LF gives exactly one line.
    ASSERT_EQ(configFileLines(line + "\n").size(), 1u);
  }
}
