/*
 * Builds the Save Batch dialog as a window owned by the main form and stores the main form's
 * Commands To Send lines under the name typed. Save, Enter in the name box and Cancel end by
 * hiding the dialog, except a Save made while the main form is not loaded, which returns without
 * hiding. Only closing the window unloads it, through the app's save-batch form holder. A save
 * marks the configuration changed, then either overwrites the batch of that name or creates one,
 * adds its name to the main form's batches and selects it.
 */
#include "quillet/core/frmSaveBatch.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "quillet/core/BatchStore.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/core/Twips.h"
#include "quillet/core/frmMain.h"

namespace quillet {

// The parent is the main form when it is loaded, else null; Qt::Dialog gives the widget its own
// window.
frmSaveBatch::frmSaveBatch(QuilletApp& app) : QWidget(app.mainForm.ifLoaded(), Qt::Dialog), app_(app) {
  setWindowTitle(" Save Batch");
  lblBatchName = new QLabel("Enter a name for the batch:", this);
  lblBatchName->setGeometry(twipRect(240, 180, 3720, 300));
  txtBatchName = new QLineEdit(this);
  txtBatchName->setGeometry(twipRect(240, 540, 3720, 360));
  lblBatchName->setBuddy(txtBatchName);
  txtBatchName->setAccessibleName("Batch name");
  cmdSave = new QPushButton("Save", this);
  cmdSave->setGeometry(twipRect(720, 1080, 1200, 420));
  cmdSave->setToolTip("Save the batch and return to Quillet");
  cmdCancel = new QPushButton("Cancel", this);
  cmdCancel->setGeometry(twipRect(2280, 1080, 1200, 420));
  cmdCancel->setToolTip("Cancel without saving and return to Quillet");
  setFixedSize(twips(4200), twips(1740));
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  // Enter reaches Save through the key-press handler with code 13, the only code it acts on.
  connect(txtBatchName, &QLineEdit::returnPressed, this, [this] { txtBatchName_KeyPress(13); });
}

void frmSaveBatch::Form_Load() { txtBatchName->clear(); }

void frmSaveBatch::Form_Unload(int&) {}

void frmSaveBatch::cmdSave_Click() {
  platform::Dialogs& dialogs = *app_.platform.dialogs;
  const std::string name = txtBatchName->text().toStdString();
  // An empty name saves nothing: the user is told, and the dialog hides.
  if (name.empty()) {
    dialogs.message(kNoBatchNameMessage);
    hide();
    return;
  }
  frmMain* main = app_.mainForm.ifLoaded();
  if (!main) return;
  int target = 0;
  // Each batch already holding this name needs its own Yes, and any answer but Yes hides the
  // dialog unsaved. target keeps the last match and stays 0 when none matched.
  for (int b : main->lstBatchList.findAll(name)) {
    if (dialogs.messageBox(kOverwriteBatchQuestion, {}, platform::MsgButtons::YesNo, platform::MsgIcon::Exclamation) !=
        platform::MsgAnswer::Yes) {
      hide();
      return;
    }
    target = b;
  }
  Globals& g = app_.g;
  g.ConfigChanged = g.FlagOn;
  const auto lines = main->commandsToSendLines();
  // A match inside the list is overwritten in place; with no match, a new batch is made and
  // appended.
  if (target != 0 && target <= main->lstBatchList.count()) {
    main->lstBatchList.overwrite(target, name, lines);
  } else {
    main->lstBatchList.create(name, lines);
    main->appendBatchName(name);
    // Choosing it loads the same lines back into Commands To Send.
    main->chooseBatchItem(main->cmbBatches->count() - 1);
  }
  hide();
}

void frmSaveBatch::cmdCancel_Click() { hide(); }

void frmSaveBatch::txtBatchName_KeyPress(int keyAscii) {
  if (keyAscii == 13) cmdSave_Click();
}

void frmSaveBatch::closeEvent(QCloseEvent* event) {
  event->accept();
  // Only the instance the app currently holds is unloaded, so closing any other window of this
  // class leaves the held form alone.
  if (app_.saveBatchForm.ifLoaded() == this) app_.saveBatchForm.unload();
}

}  // namespace quillet
