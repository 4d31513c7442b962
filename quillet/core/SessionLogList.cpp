#include "quillet/core/SessionLogList.h"

namespace quillet {

QVariant LogLinesModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= static_cast<int>(lines_.size())) return {};
  return QString::fromStdString(lines_[index.row()]);
}

void LogLinesModel::append(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  const int first = static_cast<int>(lines_.size());
  beginInsertRows({}, first, first + static_cast<int>(lines.size()) - 1);
  lines_.insert(lines_.end(), lines.begin(), lines.end());
  endInsertRows();
}

void LogLinesModel::clear() {
  beginResetModel();
  lines_.clear();
  lines_.shrink_to_fit();
  endResetModel();
}

SessionLogList::SessionLogList(QWidget* parent) : QListView(parent), model_(this) {
  setModel(&model_);
  setUniformItemSizes(true);  // keeps layout and scrolling independent of the line count
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void SessionLogList::addLines(const std::vector<std::string>& lines) {
  model_.append(lines);
  const QModelIndex last = model_.index(model_.rowCount() - 1);
  setCurrentIndex(last);
  scrollTo(last, QAbstractItemView::PositionAtBottom);
}

void SessionLogList::clear() { model_.clear(); }

}  // namespace quillet
