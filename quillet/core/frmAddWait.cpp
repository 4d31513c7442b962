/*
 * Builds the modeless Add Wait dialog as a child of the main window when that window is loaded. OK
 * hands the typed time and chosen unit to addWaitLine. A refusal shows its message and leaves the
 * dialog open. An accepted line is appended to the main window's Commands To Send list and the
 * dialog hides. Closing the window unloads it through app_.addWaitForm.
 */
#include "quillet/core/frmAddWait.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "quillet/core/CommandList.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/core/Twips.h"
#include "quillet/core/frmMain.h"

namespace quillet {

// With no main window loaded the parent is null and the dialog stands as its own top-level window.
frmAddWait::frmAddWait(QuilletApp& app) : QWidget(app.mainForm.ifLoaded(), Qt::Dialog), app_(app) {
  setWindowTitle(" Add Wait");
  lblWaitTime = new QLabel("Wait Time:", this);
  lblWaitTime->setGeometry(twipRect(240, 300, 1200, 300));
  txtWaitTime = new QLineEdit(this);
  txtWaitTime->setGeometry(twipRect(1440, 240, 1320, 360));
  lblWaitTime->setBuddy(txtWaitTime);
  txtWaitTime->setAccessibleName("Wait Time");
  cmbUnits = new QComboBox(this);
  cmbUnits->setGeometry(twipRect(2880, 240, 1080, 360));
  cmbUnits->addItems({"ms", "s", "min", "hrs", "days"});
  cmbUnits->setToolTip("Select the units for the wait interval");
  cmbUnits->setAccessibleName("Units");
  cmdOK = new QPushButton("OK", this);
  cmdOK->setGeometry(twipRect(960, 840, 1200, 420));
  cmdOK->setToolTip("Add the wait interval to 'Commands To Send'");
  cmdCancel = new QPushButton("Cancel", this);
  cmdCancel->setGeometry(twipRect(2400, 840, 1200, 420));
  cmdCancel->setToolTip("Cancel and return to Quillet");
  setFixedSize(twips(4200), twips(1500));
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  // Enter in the time field goes through the key handler with 13, which runs OK.
  connect(txtWaitTime, &QLineEdit::returnPressed, this, [this] { txtWaitTime_KeyPress(13); });
}

void frmAddWait::Form_Load() {
  txtWaitTime->clear();
  // Each load starts with an empty time and seconds as the unit.
  cmbUnits->setCurrentText("s");
}

void frmAddWait::Form_Unload(int&) {}

void frmAddWait::cmdOK_Click() {
  const AddWaitLine added = addWaitLine(txtWaitTime->text().toStdString(), cmbUnits->currentText().toStdString());
  if (added.refusal) {
    app_.platform.dialogs->message(waitRefusalMessage(*added.refusal));
    return;
  }
  // With no main window loaded, the accepted line goes nowhere, but the dialog still hides.
  if (frmMain* main = app_.mainForm.ifLoaded()) main->lstCommandsToSend->addItem(QString::fromStdString(added.line));
  hide();
}

void frmAddWait::cmdCancel_Click() { hide(); }

void frmAddWait::txtWaitTime_KeyPress(int keyAscii) {
  if (keyAscii == 13) cmdOK_Click();
}

void frmAddWait::closeEvent(QCloseEvent* event) {
  // The close box unloads it: the next showing starts afresh.
  event->accept();
  // Only the instance that app_.addWaitForm holds is unloaded; a stray copy just closes.
  if (app_.addWaitForm.ifLoaded() == this) app_.addWaitForm.unload();
}

}  // namespace quillet
