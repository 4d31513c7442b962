/*
 * Starts COM with the joined command line, stops early for the server switches, and otherwise runs
 * the main window modally and then reports that the program should end.
 */
#include "kelvo/windows/CManagerApp.h"

#include "kelvo/windows/CManagerDlg.h"

namespace kelvo {

bool CManagerApp::InitInstance(const std::vector<std::string>& arguments) {
  if (!InitComServer(com_, JoinCommandLine(arguments))) return false;
  if (StartedAsServer(arguments)) return true;
  CManagerDlg dialog(platform_);
  if (runMainWindow) {
    runMainWindow(dialog);
  } else {
    dialog.show();
    dialog.OnInitDialog();
    dialog.exec();
  }
  return false;
}

void CManagerApp::ExitInstance() { com_.finish(); }

}  // namespace kelvo
