/*
 * Bulk operations on a CellRow. They go through setBit and isSet, so an index outside the row is
 * skipped and only the highlight colour counts as 1. value() reads at most the lowest 32 cells,
 * and setValue clears every cell from 32 on.
 */
#include "quillet/panels/common/CellRow.h"

namespace quillet {

void CellRow::clear() {
  for (auto& c : colours_) c = colour::SystemWindow;
}

void CellRow::invert(int first, int count) {
  for (int i = first; i < first + count; ++i) setBit(i, !isSet(i));
}

void CellRow::paintFrom(const std::vector<Integer>& word, int count) {
  const int n = count < 0 || count > size() ? size() : count;
  for (int i = 0; i < n; ++i) setBit(i, Globals::bitAt(word, i) == 1);
}

std::uint32_t CellRow::value() const {
  std::uint32_t v = 0;
  for (int i = 0; i < size() && i < 32; ++i)
    if (isSet(i)) v |= std::uint32_t{1} << i;
  return v;
}

void CellRow::setValue(std::uint32_t value) {
  for (int i = 0; i < size(); ++i) setBit(i, i < 32 && ((value >> i) & 1));
}

void CellRow::setCode(const int* cellsHighFirst, std::size_t count, unsigned code) {
  for (std::size_t k = 0; k < count; ++k) setBit(cellsHighFirst[k], (code >> (count - 1 - k)) & 1);
}

}  // namespace quillet
