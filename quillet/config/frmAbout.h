#pragma once
// The About box: the program's title, version and build, and a button that
// starts the system-information program found through the registry.
#include <QDialog>
#include <map>
#include <string>

#include "platform/base/Registry.h"
#include "quillet/core/FormHost.h"

class QFrame;
class QLabel;
class QPushButton;

namespace quillet {

class QuilletApp;

inline constexpr const char* kProgramVersion = "5.0.8";  // major.minor.revision

class frmAbout : public QDialog {
  Q_OBJECT

 public:
  frmAbout(QuilletApp& app, FormHost<frmAbout>& host);

  void StartSysInfo();
  bool GetKeyValue(platform::RegistryRoot root, const std::string& keyName, const std::string& valueName,
                   std::string& keyValue);
  void cmdSysInfo_Click();
  void cmdOK_Click();
  void Form_Load();
  void Form_Unload(int& cancel);

  QLabel* picIcon = nullptr;
  QLabel* lblTitle = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* lblBuildNumber = nullptr;
  std::map<int, QFrame*> Line1;  // 0 white, 1 grey
  QLabel* lblDisclaimer = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdSysInfo = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  QuilletApp& app_;
  FormHost<frmAbout>& host_;
};

}  // namespace quillet
