#pragma once
// A list box of log lines that stays fast at tens of thousands of lines:
// appending a line and selecting the last one cost the same at any size.
#include <QAbstractListModel>
#include <QListView>
#include <string>
#include <vector>

namespace quillet {

class LogLinesModel final : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override;
  void append(const std::vector<std::string>& lines);
  void clear();
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

class SessionLogList final : public QListView {
 public:
  explicit SessionLogList(QWidget* parent = nullptr);
  // Adds the lines at the end and selects the last line.
  void addLines(const std::vector<std::string>& lines);
  void addLine(const std::string& line) { addLines({line}); }
  void clear();
  int count() const { return model_.rowCount(); }
  int selectedIndex() const { return currentIndex().isValid() ? currentIndex().row() : -1; }
  const std::vector<std::string>& lines() const { return model_.lines(); }

 private:
  LogLinesModel model_;
};

}  // namespace quillet
