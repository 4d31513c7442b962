#pragma once
// The configuration dialog: transport, pins, polarities, SPI type, bit
// order, word length, clock rate, log policy and device tabs.
#include <QDialog>
#include <map>

#include "quillet/core/ConfigDialogLink.h"
#include "quillet/core/FormHost.h"
#include "quillet/core/Globals.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

namespace quillet {

class QuilletApp;

class frmConfigureSPI : public QDialog {
  Q_OBJECT

 public:
  explicit frmConfigureSPI(QuilletApp& app);

  void Form_Load();
  void Form_Unload(int& cancel);

  void chkSerialPort_Click();
  void SetDefaults();
  void cmdApply_Click();
  void applyLayout(DialogLayout layout);

  QCheckBox* ChkSerialPort = nullptr;
  QLabel* lblLPTaddress = nullptr;
  QComboBox* cmbPortsAvailable = nullptr;
  std::map<int, QCheckBox*> chkHardCodeLPT;
  QGroupBox* framePortPins = nullptr;
  QGroupBox* frameSPIBitOrder = nullptr;
  QGroupBox* frameCS = nullptr;
  QGroupBox* frameDI = nullptr;
  QGroupBox* frameDO = nullptr;
  QGroupBox* frameSPItype = nullptr;
  QGroupBox* frameStandardPins = nullptr;
  QGroupBox* frameOpenCollectorPins = nullptr;
  QGroupBox* frameUSBExtraPins = nullptr;
  QGroupBox* frameSPIBaudRate = nullptr;
  QLabel* lblPortDisabled = nullptr;
  QLabel* lblSPIPinsDisabled = nullptr;
  QLabel* lblExtraPinsDisabled = nullptr;
  QLabel* lblSPIBitRange = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QuilletApp& app_;
  Globals& g_;
};

// The dialog as the main window and start-up see it: loaded on first touch,
// unloaded by its close box, reloaded fresh on the next touch.
class ConfigDialogHost final : public ConfigDialogLink {
 public:
  explicit ConfigDialogHost(QuilletApp& app);
  frmConfigureSPI& form() { return host_.get(); }
  frmConfigureSPI* ifLoaded() const { return host_.ifLoaded(); }

  void touch() override;
  void hide() override;
  void unload() override;
  bool loaded() const override;
  bool usbChecked() override;
  void checkUsbAndRunClick() override;
  void uncheckAndDisableUsb() override;
  void applyLayout(DialogLayout layout) override;
  bool logForeverSelected() override { return false; }
  void SetDefaults() override;
  void cmdApply_Click() override;

 private:
  FormHost<frmConfigureSPI> host_;
};

}  // namespace quillet
