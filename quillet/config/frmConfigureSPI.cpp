#include "quillet/config/frmConfigureSPI.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include "quillet/core/QuilletApp.h"
#include "quillet/core/Twips.h"
#include "quillet/core/frmMain.h"

namespace quillet {

frmConfigureSPI::frmConfigureSPI(QuilletApp& app) : app_(app), g_(app.g) {
  setWindowTitle("Configure SPI");
  ChkSerialPort = new QCheckBox("Use USB instead of Parallel Port", this);
  ChkSerialPort->setGeometry(twipRect(240, 240, 4000, 315));
  lblLPTaddress = new QLabel("LPT Address", this);
  cmbPortsAvailable = new QComboBox(this);
  for (int i = 0; i < 3; ++i) chkHardCodeLPT[i] = new QCheckBox(this);
  auto frame = [this](const char* caption) { return new QGroupBox(caption, this); };
  framePortPins = frame("Port Pins");
  frameSPIBitOrder = frame("SPI Bit Order");
  frameCS = frame("CS");
  frameDI = frame("DI");
  frameDO = frame("DO");
  frameSPItype = frame("SPI Type");
  frameStandardPins = frame("Standard Pins");
  frameOpenCollectorPins = frame("Open Collector Pins");
  frameUSBExtraPins = frame("USB Extra Pins");
  frameSPIBaudRate = frame("SPI Clock Rate");
  lblPortDisabled = new QLabel(this);
  lblSPIPinsDisabled = new QLabel(this);
  lblExtraPinsDisabled = new QLabel(this);
  lblSPIBitRange = new QLabel("(Anything between 1 and 160)", this);
  frameUSBExtraPins->hide();
  connect(ChkSerialPort, &QCheckBox::stateChanged, this, [this] { chkSerialPort_Click(); });
}

void frmConfigureSPI::Form_Load() { g_.ParallelPortFound = false; }

void frmConfigureSPI::Form_Unload(int& cancel) {}

void frmConfigureSPI::closeEvent(QCloseEvent* event) {
  event->accept();
  app_.configDialog->unload();
}

void frmConfigureSPI::chkSerialPort_Click() {
  if (ChkSerialPort->isChecked()) {
    lblSPIBitRange->setText("(Anything between 1 and 40)");
    frameSPIBaudRate->show();
    for (auto& [i, box] : chkHardCodeLPT) box->setChecked(false);
    app_.mainForm.get().Start_USB();
  } else if (g_.ParallelPortFound) {
    applyLayout(DialogLayout::Parallel);
    frameSPIBaudRate->hide();
    lblSPIBitRange->setText("(Anything between 1 and 160)");
  }
}

void frmConfigureSPI::applyLayout(DialogLayout layout) {
  const bool usb = layout == DialogLayout::Usb;
  lblLPTaddress->setEnabled(!usb);
  cmbPortsAvailable->setEnabled(!usb);
  for (auto& [i, box] : chkHardCodeLPT) box->setEnabled(!usb);
  framePortPins->setVisible(!usb);
  for (QGroupBox* f : {frameSPIBitOrder, frameCS, frameDI, frameDO, frameSPItype}) f->show();
  frameStandardPins->setVisible(!usb);
  frameOpenCollectorPins->setVisible(!usb);
  frameUSBExtraPins->setVisible(usb);
  for (QLabel* l : {lblPortDisabled, lblSPIPinsDisabled, lblExtraPinsDisabled}) l->hide();
}

void frmConfigureSPI::SetDefaults() {}

void frmConfigureSPI::cmdApply_Click() {
  g_.SPIWordLength = 8;
  g_.ConfiguredSPIWordLength = 8;
  g_.resizeWordToSend(8);
}

ConfigDialogHost::ConfigDialogHost(QuilletApp& app) : host_([&app] { return new frmConfigureSPI(app); }) {}

void ConfigDialogHost::touch() { host_.get(); }
void ConfigDialogHost::hide() { host_.hide(); }
void ConfigDialogHost::unload() { host_.unload(); }
bool ConfigDialogHost::loaded() const { return host_.loaded(); }
bool ConfigDialogHost::usbChecked() { return form().ChkSerialPort->isChecked(); }

void ConfigDialogHost::checkUsbAndRunClick() {
  frmConfigureSPI& f = form();
  {
    const QSignalBlocker quiet(f.ChkSerialPort);
    f.ChkSerialPort->setChecked(true);
  }
  f.chkSerialPort_Click();
}

void ConfigDialogHost::uncheckAndDisableUsb() {
  frmConfigureSPI& f = form();
  f.ChkSerialPort->setChecked(false);
  f.ChkSerialPort->setEnabled(false);
}

void ConfigDialogHost::applyLayout(DialogLayout layout) { form().applyLayout(layout); }
void ConfigDialogHost::SetDefaults() { form().SetDefaults(); }
void ConfigDialogHost::cmdApply_Click() { form().cmdApply_Click(); }

}  // namespace quillet
