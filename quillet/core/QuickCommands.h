#pragma once
// The quick-command table (Globals::QuickCommandArray) and its operations.
// Pure.
//
// Layout: column c is quick command c, in the order the commands were first
// saved or read; rows 0 to bitRows - 1 hold its bits (row r = bit r, 0 or 1
// when saved here, any number a configuration file gives), the table's last
// row holds its name. The last column is always a spare that holds nothing;
// with no command the table has exactly two empty columns and
// QuickCommandArrayEmpty is 1. The table has as many bit rows as the
// configured word length: every operation here counts those rows, never the
// length a device may force, so none touches a cell outside the table.
//
// For the configuration file: the reader stores each command it reads with
// storeQuickCommand (no target: a new column), the writer reads
// quickCommandCount() columns of quickCommandBitRows() bits each.
#include <optional>
#include <string>
#include <vector>

#include "quillet/core/Globals.h"

namespace quillet {

inline constexpr const char* kTypeANameMessage = "You must type a name for the Quick Command.";
inline constexpr const char* kNoStarNameMessage = "Quick Commands cannot begin with '*'.";
inline constexpr const char* kOverwriteQuickCommandQuestion = "Quick Command already exists!  Overwrite it?";
inline constexpr const char* kNothingToSaveMessage = "Nothing to save!";
inline constexpr const char* kNoCommandToDeleteMessage = "You haven't selected a command to delete!";
inline constexpr const char* kBadQuickCellMessage =
    "Quick Command array element is neither 0 nor 1!\nCheck the USB cable and restart program";

int quickCommandBitRows(const QuickTable& table);
// The commands stored: none while QuickCommandArrayEmpty is 1, else every
// column but the spare one.
int quickCommandCount(const Globals& g);

// The name in the last row of `column` (a number shows as its digits).
std::string quickCommandName(const QuickTable& table, int column);
// Names of the commands, in column order: what both name lists show.
std::vector<std::string> quickCommandNames(const Globals& g);

// Columns whose name equals `name` exactly, in column order.
std::vector<int> quickCommandColumns(const Globals& g, const std::string& name);
// The column the runner sends for a line: the last one of that name; -1 for none.
int findQuickCommand(const Globals& g, const std::string& name);

// A new name's refusal: empty, or its first word exactly "*" (the mark of
// the pseudo-commands).
std::optional<const char*> quickCommandNameRefusal(const std::string& name);

// Stores bits (element i = bit i; missing ones 0) and name into `target`,
// or into a new column (the old spare one; column 0 of an empty table) when
// there is none, and marks the table not empty. Returns the column.
int storeQuickCommand(Globals& g, std::optional<int> target, const std::vector<Integer>& bits, const std::string& name);

// Removes `column`; deleting the only command leaves the empty table with
// the same bit rows. A column outside the commands changes nothing.
void deleteQuickCommand(Globals& g, int column);

// A cell as a bit to load: 0 or 1; nothing for any other number or a text.
// An empty cell reads as 0.
std::optional<Integer> quickCommandBit(const QuickCell& cell);

// The word the runner sends: `length` elements, bits copied for
// min(bitRows, length), the missing ones 0; a cell holding text (only a
// hand-edited file makes one) sends as 0.
std::vector<Integer> quickCommandWord(const QuickTable& table, int column, int length);

// The command's bits as the hex entry shows them: one digit per four bit
// rows, a short top digit when the rows are not a multiple of 4.
std::string quickCommandHex(const QuickTable& table, int column);

}  // namespace quillet
