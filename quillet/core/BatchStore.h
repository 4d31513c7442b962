#pragma once
// The named batches: copies of Commands To Send kept under a name. Pure.
//
// Batch b (1 to count) holds its name in line 0 and the lines Commands To
// Send held when it was saved in lines 1 on (possibly none). Batches are
// numbered without gaps; NextBatchIndex is their count + 1. Names compare
// exactly; where a hand-edited file holds a name twice, the first batch of
// that name is the one found.
//
// For the configuration file: the writer reads all() (element b - 1 is
// batch b, name first), the reader feeds every "[BatchItem]" to readItem.
#include <string>
#include <vector>

#include "quillet/core/Globals.h"

namespace quillet {

inline constexpr const char* kBatchNotFoundMessage = "Batch name was not found!";
inline constexpr const char* kNoBatchNameMessage = "No batch name entered.  Cannot Save.";
inline constexpr const char* kOverwriteBatchQuestion = "Batch name exists!  Overwrite it?";
inline constexpr const char* kNoBatchSelectedMessage = "No batch selected.  Nothing to delete.";
inline constexpr const char* kNoBatchesMessage = "No batches to delete.";
inline constexpr const char* kDeleteBatchQuestion = "Are you sure you want to delete this batch?";
inline constexpr const char* kDeleteBatchTitle = "Delete Batch";
inline constexpr const char* kBatchDeleteNotFoundMessage = "Error.  That batch was not found.";

class BatchStore {
 public:
  using Lines = std::vector<std::string>;

  int count() const { return static_cast<int>(batches_.size()); }
  Integer NextBatchIndex() const { return static_cast<Integer>(count() + 1); }
  const std::vector<Lines>& all() const { return batches_; }
  // Batch b, its name first; b from 1 to count().
  const Lines& batch(int b) const { return batches_.at(b - 1); }
  const std::string& name(int b) const { return batch(b).front(); }
  // Its lines after the name.
  Lines lines(int b) const { return Lines(batch(b).begin() + 1, batch(b).end()); }

  // The first batch of that name, 0 for none; every batch of that name.
  int find(const std::string& name) const;
  std::vector<int> findAll(const std::string& name) const;

  // A new batch NextBatchIndex; returns its number.
  int create(const std::string& name, const Lines& lines);
  // Batch b emptied and filled again with the name and the lines.
  void overwrite(int b, const std::string& name, const Lines& lines);
  // Removes batch b; the ones after it move down by one.
  void remove(int b);
  void clear() { batches_.clear(); }
  // Removes every line after the name equal to `line` from every batch (a
  // deleted quick command); the names stay.
  void removeLines(const std::string& line);

  // One "[BatchItem]": the number NextBatchIndex creates that batch with the
  // text as its name, an existing number appends the text to it, any other
  // number is ignored.
  enum class Item { Created, Appended, Ignored };
  Item readItem(int number, const std::string& text);

 private:
  std::vector<Lines> batches_;
};

}  // namespace quillet
