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

  std::vector<std::string> lines_;
  int selected_ = -1;
};

}  // namespace quillet
