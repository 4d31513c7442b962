// The main window's menu bar: the File items (the configuration file's
// handlers come from the configuration layer), the firmware-update request,
// the ways out, the Configure, Log and Help menus.
#include <QMenuBar>

#include "quillet/core/QuilletApp.h"
#include "quillet/core/frmAddWait.h"
#include "quillet/core/frmMain.h"
#include "quillet/core/frmSaveBatch.h"

namespace quillet {

namespace {
constexpr const char* kHelpFile = "ZODEREZAVER.EZA";
constexpr int kHelpCommand = 15;
constexpr const char* kNoDongleMessage =
    "There is no USB connection to a working dongle.  Firmware update mode cannot be set.";
constexpr const char* kUpdateModeQuestion =
    "Are you sure you want to set the dongle to firmware update mode?  This operation cannot be undone.";
constexpr const char* kUpdateModeSetMessage =
    "Dongle firmware update mode has been set.\nUse the Kelvo Manager application to\nupdate the dongle firmware.";
constexpr const char* kSaveBeforeExitQuestion = "Save configuration before exiting?";
constexpr const char* kSaveBeforeExitTitle = "Last Chance to Save";

void run(const std::function<void()>& handler) {
  if (handler) handler();
}
}  // namespace

void frmMain::buildMenus() {
  QMenu* menuFile = menuBar()->addMenu("&File");
  itemOpen = menuFile->addAction("&Open...");
  itemOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  itemSave = menuFile->addAction("&Save");
  itemSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  itemSaveAs = menuFile->addAction("Save &As...");
  itemUpdateDongle = menuFile->addAction("Set Firmware &Update Mode...");
  menuFile->addSeparator();
  itemExit = menuFile->addAction("&Exit");
  connect(itemOpen, &QAction::triggered, this, [this] { itemOpen_Click(); });
  connect(itemSave, &QAction::triggered, this, [this] { itemSave_Click(); });
  connect(itemSaveAs, &QAction::triggered, this, [this] { itemSaveAs_Click(); });
  connect(itemUpdateDongle, &QAction::triggered, this, [this] { itemUpdateDongle_Click(); });
  connect(itemExit, &QAction::triggered, this, [this] { itemExit_Click(); });

  QMenu* menuTools = menuBar()->addMenu("Co&nfigure");
  itemPortOptions = menuTools->addAction("Edit &Configuration...");
  connect(itemPortOptions, &QAction::triggered, this, [this] { itemPortOptions_Click(); });

  QMenu* menuLog = menuBar()->addMenu("&Log");
  itemSaveLog = menuLog->addAction("&Save");
  itemSaveLogAs = menuLog->addAction("Save &As...");
  itemClearLog = menuLog->addAction("&Clear");
  connect(itemSaveLog, &QAction::triggered, this, [this] { cmdSaveLogSingle_Click(); });
  connect(itemSaveLogAs, &QAction::triggered, this, [this] { itemSaveLogAs_Click(); });
  connect(itemClearLog, &QAction::triggered, this, [this] { cmdClearLogSingle_Click(); });

  QMenu* itemHelp = menuBar()->addMenu("&Help");
  itemQuilletHelp = itemHelp->addAction("Help &Topics...");
  itemHelp->addSeparator();
  itemAbout = itemHelp->addAction("&About Quillet...");
  connect(itemQuilletHelp, &QAction::triggered, this, [this] { itemQuilletHelp_Click(); });
  connect(itemAbout, &QAction::triggered, this, [this] { itemAbout_Click(); });
}

// ---------------------------------------------------------------- File

void frmMain::itemOpen_Click() { run(app_.openConfigurationFile); }
void frmMain::itemSave_Click() { run(app_.saveConfigurationFile); }
void frmMain::itemSaveAs_Click() { run(app_.saveConfigurationFileAs); }

void frmMain::itemUpdateDongle_Click() {
  // Only the adapter carries the request: without it, or with the parallel
  // port chosen, nothing is asked or sent.
  const bool adapterPath = g_.USBConnected && app_.engineLinks.usbChosen && app_.engineLinks.usbChosen();
  platform::Dialogs& dialogs = *app_.platform.dialogs;
  if (!adapterPath) {
    dialogs.message(kNoDongleMessage);
    return;
  }
  if (dialogs.messageBox(kUpdateModeQuestion, {}, platform::MsgButtons::YesNo, platform::MsgIcon::None) !=
      platform::MsgAnswer::Yes)
    return;
  g_.FirmwareUpdateRequest = true;
  g_.resizeWordToSend(g_.SPIWordLength);
  SendSPI();
  // A frame that went out took the request. One refused before its frame
  // has said why; the request must not ride on a later transfer.
  if (g_.FirmwareUpdateRequest) {
    g_.FirmwareUpdateRequest = false;
    return;
  }
  dialogs.message(kUpdateModeSetMessage);
}

// ---------------------------------------------------------------- the ways out

void frmMain::askToSaveBeforeExit() {
  if (exitQuestionAsked_) return;
  exitQuestionAsked_ = true;
  if (g_.ConfigChanged != g_.FlagOn) return;
  if (app_.platform.dialogs->messageBox(kSaveBeforeExitQuestion, kSaveBeforeExitTitle, platform::MsgButtons::YesNo,
                                        platform::MsgIcon::Question) == platform::MsgAnswer::Yes)
    itemSave_Click();
}

void frmMain::itemExit_Click() {
  cmdStopContinuous_Click();
  // Asked while the dialogs still hold the settings in force: unloading the
  // configuration dialog puts its last applied copies back.
  askToSaveBeforeExit();
  app_.adapter.shutDown();
  app_.addWaitForm.unload();
  app_.saveBatchForm.unload();
  if (app_.configDialog) app_.configDialog->unload();
  app_.mainForm.unload();
}

void frmMain::Form_Unload(int&) {
  // Runs waiting further down the stack stop at their next look, even while
  // the question is open.
  app_.ending = true;
  askToSaveBeforeExit();
  app_.End();
}

// ---------------------------------------------------------------- Configure, Help

void frmMain::itemPortOptions_Click() {
  cmdStopContinuous_Click();
  app_.configDialog->show();
}

void frmMain::itemQuilletHelp_Click() {
  cmdStopContinuous_Click();
  app_.platform.dialogs->help(kHelpFile, kHelpCommand);
}

void frmMain::itemAbout_Click() {
  cmdStopContinuous_Click();
  run(app_.showAboutBox);
}

}  // namespace quillet
