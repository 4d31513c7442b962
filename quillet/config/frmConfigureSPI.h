#pragma once
// The configuration dialog: part name, word length, display format,
// transport and port address, device tabs, SPI pins, polarities, bit order,
// SPI type, adapter clock rate, extra pins and log policy, on four pages.
// Apply and OK turn the controls into the program-wide configuration; Cancel
// puts back the copies of the last successful apply.
#include <QDialog>
#include <map>
#include <string>

#include "quillet/config/ConfigCopies.h"
#include "quillet/config/ConfigFileMenu.h"
#include "quillet/config/ConfigRules.h"
#include "quillet/config/frmAbout.h"
#include "quillet/core/ConfigDialogLink.h"
#include "quillet/core/FormHost.h"
#include "quillet/core/Globals.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace quillet {

class QuilletApp;
class SpiTypePicture;
class frmMain;

class frmConfigureSPI : public QDialog {
  Q_OBJECT

 public:
  frmConfigureSPI(QuilletApp& app, ConfigCopies& copies);

  // Public operations.
  void chkEnableLog_Click();
  void chkHardCodeLPT_Click(int index);
  void chkSerialPort_Click();
  void cmdApply_Click();
  static Integer ConvertPin(const std::string& pin);
  void TabStripSPItype_Click();
  void SetDefaults();
  // Selects tab `type` of TabStripSPItype and runs its click handler.
  void selectSpiTypeTab(int type);

  // Handlers.
  void chkControlPinEnable_Click(int index);
  void chkDataPinEnable_Click(int index);
  void cmdCancel_Click();
  void cmdOK_Click();
  void Btn_ParallelPort_Click();
  void Form_Load();
  void Form_Unload(int& cancel);
  void optLogFixedNumber_Click();
  void optLogForever_Click();
  void optLogOff_Click();
  void SPIBaudRate_Click(int index);
  void TabStripConfig_Click();

  // The adapter or the parallel-port arrangement of the controls.
  void applyLayout(DialogLayout layout);

  // Outside the pages.
  QPushButton* cmdApply = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QTabBar* TabStripConfig = nullptr;
  std::map<int, QGroupBox*> FrameConfig;  // 1..4

  // Page 1, General.
  QGroupBox* framePartName = nullptr;
  QLineEdit* txtPartName = nullptr;
  QLabel* lblPartNameExample = nullptr;
  QGroupBox* frameFormat = nullptr;
  QLabel* lblSPIWordLength = nullptr;
  QComboBox* cmbSPIWordLength = nullptr;
  QLabel* lblSPIBitRange = nullptr;
  QLabel* lblFormat = nullptr;
  QRadioButton* optBinary = nullptr;
  QRadioButton* optHex = nullptr;
  QGroupBox* frameLPTPorts = nullptr;
  QCheckBox* ChkSerialPort = nullptr;
  QPushButton* Btn_ParallelPort = nullptr;
  QLabel* lblLPTaddress = nullptr;
  QComboBox* cmbPortsAvailable = nullptr;
  QLabel* lblOR = nullptr;
  std::map<int, QCheckBox*> chkHardCodeLPT;  // 0..2: &H3BC, &H378, &H278
  QLabel* lblPortDisabled = nullptr;
  QGroupBox* framePartSpecificTabs = nullptr;
  QCheckBox* CheckEnableTessel = nullptr;
  QCheckBox* CheckEnableCorvinC = nullptr;
  QCheckBox* CheckEnablePelmarC = nullptr;
  QCheckBox* CheckEnableStrand = nullptr;
  QCheckBox* CheckEnableHalder = nullptr;

  // Page 2, SPI Pins.
  QGroupBox* framePortPins = nullptr;
  QComboBox* cmbCS = nullptr;
  QComboBox* cmbDI = nullptr;
  QComboBox* cmbDO = nullptr;
  QComboBox* cmbCLK = nullptr;
  QLabel* lblPinNote1 = nullptr;
  QLabel* lblPinNote2 = nullptr;
  QLabel* lblPinNote3 = nullptr;
  QGroupBox* frameCS = nullptr;
  QRadioButton* optCSnegative = nullptr;
  QRadioButton* optCSpositive = nullptr;
  QGroupBox* frameDI = nullptr;
  QRadioButton* optDIpolarity_pos = nullptr;
  QRadioButton* optDIpolarity_neg = nullptr;
  QGroupBox* frameDO = nullptr;
  QRadioButton* optDOpolarity_pos = nullptr;
  QRadioButton* optDOpolarity_neg = nullptr;
  QGroupBox* frameSPIBitOrder = nullptr;
  QRadioButton* optMSBfirst = nullptr;
  QRadioButton* optLSBfirst = nullptr;
  QGroupBox* frameSPItype = nullptr;
  QTabBar* TabStripSPItype = nullptr;
  std::map<int, QWidget*> frameSPIpicture;  // 1..8
  std::map<int, SpiTypePicture*> picSPItype;
  std::map<int, QLabel*> lblSPINoteRead, lblSPINoteToggle, lblSPINotePolarity, lblNonStandard;
  QGroupBox* frameSPIBaudRate = nullptr;
  std::map<int, QRadioButton*> SPIBaudRate;  // 0..3
  QLabel* lblSPIPinsDisabled = nullptr;

  // Page 3, Extra Pins.
  QGroupBox* frameStandardPins = nullptr;
  std::map<int, QCheckBox*> chkDataPinEnable;
  std::map<int, QLineEdit*> txtDataPinName;
  std::map<int, QComboBox*> cmbDataPinAssignment;
  QGroupBox* frameOpenCollectorPins = nullptr;
  std::map<int, QCheckBox*> chkControlPinEnable;
  std::map<int, QLineEdit*> txtControlPinName;
  std::map<int, QComboBox*> cmbControlPinAssignment;
  QGroupBox* frameUSBExtraPins = nullptr;
  std::map<int, QCheckBox*> Check;  // 0..8: Data0-4, Control0-3
  QLabel* ExtraPinLabel = nullptr;
  QLabel* lblExtraPinsDisabled = nullptr;

  // Page 4, Session Log.
  QCheckBox* chkEnableLog = nullptr;
  QGroupBox* frameDataLogging = nullptr;
  QGroupBox* frameLogButtons = nullptr;
  QRadioButton* optLogOff = nullptr;
  QRadioButton* optLogForever = nullptr;
  QRadioButton* optLogFixedNumber = nullptr;
  QLabel* lblMessageLimit = nullptr;
  QLineEdit* txtMessageLimit = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  // Building the pages.
  QWidget* buildGeneralPage();
  QWidget* buildSpiPinsPage();
  QWidget* buildSpiTypeFrame();
  QWidget* buildExtraPinsPage();
  QWidget* buildSessionLogPage();
  QGroupBox* buildExtraPinFrame(const char* caption, const char* stem, const char* note, int rows, const QStringList& pins,
                                std::map<int, QCheckBox*>& enable, std::map<int, QLineEdit*>& name,
                                std::map<int, QComboBox*>& assignment, void (frmConfigureSPI::*click)(int));
  void connectHandlers();

  // The apply's paths and steps.
  bool applyAdapterPath(const WordLengthEntry& entry);
  bool applyParallelPath(const WordLengthEntry& entry);
  void applyNoTransportPath(const WordLengthEntry& entry);
  bool askQuickCommandWarning(Integer length);
  void applyWordLengthStep(Integer length);
  void applyPartNameAndType();
  void applyLevels();
  void applyLogPolicy();
  void applyTail();
  void fillExtraPinRows(const std::vector<std::string>& names);
  void showExtraPinLevels(const std::vector<std::string>& names, bool adapter);
  void takeCopies();
  void takeParallelCopies();
  void takeLogCopies();
  void takeAppliedSettings();

  frmMain& mainWindow();
  static void selectText(QComboBox* box, const std::string& text);
  static void selectIndex(QComboBox* box, int index);

  QuilletApp& app_;
  Globals& g_;
  ConfigCopies& copies_;
  bool lengthChanged_ = false;  // the running apply changed the configured length
};

// The configuration layer as the main window and start-up reach it. The
// dialog is loaded on first touch, unloaded by its close box, loaded afresh
// on the next touch; the copies for Cancel live here, so they outlive the
// window. It also lends the main window the About box and the File menu's
// configuration file.
class ConfigDialogHost final : public ConfigDialogLink {
 public:
  explicit ConfigDialogHost(QuilletApp& app);
  frmConfigureSPI& form() { return host_.get(); }
  frmConfigureSPI* ifLoaded() const { return host_.ifLoaded(); }
  const ConfigCopies& copies() const { return copies_; }
  FormHost<frmAbout>& about() { return about_; }
  ConfigFileMenu& fileMenu() { return fileMenu_; }

  void touch() override;
  void hide() override;
  void show() override;
  void unload() override;
  bool loaded() const override;
  bool usbChecked() override;
  void checkUsbAndRunClick() override;
  void uncheckAndDisableUsb() override;
  void applyLayout(DialogLayout layout) override;
  bool logForeverSelected() override;
  void selectSpiTypeTab(int type) override;
  void SetDefaults() override;
  void cmdApply_Click() override;

 private:
  void showAboutBox();

  QuilletApp& app_;
  ConfigCopies copies_;
  FormHost<frmConfigureSPI> host_;
  FormHost<frmAbout> about_;
  ConfigFileMenu fileMenu_;
};

}  // namespace quillet
