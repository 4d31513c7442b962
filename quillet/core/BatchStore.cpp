/*
 * Keeps named batches as line lists, each holding its name at element 0 and its saved lines after
 * it, with batch b stored at element b - 1. Lookups scan every batch by exact name. create and
 * readItem append at the end, remove shifts later batches down, and removeLines edits only the
 * lines after each name.
 */
#include "quillet/core/BatchStore.h"

#include <algorithm>

namespace quillet {

int BatchStore::find(const std::string& name) const {
  const auto all = findAll(name);
  return all.empty() ? 0 : all.front();
}

std::vector<int> BatchStore::findAll(const std::string& name) const {
  std::vector<int> found;
  for (int b = 1; b <= count(); ++b)
    if (this->name(b) == name) found.push_back(b);
  return found;
}

int BatchStore::create(const std::string& name, const Lines& lines) {
  Lines batch{name};
  batch.insert(batch.end(), lines.begin(), lines.end());
  batches_.push_back(std::move(batch));
  return count();
}

void BatchStore::overwrite(int b, const std::string& name, const Lines& lines) {
  Lines& batch = batches_.at(b - 1);
  batch.assign(1, name);
  batch.insert(batch.end(), lines.begin(), lines.end());
}

void BatchStore::remove(int b) {
  if (b < 1 || b > count()) return;
  batches_.erase(batches_.begin() + (b - 1));
}

void BatchStore::removeLines(const std::string& line) {
  for (Lines& batch : batches_) batch.erase(std::remove(batch.begin() + 1, batch.end(), line), batch.end());
}

// The number count() + 1 opens a new batch named by the text. For example, with two batches, item
// 3 creates batch 3; count is then 3, so a later item 3 appends to it.
BatchStore::Item BatchStore::readItem(int number, const std::string& text) {
  if (number == NextBatchIndex()) {
    create(text, {});
    return Item::Created;
  }
  if (number < 1 || number > count()) return Item::Ignored;
  batches_[number - 1].push_back(text);
  return Item::Appended;
}

}  // namespace quillet
