#pragma once
// "Block Fill": the range and the value the memory window fills its
// buffers with.
#include <QDialog>

class QLineEdit;

namespace kelvo {

class CBlockFillDlg : public QDialog {
 public:
  explicit CBlockFillDlg(QWidget* parent = nullptr);

  QLineEdit* startText() const { return start_; }
  QLineEdit* endText() const { return end_; }
  QLineEdit* fillText() const { return fill_; }

 private:
  QLineEdit* start_;
  QLineEdit* end_;
  QLineEdit* fill_;
};

}  // namespace kelvo
