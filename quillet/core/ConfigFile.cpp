/*
 * Reads and writes the .spi configuration file, whose lines are a quoted key, a comma and a value,
 * in Windows-1252 with CRLF ends. kRows fixes the written order of the settings and, through
 * rowOf, how a read key maps to a setting kind and array index. formatConfigurationFile writes a
 * header, every row, then the quick commands, Commands To Send and batch items. Reading runs
 * configFileLines, then configVersion on the first line, then readConfigRecord on each line.
 * splitQuickCommand and splitBatchItem take apart the list values, and the v2 helpers translate
 * older lines.
 */
#include "quillet/core/ConfigFile.h"

#include <charconv>
#include <cmath>

#include "quillet/core/CodePage.h"
#include "quillet/core/NumberText.h"

namespace quillet {

namespace {

// Description and pattern pairs separated by bars, shared by the open and save dialogs.
constexpr const char* kConfigFilter = "SPI Config Files (*.spi)|*.spi|All Files (*.*)|*.*";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Case is folded only for ASCII letters, so any other byte must match exactly.
bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The whole text as a decimal number (sign, digits with one point, an
// exponent), independent of the locale; nothing for anything else.
std::optional<double> wholeNumber(std::string_view s) {
  // The shape is checked by hand before from_chars, so that trailing text, a bare point or an
  // exponent without digits is refused. The sign is skipped here and applied at the end, since
  // from_chars takes no leading '+'. For example, " -2.5e1 " gives -25.
  s = trimmed(s);
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t start = i;
  bool digits = false, point = false;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') {
      digits = true;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const std::size_t expStart = j;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    if (j == expStart) return std::nullopt;
    i = j;
  }
  if (i != s.size()) return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data() + start, s.data() + s.size(), v);
  // An out-of-range value such as 1e400 is refused here rather than read as infinity.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return s[0] == '-' ? -v : v;
}

// A text as the file writes it, quoted. Lines end only at LF, so a lone CR
// stays in its line and reads back as itself. A line end cannot be held: an
// LF, and a CR that ends a line with it, are written as blanks.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // For example, "a\r\nb" becomes "a  b" with two blanks, while "a\rb" keeps its CR.
    const bool lineEnd = c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
    out += lineEnd ? ' ' : c;
  }
  return out + '"';
}

// Gives the whole string when it has no blank; afterFirstBlank then gives an empty string.
std::string firstWord(const std::string& s) { return s.substr(0, s.find(' ')); }
std::string afterFirstBlank(const std::string& s) {
  const auto blank = s.find(' ');
  return blank == std::string::npos ? std::string() : s.substr(blank + 1);
}

using K = SettingKind;
using F = FieldForm;

// One row per setting in written order: its key, how its value is read, which setting it fills,
// and the index into that setting's array (0 for single values).
constexpr std::array<SettingRow, kSettingRowCount> kRows = {{
    {"[PartName]", F::Text, K::PartName, 0},
    {"[EnableStrand]", F::Integer, K::EnableTab, 0},
    {"[EnableTessel]", F::Integer, K::EnableTab, 1},
    {"[EnableCorvinC]", F::Integer, K::EnableTab, 2},
    {"[EnableHalder]", F::Integer, K::EnableTab, 3},
    {"[EnablePelmarC]", F::Integer, K::EnableTab, 4},
    {"[SPIWordLength]", F::Text, K::WordLength, 0},
    {"[HardCode3BC]", F::Integer, K::HardCodeLPT, 0},
    {"[HardCode378]", F::Integer, K::HardCodeLPT, 1},
    {"[HardCode278]", F::Integer, K::HardCodeLPT, 2},
    {"[BinaryMode]", F::Boolean, K::BinaryMode, 0},
    {"[SerialMode]", F::Integer, K::SerialMode, 0},
    {"[CSpin]", F::Text, K::Pin, 0},
    {"[DIpin]", F::Text, K::Pin, 1},
    {"[DOpin]", F::Text, K::Pin, 2},
    {"[CLKpin]", F::Text, K::Pin, 3},
    {"[CSpositive]", F::Boolean, K::Positive, 0},
    {"[DIpositive]", F::Boolean, K::Positive, 1},
    {"[DOpositive]", F::Boolean, K::Positive, 2},
    {"[MSBFirst]", F::Boolean, K::MSBFirst, 0},
    {"[SPIType]", F::Integer, K::SPIType, 0},
    {"[Data0Enable]", F::Integer, K::ExtraPinEnable, 0},
    {"[Data0Name]", F::Text, K::ExtraPinName, 0},
    {"[Data0Assignment]", F::Text, K::ExtraPinAssignment, 0},
    {"[Data1Enable]", F::Integer, K::ExtraPinEnable, 1},
    {"[Data1Name]", F::Text, K::ExtraPinName, 1},
    {"[Data1Assignment]", F::Text, K::ExtraPinAssignment, 1},
    {"[Data2Enable]", F::Integer, K::ExtraPinEnable, 2},
    {"[Data2Name]", F::Text, K::ExtraPinName, 2},
    {"[Data2Assignment]", F::Text, K::ExtraPinAssignment, 2},
    {"[Data3Enable]", F::Integer, K::ExtraPinEnable, 3},
    {"[Data3Name]", F::Text, K::ExtraPinName, 3},
    {"[Data3Assignment]", F::Text, K::ExtraPinAssignment, 3},
    {"[Data4Enable]", F::Integer, K::ExtraPinEnable, 4},
    {"[Data4Name]", F::Text, K::ExtraPinName, 4},
    {"[Data4Assignment]", F::Text, K::ExtraPinAssignment, 4},
    {"[Control0Enable]", F::Integer, K::ExtraPinEnable, 5},
    {"[Control0Name]", F::Text, K::ExtraPinName, 5},
    {"[Control0Assignment]", F::Text, K::ExtraPinAssignment, 5},
    {"[Control1Enable]", F::Integer, K::ExtraPinEnable, 6},
    {"[Control1Name]", F::Text, K::ExtraPinName, 6},
    {"[Control1Assignment]", F::Text, K::ExtraPinAssignment, 6},
    {"[Control2Enable]", F::Integer, K::ExtraPinEnable, 7},
    {"[Control2Name]", F::Text, K::ExtraPinName, 7},
    {"[Control2Assignment]", F::Text, K::ExtraPinAssignment, 7},
    {"[Control3Enable]", F::Integer, K::ExtraPinEnable, 8},
    {"[Control3Name]", F::Text, K::ExtraPinName, 8},
    {"[Control3Assignment]", F::Text, K::ExtraPinAssignment, 8},
    {"[EnableLog]", F::Integer, K::EnableLog, 0},
    {"[LogOff]", F::Boolean, K::LogOption, 0},
    {"[LogForever]", F::Boolean, K::LogOption, 1},
    {"[LogFixedNumber]", F::Boolean, K::LogOption, 2},
    {"[MessageLimit]", F::Text, K::MessageLimit, 0},
    {"[SPIBaudRate]", F::Integer, K::BaudRate, 0},
    {"[ApplyNow]", F::Text, K::ApplyNow, 0},
}};

// Keys that read as a row under an older name.
struct Alias {
  const char* key;
  const char* row;
};
// Checked only on reading; the writer always uses the row's own key.
constexpr Alias kAliases[] = {
    {"[SIpin]", "[DIpin]"},
    {"[SOpin]", "[DOpin]"},
    {"[SIpositive]", "[DIpositive]"},
    {"[SOpositive]", "[DOpositive]"},
};

// An alias key is swapped for its row key, then the rows are searched linearly; a key found in
// neither gives nullptr.
const SettingRow* rowOf(std::string_view key) {
  for (const Alias& a : kAliases)
    if (key == a.key) key = a.row;
  for (const SettingRow& row : kRows)
    if (key == row.key) return &row;
  return nullptr;
}

// Whether a control takes the value: check boxes 0 or 1, SPI types 1 to 8.
bool inRange(const SettingRow& row, Integer v) {
  // Kinds not listed take any integer.
  switch (row.kind) {
    case K::HardCodeLPT:
    case K::SerialMode:
    case K::ExtraPinEnable:
    case K::EnableLog: return v == 0 || v == 1;
    case K::SPIType: return v >= 1 && v <= 8;
    default: return true;
  }
}

std::string written(Integer v) { return std::to_string(v); }
// The marks that splitConfigLine recognises as Boolean when the file is read back.
std::string written(bool b) { return b ? "#TRUE#" : "#FALSE#"; }

// The value written for a row, in its written form.
std::string writtenValue(const ConfigSettings& s, const SettingRow& row) {
  const int i = row.index;
  // Text kinds are quoted and the rest are written bare; ApplyNow writes the fixed kApplyNowText
  // whatever the settings hold.
  switch (row.kind) {
    case K::PartName: return quoted(s.partName);
    case K::EnableTab: return written(s.enableTab[i]);
    case K::WordLength: return quoted(s.wordLength);
    case K::HardCodeLPT: return written(s.hardCodeLPT[i]);
    case K::BinaryMode: return written(s.binaryMode);
    case K::SerialMode: return written(s.serialMode);
    case K::Pin: return quoted(s.pins[i]);
    case K::Positive: return written(s.positive[i]);
    case K::MSBFirst: return written(s.msbFirst);
    case K::SPIType: return written(s.spiType);
    case K::ExtraPinEnable: return written(s.extraPins[i].enabled);
    case K::ExtraPinName: return quoted(s.extraPins[i].name);
    case K::ExtraPinAssignment: return quoted(s.extraPins[i].assignment);
    case K::EnableLog: return written(s.enableLog);
    case K::LogOption: return written(s.logOption[i]);
    case K::MessageLimit: return quoted(s.messageLimit);
    case K::BaudRate: return written(s.baudCode);
    case K::ApplyNow: return quoted(kApplyNowText);
  }
  return {};
}

std::string cellText(const QuickCell& cell) {
  // A cell holding neither an Integer nor a string is written as 0.
  if (const auto* n = std::get_if<Integer>(&cell)) return std::to_string(*n);
  if (const auto* t = std::get_if<std::string>(&cell)) return *t;
  return "0";
}

// The key is quoted too, so a key read back goes through the quoted branch of splitConfigLine.
void addLine(std::string& out, const std::string& key, const std::string& value) {
  out += quoted(key);
  out += ',';
  out += value;
  out += "\r\n";
}

}  // namespace

// Both dialogs default to the spi extension; only saving proposes a name.
platform::FileDialogRequest configFileOpenDialog() {
  platform::FileDialogRequest r;
  r.title = "Open Configuration";
  r.filter = kConfigFilter;
  r.defaultExt = "spi";
  return r;
}

platform::FileDialogRequest configFileSaveDialog(const std::string& proposedName) {
  platform::FileDialogRequest r;
  r.title = "Save Configuration";
  r.filter = kConfigFilter;
  r.defaultName = proposedName;
  r.defaultExt = "spi";
  return r;
}

// ---------------------------------------------------------------- fields

std::optional<Integer> integerOf(const ConfigValue& value) {
  switch (value.form) {
    // True counts as -1 and false as 0. A number or numeric text is rounded by roundToInteger, and
    // non-numeric text gives nothing.
    case ConfigValue::Form::Boolean: return static_cast<Integer>(value.boolean ? -1 : 0);
    case ConfigValue::Form::Number: return roundToInteger(value.number);
    case ConfigValue::Form::Text:
      if (const auto n = wholeNumber(value.text)) return roundToInteger(*n);
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<bool> booleanOf(const ConfigValue& value) {
  switch (value.form) {
    case ConfigValue::Form::Boolean: return value.boolean;
    case ConfigValue::Form::Number: return value.number != 0;
    case ConfigValue::Form::Text: {
      const std::string_view t = trimmed(value.text);
      // "True" and "False" match in any case after trimming. Other text counts only as a number,
      // with nonzero meaning true, e.g. "2" is true.
      if (sameLetters(t, "True")) return true;
      if (sameLetters(t, "False")) return false;
      if (const auto n = wholeNumber(t)) return *n != 0;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

ConfigLine splitConfigLine(std::string_view line) {
  ConfigLine out;
  std::string_view rest = line;
  while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
  std::size_t comma;
  // A quoted key ends at the next quote and the comma is searched for after it, so a key may hold
  // commas. With no closing quote, the rest of the line is the key and there is no value.
  if (!rest.empty() && rest.front() == '"') {
    const auto close = rest.find('"', 1);
    if (close == std::string_view::npos) {
      out.key = std::string(rest.substr(1));
      return out;
    }
    out.key = std::string(rest.substr(1, close - 1));
    comma = rest.find(',', close + 1);
  } else {
    comma = rest.find(',');
    out.key = std::string(trimmed(rest.substr(0, comma)));
  }
  // With no comma the value stays empty, and readConfigRecord then ignores the line.
  if (comma == std::string_view::npos) return out;

  std::string_view v = rest.substr(comma + 1);
  while (!v.empty() && isBlank(v.front())) v.remove_prefix(1);
  ConfigValue value;
  if (!v.empty() && v.front() == '"') {
    // A quoted value ends at its last quote, so inner quotes are kept; a value with only its
    // opening quote keeps everything after it.
    const auto last = v.rfind('"');
    value.text = std::string(last == 0 ? v.substr(1) : v.substr(1, last - 1));
  } else {
    v = trimmed(v);
    value.text = std::string(v);
    // An unquoted value keeps its text and gains a Boolean or Number form when it reads as one;
    // e.g. 3 gives Number 3 with text "3".
    if (sameLetters(v, "#TRUE#") || sameLetters(v, "#FALSE#")) {
      value.form = ConfigValue::Form::Boolean;
      value.boolean = sameLetters(v, "#TRUE#");
    } else if (const auto n = wholeNumber(v)) {
      value.form = ConfigValue::Form::Number;
      value.number = *n;
    }
  }
  out.value = std::move(value);
  return out;
}

std::vector<std::string> configFileLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Only LF ends a line, and one CR before it is dropped. A final LF adds no empty line because
  // the loop stops at the end, and empty input gives no lines.
  while (start < bytes.size()) {
    auto end = bytes.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(windows1252ToUtf8(line));
    start = last ? bytes.size() : end + 1;
  }
  return lines;
}

ConfigVersion configVersion(const std::string& firstLine) {
  // Only the first line's key decides; its value is not checked.
  const std::string key = splitConfigLine(firstLine).key;
  if (key == kConfigHeaderKey) return ConfigVersion::V3;
  if (key == kConfigHeaderKeyV2) return ConfigVersion::V2;
  return ConfigVersion::Invalid;
}

// ---------------------------------------------------------------- writing

const std::array<SettingRow, kSettingRowCount>& settingRows() { return kRows; }

std::string formatConfigurationFile(const ConfigFileContents& c) {
  std::string out;
  addLine(out, kConfigHeaderKey, quoted(kConfigHeaderValue));
  for (const SettingRow& row : kRows) addLine(out, row.key, writtenValue(c.settings, row));

  if (c.quickCommands) {
    const QuickTable& table = *c.quickCommands;
    // Columns past the table's width are not written; the table's last row holds the names.
    const int count = std::min(c.quickCommandCount, table.cols());
    const int nameRow = table.rows() - 1;
    for (int col = 0; col < count; ++col) {
      std::string value;
      // Bits go from the highest down, each followed by a blank, e.g. three bits give "1 0 1
      // Reset". Bits at or above the name row are written as 0, and splitQuickCommand reads the
      // bits back in this order.
      for (int bit = c.quickCommandBits - 1; bit >= 0; --bit) {
        value += bit < nameRow ? cellText(table.at(bit, col)) : "0";
        value += ' ';
      }
      if (nameRow >= 0) {
        const QuickCell& name = table.at(nameRow, col);
        if (const auto* t = std::get_if<std::string>(&name)) value += *t;
      }
      addLine(out, kQuickCommandKey, quoted(value));
    }
  }
  for (const std::string& line : c.commandsToSend) addLine(out, kCommandToSendKey, quoted(line));
  // Batch numbers start at 1 and each batch's first line is its name, so on reading, the first
  // item numbered count + 1 creates that batch.
  for (std::size_t b = 0; b < c.batches.size(); ++b)
    for (const std::string& line : c.batches[b])
      addLine(out, kBatchItemKey, quoted(std::to_string(b + 1) + " " + line));
  // The whole text is built as UTF-8 and converted once; characters outside the code page become
  // '?'.
  return utf8ToWindows1252(out);
}

// ---------------------------------------------------------------- reading

ConfigRecord readConfigRecord(std::string_view lineText) {
  ConfigRecord r;
  ConfigLine line = splitConfigLine(lineText);
  // A line without a value, an unknown key, or a value that cannot be read or is out of range
  // leaves the record as constructed, e.g. "[SPIType]",9.
  if (!line.value) return r;
  ConfigValue& value = *line.value;
  // List lines keep their text as it is, to be taken apart later by splitQuickCommand or
  // splitBatchItem.
  if (line.key == kQuickCommandKey || line.key == kCommandToSendKey || line.key == kBatchItemKey) {
    r.kind = line.key == kQuickCommandKey    ? ConfigRecord::Kind::QuickCommand
             : line.key == kCommandToSendKey ? ConfigRecord::Kind::CommandToSend
                                             : ConfigRecord::Kind::BatchItem;
    r.text = std::move(value.text);
    return r;
  }
  const SettingRow* row = rowOf(line.key);
  if (!row) return r;
  switch (row->form) {
    case FieldForm::Text: r.text = std::move(value.text); break;
    case FieldForm::Integer: {
      const auto n = integerOf(value);
      if (!n || !inRange(*row, *n)) return r;
      r.number = *n;
      break;
    }
    case FieldForm::Boolean: {
      const auto b = booleanOf(value);
      if (!b) return r;
      r.flag = *b;
      break;
    }
  }
  r.kind = ConfigRecord::Kind::Setting;
  r.row = row;
  return r;
}

std::optional<QuickCommandPieces> splitQuickCommand(const std::string& value, int bits) {
  if (bits < 0) return std::nullopt;
  QuickCommandPieces out;
  out.bits.resize(static_cast<std::size_t>(bits));
  std::size_t start = 0;
  // Each of the bits pieces must end at a blank; too few blanks refuses the whole value.
  for (int k = 0; k < bits; ++k) {
    const auto blank = value.find(' ', start);
    if (blank == std::string::npos) return std::nullopt;
    const std::string piece = value.substr(start, blank - start);
    const double v = leadingNumber(piece);
    QuickCell cell;
    // A piece whose leading number is whole becomes an Integer cell; any other piece keeps its
    // text.
    if (const auto n = roundToInteger(v); n && *n == v)
      cell = *n;
    else
      cell = piece;
    // The first piece is the highest bit, mirroring the writer; e.g. bits 2 with "1 0 Reset" gives
    // bits[1] = 1, bits[0] = 0 and name Reset.
    out.bits[static_cast<std::size_t>(bits - 1 - k)] = std::move(cell);
    start = blank + 1;
  }
  out.name = value.substr(start);
  // A value with no name after the bits is refused.
  if (out.name.empty()) return std::nullopt;
  return out;
}

std::optional<BatchItemPieces> splitBatchItem(const std::string& value) {
  // The text before the first blank must be wholly a number, and the rest, possibly empty, is the
  // item text; e.g. "3 Foo bar" gives 3 and "Foo bar".
  const auto blank = value.find(' ');
  if (blank == std::string::npos) return std::nullopt;
  const auto n = wholeNumber(value.substr(0, blank));
  if (!n) return std::nullopt;
  const auto batch = roundToInteger(*n);
  if (!batch) return std::nullopt;
  return BatchItemPieces{*batch, value.substr(blank + 1)};
}

std::string v2QuickCommandName(const std::string& name) {
  // A name whose first field is * would be read as a pseudo-command by readCommandLine, so it is
  // renamed with + in place of the *.
  if (firstWord(name) == "*") return "+ " + afterFirstBlank(name);
  return name;
}

std::optional<std::string> v2CommandToSend(const std::string& line) {
  if (firstWord(line) == "*") return "+ " + afterFirstBlank(line);
  // A bare Pause becomes the pseudo-command, Trigger lines are dropped, and any other line is
  // kept.
  if (line == "Pause") return "* Pause";
  if (line == "Trigger") return std::nullopt;
  return line;
}

}  // namespace quillet
