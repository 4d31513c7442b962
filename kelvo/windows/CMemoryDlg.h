#pragma once
// The memory window: the target's sections read into the main window's
// read-back buffers and listed as 16-byte rows, a row changed, a range
// filled, the buffers written back to the device or saved as S-records.
// Every device action is guarded by the security-key check.
#include <QDialog>
#include <array>

class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace kelvo {

class CManagerDlg;
class CStatusBar1;

class CMemoryDlg : public QDialog {
 public:
  explicit CMemoryDlg(CManagerDlg& main);

  // Checks the key and reads the device; false (after the key check's box)
  // when the window must close at once.
  bool OnInitDialog();
  // OnInitDialog, then the window modally unless it closed at once.
  int run();

  // Handlers.
  void OnReadFromDevice();
  void OnSelectRow();
  void OnModify();
  void OnBlockFill();
  void OnUpdate();
  void OnSaveToFile();

  QListWidget* dumpList() const { return list_; }
  QLineEdit* addressText() const { return address_; }
  QLineEdit* byteText(int index) const { return bytes_.at(static_cast<std::size_t>(index)); }
  CStatusBar1* statusBar() const { return status_; }
  QProgressBar* progressBar() const { return progress_; }
  QPushButton* button(const QString& caption) const;

 private:
  void rebuildList();
  void setProgress(unsigned percent);

  CManagerDlg& main_;
  QListWidget* list_;
  QLineEdit* address_;
  std::array<QLineEdit*, 16> bytes_{};
  CStatusBar1* status_;
  QProgressBar* progress_;
};

}  // namespace kelvo
