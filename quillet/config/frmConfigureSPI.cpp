// The dialog's controls and how they are laid out; the handlers are in
// ConfigHandlers.cpp and the apply in ConfigApply.cpp.
#include "quillet/config/frmConfigureSPI.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "quillet/config/SpiTypePicture.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/core/frmMain.h"

namespace quillet {

namespace {

// A hidden control that keeps its place: pages and rows that come and go
// never resize the dialog or move their neighbours.
template <class W>
W* keepPlace(W* w) {
  // sizePolicy returns a copy, so it is changed and then set back.
  QSizePolicy policy = w->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  w->setSizePolicy(policy);
  return w;
}

// With no parent, the layout that later receives the label becomes its parent.
QLabel* wrapped(const QString& text, QWidget* parent = nullptr) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

// Radio buttons are exclusive only with others that share the same parent widget, so each group of
// options must end up in its own frame.
QRadioButton* option(const char* caption, const char* tip, bool selected = false) {
  auto* button = new QRadioButton(caption);
  button->setToolTip(tip);
  button->setChecked(selected);
  return button;
}

QCheckBox* checkBox(const QString& caption, const char* tip = nullptr) {
  auto* box = new QCheckBox(caption);
  if (tip) box->setToolTip(tip);
  return box;
}

// Adding items to an empty combo box selects the first one, so each list starts on its first pin
// unless a different pin is selected later.
QComboBox* pinList(const QStringList& pins, const char* tip) {
  auto* box = new QComboBox;
  box->addItems(pins);
  box->setToolTip(tip);
  return box;
}

// A frame holding two exclusive options, one above the other.
QGroupBox* optionPair(const char* caption, QRadioButton* first, QRadioButton* second) {
  auto* frame = new QGroupBox(caption);
  auto* layout = new QVBoxLayout(frame);
  layout->addWidget(first);
  layout->addWidget(second);
  layout->addStretch();
  return frame;
}

// It starts hidden, and nothing in this file shows it.
QLabel* disabledNote() {
  auto* label = new QLabel("Disabled");
  label->hide();
  return label;
}

// Data pins serve Chip Select, Data In, Clock and the five standard extra pins; Data Out and the
// open-collector extra pins have their own lists.
const QStringList kDataPins{"2", "3", "4", "5", "6", "7", "8", "9"};
const QStringList kDataOutPins{"7", "12", "13", "15"};
const QStringList kControlPins{"1", "14", "16", "17"};

}  // namespace

frmConfigureSPI::frmConfigureSPI(QuilletApp& app, ConfigCopies& copies)
    : QDialog(app.mainForm.ifLoaded()), app_(app), g_(app.g), copies_(copies) {
  setWindowTitle(" SPI Configuration");

  TabStripConfig = new QTabBar;
  TabStripConfig->setExpanding(false);
  const std::pair<const char*, const char*> tabs[] = {
      {"General", "Configure general options such as the part name, LPT port, and number of SPI bits"},
      {"SPI Pins", "Configure SPI pin assignments and polarities"},
      {"Extra Pins", "Use this tab to configure extra pins on the parallel port"},
      {"Session Log", "Change Session Log options"},
  };
  // addTab returns the new tab's index, which is used to attach its tooltip.
  for (const auto& [caption, tip] : tabs) TabStripConfig->setTabToolTip(TabStripConfig->addTab(caption), tip);

  // The four pages share one place; only the selected one is shown.
  auto* pages = new QWidget;
  // All four page frames go into the same grid cell (0, 0) and overlap. Because keepPlace keeps a
  // hidden frame's size, the cell is as large as the largest page, so switching tabs never resizes
  // the dialog.
  auto* pageStack = new QGridLayout(pages);
  pageStack->setContentsMargins(0, 0, 0, 0);
  // The order must match the tab order: page n is shown by tab index n - 1.
  QWidget* const contents[] = {buildGeneralPage(), buildSpiPinsPage(), buildExtraPinsPage(), buildSessionLogPage()};
  const char* const captions[] = {"What is the name of your part?", "", "Extra Pins", ""};
  // A screen reader reads a frame by its title, an untitled one by the tab
  // that shows it; and the options inside by a name of their own, not by
  // the frame's title.
  const char* const names[] = {"", "SPI Pins", "", "Session Log"};
  const char* const optionNames[] = {"General options", "SPI pin options", "Extra pin options", "Session Log options"};
  // Keys run from 1 to 4 so that FrameConfig matches the 1-based page number stored in
  // g_.SelectedConfigTab.
  for (int n = 1; n <= 4; ++n) {
    auto* frame = keepPlace(new QGroupBox(captions[n - 1]));
    frame->setAccessibleName(names[n - 1]);
    contents[n - 1]->setAccessibleName(optionNames[n - 1]);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(contents[n - 1]);
    FrameConfig[n] = frame;
    pageStack->addWidget(frame, 0, 0);
  }
  // A fresh window shows the page and the SPI type the program last had
  // selected, so that a tab and its page always agree.
  const int page = std::clamp<int>(g_.SelectedConfigTab, 1, 4);
  TabStripConfig->setCurrentIndex(page - 1);
  for (auto& [n, frame] : FrameConfig) frame->setVisible(n == page);

  cmdOK = new QPushButton("OK");
  cmdOK->setToolTip("Apply settings and return to Quillet");
  cmdCancel = new QPushButton("Cancel");
  cmdCancel->setToolTip("Discard changes and return to Quillet");
  cmdApply = new QPushButton("Apply");
  cmdApply->setToolTip("Apply settings");
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  buttons->addStretch();
  // With auto-default off, a button does not become the default when it gets focus, so Enter does
  // not press whichever button was focused last.
  for (QPushButton* b : {cmdOK, cmdCancel, cmdApply}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(90);
    buttons->addWidget(b);
  }

  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  layout->addWidget(TabStripConfig);
  layout->addWidget(pages);
  layout->addSpacing(10);
  layout->addLayout(buttons);
  // The dialog takes its layout's size hint and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Connecting last means none of the selections and check marks made while building fire a
  // handler.
  connectHandlers();
}

QWidget* frmConfigureSPI::buildGeneralPage() {
  framePartName = new QGroupBox("Part Name");
  txtPartName = new QLineEdit("Generic");
  txtPartName->setToolTip("Type the name of your part here");
  lblPartNameExample = wrapped("The name appears in the title of the main window, for example \"Generic Quillet\".");
  auto* nameLayout = new QVBoxLayout(framePartName);
  nameLayout->addWidget(txtPartName);
  nameLayout->addWidget(lblPartNameExample);

  frameFormat = new QGroupBox("Format");
  lblSPIWordLength = new QLabel("Enter the number of bits in each SPI word:");
  cmbSPIWordLength = new QComboBox;
  // The list is editable, so any word length can be typed in; NoInsert keeps typed values out of
  // the list.
  cmbSPIWordLength->setEditable(true);
  cmbSPIWordLength->setInsertPolicy(QComboBox::NoInsert);
  cmbSPIWordLength->addItems({"40", "32", "24", "16", "8"});
  // setEditText only changes the text, so the box shows 8 even though the first item in the list
  // is 40.
  cmbSPIWordLength->setEditText("8");
  cmbSPIWordLength->setToolTip("Choose the number of bits in each SPI word");
  cmbSPIWordLength->setMinimumWidth(80);
  lblSPIBitRange = new QLabel("(Anything between 1 and 160)");
  lblFormat = new QLabel("SPI words should be displayed in:");
  optBinary = option("Binary", "Click to display words in binary format (1's and 0's)", true);
  optHex = option("Hex", "Click to display words in Hexidecimal format");
  // The labels span three columns, and column 2 takes the spare width, so the combo box and the
  // two options stay on the left.
  auto* formatLayout = new QGridLayout(frameFormat);
  formatLayout->addWidget(lblSPIWordLength, 0, 0, 1, 3);
  formatLayout->addWidget(cmbSPIWordLength, 1, 0);
  formatLayout->addWidget(lblSPIBitRange, 1, 1, 1, 2);
  formatLayout->addWidget(lblFormat, 2, 0, 1, 3);
  formatLayout->addWidget(optBinary, 3, 0);
  formatLayout->addWidget(optHex, 3, 1);
  formatLayout->setColumnStretch(2, 1);
  formatLayout->setVerticalSpacing(8);

  frameLPTPorts = new QGroupBox("Port Address");
  ChkSerialPort = checkBox("Use USB instead of Parallel Port");
  // Checked before handlers are connected, so chkSerialPort_Click does not run for this initial
  // state.
  ChkSerialPort->setChecked(true);
  Btn_ParallelPort = new QPushButton("Setup Parallel Port");
  Btn_ParallelPort->setAutoDefault(false);
  lblLPTaddress = new QLabel("Choose from the list below:  (Recommended)");
  cmbPortsAvailable = new QComboBox;
  cmbPortsAvailable->setToolTip("Choose a Parallel Port");
  lblLPTaddress->setBuddy(cmbPortsAvailable);  // read by its caption, not the frame's title
  lblOR = new QLabel("OR");
  // One check box per fixed address, at keys 0 to 2 of chkHardCodeLPT; connectHandlers passes
  // these keys to chkHardCodeLPT_Click.
  const char* fixed[] = {"Always use 0x3BC (Not Recommended)", "Always use 0x378 (Not Recommended)",
                         "Always use 0x278 (Not Recommended)"};
  lblPortDisabled = disabledNote();
  auto* portLayout = new QVBoxLayout(frameLPTPorts);
  portLayout->addWidget(ChkSerialPort);
  auto* setupRow = new QHBoxLayout;
  setupRow->addWidget(Btn_ParallelPort);
  setupRow->addStretch();
  portLayout->addLayout(setupRow);
  portLayout->addSpacing(6);
  portLayout->addWidget(lblLPTaddress);
  portLayout->addWidget(cmbPortsAvailable);
  portLayout->addWidget(lblOR, 0, Qt::AlignHCenter);
  for (int i = 0; i < 3; ++i) {
    chkHardCodeLPT[i] = checkBox(fixed[i]);
    portLayout->addWidget(chkHardCodeLPT[i]);
  }
  portLayout->addWidget(lblPortDisabled);
  portLayout->addStretch();

  framePartSpecificTabs = new QGroupBox("Part Specific Tabs");
  CheckEnableTessel = checkBox("Enable Tessel Tab");
  CheckEnableCorvinC = checkBox("Enable CorvinC Tab");
  CheckEnablePelmarC = checkBox("Enable PelmarC Tab");
  CheckEnableStrand = checkBox("Enable Strand Tab");
  CheckEnableHalder = checkBox("Enable Halder Tab");
  auto* tabsLayout = new QGridLayout(framePartSpecificTabs);
  QCheckBox* const order[] = {CheckEnableTessel, CheckEnableCorvinC, CheckEnablePelmarC, CheckEnableStrand,
                              CheckEnableHalder};
  // Rows of three: k / 3 gives the row and k % 3 the column, so Halder (k = 4) lands in row 1,
  // column 1.
  for (int k = 0; k < 5; ++k) tabsLayout->addWidget(order[k], k / 3, k % 3);

  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(0, 0, 0, 0);
  // Part Name and Format are stacked in column 0, the port frame spans both rows of column 1, and
  // the part-specific tabs run across both columns in row 2. Row 3 takes any spare height.
  grid->addWidget(framePartName, 0, 0);
  grid->addWidget(frameFormat, 1, 0);
  grid->addWidget(frameLPTPorts, 0, 1, 2, 1);
  grid->addWidget(framePartSpecificTabs, 2, 0, 1, 2);
  grid->setRowStretch(3, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  return page;
}

QWidget* frmConfigureSPI::buildSpiPinsPage() {
  framePortPins = new QGroupBox("Pin Assignments");
  cmbCS = pinList(kDataPins, "Choose a pin to use for Chip Select");
  cmbDI = pinList(kDataPins, "Choose a pin to use for Data In");
  cmbDO = pinList(kDataOutPins, "Choose a pin to use for Data Out");
  cmbCLK = pinList(kDataPins, "Choose a pin to use for the SPI clock");
  selectText(cmbCS, "2");
  selectText(cmbDI, "3");
  selectText(cmbDO, "12");
  selectText(cmbCLK, "4");
  auto* pins = new QFormLayout;
  pins->addRow("Chip Select:", cmbCS);
  pins->addRow("Data In:", cmbDI);
  pins->addRow("Data Out:", cmbDO);
  pins->addRow("Clock:", cmbCLK);
  lblPinNote1 = new QLabel("NOTE:");
  QFont bold = lblPinNote1->font();
  bold.setBold(true);
  lblPinNote1->setFont(bold);
  lblPinNote2 = wrapped("The pins are named from the IC's point of view.");
  lblPinNote3 = wrapped("Data In goes into the IC; Data Out comes out of the IC.");
  auto* pinsLayout = new QVBoxLayout(framePortPins);
  pinsLayout->addLayout(pins);
  pinsLayout->addSpacing(6);
  for (QLabel* note : {lblPinNote1, lblPinNote2, lblPinNote3}) pinsLayout->addWidget(note);
  pinsLayout->addStretch();

  // All four rates share this frame as parent and are therefore exclusive; index 0 is 4 MHz and
  // index 3 is 62.5 KHz, and that index is what SPIBaudRate_Click receives.
  frameSPIBaudRate = new QGroupBox("SPI Baud Rate");
  auto* baudLayout = new QVBoxLayout(frameSPIBaudRate);
  const char* rates[] = {"4 MHz", "1 MHz", "500 KHz", "62.5 KHz"};
  for (int i = 0; i < 4; ++i) {
    SPIBaudRate[i] = new QRadioButton(rates[i]);
    baudLayout->addWidget(SPIBaudRate[i]);
  }
  SPIBaudRate[0]->setChecked(true);
  // It is hidden without keepPlace, so while hidden it takes no height in the left column; its
  // width is still counted below.
  frameSPIBaudRate->hide();

  // Defaults: chip select active low, Data In and Data Out high = 1, MSB first.
  optCSnegative =
      option("Low when asserted (CSB)", "Chip Select will remain high while idle and will go low when asserted", true);
  optCSpositive =
      option("High when asserted (CS)", "Chip select will remain low while idle and will go high when asserted");
  frameCS = optionPair("Chip Select", optCSnegative, optCSpositive);
  optDIpolarity_pos =
      option("High = 1 (DI)", "Data In will go high when a 1 is sent and will go low when a 0 is sent", true);
  optDIpolarity_neg = option("Low = 1 (DIB)", "Data In will go low when a 1 is sent and will go high when a 0 is sent");
  frameDI = optionPair("Data In", optDIpolarity_pos, optDIpolarity_neg);
  optDOpolarity_pos =
      option("High = 1 (DO)", "Data Out will show a 1 if the signal is high and a 0 if the signal is low", true);
  optDOpolarity_neg =
      option("Low = 1 (DOB)", "Data Out will show a 1 if the signal is low and a 0 if the signal is high");
  frameDO = optionPair("Data Out", optDOpolarity_pos, optDOpolarity_neg);
  optMSBfirst =
      option("MSB is sent first", "Click to send the most significant bit first and least significant bit last", true);
  optLSBfirst =
      option("LSB is sent first", "Click to send the least significant bit first and most significant bit last");
  frameSPIBitOrder = optionPair("Bit Order", optMSBfirst, optLSBfirst);

  lblSPIPinsDisabled = disabledNote();

  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(0, 0, 0, 0);
  // The pin assignments and the clock rate take turns at the top of the
  // left column, which keeps the width of the wider.
  auto* leftColumn = new QWidget;
  auto* left = new QVBoxLayout(leftColumn);
  left->setContentsMargins(0, 0, 0, 0);
  left->addWidget(framePortPins);
  left->addWidget(frameSPIBaudRate);
  left->addWidget(lblSPIPinsDisabled);
  left->addStretch();
  leftColumn->setMinimumWidth(std::max(framePortPins->sizeHint().width(), frameSPIBaudRate->sizeHint().width()));
  // A 2 x 2 grid: Chip Select and Data In on top, Data Out and Bit Order below.
  auto* levels = new QGridLayout;
  levels->addWidget(frameCS, 0, 0);
  levels->addWidget(frameDI, 0, 1);
  levels->addWidget(frameDO, 1, 0);
  levels->addWidget(frameSPIBitOrder, 1, 1);
  auto* right = new QVBoxLayout;
  right->addLayout(levels);
  right->addWidget(buildSpiTypeFrame());
  right->addStretch();
  grid->addWidget(leftColumn, 0, 0);
  grid->addLayout(right, 0, 1);
  grid->setColumnStretch(1, 1);
  return page;
}

QWidget* frmConfigureSPI::buildSpiTypeFrame() {
  frameSPItype = new QGroupBox("SPI Type");
  TabStripSPItype = new QTabBar;
  TabStripSPItype->setExpanding(false);
  // Without scroll buttons, all eight tabs stay in view instead of scrolling behind arrows.
  TabStripSPItype->setUsesScrollButtons(false);
  for (int n = 1; n <= 8; ++n)
    TabStripSPItype->setTabToolTip(TabStripSPItype->addTab(QString("Type %1").arg(n)), "Click to change SPI type");

  auto* pictures = new QWidget;
  pictures->setAccessibleName("SPI type picture and notes");
  auto* stack = new QGridLayout(pictures);
  stack->setContentsMargins(0, 8, 0, 0);
  // As with the pages, the eight picture-and-notes frames overlap in one cell and keep their size
  // while hidden; they are keyed 1 to 8, matching the tab index plus one.
  for (int n = 1; n <= 8; ++n) {
    auto* frame = keepPlace(new QWidget);
    picSPItype[n] = new SpiTypePicture(n, frame);
    const SpiTypeNotes& notes = spiTypeNotes(n);
    auto* heading = new QLabel("NOTES:");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    lblSPINoteRead[n] = wrapped(notes.read);
    lblSPINoteToggle[n] = wrapped(notes.toggle);
    lblSPINotePolarity[n] = wrapped(notes.polarity);
    lblNonStandard[n] = new QLabel("(Non-Standard)");
    // Only the types whose notes mark them as non-standard show this label.
    lblNonStandard[n]->setVisible(notes.nonStandard);
    auto* text = new QVBoxLayout;
    text->addWidget(heading);
    for (QLabel* note : {lblSPINoteRead[n], lblSPINoteToggle[n], lblSPINotePolarity[n], lblNonStandard[n]})
      text->addWidget(note);
    text->addStretch();
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    // Top-aligned, so the notes beside the picture can wrap taller than it is.
    row->addWidget(picSPItype[n], 0, Qt::AlignTop);
    row->addSpacing(8);
    row->addLayout(text, 1);
    frameSPIpicture[n] = frame;
    stack->addWidget(frame, 0, 0);
  }
  // A stored type of 9 becomes 8 (tab index 7), and 0 becomes 1.
  const int type = std::clamp<int>(g_.SelectedSPITypeTab, 1, 8);
  TabStripSPItype->setCurrentIndex(type - 1);
  for (auto& [n, frame] : frameSPIpicture) frame->setVisible(n == type);

  auto* layout = new QVBoxLayout(frameSPItype);
  layout->addWidget(TabStripSPItype);
  layout->addWidget(pictures);
  return frameSPItype;
}

QGroupBox* frmConfigureSPI::buildExtraPinFrame(const char* caption, const char* stem, const char* note, int rows,
                                               const QStringList& pins, std::map<int, QCheckBox*>& enable,
                                               std::map<int, QLineEdit*>& name, std::map<int, QComboBox*>& assignment,
                                               void (frmConfigureSPI::*click)(int)) {
  // Fills the caller's three maps at keys 0 to rows - 1 and ties each check box to click with its
  // row number. The member pointer lets one builder serve both the data-pin and the control-pin
  // frames.
  auto* frame = keepPlace(new QGroupBox(caption));
  auto* grid = new QGridLayout(frame);
  int column = 0;
  for (const char* heading : {"Enable", "Name", "Pin"}) grid->addWidget(new QLabel(heading), 0, column++);
  for (int i = 0; i < rows; ++i) {
    // Each row is read by the pin it sets up, whatever name the user types.
    const QString row = stem + QString::number(i);
    enable[i] = new QCheckBox;
    enable[i]->setToolTip("Enable or disable an extra pin on the parallel port");
    enable[i]->setAccessibleName("Enable " + row);
    // The default name is the row's own label, for example "Data0"; keepPlace stops rows from
    // shifting when names and pin lists are hidden.
    name[i] = keepPlace(new QLineEdit(row));
    name[i]->setToolTip("Enter a name for this pin");
    name[i]->setAccessibleName(row + " name");
    assignment[i] = keepPlace(pinList(pins, "Choose which pin you would like to use"));
    assignment[i]->setAccessibleName(row + " pin");
    // Index -1 leaves no pin selected until one is picked.
    assignment[i]->setCurrentIndex(-1);
    name[i]->hide();
    assignment[i]->hide();
    grid->addWidget(enable[i], i + 1, 0, Qt::AlignHCenter);
    grid->addWidget(name[i], i + 1, 1);
    grid->addWidget(assignment[i], i + 1, 2);
    // This is connected during building rather than in connectHandlers; it fires no handler now
    // because every box is still unchecked.
    connect(enable[i], &QCheckBox::stateChanged, this, [this, click, i] { (this->*click)(i); });
  }
  // The gap is always row 6 and the note row 7. The five data rows fill rows 1 to 5 and the four
  // control rows fill rows 1 to 4, so the notes of the two frames line up.
  grid->setRowMinimumHeight(6, 4);
  grid->addWidget(wrapped(note), 7, 0, 1, 3);
  grid->setRowStretch(8, 1);
  grid->setColumnStretch(1, 1);
  return frame;
}

QWidget* frmConfigureSPI::buildExtraPinsPage() {
  // Five standard rows named Data0 to Data4, and four open-collector rows named Control0 to
  // Control3.
  frameStandardPins = buildExtraPinFrame(
      "Standard Pins", "Data",
      "These are standard push-pull outputs which can generally source 2.6 mA and sink 24 mA.  However, different "
      "manufacturers have different limits.",
      5, kDataPins, chkDataPinEnable, txtDataPinName, cmbDataPinAssignment, &frmConfigureSPI::chkDataPinEnable_Click);
  frameOpenCollectorPins = buildExtraPinFrame(
      "Open Collector Pins", "Control",
      "These are open-collector outputs which can typically sink 1.5 mA, and which typically have a 4.7K resistor "
      "pull-up to 5 V.  However, different manufacturers may have different specifications.",
      4, kControlPins, chkControlPinEnable, txtControlPinName, cmbControlPinAssignment,
      &frmConfigureSPI::chkControlPinEnable_Click);

  frameUSBExtraPins = new QGroupBox("All Extra Pins");
  auto* usbGrid = new QGridLayout(frameUSBExtraPins);
  for (int i = 0; i < 9; ++i) {
    // Check[0] to Check[4] are Data0 to Data4 in column 0; Check[5] to Check[8] are Control0 to
    // Control3 in column 1. For example, i = 7 gives "Control2" at row 2, column 1.
    Check[i] = checkBox(i < 5 ? QString("Data%1").arg(i) : QString("Control%1").arg(i - 5));
    Check[i]->setChecked(true);
    usbGrid->addWidget(Check[i], i < 5 ? i : i - 5, i < 5 ? 0 : 1);
  }
  ExtraPinLabel =
      wrapped("These are standard CMOS push-pull outputs which can generally source 2.0 mA and sink 1.6 mA. ");
  usbGrid->setRowMinimumHeight(5, 8);
  usbGrid->addWidget(ExtraPinLabel, 6, 0, 1, 3);
  usbGrid->setColumnStretch(2, 1);
  usbGrid->setRowStretch(7, 1);
  frameUSBExtraPins->hide();

  lblExtraPinsDisabled = disabledNote();

  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(frameStandardPins, 0, 0);
  grid->addWidget(frameOpenCollectorPins, 0, 1);
  // It covers the same cells as the two parallel-port frames; those frames keep their size when
  // hidden, while this one, hidden without keepPlace, takes no space.
  grid->addWidget(frameUSBExtraPins, 0, 0, 1, 2);
  grid->addWidget(lblExtraPinsDisabled, 1, 0);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  return page;
}

QWidget* frmConfigureSPI::buildSessionLogPage() {
  chkEnableLog = checkBox("Enable Session Log", "Turn the data logging on or off");
  chkEnableLog->setChecked(true);

  frameDataLogging = new QGroupBox("Continuous Send Options");
  frameLogButtons = new QGroupBox("Log Buttons");
  // Inside another frame it would be read by that one's title.
  frameLogButtons->setAccessibleName(frameLogButtons->title());
  optLogOff = option("Turn off the Session Log in Continuous Send mode",
                     "No data will be logged while in Continuous Send mode only");
  optLogForever =
      option("Keep recording messages until the Session Log is full",
             "Data will be logged until the buffer is full, at which time you will be prompted to empty it");
  optLogFixedNumber =
      option("Record a fixed number of messages and then stop",
             "When in Continuous Send mode, only log a fixed number of messages per Send, and then stop", true);
  lblMessageLimit = new QLabel("Stop after:");
  // The text is not checked here.
  txtMessageLimit = new QLineEdit("5");
  txtMessageLimit->setToolTip("Enter the maximum number of messaged to be logged per Continuous Send");
  txtMessageLimit->setFixedWidth(70);
  lblMessageLimit->setBuddy(txtMessageLimit);
  auto* buttons = new QVBoxLayout(frameLogButtons);
  // The three options share frameLogButtons as parent, so they are exclusive; the fixed-number
  // option starts selected.
  for (QRadioButton* b : {optLogOff, optLogForever, optLogFixedNumber}) buttons->addWidget(b);
  auto* limit = new QHBoxLayout;
  limit->addSpacing(24);
  limit->addWidget(lblMessageLimit);
  limit->addWidget(txtMessageLimit);
  limit->addStretch();
  buttons->addLayout(limit);

  auto* logging = new QVBoxLayout(frameDataLogging);
  logging->addWidget(
      wrapped("You can control how many SPI messages are recorded in the Session Log in Continuous Send mode."));
  logging->addWidget(frameLogButtons);

  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(chkEnableLog);
  layout->addSpacing(6);
  // keepPlace keeps the page the same size when the logging options are hidden.
  layout->addWidget(keepPlace(frameDataLogging));
  layout->addStretch();
  return page;
}

void frmConfigureSPI::connectHandlers() {
  connect(TabStripConfig, &QTabBar::currentChanged, this, [this] { TabStripConfig_Click(); });
  connect(TabStripSPItype, &QTabBar::currentChanged, this, [this] { TabStripSPItype_Click(); });
  connect(ChkSerialPort, &QCheckBox::stateChanged, this, [this] { chkSerialPort_Click(); });
  for (auto& [i, box] : chkHardCodeLPT)
    connect(box, &QCheckBox::stateChanged, this, [this, i = i] { chkHardCodeLPT_Click(i); });
  connect(chkEnableLog, &QCheckBox::stateChanged, this, [this] { chkEnableLog_Click(); });
  // toggled fires both for the option going off and for the one coming on. For example, choosing
  // Forever while Fixed is selected sends false to Fixed and true to Forever, and the test lets
  // only optLogForever_Click run.
  const auto whenSelected = [this](QRadioButton* button, auto handler) {
    connect(button, &QRadioButton::toggled, this, [this, handler](bool on) {
      if (on) (this->*handler)();
    });
  };
  whenSelected(optLogOff, &frmConfigureSPI::optLogOff_Click);
  whenSelected(optLogForever, &frmConfigureSPI::optLogForever_Click);
  whenSelected(optLogFixedNumber, &frmConfigureSPI::optLogFixedNumber_Click);
  // Same pattern: only the newly chosen rate calls SPIBaudRate_Click, with its index from 0 to 3.
  for (auto& [i, button] : SPIBaudRate)
    connect(button, &QRadioButton::toggled, this, [this, i = i](bool on) {
      if (on) SPIBaudRate_Click(i);
    });
  connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(Btn_ParallelPort, &QPushButton::clicked, this, [this] { Btn_ParallelPort_Click(); });
}

}  // namespace quillet
