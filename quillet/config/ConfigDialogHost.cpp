/*
 * Owns the configuration dialog and the About box, and wires the app's About and
 * configuration-file callbacks to them. Each form is built by its factory only when first needed.
 * Cancel's copies stay with the host, so they outlive a closed dialog window. The other methods
 * let callers drive the dialog's controls and apply without reaching into the form.
 */
#include "quillet/config/frmConfigureSPI.h"

#include <QCheckBox>
#include <QRadioButton>

#include "quillet/core/QuilletApp.h"
#include "quillet/core/frmMain.h"

namespace quillet {

// Both factories capture this. The dialog is given the host's copies_ by reference, so a newly
// built dialog sees the last apply's copies.
ConfigDialogHost::ConfigDialogHost(QuilletApp& app)
    : app_(app),
      host_([&app, this] { return new frmConfigureSPI(app, copies_); }),
      about_([&app, this] { return new frmAbout(app, about_); }),
      fileMenu_(app, *this) {
  // These callbacks capture this, so the host must outlive the app's use of them.
  app.showAboutBox = [this] { showAboutBox(); };
  app.openConfigurationFile = [this] { fileMenu_.itemOpen_Click(); };
  app.saveConfigurationFile = [this] { fileMenu_.itemSave_Click(); };
  app.saveConfigurationFileAs = [this] { fileMenu_.itemSaveAs_Click(); };
}

void ConfigDialogHost::showAboutBox() {
  frmAbout& about = about_.get();
  // Centred on the main window, modeless.
  if (const frmMain* main = app_.mainForm.ifLoaded())
    about.move(main->frameGeometry().center() - about.rect().center());
  about.show();
  about.raise();
  about.activateWindow();
}

// Builds the dialog if needed without showing it.
void ConfigDialogHost::touch() { host_.get(); }
void ConfigDialogHost::hide() { host_.hide(); }
void ConfigDialogHost::show() {
  host_.show();
  host_.get().raise();
  host_.get().activateWindow();
}
void ConfigDialogHost::unload() { host_.unload(); }
bool ConfigDialogHost::loaded() const { return host_.loaded(); }
bool ConfigDialogHost::usbChecked() { return form().ChkSerialPort->isChecked(); }
bool ConfigDialogHost::logForeverSelected() { return form().optLogForever->isChecked(); }

void ConfigDialogHost::checkUsbAndRunClick() {
  frmConfigureSPI& f = form();
  {
    // The signal is blocked so that checking the box does not run the click handler through its
    // signal, and the handler then runs exactly once, explicitly.
    const QSignalBlocker quiet(f.ChkSerialPort);
    f.ChkSerialPort->setChecked(true);
  }
  f.chkSerialPort_Click();
}

void ConfigDialogHost::uncheckAndDisableUsb() {
  frmConfigureSPI& f = form();
  // Unlike checkUsbAndRunClick, this is not signal-blocked, so any handler connected to the box
  // still runs.
  f.ChkSerialPort->setChecked(false);
  f.ChkSerialPort->setEnabled(false);
}

void ConfigDialogHost::selectSpiTypeTab(int type) { form().selectSpiTypeTab(type); }

void ConfigDialogHost::applyLayout(DialogLayout layout) { form().applyLayout(layout); }
void ConfigDialogHost::SetDefaults() { form().SetDefaults(); }
void ConfigDialogHost::cmdApply_Click() { form().cmdApply_Click(); }

}  // namespace quillet
