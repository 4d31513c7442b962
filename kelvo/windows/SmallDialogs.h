#pragma once
// The About window (the main window's system-menu entry) and the Help
// window ("Help..."): fixed texts and an OK button.
#include <QDialog>

namespace kelvo {

class CAboutDlg : public QDialog {
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

class CHelpDlg : public QDialog {
 public:
  explicit CHelpDlg(QWidget* parent = nullptr);
};

}  // namespace kelvo
