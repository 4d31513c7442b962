// The apply: the dialog's controls become the program-wide configuration,
// over the adapter, the parallel port, or with neither.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include "quillet/config/frmConfigureSPI.h"
#include "quillet/core/ParallelPort.h"
#include "quillet/core/ParallelSetup.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/core/SessionLogList.h"
#include "quillet/core/SimpleCombo.h"
#include "quillet/core/SpiEngine.h"
#include "quillet/core/frmMain.h"

namespace quillet {

namespace {

// Option buttons are stored the way ConfigCopies keeps them: -1 when selected, 0 when not.
Integer optionValue(const QRadioButton* option) { return option->isChecked() ? -1 : 0; }
// Check boxes are stored as 1 or 0.
Integer checkValue(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }
std::string textOf(const QLineEdit* box) { return box->text().toStdString(); }
std::string textOf(const QComboBox* box) { return box->currentText().toStdString(); }

// Boxes 0, 1 and 2 are the same three that takeParallelCopies saves as 3BC, 378 and 278; map::at
// throws if any of them is missing.
std::array<bool, 3> hardCodeBoxes(const std::map<int, QCheckBox*>& boxes) {
  return {boxes.at(0)->isChecked(), boxes.at(1)->isChecked(), boxes.at(2)->isChecked()};
}

// Fills N extra-pin rows from the three control maps, which must each hold keys 0 to N-1. A row's
// pin is overwritten only when its combo has a selection (index not -1), so with no selection the
// row keeps the pin it already had.
template <size_t N>
void readExtraPins(std::array<ParallelPinChoice::Extra, N>& rows, const std::map<int, QCheckBox*>& enable,
                   const std::map<int, QLineEdit*>& name, const std::map<int, QComboBox*>& assignment) {
  for (size_t i = 0; i < N; ++i) {
    rows[i].enabled = enable.at(i)->isChecked();
    rows[i].name = textOf(name.at(i));
    if (assignment.at(i)->currentIndex() >= 0) rows[i].pin = textOf(assignment.at(i));
  }
}

}  // namespace

// ApplySucceeded is cleared first, so any path that refuses and returns early leaves it off; only
// applyTail sets it again. lengthChanged_ is reset so applyTail sees only this apply's change of
// length.
void frmConfigureSPI::cmdApply_Click() {
  copies_.ApplySucceeded = g_.FlagOff;
  lengthChanged_ = false;
  const WordLengthEntry entry = readWordLength(textOf(cmbSPIWordLength));
  switch (chooseApplyPath(ChkSerialPort->isChecked(), g_)) {
    case ApplyPath::Adapter:
      // A refused path returns before the start-up copies and applyTail, so the dialog keeps its
      // controls and nothing else is updated.
      if (!applyAdapterPath(entry)) return;
      break;
    case ApplyPath::Parallel:
      if (!applyParallelPath(entry)) return;
      break;
    case ApplyPath::NoTransport:
      applyNoTransportPath(entry);
      break;
  }
  // Whatever the transport, Cancel's copies exist from the start-up apply
  // on, so a first Cancel never loads blank controls.
  if (g_.StartingUp == g_.FlagOn) {
    takeCopies();
    takeLogCopies();
    takeParallelCopies();
  }
  applyTail();
}

// ---------------------------------------------------------------- the three paths

bool frmConfigureSPI::applyAdapterPath(const WordLengthEntry& entry) {
  // The nine adapter extra-pin check boxes choose the pin names. The main window's rows and their
  // levels are updated before any refusal below, so they follow the boxes even when the apply is
  // then refused.
  std::array<bool, 9> checked{};
  for (int i = 0; i < 9; ++i) checked[i] = Check.at(i)->isChecked();
  const std::vector<std::string> pins = adapterExtraPinNames(checked);
  fillExtraPinRows(pins);
  showExtraPinLevels(pins, true);

  // A refusal is an optional message; when none is returned, entry.length holds a value, which the
  // dereference below relies on.
  if (const auto refusal = wordLengthRefusal(entry, g_.MaxHexWordLength)) {
    app_.platform.dialogs->message(*refusal);
    return false;
  }
  const Integer length = *entry.length;
  // Cancel on the quick-command warning refuses the apply with no further message.
  if (!askQuickCommandWarning(length)) return false;
  // Over the USB adapter a word longer than the binary limit is refused outright, where the
  // parallel path switches to hex instead.
  if (aboveBinaryLimit(entry)) {
    app_.platform.dialogs->message(kUsbTooLongMessage);
    return false;
  }
  // Type 8 would put mode 7, the adapter's irreversible firmware-update
  // mode, into every frame: refused here, so the dialog stays open, rather
  // than accepted and then refused by every send.
  if (g_.SelectedSPITypeTab == 8) {
    app_.platform.dialogs->message(kType8OnUsbMessage);
    return false;
  }
  // The length is applied first, then part name and type, and each set of copies is taken straight
  // after the settings it mirrors: main copies after name and type, log copies after the log
  // policy.
  applyWordLengthStep(length);
  applyPartNameAndType();
  takeCopies();
  applyLogPolicy();
  takeLogCopies();
  applyLevels();
  // HexMode is 0 for Binary entry and 1 for Hex.
  g_.HexMode = optBinary->isChecked() ? 0 : 1;
  return true;
}

bool frmConfigureSPI::applyParallelPath(const WordLengthEntry& entry) {
  // The chosen pins are read into one ParallelPinChoice before anything is checked, so a refusal
  // changes no global.
  ParallelPinChoice choice;
  choice.cs = textOf(cmbCS);
  choice.di = textOf(cmbDI);
  choice.dataOut = textOf(cmbDO);
  choice.clk = textOf(cmbCLK);
  readExtraPins(choice.data, chkDataPinEnable, txtDataPinName, cmbDataPinAssignment);
  readExtraPins(choice.control, chkControlPinEnable, txtControlPinName, cmbControlPinAssignment);
  const std::array<bool, 3> hardCode = hardCodeBoxes(chkHardCodeLPT);
  // The check is also told whether a port is selected in the list and whether the dialog is
  // currently shown.
  if (const auto refusal =
          CheckParallelPins(choice, hardCode, cmbPortsAvailable->currentIndex() >= 0, !isHidden())) {
    app_.platform.dialogs->message(*refusal);
    return false;
  }
  if (const auto refusal = wordLengthRefusal(entry, g_.MaxHexWordLength)) {
    app_.platform.dialogs->message(*refusal);
    return false;
  }
  const Integer length = *entry.length;
  // The quick-command warning and the Binary-to-Hex question come only when the length differs
  // from the configured one.
  if (changesConfiguredLength(g_, length)) {
    if (!askQuickCommandWarning(length)) return false;
    if (optBinary->isChecked() && aboveBinaryLimit(entry)) {
      // Cancel stops the apply before any setting is written; OK switches the dialog and HexMode
      // to hex.
      const auto answer = app_.platform.dialogs->messageBox(kHexQuestion, kWarningTitle, platform::MsgButtons::OKCancel,
                                                            platform::MsgIcon::Exclamation);
      if (answer == platform::MsgAnswer::Cancel) return false;
      optHex->setChecked(true);
      g_.HexMode = 1;
    }
  }
  applyWordLengthStep(length);

  applyPartNameAndType();
  // ConvertPin turns each chosen pin name into the bit the port code uses.
  g_.CSpinBit = ConvertPin(choice.cs);
  g_.DIpinBit = ConvertPin(choice.di);
  g_.DOpinBit = ConvertPin(choice.dataOut);
  g_.CLKpinBit = ConvertPin(choice.clk);
  // The clock is always driven 1 for high and 0 for low on the parallel port, whatever the
  // polarity options say.
  g_.CLKHighLevel = 1;
  g_.CLKLowLevel = 0;
  applyLevels();

  // This is reached with Binary still chosen when the length was not changed, so no question was
  // asked. For example, reapplying a 48-bit word with Binary selected only gives the notice and
  // switches to hex.
  if (optBinary->isChecked() && aboveBinaryLimit(entry)) {
    app_.platform.dialogs->message(kHexNotice);
    optHex->setChecked(true);
    g_.HexMode = 1;
  } else {
    g_.HexMode = optBinary->isChecked() ? 0 : 1;
  }

  // The main window's extra rows are named after the enabled data rows, then the enabled control
  // rows, each in row order; disabled rows leave no gap.
  std::vector<std::string> pins;
  for (const auto& row : choice.data)
    if (row.enabled) pins.push_back(row.name);
  for (const auto& row : choice.control)
    if (row.enabled) pins.push_back(row.name);
  fillExtraPinRows(pins);

  takeCopies();
  applyLogPolicy();
  takeLogCopies();
  // The pin tables are set from the same choice that passed CheckParallelPins, and the parallel
  // copies are taken just after them.
  SetPortPinTables(g_, choice);
  takeParallelCopies();

  // The base address changes only when ParallelBaseAddress returns one; otherwise the previous
  // LPTBaseAddress stays. It is told whether the port list is enabled, what is selected in it, and
  // the three hard-code boxes.
  if (const auto base = ParallelBaseAddress(g_, !cmbPortsAvailable->testAttribute(Qt::WA_Disabled),
                                            textOf(cmbPortsAvailable), hardCode))
    g_.LPTBaseAddress = *base;
  // Resting levels are set only after the pin bits, levels and base address they depend on.
  SetRestingLevels(g_);
  // The data port is driven only when a parallel-port backend exists; makePortIo can give none.
  if (app_.platform.port) ToggleDataPort(g_, *app_.platform.port);
  // The levels shown come from the parallel state just applied, after the rows have been renamed.
  showExtraPinLevels(pins, false);
  return true;
}

void frmConfigureSPI::applyNoTransportPath(const WordLengthEntry& entry) {
  // With no transport, a refused length is dropped without a message and nothing is applied; this
  // function has no way to report a refusal.
  if (wordLengthRefusal(entry, g_.MaxHexWordLength)) return;
  // Safe to dereference: no refusal means the entry has a length.
  applyWordLengthStep(*entry.length);
  // Binary entry has 40 bit buttons: a longer word is entered in hex. The
  // entry mode always follows what the dialog shows, so a later apply at 40
  // bits or fewer takes its Binary/Hex choice again.
  if (aboveBinaryLimit(entry)) optHex->setChecked(true);
  g_.HexMode = optBinary->isChecked() ? 0 : 1;
}

// ---------------------------------------------------------------- steps

bool frmConfigureSPI::askQuickCommandWarning(Integer length) {
  // The warning depends on the configuration, the new length and how many quick commands the main
  // window's list holds; when it is not needed the apply goes on.
  if (!quickCommandWarningNeeded(g_, length, mainWindow().cmbMasterQCList->count())) return true;
  // Any answer but Cancel lets the apply go on.
  return app_.platform.dialogs->messageBox(kQuickCommandWarning, kWarningTitle, platform::MsgButtons::OKCancel,
                                           platform::MsgIcon::Exclamation) != platform::MsgAnswer::Cancel;
}

void frmConfigureSPI::applyWordLengthStep(Integer length) {
  frmMain& main = mainWindow();
  // applyWordLength reports whether the configured length changed. Only then are the main window's
  // command and log lists cleared and the single word reset to all zeros, since they were built
  // for the old length.
  lengthChanged_ = applyWordLength(g_, length);
  if (lengthChanged_) {
    main.cmbMasterQCList->clear();
    main.lstCommandsAvailable->clear();
    main.lstCommandsToSend->clear();
    main.lstSessionLogMult->clear();
    main.lstSessionLogSingle->clear();
    main.cmdAll0Single_Click();
  }
  // The bit columns are redrawn on every apply, changed length or not.
  main.showBitColumns(g_.SPIWordLength);
}

// At start-up the configuration is not marked changed and the configuration nag label stays as it
// is; any later apply does both.
void frmConfigureSPI::applyPartNameAndType() {
  const bool startingUp = g_.StartingUp == g_.FlagOn;
  if (!startingUp) g_.ConfigChanged = g_.FlagOn;
  g_.PartName = textOf(txtPartName);
  // The running type and the configured type both take the selected tab.
  g_.SPIType = g_.SelectedSPITypeTab;
  g_.ConfiguredSPIType = g_.SelectedSPITypeTab;
  frmMain& main = mainWindow();
  // The main title is the part name with " Quillet" after it, e.g. "X" becomes "X Quillet".
  main.labelMainTitle->setText(QString::fromStdString(g_.PartName + " Quillet"));
  if (!startingUp) main.lblConfigNag->hide();
}

// Each active/idle or one/zero pair is set complementary, e.g. CS positive gives active 1 and idle
// 0, and CS negative gives active 0 and idle 1.
void frmConfigureSPI::applyLevels() {
  g_.MSBFirst = optMSBfirst->isChecked() ? g_.FlagOn : g_.FlagOff;
  const bool csHigh = optCSpositive->isChecked();
  g_.CSActiveLevel = csHigh ? 1 : 0;
  g_.CSIdleLevel = csHigh ? 0 : 1;
  const bool diHigh = optDIpolarity_pos->isChecked();
  g_.DIOneLevel = diHigh ? 1 : 0;
  g_.DIZeroLevel = diHigh ? 0 : 1;
  const bool doHigh = optDOpolarity_pos->isChecked();
  g_.DOOneLevel = doHigh ? 1 : 0;
  g_.DOZeroLevel = doHigh ? 0 : 1;
}

void frmConfigureSPI::applyLogPolicy() {
  // Only Log Off turns continuous logging off. With Log Off chosen, MessageLimit keeps its
  // previous value, since neither branch below runs.
  g_.ContinuousLogOn = optLogOff->isChecked() ? g_.FlagOff : g_.FlagOn;
  if (optLogForever->isChecked()) g_.MessageLimit = g_.LogCapacity;
  // The fixed number is read from the text box through messageLimitValue, which is also given the
  // log capacity.
  if (optLogFixedNumber->isChecked()) g_.MessageLimit = messageLimitValue(textOf(txtMessageLimit), g_.LogCapacity);
}

void frmConfigureSPI::applyTail() {
  frmMain& main = mainWindow();
  // An apply that keeps the configured length keeps the composed word.
  if (lengthChanged_ || g_.StartingUp == g_.FlagOn)
    main.AdjustSPILabels();
  else
    main.relayoutKeepingWord();
  // The optional tabs are rebuilt from scratch and added in the order Strand, Tessel, CorvinC,
  // PelmarC, Halder, which differs from the file order used in takeAppliedSettings.
  main.ResetTabs();
  if (CheckEnableStrand->isChecked()) main.AddStrandTab();
  if (CheckEnableTessel->isChecked()) main.AddTesselTab();
  if (CheckEnableCorvinC->isChecked()) main.AddCorvinCTab();
  if (CheckEnablePelmarC->isChecked()) main.AddPelmarCTab();
  if (CheckEnableHalder->isChecked()) main.AddHalderTab();
  // Success is set before the applied settings are recorded, and this is reached only after a path
  // has not refused.
  copies_.ApplySucceeded = g_.FlagOn;
  takeAppliedSettings();
}

// ---------------------------------------------------------------- extra-pin rows

void frmConfigureSPI::fillExtraPinRows(const std::vector<std::string>& names) {
  frmMain& main = mainWindow();
  // Every row's six widgets are hidden first, so rows left over from a longer earlier list
  // disappear.
  for (int r = 0; r < kExtraPinRows; ++r)
    for (QWidget* w : std::initializer_list<QWidget*>{main.lblPinName.at(r), main.cmdToggleHigh.at(r),
                                                      main.cmdToggleLow.at(r), main.lblSetNow.at(r),
                                                      main.optSetHighNow.at(r), main.optSetLowNow.at(r)})
      w->hide();
  // Only as many rows as there are names are shown, and never more than kExtraPinRows; any names
  // beyond that are dropped.
  for (int r = 0; r < static_cast<int>(names.size()) && r < kExtraPinRows; ++r) {
    const QString name = QString::fromStdString(names[r]);
    main.lblPinName[r]->setText(name);
    main.lblPinName[r]->show();
    // The label text was just set to the name, so both tooltips name the same pin.
    main.cmdToggleHigh[r]->setToolTip("Click to set " + main.lblPinName[r]->text() + " high in 'Commands To Send'");
    main.cmdToggleLow[r]->setToolTip("Click to set " + main.lblPinName[r]->text() + " low in 'Commands To Send'");
    main.cmdToggleHigh[r]->show();
    main.cmdToggleLow[r]->show();
    main.lblSetNow[r]->setText(name);
    main.lblSetNow[r]->show();
    main.optSetHighNow[r]->setToolTip("Click to set " + name + " high");
    main.optSetLowNow[r]->setToolTip("Click to set " + name + " low");
    main.optSetHighNow[r]->show();
    main.optSetLowNow[r]->show();
    // Every row's options read "High" and "Low": a screen reader hears the
    // row's pin with them.
    for (QWidget* w : std::initializer_list<QWidget*>{main.optSetHighNow[r], main.cmdToggleHigh[r]})
      w->setAccessibleName(name + " High");
    for (QWidget* w : std::initializer_list<QWidget*>{main.optSetLowNow[r], main.cmdToggleLow[r]})
      w->setAccessibleName(name + " Low");
    // The row's frame holds its options; on the parallel port too, or the
    // row would stay out of sight.
    main.frameSetNowButtons[r]->show();
  }
}

void frmConfigureSPI::showExtraPinLevels(const std::vector<std::string>& names, bool adapter) {
  frmMain& main = mainWindow();
  // Each row's option is set from the adapter or the parallel pin state. Both options are
  // signal-blocked because checking one unchecks the other, and neither change should run the
  // handlers that set a pin.
  for (int r = 0; r < static_cast<int>(names.size()) && r < kExtraPinRows; ++r) {
    const bool high = adapter ? adapterPinIsHigh(g_, names[r]) : parallelPinIsHigh(g_, names[r]);
    const QSignalBlocker quietHigh(main.optSetHighNow[r]);
    const QSignalBlocker quietLow(main.optSetLowNow[r]);
    (high ? main.optSetHighNow[r] : main.optSetLowNow[r])->setChecked(true);
  }
}

// ---------------------------------------------------------------- copies for Cancel

void frmConfigureSPI::takeCopies() {
  // Cancel's copies of the main controls. The SPI type is saved as the tab's caption, not its
  // index.
  ConfigCopies& c = copies_;
  c.SavedPartName = textOf(txtPartName);
  c.SavedWordLength = textOf(cmbSPIWordLength);
  c.SavedCSpin = textOf(cmbCS);
  c.SavedDIpin = textOf(cmbDI);
  c.SavedDOpin = textOf(cmbDO);
  c.SavedCLKpin = textOf(cmbCLK);
  c.SavedCSnegative = optionValue(optCSnegative);
  c.SavedDIpositive = optionValue(optDIpolarity_pos);
  c.SavedDOpositive = optionValue(optDOpolarity_pos);
  c.SavedSPITypeCaption = TabStripSPItype->tabText(TabStripSPItype->currentIndex()).toStdString();
  c.SavedBinaryMode = optionValue(optBinary);
  c.SavedMSBFirst = optionValue(optMSBfirst);
}

void frmConfigureSPI::takeLogCopies() {
  // Each of the three log options is kept as -1 or 0, so exactly the selected one reads -1.
  copies_.SavedLogOff = optionValue(optLogOff);
  copies_.SavedLogForever = optionValue(optLogForever);
  copies_.SavedLogFixedNumber = optionValue(optLogFixedNumber);
}

void frmConfigureSPI::takeAppliedSettings() {
  ConfigSettings& s = copies_.Applied;
  // The settings recorded here are what a saved configuration file holds.
  s.partName = textOf(txtPartName);
  // File order: Strand, Tessel, CorvinC, Halder, PelmarC.
  const QCheckBox* tabs[] = {CheckEnableStrand, CheckEnableTessel, CheckEnableCorvinC, CheckEnableHalder,
                             CheckEnablePelmarC};
  // Tab enables follow this file order, not the order applyTail adds the tabs in.
  for (size_t i = 0; i < s.enableTab.size(); ++i) s.enableTab[i] = checkValue(tabs[i]);
  // The word length is the configured value in the globals, not the combo's text.
  s.wordLength = std::to_string(g_.ConfiguredSPIWordLength);
  for (int i = 0; i < 3; ++i) s.hardCodeLPT[i] = checkValue(chkHardCodeLPT.at(i));
  s.binaryMode = optBinary->isChecked();
  s.serialMode = checkValue(ChkSerialPort);
  s.pins = {textOf(cmbCS), textOf(cmbDI), textOf(cmbDO), textOf(cmbCLK)};
  s.positive = {optCSpositive->isChecked(), optDIpolarity_pos->isChecked(), optDOpolarity_pos->isChecked()};
  s.msbFirst = optMSBfirst->isChecked();
  // Types are counted from 1: the tab at index 7 gives type 8.
  s.spiType = static_cast<Integer>(TabStripSPItype->currentIndex() + 1);
  // The nine extra pins are the five data rows then the four control rows: i 0 to 4 are data rows
  // 0 to 4, and i 5 to 8 are control rows 0 to 3, so i = 6 is control row 1.
  for (int i = 0; i < 9; ++i) {
    const bool data = i < 5;
    const int row = data ? i : i - 5;
    s.extraPins[i].enabled = checkValue((data ? chkDataPinEnable : chkControlPinEnable).at(row));
    s.extraPins[i].name = textOf((data ? txtDataPinName : txtControlPinName).at(row));
    s.extraPins[i].assignment = textOf((data ? cmbDataPinAssignment : cmbControlPinAssignment).at(row));
  }
  s.enableLog = checkValue(chkEnableLog);
  s.logOption = {optLogOff->isChecked(), optLogForever->isChecked(), optLogFixedNumber->isChecked()};
  s.messageLimit = textOf(txtMessageLimit);
  // The baud code comes from the globals, not from a control read here.
  s.baudCode = g_.SPIBaudCode;
}

void frmConfigureSPI::takeParallelCopies() {
  ConfigCopies& c = copies_;
  for (int i = 0; i < 5; ++i) {
    c.SavedDataEnable[i] = checkValue(chkDataPinEnable.at(i));
    c.SavedDataName[i] = textOf(txtDataPinName.at(i));
    // Assignments are saved as list positions, -1 for no selection.
    c.SavedDataAssignment[i] = static_cast<Integer>(cmbDataPinAssignment.at(i)->currentIndex());
  }
  for (int i = 0; i < 4; ++i) {
    c.SavedControlEnable[i] = checkValue(chkControlPinEnable.at(i));
    c.SavedControlName[i] = textOf(txtControlPinName.at(i));
    c.SavedControlAssignment[i] = static_cast<Integer>(cmbControlPinAssignment.at(i)->currentIndex());
  }
  c.SavedHardCode3BC = checkValue(chkHardCodeLPT.at(0));
  c.SavedHardCode378 = checkValue(chkHardCodeLPT.at(1));
  c.SavedHardCode278 = checkValue(chkHardCodeLPT.at(2));
  // The port index is -1 when no port is selected.
  c.SavedPortIndex = static_cast<Integer>(cmbPortsAvailable->currentIndex());
}

}  // namespace quillet
