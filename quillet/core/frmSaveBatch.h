#pragma once
// " Save Batch": keeps Commands To Send as a named batch, a new one or one
// overwritten after a question. Modeless; Save and Cancel only hide it, so
// the name typed last stays until its window is closed.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillet {

class QuilletApp;

class frmSaveBatch final : public QWidget {
  Q_OBJECT

 public:
  explicit frmSaveBatch(QuilletApp& app);

  void Form_Load();
  void Form_Unload(int& cancel);
  void cmdSave_Click();
  void cmdCancel_Click();
  void txtBatchName_KeyPress(int keyAscii);

  QLabel* lblBatchName = nullptr;
  QLineEdit* txtBatchName = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QuilletApp& app_;
};

}  // namespace quillet
