#pragma once
// A row of register bit cells as data. A register's staged value lives only
// in its cells' colours: a cell counts as 1 exactly when it holds the
// highlight colour; any other colour (the window colour, a read-back
// colour) counts as 0. Windows paint their cell rows from this data.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "quillet/core/Colours.h"
#include "quillet/core/Globals.h"

namespace quillet {

class CellRow {
 public:
  explicit CellRow(int count = 0) : colours_(count < 0 ? 0 : count, colour::SystemWindow) {}

  int size() const { return static_cast<int>(colours_.size()); }
  // A cell past the row reads as the window colour; writing one does nothing.
  std::uint32_t colour(int i) const { return inRange(i) ? colours_[i] : colour::SystemWindow; }
  void setColour(int i, std::uint32_t c) {
    if (inRange(i)) colours_[i] = c;
  }
  bool isSet(int i) const { return colour(i) == colour::Highlight; }
  void setBit(int i, bool on) { setColour(i, on ? colour::Highlight : colour::SystemWindow); }

  // A click: the window colour becomes the highlight, any other colour the
  // window colour.
  void toggle(int i) { setBit(i, colour(i) == colour::SystemWindow); }
  // Every cell 0.
  void clear();
  // The complement of cells first .. first+count-1: exactly the highlight
  // becomes the window colour, any other colour the highlight.
  void invert(int first, int count);

  // Cells 0 .. count-1 (the whole row for -1) from the word's elements:
  // an element exactly 1 is a set bit; a missing element reads 0.
  void paintFrom(const std::vector<Integer>& word, int count = -1);
  // Sum of 2^i over the set cells.
  std::uint32_t value() const;
  // Every cell from the bits of `value`.
  void setValue(std::uint32_t value);
  // Writes `code` into the cells named highest bit first: for cells {2, 1}
  // and code 0b10, cell 2 is set and cell 1 cleared. No other cell changes.
  void setCode(std::initializer_list<int> cellsHighFirst, unsigned code) {
    setCode(cellsHighFirst.begin(), cellsHighFirst.size(), code);
  }
  void setCode(const int* cellsHighFirst, std::size_t count, unsigned code);

  bool operator==(const CellRow&) const = default;

 private:
  bool inRange(int i) const { return i >= 0 && i < size(); }
  std::vector<std::uint32_t> colours_;
};

}  // namespace quillet
