/*
 * Builds and drives Kelvo's main window: a grid of command buttons with the personality and source
 * lists, the banner and memory map at the right, and address, progress and status bars below, all
 * on a scrolled page. Handlers either open the smaller windows, passing this dialog so they reach
 * its KelvoData and platform, or hand a FlowContext to the shared device flows. The flows report
 * back through the private FlowView overrides at the end, which write to the progress bar, status
 * panels, address bar and map. OnInitDialog must run after construction; it sets the status texts
 * and opens the personality chooser.
 */
#include "kelvo/windows/CManagerDlg.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "kelvo/core/LinkCalls.h"
#include "kelvo/formats/Personality.h"
#include "kelvo/formats/SourceImage.h"
#include "kelvo/windows/Artwork.h"
#include "kelvo/windows/Buttons.h"
#include "kelvo/windows/CMemoryDlg.h"
#include "kelvo/windows/CSetupDlg.h"
#include "kelvo/windows/FileFilters.h"
#include "kelvo/windows/MemoryMapView.h"
#include "kelvo/windows/SmallDialogs.h"
#include "kelvo/windows/StatusBars.h"
#include "platform/qt/ScrolledPage.h"
#include "platform/qt/TextRoom.h"

namespace kelvo {
namespace {

using platform::MsgButtons;
using platform::MsgIcon;

constexpr const char* kActionCaption = "Action : ";  // status panel 1
constexpr const char* kResultCaption = "Result : ";  // status panel 3

QComboBox* addList(QWidget* parent, const char* name) {
  auto* list = new QComboBox(parent);
  list->setAccessibleName(name);
  // At least 36 characters wide, and as wide as the path it shows.
  list->setMinimumContentsLength(36);
  list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  return list;
}

// Empties the list and shows the one entry, selected; the window widens,
// as far as the screen allows, to show it whole, and scrolls beyond.
void showOnly(QComboBox* list, const std::string& text) {
  // Clearing first keeps at most one entry in the list; selecting index 0 makes it the shown text.
  list->clear();
  list->addItem(QString::fromStdString(text));
  list->setCurrentIndex(0);
  // Never narrower than its entry: where the screen is narrower, the
  // window scrolls to it.
  list->setMinimumWidth(list->sizeHint().width());
  QWidget* window = list->window();
  platform::refreshSizeHints(window);
  // The window only grows here: expandedTo keeps the current size wherever it exceeds the size
  // hint, and resizeWithinScreen gets the larger of the two.
  platform::resizeWithinScreen(window, window->size().expandedTo(window->sizeHint()));
}

}  // namespace

CManagerDlg::CManagerDlg(platform::Platform& platform, QWidget* parent)
    : QDialog(parent), platform_(platform), data_(std::make_unique<KelvoData>()) {
  setWindowTitle(kManagerTitle);
  buildWindow();
}

CManagerDlg::~CManagerDlg() = default;

void CManagerDlg::buildWindow() {
  auto* controls = new QGridLayout;
  auto* selectMcu = new QLabel("Select MCU", this);
  personalityList_ = addList(this, "Select MCU");
  selectMcu->setBuddy(personalityList_);
  auto* choosePersonality = AddButton(this, "...", [this] { OnSelectPersonality(); });
  choosePersonality->setAccessibleName("Choose personality file");
  choosePersonality->setFixedWidth(32);
  sourceList_ = addList(this, "Source file");

  // Row 0 holds the label across all four columns, and row 1 holds the personality list across
  // three with the chooser in column 3; the command buttons fill columns 0 and 1 of rows 2 to 7.
  controls->addWidget(selectMcu, 0, 0, 1, 4);
  controls->addWidget(personalityList_, 1, 0, 1, 3);
  controls->addWidget(choosePersonality, 1, 3);
  controls->addWidget(AddButton(this, "Setup...", [this] { OnSetup(); }), 2, 0);
  controls->addWidget(AddButton(this, "Blank Check", [this] { OnBlankCheck(); }), 2, 1);
  controls->addWidget(AddButton(this, "Select File..", [this] { OnSelectSourceFile(); }), 3, 0);
  controls->addWidget(AddButton(this, "Memory...", [this] { OnMemory(); }), 3, 1);
  controls->addWidget(sourceList_, 4, 0, 1, 4);
  controls->addWidget(AddButton(this, "Program", [this] { OnProgram(); }), 5, 0);
  controls->addWidget(AddButton(this, "Verify", [this] { OnVerify(); }), 5, 1);
  controls->addWidget(AddButton(this, "CheckSum", [this] { OnCheckSum(); }), 6, 0);
  controls->addWidget(AddButton(this, "Erase FLASH", [this] { OnEraseFlash(); }), 6, 1);
  controls->addWidget(AddButton(this, "Help...", [this] { OnHelp(); }), 7, 0);
  controls->addWidget(AddButton(this, "EXIT", [this] { accept(); }), 7, 1);
  // Row 8 takes the spare height, which keeps the controls at the top.
  controls->setRowStretch(8, 1);
  // A wider window widens the lists, not the buttons.
  controls->setColumnStretch(2, 1);

  auto* banner = new QLabel(this);
  banner->setPixmap(BannerPixmap());
  banner->setAccessibleName("Kelvo");
  map_ = new MemoryMapView(this);
  // The map is redrawn before painting only once redrawOnPaint_ is on, which OnSelectPersonality
  // sets after the device has opened.
  map_->beforePaint = [this] {
    if (redrawOnPaint_) drawMemoryMap();
  };
  auto* right = new QVBoxLayout;
  right->addWidget(banner, 0, Qt::AlignRight);
  right->addWidget(map_, 0, Qt::AlignRight);

  auto* top = new QHBoxLayout;
  top->addLayout(controls, 1);
  top->addSpacing(12);
  top->addLayout(right);

  address_ = new CStatusBar2("Address", this);
  address_->setFixedWidth(90);
  // Room for the no-address text and for a four-digit address written in this font's widest hex
  // digit, so either fits in the fixed 90 pixels.
  address_->makeRoomFor({kNoAddress, AddressText(platform::widestHexNumber(address_->font(), 4))});
  progress_ = new QProgressBar(this);
  progress_->setAccessibleName("Progress");
  progress_->setRange(0, 100);
  auto* progressRow = new QHBoxLayout;
  progressRow->addWidget(address_);
  progressRow->addWidget(progress_, 1);
  // Panel widths are 70, 110, 70 and 0; panels are numbered from 1, so 2 holds the action and 4
  // the result.
  status_ = new CStatusBar1("Status", {70, 110, 70, 0}, this);
  status_->namePanel(2, "Action");
  status_->namePanel(4, "Result");
  // Each panel is given every text it may show, so the texts the flows write later fit.
  status_->makeRoomFor(1, {kActionCaption});
  status_->makeRoomFor(2, ActionPanelTexts());
  status_->makeRoomFor(3, {kResultCaption});
  status_->makeRoomFor(4, ResultPanelTexts());

  // A path may be wider than the screen: the window then scrolls to it.
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->addLayout(top);
  column->addLayout(progressRow);
  column->addWidget(status_);
  platform::setScrolledPage(this, page);
}

QPushButton* CManagerDlg::button(const QString& caption) const { return FindButton(*this, caption); }

void CManagerDlg::OnInitDialog() {
  // The system menu's entry: on this platform, the window's context menu.
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  auto* about = new QAction(kAboutText, this);
  connect(about, &QAction::triggered, this, [this] { OnSysCommand(kAboutCommand); });
  addAction(separator);
  addAction(about);
  // With ActionsContextMenu, a right-click shows the actions just added: the separator and About.
  setContextMenuPolicy(Qt::ActionsContextMenu);

  setWindowIcon(ProgramIcon());
  status_->setPanelText(1, kActionCaption);
  status_->setPanelText(2, kNoAction);
  status_->setPanelText(3, kResultCaption);
  status_->setPanelText(4, kNoResult);
  address_->setSimpleText(kNoAddress);
  setProgress(0);
  // No source counts as loaded until one is chosen after start-up.
  data_->sourceLoaded = false;
  // The personality chooser opens at once; cancelling it here shows the warning, because none has
  // been chosen yet.
  OnSelectPersonality();
}

void CManagerDlg::OnSysCommand(int command) {
  // Any command from 16 through 31 opens About; the context menu sends kAboutCommand, which is 16.
  if (command >= 16 && command <= 31) {
    CAboutDlg about(this);
    about.exec();
  }
}

void CManagerDlg::OnSelectPersonality() {
  platform::Dialogs& dialogs = *platform_.dialogs;
  const auto path = dialogs.openFile(FileFilter(kPersonalityFilter));
  // Cancel keeps the current personality; the warning appears only while none has ever been
  // chosen.
  if (!path) {
    if (!data_->personalityChosen)
      dialogs.messageBox("Please select a personality file before you start programming !!", "Warning", MsgButtons::OK,
                         MsgIcon::Exclamation);
    return;
  }
  // The path is stored before the file is read, so it stays stored even when reading fails.
  data_->personalityPath = *path;
  // A nonzero result is a failure: personalityChosen and the list keep what they had.
  if (ReadPersonalityFile(*path, data_->personality, dialogs) != 0) {
    dialogs.messageBox("Error in reading personal file!", "", MsgButtons::OK, MsgIcon::None);
    return;
  }
  data_->personalityChosen = true;
  // A path /x/chip.per whose personality is named MC1 shows as "/x/chip.per ( MC1 )".
  showOnly(personalityList_, *path + " ( " + data_->personality.name + " )");
  // Probe the device.
  LinkSession link(data_->personality);
  if (!link.opened()) {
    dialogs.messageBox("Error in calling Open_Device()!", "", MsgButtons::OK, MsgIcon::None);
    return;
  }
  // The map is drawn, and kept redrawn, only after the device opened; a failed open leaves the
  // progress and address texts as they were.
  drawMemoryMap();
  setRedrawOnPaint(true);
  setProgress(0);
  setAddressText(kNoAddress);
}

void CManagerDlg::OnSelectSourceFile() {
  const auto path = platform_.dialogs->openFile(FileFilter(kSRecordFilter));
  if (!path) return;
  // The list changes only when SelectSourceFile succeeds, so a failed file leaves the previous
  // path shown.
  if (SelectSourceFile(*data_, *path, *platform_.dialogs)) showOnly(sourceList_, *path);
}

void CManagerDlg::OnBlankCheck() { kelvo::OnBlankCheck(flowContext()); }
void CManagerDlg::OnVerify() { kelvo::OnVerify(flowContext()); }
void CManagerDlg::OnProgram() { kelvo::OnProgram(flowContext()); }
void CManagerDlg::OnEraseFlash() { kelvo::OnEraseFlash(flowContext()); }
// The checksum needs no FlowView, so it gets only the data and the dialogs.
void CManagerDlg::OnCheckSum() { ShowCheckSum(*data_, *platform_.dialogs); }

void CManagerDlg::OnSetup() {
  CSetupDlg setup(*this);
  // The key boxes are filled before the window is shown.
  setup.OnInitDialog();
  setup.exec();
}

void CManagerDlg::OnMemory() {
  CMemoryDlg memory(*this);
  // run() checks the key and reads the device first, and shows nothing when that fails.
  memory.run();
}

void CManagerDlg::OnHelp() {
  CHelpDlg help(this);
  help.exec();
}

// ---- what the flows show ----

void CManagerDlg::setProgress(unsigned percent) {
  // repaint() paints at once instead of waiting for the event loop, so the bar moves during a long
  // operation.
  progress_->setValue(static_cast<int>(percent));
  progress_->repaint();
}

void CManagerDlg::setActionText(const std::string& text) { status_->setPanelText(2, QString::fromStdString(text)); }
void CManagerDlg::setResultText(const std::string& text) { status_->setPanelText(4, QString::fromStdString(text)); }
void CManagerDlg::setAddressText(const std::string& text) { address_->setSimpleText(QString::fromStdString(text)); }

void CManagerDlg::drawMemoryMap() { map_->draw(DrawMemoryMap(map_->mapArea(), data_->personality)); }

void CManagerDlg::setMapOperation(MapOperation operation) { operation_ = operation; }
void CManagerDlg::setRedrawOnPaint(bool on) { redrawOnPaint_ = on; }

void CManagerDlg::fillMapRange(std::uint32_t start, std::uint32_t end) {
  // Nothing is filled when OperationColour gives no colour for the current operation; FillMapRange
  // turns the address range into map coordinates.
  if (const auto colour = OperationColour(operation_)) map_->fill(FillMapRange(map_->mapArea(), start, end), *colour);
}

void CManagerDlg::setWaitCursor(bool on) {
  // Calls must come in pairs: each "on" pushes an override cursor that exactly one "off" removes.
  if (on)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

}  // namespace kelvo
