/*
 * Keeps quick commands in QuickCommandArray. Each command is a column whose rows hold its bits
 * from row 0 up, with its name in the last row. One trailing column holds no command. While
 * QuickCommandArrayEmpty is FlagOn, the count is 0 whatever the columns hold.
 */
#include "quillet/core/QuickCommands.h"

#include <algorithm>

#include "quillet/core/LogText.h"

namespace quillet {

int quickCommandBitRows(const QuickTable& table) { return std::max(table.rows() - 1, 0); }

int quickCommandCount(const Globals& g) {
  return g.QuickCommandArrayEmpty == g.FlagOn ? 0 : std::max(g.QuickCommandArray.cols() - 1, 0);
}

std::string quickCommandName(const QuickTable& table, int column) {
  if (table.rows() < 1 || column < 0 || column >= table.cols()) return {};
  const QuickCell& cell = table.at(table.rows() - 1, column);
  if (const auto* text = std::get_if<std::string>(&cell)) return *text;
  // A name held as a number reads as its decimal text.
  if (const auto* number = std::get_if<Integer>(&cell)) return std::to_string(*number);
  return {};
}

std::vector<std::string> quickCommandNames(const Globals& g) {
  std::vector<std::string> names;
  for (int c = 0; c < quickCommandCount(g); ++c) names.push_back(quickCommandName(g.QuickCommandArray, c));
  return names;
}

std::vector<int> quickCommandColumns(const Globals& g, const std::string& name) {
  std::vector<int> columns;
  for (int c = 0; c < quickCommandCount(g); ++c)
    if (quickCommandName(g.QuickCommandArray, c) == name) columns.push_back(c);
  return columns;
}

int findQuickCommand(const Globals& g, const std::string& name) {
  const auto columns = quickCommandColumns(g, name);
  // With duplicate names, the last matching column wins.
  return columns.empty() ? -1 : columns.back();
}

std::optional<const char*> quickCommandNameRefusal(const std::string& name) {
  if (name.empty()) return kTypeANameMessage;
  // Only the first blank-separated word is tested, so "*" and "* test" are refused but "*x" is
  // not.
  if (name.substr(0, name.find(' ')) == "*") return kNoStarNameMessage;
  return std::nullopt;
}

int storeQuickCommand(Globals& g, std::optional<int> target, const std::vector<Integer>& bits,
                      const std::string& name) {
  QuickTable& table = g.QuickCommandArray;
  // A table with no rows becomes one row by two columns, so commands stored in it have a name row
  // and no bits.
  if (table.rows() < 1) table.recreate(1, 2);
  int column;
  // Without a valid target, the command is appended. A table already holding commands gains a
  // column and fills the one before the last. An empty table reuses column 0.
  if (target && *target >= 0 && *target < quickCommandCount(g)) {
    column = *target;
  } else {
    if (g.QuickCommandArrayEmpty != g.FlagOn) table.addColumn();
    column = table.cols() - 2;
  }
  const int bitRows = quickCommandBitRows(table);
  for (int r = 0; r < bitRows; ++r) table.at(r, column) = Globals::bitAt(bits, r);
  table.at(bitRows, column) = name;
  g.QuickCommandArrayEmpty = g.FlagOff;
  return column;
}

void deleteQuickCommand(Globals& g, int column) {
  QuickTable& table = g.QuickCommandArray;
  const int count = quickCommandCount(g);
  if (column < 0 || column >= count) return;
  // Deleting the only command keeps the row count and resizes to two columns flagged empty,
  // instead of dropping a column.
  if (count == 1) {
    table.recreate(table.rows(), 2);
    g.QuickCommandArrayEmpty = g.FlagOn;
    return;
  }
  QuickTable shorter;
  shorter.recreate(table.rows(), table.cols() - 1);
  // Copies every column except the deleted one, keeping the trailing column last.
  for (int c = 0, to = 0; c < table.cols(); ++c) {
    if (c == column) continue;
    for (int r = 0; r < table.rows(); ++r) shorter.at(r, to) = table.at(r, c);
    ++to;
  }
  table = std::move(shorter);
}

std::optional<Integer> quickCommandBit(const QuickCell& cell) {
  // An empty cell counts as bit 0; any value other than 0 or 1 is refused.
  if (std::holds_alternative<std::monostate>(cell)) return Integer{0};
  if (const auto* n = std::get_if<Integer>(&cell); n && (*n == 0 || *n == 1)) return *n;
  return std::nullopt;
}

namespace {
Integer cellNumber(const QuickCell& cell) {
  const auto* n = std::get_if<Integer>(&cell);
  // Non-number cells, names included, read as 0.
  return n ? *n : Integer{0};
}
}  // namespace

std::vector<Integer> quickCommandWord(const QuickTable& table, int column, int length) {
  std::vector<Integer> word(std::max(length, 0), 0);
  if (column < 0 || column >= table.cols()) return word;
  // Copies min(bit rows, length) elements; e.g. 12 bit rows and length 8 take rows 0-7. Any longer
  // word's remaining elements stay 0.
  const int bits = std::min(quickCommandBitRows(table), static_cast<int>(word.size()));
  for (int i = 0; i < bits; ++i) word[i] = cellNumber(table.at(i, column));
  return word;
}

std::string quickCommandHex(const QuickTable& table, int column) {
  const int rows = quickCommandBitRows(table);
  return hexWordText(quickCommandWord(table, column, rows), rows);
}

}  // namespace quillet
