#pragma once
// The Setup window: the eight bytes of the security key that the memory
// window checks against the device, typed, blanked or loaded from a
// firmware file. The key lives only in the main window.
#include <QDialog>
#include <array>

#include "kelvo/formats/SecurityKey.h"

class QLineEdit;

namespace kelvo {

class CManagerDlg;

class CSetupDlg : public QDialog {
 public:
  explicit CSetupDlg(CManagerDlg& main);

  void OnInitDialog();  // the main window's key into the texts; empty while it is unset
  void OnBlankKey();
  void OnLoadKey();
  // Stores the eight bytes and closes; all eight empty clear the key. Some
  // empty: "Security Key byte N is empty!" (caption "Error") for the first
  // of them, and the window stays open.
  void OnOK();

  QLineEdit* keyText(int index) const { return texts_.at(static_cast<std::size_t>(index)); }

 private:
  void showKey(const SecurityKey& key);

  CManagerDlg& main_;
  std::array<QLineEdit*, 8> texts_{};
};

}  // namespace kelvo
