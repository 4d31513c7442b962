// The Halder panel's frame: the two pages, the word display, the register
// tab set, the lifecycle and the word operations every tab uses.
#include "quillet/panels/halder/Halder.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/qt/ScrolledPage.h"
#include "platform/qt/TextRoom.h"
#include "platform/qt/ValueCells.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/panels/common/BitCellRow.h"
#include "quillet/panels/common/ChoiceCombo.h"
#include "quillet/panels/common/FormActivation.h"
#include "quillet/panels/halder/HalderRegisters.h"
#include "quillet/panels/halder/HalderSequence.h"
#include "quillet/panels/halder/HalderTransfer.h"

namespace quillet {

namespace {

// The device's status bits over the upper half of the word display.
std::vector<std::string> wordDisplayCaptions() {
  // Gives the word display's 32 captions, one per bit of the word: "Do0" to "Do16" make seventeen,
  // and the fixed list adds fifteen more.
  std::vector<std::string> c;
  for (int i = 0; i <= 15; ++i) c.push_back("Do" + std::to_string(i));
  c.push_back("Do16");
  for (const char* s : {"17", "18", "19", "SG-G", "CAN -G", "LIN01 -G", "LIN23 -G", "SAFE -G", "VREG -G", "VPRE -G",
                        "TRAN -G", "Tlim", "RST", "WU", "INTb"})
    c.push_back(s);
  return c;
}

// The width of the word display's caption `prefix` with the widest word
// the label's font shows: eight of its widest hexadecimal digits.
int wordCaptionWidth(QLabel* label, const char* prefix) {
  // Measures the prefix followed by "XXXX-XXXX" written in the font's widest hexadecimal digit.
  // Any word the caption can show then fits this width.
  const QString half(4, platform::widestHexDigit(label->font()));
  return platform::labelWidthFor(label, prefix + half + u'-' + half);
}

}  // namespace

// Builds both pages, then one register tab per RegisterMap entry, in the map's order. RAM A, RAM B
// and the watchdog refresh address get their own builders; every other address gets the common
// pattern tab.
Halder::Halder(QuilletApp& app, std::function<void()> unload)
    : QWidget(nullptr, Qt::Window), app_(app), g_(app.g), unload_(std::move(unload)) {
  setWindowTitle("Halder");
  setAccessibleName("Halder");

  auto* outer = new QVBoxLayout(this);
  tab_Halder = new QTabWidget;
  tab_Halder->setAccessibleName("Halder pages");
  outer->addWidget(tab_Halder);

  auto* registersPage = new QWidget;
  auto* page = new QVBoxLayout(registersPage);
  RegisterTabs = new QTabWidget;
  RegisterTabs->setAccessibleName("Registers");
  RegisterTabs->setUsesScrollButtons(true);
  // The stretch factor of 1 gives the register tabs all spare height, so the word display below
  // keeps its natural size.
  page->addWidget(RegisterTabs, 1);
  page->addWidget(buildWordDisplay());
  tab_Halder->addTab(new platform::ScrolledPage(registersPage), "Registers and Flags");
  SequencePage = new HalderSequence(app_, *this);
  tab_Halder->addTab(new platform::ScrolledPage(SequencePage), "Sequencial Mode");

  // Both RAM entries exist before the loop, because buildRamTab is handed a reference into this
  // vector. Their hex field starts null and is read back once every tab is built.
  ramTabs_ = {{halder::kRamA, "RAM_A", "RAM_A_Read", nullptr}, {halder::kRamB, "RAM_B", "RAM_B_Read", nullptr}};
  for (const auto& info : halder::RegisterMap()) {
    QWidget* tab = nullptr;
    if (info.address == halder::kRamA)
      tab = buildRamTab(ramTabs_[0], "RAM A Hex Value:", "RAM_A");
    else if (info.address == halder::kRamB)
      tab = buildRamTab(ramTabs_[1], "RAM B Hex Value:", "RAM_B");
    else if (info.address == halder::kWdRefresh)
      tab = buildWatchdogTab();
    else
      tab = buildPatternTab(info.address);
    RegisterTabs->addTab(new platform::ScrolledPage(tab), QString::fromStdString(info.tab));
  }
  // These take whatever buildRamTab left in the two entries; either stays null if RegisterMap
  // holds no such address.
  HexRAM_A = ramTabs_[0].hex;
  HexRAM_B = ramTabs_[1].hex;

  // Runs only after every tab is built, so that each button registered in buttons_ is there to be
  // named.
  nameButtonsByFrame();
  // As large as the largest page, within the screen; the pages scroll
  // where the screen is smaller.
  platform::openLargeEnough(this);
  activation_ = new FormActivation(
      this, [this] { Form_Activate(); }, [this] { Form_Deactivate(); });
  // The panel's own sequence page is the default appender. The two window slots start empty, which
  // disables "Read All Flags" and "Test Mode" until a host supplies openers. These calls need the
  // buttons made in buildWordDisplay, and button() throws if they are absent.
  setSequenceAppender([this](const std::string& c, const std::string& v) { SequencePage->appendRow(c, v); });
  setFlagWindowOpener(nullptr);
  setTestModeWindow(nullptr, nullptr);
}

Halder::~Halder() = default;

QWidget* Halder::buildWordDisplay() {
  auto* box = new QWidget;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  auto* names = new QVBoxLayout;
  names->addWidget(new QLabel("SPI Bits 31 - 16"));
  names->addWidget(new QLabel("SPI Bits 15 - 0"));
  row->addLayout(names);
  // The row is registered as "SPI_Word", the name UpdateSpiWordDisplay paints through. Unlike the
  // register rows, it only shows the received word and cannot be clicked.
  BitCellRow* word = addCellRow("SPI_Word", wordDisplayCaptions(), box);
  word->setClickable(false);
  word->setAccessibleName("SPI word received");
  row->addWidget(word);
  auto* right = new QVBoxLayout;
  SPIWordSent = new QLabel(halder::kWordSentCaption);
  SPIWordRcvd = new QLabel(halder::kWordRcvdCaption);
  platform::makeValueCell(SPIWordSent, "SPI word sent in hex");
  platform::makeValueCell(SPIWordRcvd, "SPI word received in hex");
  // Room for the longest caption from the start: a transfer never widens
  // the page beyond the window it opened in.
  SPIWordSent->setMinimumWidth(wordCaptionWidth(SPIWordSent, halder::kWordSentCaption));
  SPIWordRcvd->setMinimumWidth(wordCaptionWidth(SPIWordRcvd, halder::kWordRcvdCaption));
  right->addWidget(SPIWordSent);
  right->addWidget(SPIWordRcvd);
  // Registered by name, so button() can fetch them below and the window setters can enable or
  // disable them.
  addButton("Btn_Read_Flags", "Read All Flags", box, [this] { Btn_Read_Flags_Click(); });
  addButton("Btn_Test_Mode", "Test Mode", box, [this] { Btn_Test_Mode_Click(); });
  right->addWidget(button("Btn_Read_Flags"));
  right->addWidget(button("Btn_Test_Mode"));
  right->addStretch();
  row->addLayout(right);
  row->addStretch();
  return box;
}

// The name is both the object name and the buttons_ key; a later button with the same name
// replaces the earlier one there. The accessible name starts as the caption, which
// nameButtonsByFrame reads as "not named yet".
QPushButton* Halder::addButton(const std::string& name, const QString& caption, QWidget* parent,
                               const std::function<void()>& click) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromStdString(name));
  b->setAccessibleName(caption);
  // The lambda holds its own copy of `click`, so the caller's function may go out of scope.
  connect(b, &QPushButton::clicked, this, [click] { click(); });
  buttons_[name] = b;
  return b;
}

QPushButton* Halder::addSeqButton(const std::string& name, const std::string& line, QWidget* parent,
                                  const std::function<void()>& click) {
  // Every sequence button is captioned "> Seq"; only its accessible name tells it apart. For
  // example, "Goto Init with WD Refresh " becomes "> Seq Goto Init with WD Refresh", because
  // simplified() drops the trailing space.
  QPushButton* b = addButton(name, "> Seq", parent, click);
  b->setAccessibleName(QString::fromStdString("> Seq " + line).simplified());
  b->setAccessibleDescription("Add to the command sequence");
  return b;
}

// Walks up each button's parents to the nearest QGroupBox and appends its title, so "Read" in a
// frame titled "INIT Register" becomes "Read - INIT Register". A button in no group box keeps its
// caption.
void Halder::nameButtonsByFrame() {
  for (auto& [name, b] : buttons_) {
    if (b->accessibleName() != b->text()) continue;  // named where it was made
    for (QWidget* w = b->parentWidget(); w; w = w->parentWidget())
      if (auto* frame = qobject_cast<QGroupBox*>(w)) {
        b->setAccessibleName(b->text() + " - " + frame->title());
        break;
      }
  }
}

BitCellRow* Halder::addCellRow(const std::string& name, const std::vector<std::string>& captions, QWidget* parent) {
  auto* row = new BitCellRow(captions, parent);
  row->setObjectName(QString::fromStdString(name));
  row->setAccessibleName(QString::fromStdString(name));
  // Keyed by name for cells(); a duplicate name replaces the earlier row.
  cellRows_[name] = row;
  return row;
}

// ---------------------------------------------------------------- lifecycle

void Halder::Form_Load() {
  SetDeviceParameters();
  // Cleared only after the device parameters are forced; a running sequence stops when this flag
  // is set.
  PanelUnloaded = false;
  // The marker file is checked once per load, and the result decides both the extra channels and
  // the Test Mode button.
  TestModeMarkerFound = app_.FileExists(kHalderTestModeMarker);
  ChoiceCombo* selection = combo("Combo_Dev_Selection");
  if (TestModeMarkerFound) {
    const auto& channels = halder::AmuxChannels();
    // Channels from index kAmuxBaseChannels to the end are appended to the selection only when the
    // marker exists.
    for (std::size_t i = halder::kAmuxBaseChannels; i < channels.size(); ++i)
      selection->addItem(QString::fromStdString(channels[i]));
  }
  button("Btn_Test_Mode")->setVisible(TestModeMarkerFound);
}

void Halder::Form_Activate() { SetDeviceParameters(); }
void Halder::Form_Deactivate() { RestoreDeviceParameters(); }

// The order is: stop the watchdog, restore the configured word, hide a loaded test-mode window,
// then mark the panel unloaded. `cancel` is never set, so the unload always proceeds.
void Halder::Form_Unload(int&) {
  Btn_Stop_Watchdog_Click();
  RestoreDeviceParameters();
  if (hideTestModeWindow_) hideTestModeWindow_();
  PanelUnloaded = true;
}

void Halder::closeEvent(QCloseEvent* event) {
  // The close is always accepted; the host's unload, when one was given, handles the rest.
  event->accept();
  if (unload_) unload_();
}

void Halder::SetDeviceParameters() { SetHalderDeviceParameters(app_); }

// Clears the active flag and puts back the configured word settings. It then points the
// configuration dialog's SPI type tab at the restored type so the two agree.
void Halder::RestoreDeviceParameters() {
  g_.HalderPanelActive = 0;
  g_.restoreConfiguredWord();
  selectConfiguredSpiTypeTab();
}

void Halder::selectConfiguredSpiTypeTab() {
  // Does nothing when the app has no configuration dialog.
  if (app_.configDialog) app_.configDialog->selectSpiTypeTab(g_.SPIType);
}

// ---------------------------------------------------------------- word model

void Halder::ClearWordToSend() { halder::ClearWordToSend(g_.WordToSend, g_.SPIWordLength); }
// These wrappers edit g_.WordToSend in place through the halder core; nothing is sent until a
// transfer runs.
void Halder::SetReadCmd() { halder::SetReadCmd(g_.WordToSend); }
void Halder::SetWriteCmd() { halder::SetWriteCmd(g_.WordToSend); }
void Halder::SetFlagsCmd() { halder::SetFlagsCmd(g_.WordToSend); }
void Halder::SetSpiAddress(std::int32_t shiftedAddress) { halder::SetSpiAddress(g_.WordToSend, shiftedAddress); }
void Halder::SetSpiData(const std::string& text) { halder::SetSpiData(g_.WordToSend, text); }

void Halder::UpdateSpiWordSent() {
  SPIWordSent->setText(QString::fromStdString(halder::WordCaption(halder::kWordSentCaption, g_.WordToSend)));
}

void Halder::UpdateSpiWordRcvd() {
  SPIWordRcvd->setText(QString::fromStdString(halder::WordCaption(halder::kWordRcvdCaption, g_.WordReceived)));
}

void Halder::UpdateSpiWordDisplay() {
  // Paints kWordBits bits of WordReceived into the cell row, then refreshes the received caption,
  // so both show the same word.
  cells("SPI_Word")->change([this](CellRow& c) { c.paintFrom(g_.WordReceived, halder::kWordBits); });
  UpdateSpiWordRcvd();
}

bool Halder::SendHalderWord(const std::function<void(std::vector<Integer>&)>& build, bool showSent) {
  // The result is kept in LastTransferDone as well as returned. The sent-word caption update goes
  // to SendHalderTransfer as a callback, and showSent=false skips it.
  LastTransferDone = SendHalderTransfer(app_, build, [&] {
    if (showSent) UpdateSpiWordSent();
  });
  return LastTransferDone;
}

bool Halder::SendHalderWord(halder::Command command, int address, std::uint32_t data, bool showSent) {
  // Turns a command, address and data into the builder form: BuildWord fills the fresh word that
  // the other overload sends.
  return SendHalderWord([&](std::vector<Integer>& w) { halder::BuildWord(w, command, address, data); }, showSent);
}

// ---------------------------------------------------------------- other windows

void Halder::setSequenceAppender(std::function<void(const std::string&, const std::string&)> append) {
  appendSequence_ = std::move(append);
  // rfind(…, 0) == 0 tests for the "Btn_Seq" prefix. Each such button is enabled exactly when an
  // appender is set.
  for (auto& [name, b] : buttons_)
    if (name.rfind("Btn_Seq", 0) == 0) b->setEnabled(static_cast<bool>(appendSequence_));
}

void Halder::appendSequenceRow(const std::string& command, const std::string& value) {
  // With no appender this does nothing, though the sequence buttons are then disabled anyway.
  if (appendSequence_) appendSequence_(command, value);
}

void Halder::setFlagWindowOpener(std::function<void()> open) {
  openFlagWindow_ = std::move(open);
  // button() throws if "Btn_Read_Flags" was never built, so this must follow buildWordDisplay.
  button("Btn_Read_Flags")->setEnabled(static_cast<bool>(openFlagWindow_));
}

void Halder::setTestModeWindow(std::function<void()> open, std::function<void()> hideIfLoaded) {
  openTestModeWindow_ = std::move(open);
  hideTestModeWindow_ = std::move(hideIfLoaded);
  // The hide function is kept separately; Form_Unload calls it when set.
  button("Btn_Test_Mode")->setEnabled(static_cast<bool>(openTestModeWindow_));
}

void Halder::Btn_Read_Flags_Click() {
  // Does nothing when no opener has been set.
  if (openFlagWindow_) openFlagWindow_();
}

void Halder::Btn_Test_Mode_Click() {
  if (openTestModeWindow_) openTestModeWindow_();
}

}  // namespace quillet
