#pragma once
// A list box of log lines that stays fast at tens of thousands of lines:
// appending lines and selecting the last one cost the same at any size, and
// painting touches only the rows on screen.
#include <QAbstractScrollArea>
#include <string>
#include <vector>

namespace quillet {

class SessionLogList final : public QAbstractScrollArea {
 public:
  explicit SessionLogList(QWidget* parent = nullptr);
  // Adds the lines at the end, selects the last line and scrolls it into view.
  void addLines(const std::vector<std::string>& lines);
  void addLine(const std::string& line) { addLines({line}); }
  void clear();
  int count() const { return static_cast<int>(lines_.size()); }
  int selectedIndex() const { return selected_; }
  void setSelectedIndex(int index);
  const std::vector<std::string>& lines() const { return lines_; }
  // Counts the clears, so that whoever keeps a row number can tell it is gone.
  unsigned generation() const { return generation_; }
  // A row's place in the viewport; empty when the row is not on screen.
  QRect rowRect(int row) const;
  // The row at a viewport position, -1 for none.
  int rowAt(QPoint position) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int rowHeight() const;
  int visibleRows() const;
  void updateScrollRange();
  void scrollToRow(int row);
  // Tells a screen reader, when one listens, that the rows changed.
  void announceRows();

  std::vector<std::string> lines_;
  int selected_ = -1;
  unsigned generation_ = 0;
};

}  // namespace quillet
