// The dialog's load and unload, its defaults, OK and Cancel, and the
// handlers of its controls.
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include "quillet/config/frmConfigureSPI.h"
#include "quillet/core/NumberText.h"
#include "quillet/core/ParallelSetup.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/core/SessionLogList.h"
#include "quillet/core/frmMain.h"

namespace quillet {

frmMain& frmConfigureSPI::mainWindow() { return app_.mainForm.get(); }

// The qualified name is needed: unqualified, the call would find this member again and recurse.
Integer frmConfigureSPI::ConvertPin(const std::string& pin) { return quillet::ConvertPin(pin); }

// A text the list does not hold leaves the current item as it was, since findText gives -1.
void frmConfigureSPI::selectText(QComboBox* box, const std::string& text) {
  const int index = box->findText(QString::fromStdString(text));
  if (index >= 0) box->setCurrentIndex(index);
}

// An index of -1 is passed on and clears the selection; anything past the list's end is ignored,
// so a saved index from a longer list leaves the box unchanged.
void frmConfigureSPI::selectIndex(QComboBox* box, int index) {
  if (index >= -1 && index < box->count()) box->setCurrentIndex(index);
}

// Types are 1-based and clamped to 1..8, so 0 picks the first tab and 12 the last; the handler is
// called directly so the picture frame and SelectedSPITypeTab follow the tab.
void frmConfigureSPI::selectSpiTypeTab(int type) {
  TabStripSPItype->setCurrentIndex(std::clamp(type, 1, 8) - 1);
  TabStripSPItype_Click();
}

// ---------------------------------------------------------------- load, unload

void frmConfigureSPI::Form_Load() {
  // The first page is selected and its handler run so its frame shows and SelectedConfigTab
  // matches.
  TabStripConfig->setCurrentIndex(0);
  TabStripConfig_Click();

  cmbPortsAvailable->clear();
  // Only the first address slot keeps a value; the port list and hard-code boxes stay disabled
  // until Btn_ParallelPort_Click finds ports again.
  g_.LPTAddress[0] = 0x378;
  g_.LPTAddress[1] = 0;
  g_.LPTAddress[2] = 0;
  g_.ParallelPortFound = false;
  // Forgotten ports are no longer used: a backend that holds one lets it go.
  if (app_.platform.port) app_.platform.port->releaseClaims();
  cmbPortsAvailable->setEnabled(false);
  for (auto& [i, box] : chkHardCodeLPT) box->setEnabled(false);

  // At start-up the controls get their defaults; later loads restore the saved copies through
  // cmdCancel_Click, which hides the dialog, so it is shown again after.
  if (g_.StartingUp == g_.FlagOn) {
    SetDefaults();
  } else {
    cmdCancel_Click();
    show();
  }
}

// Unloading restores the controls from the saved copies and hides the dialog, as Cancel does.
void frmConfigureSPI::Form_Unload(int&) { cmdCancel_Click(); }

void frmConfigureSPI::closeEvent(QCloseEvent* event) {
  // The close always goes ahead; the host's unload runs only when a dialog host exists.
  event->accept();
  if (app_.configDialog) app_.configDialog->unload();
}

// Escape works as the Cancel button.
void frmConfigureSPI::reject() { cmdCancel_Click(); }

// ---------------------------------------------------------------- defaults, OK, Cancel

void frmConfigureSPI::SetDefaults() {
  txtPartName->setText("Generic");
  for (auto& [i, box] : chkHardCodeLPT) box->setChecked(false);
  cmbSPIWordLength->setEditText("8");
  optBinary->setChecked(true);
  ChkSerialPort->setChecked(true);
  selectText(cmbCS, "2");
  selectText(cmbDI, "3");
  selectText(cmbDO, "12");
  selectText(cmbCLK, "4");
  optMSBfirst->setChecked(true);
  optCSnegative->setChecked(true);
  optDIpolarity_pos->setChecked(true);
  optDOpolarity_pos->setChecked(true);
  // The type tab follows g_.SPIType rather than a fixed type.
  selectSpiTypeTab(g_.SPIType);
  // Each row's handler runs so its name and assignment hide to match the cleared box; -1 leaves no
  // assignment chosen.
  for (int i = 0; i < 5; ++i) {
    chkDataPinEnable[i]->setChecked(false);
    txtDataPinName[i]->setText(QString("Data %1").arg(i));
    cmbDataPinAssignment[i]->setCurrentIndex(-1);
    chkDataPinEnable_Click(i);
  }
  for (int i = 0; i < 4; ++i) {
    chkControlPinEnable[i]->setChecked(false);
    txtControlPinName[i]->setText(QString("Control %1").arg(i));
    cmbControlPinAssignment[i]->setCurrentIndex(-1);
    chkControlPinEnable_Click(i);
  }
  // The handler sets g_.EnableLog and enables the main form's session-log controls.
  chkEnableLog->setChecked(true);
  chkEnableLog_Click();
  optLogFixedNumber->setChecked(true);
  txtMessageLimit->setText("5");
  frmMain& main = mainWindow();
  main.txtHexWordToSend->clear();
  main.lblHexWordReceived->clear();
}

void frmConfigureSPI::cmdOK_Click() {
  cmdApply_Click();
  // When the apply did not leave ApplySucceeded at FlagOn, the dialog stays open with the entered
  // values.
  if (copies_.ApplySucceeded == g_.FlagOn) hide();
}

// Every control is put back from copies_ and the dialog hidden; Globals change only through the
// SPI-type handler.
void frmConfigureSPI::cmdCancel_Click() {
  const ConfigCopies& c = copies_;
  txtPartName->setText(QString::fromStdString(c.SavedPartName));
  cmbSPIWordLength->setEditText(QString::fromStdString(c.SavedWordLength));
  selectText(cmbCS, c.SavedCSpin);
  selectText(cmbDI, c.SavedDIpin);
  selectText(cmbDO, c.SavedDOpin);
  selectText(cmbCLK, c.SavedCLKpin);

  (c.SavedCSnegative ? optCSnegative : optCSpositive)->setChecked(true);
  (c.SavedDIpositive ? optDIpolarity_pos : optDIpolarity_neg)->setChecked(true);
  (c.SavedDOpositive ? optDOpolarity_pos : optDOpolarity_neg)->setChecked(true);

  // "Type 2" to "Type 8" name their tab; anything else stands for type 1.
  int type = 1;
  const std::string& caption = c.SavedSPITypeCaption;
  // "Type 5" gives 5; "Type 1", "Type 9", "Type 10" or an empty caption give 1.
  if (caption.size() == 6 && caption.starts_with("Type ") && caption[5] >= '2' && caption[5] <= '8')
    type = caption[5] - '0';
  selectSpiTypeTab(type);

  (c.SavedBinaryMode ? optBinary : optHex)->setChecked(true);
  (c.SavedMSBFirst ? optMSBfirst : optLSBfirst)->setChecked(true);

  const auto limitOn = [this](bool on) {
    lblMessageLimit->setEnabled(on);
    txtMessageLimit->setEnabled(on);
  };
  // A set fixed-number flag wins over the other two; forever is checked before off, and with no
  // flag set the fixed-number option is chosen, its limit taken from g_.MessageLimit.
  if (!c.SavedLogFixedNumber && c.SavedLogForever) {
    optLogForever->setChecked(true);
    limitOn(false);
  } else if (!c.SavedLogFixedNumber && c.SavedLogOff) {
    optLogOff->setChecked(true);
    limitOn(false);
  } else {
    optLogFixedNumber->setChecked(true);
    txtMessageLimit->setText(QString::fromStdString(numberWithLeadingBlank(g_.MessageLimit)));
    limitOn(true);
  }

  // Shared by the data and control rows; names and assignments show only where the saved enable
  // flag is nonzero, as the row handlers would set them.
  const auto restoreRows = [](int rows, auto& enable, auto& name, auto& assignment, const auto& savedEnable,
                              const auto& savedName, const auto& savedAssignment) {
    for (int i = 0; i < rows; ++i) {
      enable[i]->setChecked(savedEnable[i] != 0);
      name[i]->setText(QString::fromStdString(savedName[i]));
      selectIndex(assignment[i], savedAssignment[i]);
      name[i]->setVisible(savedEnable[i] != 0);
      assignment[i]->setVisible(savedEnable[i] != 0);
    }
  };
  restoreRows(5, chkDataPinEnable, txtDataPinName, cmbDataPinAssignment, c.SavedDataEnable, c.SavedDataName,
              c.SavedDataAssignment);
  restoreRows(4, chkControlPinEnable, txtControlPinName, cmbControlPinAssignment, c.SavedControlEnable,
              c.SavedControlName, c.SavedControlAssignment);

  // Boxes 0, 1 and 2 take the saved flags named 3BC, 378 and 278, in that order.
  chkHardCodeLPT[0]->setChecked(c.SavedHardCode3BC != 0);
  chkHardCodeLPT[1]->setChecked(c.SavedHardCode378 != 0);
  chkHardCodeLPT[2]->setChecked(c.SavedHardCode278 != 0);
  // A port list shorter than when the index was saved leaves the box unchanged.
  selectIndex(cmbPortsAvailable, c.SavedPortIndex);

  hide();
}

// ---------------------------------------------------------------- transport and port

void frmConfigureSPI::applyLayout(DialogLayout layout) {
  // The bit-order, chip-select, DI, DO and SPI-type frames show in both layouts, and the three
  // "disabled" labels are hidden in both.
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

void frmConfigureSPI::chkSerialPort_Click() {
  // Checked: words up to 40 bits, the baud frame shown, hard-code boxes cleared, the adapter
  // started; unchecked with no parallel port found, no control changes.
  if (ChkSerialPort->isChecked()) {
    lblSPIBitRange->setText("(Anything between 1 and 40)");
    frameSPIBaudRate->show();
    for (auto& [i, box] : chkHardCodeLPT) box->setChecked(false);
    mainWindow().Start_USB();
  } else if (g_.ParallelPortFound) {
    applyLayout(DialogLayout::Parallel);
    frameSPIBaudRate->hide();
    lblSPIBitRange->setText("(Anything between 1 and 160)");
  }
}

// The boxes act as a radio group that may be all off: checking box 1 clears 0 and 2 and disables
// the port list; unchecking it re-enables the list.
void frmConfigureSPI::chkHardCodeLPT_Click(int index) {
  cmbPortsAvailable->setEnabled(true);
  if (chkHardCodeLPT.at(index)->isChecked())
    for (auto& [i, box] : chkHardCodeLPT)
      if (i != index) box->setChecked(false);
  for (auto& [i, box] : chkHardCodeLPT)
    if (box->isChecked()) cmbPortsAvailable->setEnabled(false);
}

void frmConfigureSPI::Btn_ParallelPort_Click() {
  PortDetection found;
  // Without a port backend nothing is detected, and the message shows only if no port had been
  // found before.
  if (app_.platform.port) {
    found = DetectParallelPorts(g_, *app_.platform.port);
  } else {
    found.showNotDetected = !g_.ParallelPortFound;
  }
  cmbPortsAvailable->clear();
  for (const std::string& entry : found.entries) {
    cmbPortsAvailable->setEnabled(true);
    // The box whose index is the port's number, where there is one.
    const int port = entry[3] - '0';
    if (chkHardCodeLPT.count(port)) chkHardCodeLPT[port]->setEnabled(true);
    cmbPortsAvailable->addItem(QString::fromStdString(entry));
    cmbPortsAvailable->setCurrentIndex(0);
  }
  if (found.showNotDetected) app_.platform.dialogs->message(kNotDetectedMessage);
}

// ---------------------------------------------------------------- pages and options

void frmConfigureSPI::TabStripConfig_Click() {
  // Tab indexes are 0-based, frames and SelectedConfigTab 1-based; reselecting the same tab does
  // nothing, and the old frame is hidden only when one exists for it.
  const int n = TabStripConfig->currentIndex() + 1;
  if (n == g_.SelectedConfigTab) return;
  FrameConfig.at(n)->show();
  if (FrameConfig.count(g_.SelectedConfigTab)) FrameConfig[g_.SelectedConfigTab]->hide();
  g_.SelectedConfigTab = static_cast<Integer>(n);
}

void frmConfigureSPI::TabStripSPItype_Click() {
  // Same scheme as the configuration pages, for the SPI-type pictures and SelectedSPITypeTab.
  const int n = TabStripSPItype->currentIndex() + 1;
  if (n == g_.SelectedSPITypeTab) return;
  frameSPIpicture.at(n)->show();
  if (frameSPIpicture.count(g_.SelectedSPITypeTab)) frameSPIpicture[g_.SelectedSPITypeTab]->hide();
  g_.SelectedSPITypeTab = static_cast<Integer>(n);
}

void frmConfigureSPI::chkEnableLog_Click() {
  const bool on = chkEnableLog->isChecked();
  frameDataLogging->setVisible(on);
  // The flag changes at once, without an apply, which is why Save takes it from Globals.
  g_.EnableLog = on ? g_.FlagOn : g_.FlagOff;
  frmMain& main = mainWindow();
  for (QWidget* w : std::initializer_list<QWidget*>{
           main.lstSessionLogSingle, main.lstSessionLogMult, main.cmdSaveLogSingle, main.cmdSaveLogMult,
           main.cmdClearLogSingle, main.cmdClearLogMult, main.frameSessionLogSingle, main.frameSessionLogMult})
    w->setEnabled(on);
}

void frmConfigureSPI::chkDataPinEnable_Click(int index) {
  const bool on = chkDataPinEnable.at(index)->isChecked();
  txtDataPinName.at(index)->setVisible(on);
  cmbDataPinAssignment.at(index)->setVisible(on);
}

void frmConfigureSPI::chkControlPinEnable_Click(int index) {
  const bool on = chkControlPinEnable.at(index)->isChecked();
  txtControlPinName.at(index)->setVisible(on);
  cmbControlPinAssignment.at(index)->setVisible(on);
}

void frmConfigureSPI::optLogFixedNumber_Click() {
  // Enabled only while this option is checked; forever and off always disable the limit.
  const bool on = optLogFixedNumber->isChecked();
  lblMessageLimit->setEnabled(on);
  txtMessageLimit->setEnabled(on);
}

void frmConfigureSPI::optLogForever_Click() {
  lblMessageLimit->setEnabled(false);
  txtMessageLimit->setEnabled(false);
}

void frmConfigureSPI::optLogOff_Click() { optLogForever_Click(); }

// Options 0 to 3 give codes 0, 64, 128 and 192, at once and without an apply.
void frmConfigureSPI::SPIBaudRate_Click(int index) { g_.SPIBaudCode = static_cast<Integer>(index * 64); }

}  // namespace quillet
