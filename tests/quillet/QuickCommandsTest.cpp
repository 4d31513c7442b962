// The quick-command table and the batch store.
#include <gtest/gtest.h>

#include "quillet/core/BatchStore.h"
#include "quillet/core/QuickCommands.h"

using namespace quillet;

namespace {
// Bits 0..length-1 of a value.
std::vector<Integer> bits(int length, unsigned value) {
  // Element i holds bit i of value, least significant first.
  std::vector<Integer> w(length);
  for (int i = 0; i < length; ++i) w[i] = (value >> i) & 1;
  return w;
}

// A fresh program state with an empty table for `length` bits.
Globals withTable(int length) {
  // There are length + 1 rows and two columns: the table keeps one spare column beyond its
  // commands, and while QuickCommandArrayEmpty is on, column 0 holds no command.
  Globals g;
  g.QuickCommandArray.recreate(length + 1, 2);
  g.QuickCommandArrayEmpty = g.FlagOn;
  return g;
}
}  // namespace

// The first save fills column 0 without growing the table and each later new save adds one column,
// so the table always has one more column than it has commands; passing an existing column
// overwrites that column in place.
TEST(QuickCommandTable, SavesGoToTheSpareColumnAndOverwritesStayInPlace) {
  Globals g = withTable(8);
  EXPECT_EQ(storeQuickCommand(g, std::nullopt, bits(8, 0xA5), "A"), 0);
  EXPECT_EQ(g.QuickCommandArray.cols(), 2);  // the first one uses column 0 of the empty table
  EXPECT_EQ(g.QuickCommandArrayEmpty, g.FlagOff);
  EXPECT_EQ(storeQuickCommand(g, std::nullopt, bits(8, 0x0F), "B"), 1);
  EXPECT_EQ(g.QuickCommandArray.cols(), 3);
  const auto columns = quickCommandColumns(g, "A");
  ASSERT_EQ(columns, std::vector<int>{0});
  // Overwriting A in its own column keeps three columns and keeps A in front of B.
  EXPECT_EQ(storeQuickCommand(g, columns.front(), bits(8, 0x3C), "A"), 0);
  EXPECT_EQ(g.QuickCommandArray.cols(), 3);
  EXPECT_EQ(quickCommandNames(g), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(quickCommandWord(g.QuickCommandArray, 0, 8), bits(8, 0x3C));
  EXPECT_EQ(quickCommandHex(g.QuickCommandArray, 1), "0F");
  // The spare column stays empty.
  for (int r = 0; r < 9; ++r) EXPECT_TRUE(std::holds_alternative<std::monostate>(g.QuickCommandArray.at(r, 2)));
}

// Only empty text, a lone asterisk, or an asterisk followed by a blank is refused; the leading
// blank in " * x" and the missing blank in "*Pause" make those names acceptable.
TEST(QuickCommandTable, NamesAreRefusedOnlyWhenEmptyOrMarkedAsPseudoCommands) {
  struct Case {
    const char* name;
    const char* refusal;
  } cases[] = {
      {"", kTypeANameMessage}, {"*", kNoStarNameMessage}, {"* Pause", kNoStarNameMessage},
      {"*Pause", nullptr},     {"Pause", nullptr},        {"*abc", nullptr},
      {" * x", nullptr},       {"a b", nullptr},
  };
  for (const auto& c : cases) {
    const auto refusal = quickCommandNameRefusal(c.name);
    ASSERT_EQ(refusal.has_value(), c.refusal != nullptr) << c.name;
    if (refusal) { EXPECT_STREQ(*refusal, c.refusal) << c.name; }
  }
}

// Duplicate names come only from a file; the runner takes the last column bearing the name,
// matches case exactly, and returns -1 when no column bears it.
TEST(QuickCommandTable, TheRunnerFindsTheLastOfANameAndSendsTheLengthInForce) {
  Globals g = withTable(8);
  storeQuickCommand(g, std::nullopt, bits(8, 0x01), "X");
  storeQuickCommand(g, std::nullopt, bits(8, 0x02), "Y");
  storeQuickCommand(g, std::nullopt, bits(8, 0x81), "X");  // a second X, as only a file makes
  const QuickTable& t = g.QuickCommandArray;
  EXPECT_EQ(findQuickCommand(g, "X"), 2);
  EXPECT_EQ(findQuickCommand(g, "x"), -1);
  EXPECT_EQ(quickCommandColumns(g, "X"), (std::vector<int>{0, 2}));
  // A device forcing 16 bits: bits 8..15 are 0. Forcing 4: the low four.
  EXPECT_EQ(quickCommandWord(t, 2, 16), bits(16, 0x81));
  EXPECT_EQ(quickCommandWord(t, 2, 4), bits(4, 0x1));
  // The spare column is not a command.
  EXPECT_EQ(findQuickCommand(g, ""), -1);
  // Nothing is found in the empty table, whose column 0 is no command.
  EXPECT_EQ(findQuickCommand(withTable(8), ""), -1);
}

// quickCommandBit accepts only 0, 1 or an empty cell, which loads as 0; any other number, and any
// text, gives an empty result.
TEST(QuickCommandTable, CellsFromAFileLoadOnlyAsZeroOrOne) {
  EXPECT_EQ(quickCommandBit(QuickCell{Integer{0}}), Integer{0});
  EXPECT_EQ(quickCommandBit(QuickCell{Integer{1}}), Integer{1});
  EXPECT_EQ(quickCommandBit(QuickCell{}), Integer{0});
  EXPECT_FALSE(quickCommandBit(QuickCell{Integer{2}}));
  EXPECT_FALSE(quickCommandBit(QuickCell{Integer{-1}}));
  EXPECT_FALSE(quickCommandBit(QuickCell{std::string("x")}));
  // The runner sends what a number cell holds and a text cell as 0.
  Globals g = withTable(4);
  storeQuickCommand(g, std::nullopt, bits(4, 0), "F");
  // These cells are written straight into the table, bypassing storeQuickCommand.
  g.QuickCommandArray.at(1, 0) = Integer{2};
  g.QuickCommandArray.at(2, 0) = std::string("x");
  // The runner does not filter the cells: the 2 goes out as stored and the text cell becomes 0.
  EXPECT_EQ(quickCommandWord(g.QuickCommandArray, 0, 4), (std::vector<Integer>{0, 2, 0, 0}));
}

// There is one hex digit per four rows, rounded up: 10 bits give the three digits 201, 5 bits give
// the two digits 10, and 8 bits give two digits with a leading zero, 05.
TEST(QuickCommandTable, HexTextHasADigitPerFourBitRows) {
  struct Case {
    int length;
    unsigned value;
    const char* hex;
  } cases[] = {{10, 0x201, "201"}, {8, 0x05, "05"}, {12, 0xA5C, "A5C"}, {1, 1, "1"}, {5, 0x10, "10"}};
  for (const auto& c : cases) {
    Globals g = withTable(c.length);
    storeQuickCommand(g, std::nullopt, bits(c.length, c.value), "h");
    EXPECT_EQ(quickCommandHex(g.QuickCommandArray, 0), c.hex) << c.length;
  }
}

TEST(QuickCommandTable, DeleteClosesTheGapAndTheLastOneEmptiesTheTable) {
  Globals g = withTable(8);
  // Each word's value is the character code of its command's name.
  for (const char* name : {"A", "B", "C"}) storeQuickCommand(g, std::nullopt, bits(8, name[0]), name);
  // Deleting column 1 moves C from column 2 into column 1, leaving three columns: two commands and
  // the spare.
  deleteQuickCommand(g, 1);
  EXPECT_EQ(quickCommandNames(g), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(quickCommandWord(g.QuickCommandArray, 1, 8), bits(8, 'C'));
  EXPECT_EQ(g.QuickCommandArray.cols(), 3);
  // A column past the last command is ignored.
  deleteQuickCommand(g, 5);  // no such command
  EXPECT_EQ(g.QuickCommandArray.cols(), 3);
  deleteQuickCommand(g, 0);
  deleteQuickCommand(g, 0);
  // Deleting the last command returns the table to its empty shape, two columns of nine rows with
  // the empty flag on, rather than one column.
  EXPECT_EQ(g.QuickCommandArray.cols(), 2);
  EXPECT_EQ(g.QuickCommandArray.rows(), 9);
  EXPECT_EQ(g.QuickCommandArrayEmpty, g.FlagOn);
  EXPECT_TRUE(quickCommandNames(g).empty());
  // A later save goes into column 0 again.
  EXPECT_EQ(storeQuickCommand(g, std::nullopt, bits(8, 1), "D"), 0);
  EXPECT_EQ(g.QuickCommandArray.cols(), 2);
}

TEST(QuickCommandTable, MissingBitsAreStoredAsZero) {
  Globals g = withTable(12);
  // A word shorter than the table's rows is stored with the missing bits as 0.
  storeQuickCommand(g, std::nullopt, bits(4, 0xF), "short");
  EXPECT_EQ(quickCommandWord(g.QuickCommandArray, 0, 12), bits(12, 0xF));
}

// Batches are numbered from 1 without gaps; NextBatchIndex is the count plus one, find is case
// sensitive and returns 0 when nothing matches, and removing a batch renumbers the later ones
// down.
TEST(Batches, SaveFindOverwriteAndRemoveKeepTheNumbersWithoutGaps) {
  BatchStore store;
  EXPECT_EQ(store.NextBatchIndex(), 1);
  EXPECT_EQ(store.create("B1", {"A", "* Pause"}), 1);
  EXPECT_EQ(store.create("B2", {}), 2);
  EXPECT_EQ(store.create("B3", {"B"}), 3);
  EXPECT_EQ(store.NextBatchIndex(), 4);
  EXPECT_EQ(store.find("B2"), 2);
  EXPECT_EQ(store.find("b2"), 0);
  EXPECT_TRUE(store.lines(2).empty());
  store.overwrite(1, "B1", {"C"});
  // batch(i) gives the name first, then the batch's lines.
  EXPECT_EQ(store.batch(1), (BatchStore::Lines{"B1", "C"}));
  store.remove(2);
  EXPECT_EQ(store.count(), 2);
  EXPECT_EQ(store.name(2), "B3");
  EXPECT_EQ(store.lines(2), BatchStore::Lines{"B"});
  // A number past the count is ignored.
  store.remove(7);
  EXPECT_EQ(store.count(), 2);
}

TEST(Batches, ADeletedQuickCommandLeavesEveryBatchButNotItsName) {
  BatchStore store;
  store.create("X", {"X", "X", "Y", "X"});
  store.create("Y", {"X"});
  // Every line equal to the name is dropped from every batch, but batch names stay: batch X loses
  // its three X lines and keeps its Y line.
  store.removeLines("X");
  EXPECT_EQ(store.batch(1), (BatchStore::Lines{"X", "Y"}));
  EXPECT_EQ(store.batch(2), BatchStore::Lines{"Y"});
}

TEST(Batches, FileItemsCreateTheNextBatchAndAppendToExistingOnes) {
  BatchStore store;
  using Item = BatchStore::Item;
  // readItem(i, text) creates a batch named text when i is one past the count, appends text as a
  // line when i names an existing batch, and ignores any other i, such as 0, or 3 while only one
  // batch exists.
  EXPECT_EQ(store.readItem(1, "first"), Item::Created);
  EXPECT_EQ(store.readItem(1, "A"), Item::Appended);
  EXPECT_EQ(store.readItem(1, ""), Item::Appended);
  EXPECT_EQ(store.readItem(3, "skipped"), Item::Ignored);
  EXPECT_EQ(store.readItem(0, "skipped"), Item::Ignored);
  EXPECT_EQ(store.readItem(2, "second"), Item::Created);
  // Once the batch exists, text equal to its name is appended as an ordinary line.
  EXPECT_EQ(store.readItem(2, "second"), Item::Appended);
  EXPECT_EQ(store.all(), (std::vector<BatchStore::Lines>{{"first", "A", ""}, {"second", "second"}}));
  // A name read twice: the first batch of it is found.
  store.readItem(3, "first");
  EXPECT_EQ(store.find("first"), 1);
  EXPECT_EQ(store.findAll("first"), (std::vector<int>{1, 3}));
}
