#pragma once
// "Add Wait": appends a "* Wait <time> <unit>" line to Commands To Send.
// Modeless; OK and Cancel only hide it, so it shows the last entries the
// next time, until its window is closed.
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillet {

class QuilletApp;

class frmAddWait final : public QWidget {
  Q_OBJECT

 public:
  explicit frmAddWait(QuilletApp& app);

  void Form_Load();
  void Form_Unload(int& cancel);
  void cmdOK_Click();
  void cmdCancel_Click();
  void txtWaitTime_KeyPress(int keyAscii);

  QLabel* lblWaitTime = nullptr;
  QLineEdit* txtWaitTime = nullptr;
  QComboBox* cmbUnits = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QuilletApp& app_;
};

}  // namespace quillet
