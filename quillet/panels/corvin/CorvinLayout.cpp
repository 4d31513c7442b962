// The Corvin panel's frame: the two option frames, the panning bars, the
// outer tabs with the status row, the register and read tab controls, the
// sequence tab's lists, frames and boxes.
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/ScrolledPage.h"
#include "platform/qt/ValueCells.h"
#include "quillet/core/Twips.h"
#include "quillet/panels/common/ChoiceCombo.h"
#include "quillet/panels/corvin/CorvinC.h"
#include "quillet/panels/corvin/CorvinText.h"
#include "quillet/panels/corvin/CorvinVocabulary.h"

namespace quillet {

namespace {

// Builds the panel window and keeps its parts sized to it. buildFrame makes the top and foot
// option frames, the two pan bars and the outer tab widget, whose tabs come from the tab builders;
// these call the register page builders, which use the widget factories here to create each
// control and route its signal through handle. topGrowth_ and footGrowth_ record how much taller
// than designed the two frames came out; openLargeEnough, keepBandsWhole and fitToWindow add them
// to the bands outside the outer tab, and resizeEvent reruns fitToWindow.
const std::vector<std::string> kStatusCaptions{
    "REG_FLAG0", "REG_FLAG1", "I/O_FLAG0", "I/O_FLAG1", "LIN0_FLAGS", "LIN1_FLAGS", "CAN_LOC", "CAN_BUS",
    "VREG_G",    "SAFE_G",    "I/O_G",     "LIN_G",     "CAN_G",      "RST",        "WU",      "INT"};

// Tab order defines the registerPage indices the page builders use, e.g. 2 for Init Vreg, 8 for WD
// refresh and 13 for Interrupts; inserting a name shifts every later page.
constexpr const char* kRegisterTabs[] = {"Amux",      "RAM",          "Init Vreg", "Init Wdog",  "Init Lin - I/O",
                                         "Init MISC", "Secured Mode", "Timers",    "WD refresh", "Mode+RM",
                                         "Vreg",      "CAN",          "I/O",       "Interrupts", "Lin"};
// Index of Mode+RM in that list, where the second watchdog current frame goes.
constexpr int kModeRmPage = 9;
// Tab order defines the readPage indices.
constexpr const char* kReadTabs[] = {"Register address low (b7=0)", "Register address high (b7=1)",
                                     "Flag High and Low"};

constexpr const char* kAdapterVersionTip =
    "Choose the Spanlink version. Original or \"Special\" dedicated for Corvin family";
constexpr const char* kAutoDetectTip = "Auto detect the Corvin version reading Device ID (0x2580)";

// Where the design puts the device frame and "Test Mode..." (twips).
constexpr int kDeviceFrameLeft = 2160;
// The design's Test Mode button rectangle, converted from twips by twipRect.
QRect testModeDesign() { return twipRect(13440, 45, 1980, 420); }
// The space the design leaves right of "Test Mode..." in a client area
// `clientWidth` twips wide, in pixels.
int rightMargin(int clientWidth) { return twips(clientWidth) - 1 - testModeDesign().right(); }

// Copies any range of strings, such as a C array of names, into a vector for ChoiceCombo.
std::vector<std::string> items(const auto& texts) { return {std::begin(texts), std::end(texts)}; }

// A control's accessible name is its caption without the mnemonic mark.
void named(QWidget* w, const QString& name) { w->setAccessibleName(QString(name).remove('&').simplified()); }

}  // namespace

void CorvinC::buildFrame() {
  setWindowTitle("CorvinA - CorvinB - CorvinCS - CorvinCD");
  // Starts at the design client size; openLargeEnough later grows it to fit.
  resize(twips(kClientWidth), twips(kClientHeight));

  Picture1 = new QWidget(this);
  Picture1->setGeometry(twipRect(0, 0, 855, 615));

  vb_otp[1] = new QGroupBox("Device", this);
  vb_otp[1]->setGeometry(twipRect(kDeviceFrameLeft, 0, 11175, 495));
  auto* devices = new QHBoxLayout(vb_otp[1]);
  devices->setContentsMargins(6, 0, 6, 0);
  const char* deviceCaptions[] = {"CorvinCD", "CorvinCS", "CorvinB", "CorvinA", "CorvinAD", "CorvinAS"};
  QFont bold = font();
  bold.setPointSize(12);
  bold.setBold(true);
  // Device options take opt_vb indices 2 to 7, after the two adapter options 0 and 1; indices 6
  // and 7 carry the auto-detect tip.
  for (int i = 2; i <= 7; ++i) {
    auto* option = new QRadioButton(deviceCaptions[i - 2], vb_otp[1]);
    option->setFont(bold);
    if (i >= 6) option->setToolTip(kAutoDetectTip);
    named(option, option->text());
    devices->addWidget(option);
    opt_vb[i] = option;
  }
  // The first device option is the one checked at load.
  opt_vb[2]->setChecked(true);
  // The frame grows to its bold captions where the fonts are taller than
  // the design's, and the band above the tab control with it.
  vb_otp[1]->resize(vb_otp[1]->size().expandedTo(vb_otp[1]->sizeHint()));
  // Extra height of the device frame over the design, 0 when it fits; the bars and the outer tab
  // are moved down by it.
  topGrowth_ = vb_otp[1]->height() - twips(495);
  buildTestModeEntry();

  HScroll1 = new QScrollBar(Qt::Horizontal, this);
  HScroll1->setGeometry(twipRect(7800, 480, 375, 255).translated(0, topGrowth_));
  // Range 0 to 15000 in steps of 3000 gives six pan positions; the vertical bar's 0 to 6000 in
  // 2000s gives four.
  HScroll1->setRange(0, 15000);
  HScroll1->setSingleStep(3000);
  HScroll1->setPageStep(3000);
  named(HScroll1, "Pan the panel across");
  VScroll1 = new QScrollBar(Qt::Vertical, this);
  VScroll1->setGeometry(twipRect(8160, 480, 255, 255).translated(0, topGrowth_));
  VScroll1->setRange(0, 6000);
  VScroll1->setSingleStep(2000);
  VScroll1->setPageStep(2000);
  named(VScroll1, "Pan the panel up and down");
  // valueChanged runs during a drag too, so dragging the thumb pans live.
  connect(HScroll1, &QScrollBar::valueChanged, this, [this] { handle([this] { HScroll1_Change(); }); });
  connect(VScroll1, &QScrollBar::valueChanged, this, [this] { handle([this] { VScroll1_Change(); }); });

  auto* outer = new QTabWidget(this);
  tab_CorvinC[0] = outer;
  // Placed below the top band and moved down by topGrowth_.
  outer->setGeometry(twipRect(0, kOuterTop, kOuterWidth, kOuterHeight).translated(0, topGrowth_));
  // Each outer tab is wrapped in a ScrolledPage so it can scroll when the window is smaller.
  outer->addTab(new platform::ScrolledPage(buildRegistersTab()), "Registers and Flags");
  outer->addTab(new platform::ScrolledPage(buildSequenceTab()), "Sequencial Mode");
  outer->addTab(new platform::ScrolledPage(buildDiagramTab()), "Diagram");

  vb_otp[0] = new QGroupBox(this);
  vb_otp[0]->setGeometry(twipRect(0, kVersionFrameTop, 5775, 375));
  auto* versions = new QHBoxLayout(vb_otp[0]);
  versions->setContentsMargins(6, 0, 6, 0);
  opt_vb[0] = new QRadioButton("Original Spanlink version", vb_otp[0]);
  opt_vb[1] = new QRadioButton("Spanlink version for CorvinC", vb_otp[0]);
  for (int i : {0, 1}) {
    opt_vb[i]->setToolTip(kAdapterVersionTip);
    named(opt_vb[i], opt_vb[i]->text());
    versions->addWidget(opt_vb[i]);
  }
  // The original adapter version is checked at load.
  opt_vb[0]->setChecked(true);
  named(vb_otp[0], "Adapter version");
  // The frame grows to its captions where the fonts are wider or taller
  // than the design's; nothing stands to its right, the band below the tab
  // control grows with it.
  vb_otp[0]->resize(vb_otp[0]->size().expandedTo(vb_otp[0]->sizeHint()));
  // Extra height below the tab, added to the bands along with topGrowth_.
  footGrowth_ = vb_otp[0]->height() - twips(375);
  // Handlers are wired after the design state is set: no option handler
  // runs at load.
  for (auto& [index, option] : opt_vb)
    connect(option, &QRadioButton::toggled, this, [this, i = index](bool on) {
      if (on) handle([this, i] { opt_vb_Click(i); });
    });
  // The frames and the bars stand over the tab control where they meet it.
  for (QWidget* w : std::initializer_list<QWidget*>{vb_otp[0], vb_otp[1], HScroll1, VScroll1}) w->raise();
  // Connects every automatic-read box stored so far, including those addReadLine made, since both
  // tabs are built above.
  for (auto& [index, box] : read_auto)
    connect(box, &QCheckBox::toggled, this, [this, i = index] { handle([this, i] { read_auto_Click(i); }); });
  // Runs last, once every page exists, so size hints include all controls.
  openLargeEnough();
}

void CorvinC::openLargeEnough() {
  platform::refreshSizeHints(this);
  // bands is the design area outside the outer tab plus both frames' growth; design is the whole
  // design client area with the same growth.
  const QSize bands(twips(kClientWidth - kOuterWidth), twips(kClientHeight - kOuterHeight) + topGrowth_ + footGrowth_);
  const QSize design(twips(kClientWidth), twips(kClientHeight) + topGrowth_ + footGrowth_);
  keepBandsWhole();
  // Opens at the tab's preferred size plus bands, but never below the design size.
  platform::openLargeEnough(this, (tab_CorvinC.at(0)->sizeHint() + bands).expandedTo(design));
  fitToWindow();
}

// Minimum window size: wide enough for the widest top or foot item plus the design's right margin
// and for the tab's minimum plus the side band, tall enough for the tab's minimum plus the bands.
void CorvinC::keepBandsWhole() {
  // The device frame as the design places it: panning moves it only while
  // the user pans.
  int width = twips(kDeviceFrameLeft) + vb_otp.at(1)->width();
  // The Test Mode button counts, with a 4-pixel gap, only when shown.
  if (!Cm_Test_Mode->isHidden()) width += 4 + Cm_Test_Mode->sizeHint().width();
  width = std::max({width, vb_otp.at(0)->width(), HScroll1->geometry().right() + 1, VScroll1->geometry().right() + 1});
  const int bands = twips(kClientHeight - kOuterHeight) + topGrowth_ + footGrowth_;
  const QSize least = tab_CorvinC.at(0)->minimumSizeHint();
  setMinimumSize(std::max(width + rightMargin(kClientWidth), least.width() + twips(kClientWidth - kOuterWidth)),
                 least.height() + bands);
}

// How far the foot frames move from their design place: the top growth plus how much taller the
// outer tab is than designed.
int CorvinC::footShift() const { return topGrowth_ + tab_CorvinC.at(0)->height() - twips(kOuterHeight); }

// Sizes the tab to the window less the bands, moves the foot frames, then places Test Mode.
void CorvinC::fitToWindow() {
  const int bands = twips(kClientHeight - kOuterHeight) + topGrowth_ + footGrowth_;
  tab_CorvinC.at(0)->resize(width() - twips(kClientWidth - kOuterWidth), height() - bands);
  placeFootFrames();
  // "Test Mode..." where the design puts it, or as far right as the window
  // lets it stand, narrowed down to its caption beside the device frame.
  const QRect design = testModeDesign();
  const int right = std::min(design.right(), width() - 1 - rightMargin(kClientWidth));
  // Never closer than 4 pixels to the device frame.
  const int left = std::max(vb_otp.at(1)->geometry().right() + 4, right + 1 - design.width());
  // Never narrower than its caption needs, which then starts it left of that limit. E.g. with
  // right at 900 and the device frame ending at 850, left is 854; a caption needing 80 pixels
  // gives shown 80 and x 821.
  const int shown = std::max(right + 1 - left, Cm_Test_Mode->sizeHint().width());
  Cm_Test_Mode->setGeometry(right + 1 - shown, design.y(), shown, design.height());
}

void CorvinC::resizeEvent(QResizeEvent* event) {
  // Base class first, then the parts are refitted to the new size.
  QWidget::resizeEvent(event);
  fitToWindow();
}

// Indices 0 to 2 get the sent-word role and the others received; the label is also stored in
// Label_Liste under its index.
QLabel* CorvinC::echoLabel(int index, const char* caption, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  label->setMinimumWidth(150);
  platform::makeValueCell(label, index == 1 || index == 0 || index == 2 ? "Sent word" : "Received word");
  Label_Liste[index] = label;
  return label;
}

QWidget* CorvinC::buildRegistersTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(twips(120), twips(30), twips(120), twips(30));
  auto* top = new QWidget(page);
  auto* strip = new QGridLayout(top);
  strip->setContentsMargins(0, 0, 0, 0);
  strip->setVerticalSpacing(2);
  // Status row of sixteen cells, shown only: its cells can't be clicked.
  Reg_W = new BitCellRow(kStatusCaptions, top);
  Reg_W->setClickable(false);
  Reg_W->setCellSize(QSize(56, 28));
  named(Reg_W, "Device status");
  strip->addWidget(Reg_W, 0, 0, 1, 7);
  strip->addWidget(echoLabel(1, "Sent : 25 - 80", top), 1, 0);
  strip->addWidget(echoLabel(3, "Received :    -", top), 1, 1);
  // Slot 14 of watchdog; the watchdog frames use 0 to 13.
  watchdog[14] = button("Simple WatchDog", top, [this] { watchdog_Click(14); });
  watchdog[14]->setToolTip("Send a Simple WD (0x5A00)");
  strip->addWidget(watchdog[14], 1, 2);
  Cm_ReadAll_Rl[1] = button("General Flags", top, [this] { Cm_ReadAll_Rl_Click(1); });
  strip->addWidget(Cm_ReadAll_Rl[1], 1, 3);
  // Keys 36 and 39 of read_auto; buildFrame connects them with the rest.
  read_auto[36] = new QCheckBox("Check1", top);
  read_auto[36]->setAccessibleName("Automatic General Flags read");
  strip->addWidget(read_auto[36], 1, 4);
  read_auto[39] = new QCheckBox("Store commands in file", top);
  strip->addWidget(read_auto[39], 1, 5);
  strip->setColumnStretch(6, 1);
  layout->addWidget(top);

  // The register tabs and the read tabs side by side, each as wide as its
  // widest page asks; their pages scroll where the window is smaller.
  auto* tabs = new QHBoxLayout;
  auto* registers = new QTabWidget(page);
  tab_CorvinC[1] = registers;
  registers->setUsesScrollButtons(true);
  for (int i = 0; i < static_cast<int>(std::size(kRegisterTabs)); ++i) {
    auto* p = new QWidget;
    // Each register page gets a QVBoxLayout, which the page builders cast to.
    new QVBoxLayout(p);
    registerPage[i] = p;
    registers->addTab(new platform::ScrolledPage(p), kRegisterTabs[i]);
  }
  auto* reads = new QTabWidget(page);
  tab_CorvinC[2] = reads;
  reads->setUsesScrollButtons(true);
  for (int i = 0; i < static_cast<int>(std::size(kReadTabs)); ++i) {
    auto* p = new QWidget;
    // Each read page gets a QGridLayout; addReadLine and addReadNote add rows at its rowCount.
    auto* grid = new QGridLayout(p);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(4);
    readPage[i] = p;
    reads->addTab(new platform::ScrolledPage(p), kReadTabs[i]);
  }
  tabs->addWidget(registers);
  tabs->addWidget(reads);
  layout->addLayout(tabs, 1);
  // Builds the pages now that registerPage and readPage are filled, so the builders can look pages
  // up by index.
  buildRegisterGroups();
  // Each page's controls stand at its top.
  for (auto& [i, p] : registerPage) static_cast<QVBoxLayout*>(p->layout())->addStretch();
  for (auto& [i, p] : readPage) {
    auto* grid = static_cast<QGridLayout*>(p->layout());
    // A stretch one past the last row and column keeps the lines at the top left.
    grid->setRowStretch(grid->rowCount(), 1);
    grid->setColumnStretch(grid->columnCount(), 1);
  }
  return page;
}

// Call order is order within a page: each builder appends to its page's layout, so the watchdog
// current frame lands under the Mode+RM controls.
void CorvinC::buildRegisterGroups() {
  buildReadAllHeaders();
  buildMuxPage();
  buildRamPage();
  buildInitVregPage();
  buildInitWdogPage();
  buildInitLinPage();
  buildInitMiscPage();
  buildSpecialModePage();
  buildTimersPage();
  buildWdRefreshPage();
  buildModePage();
  // Buttons 8 to 11; frameIndex 2 leaves out the combo and bar, which exist only in the sequence
  // tab's frame.
  registerPage[kModeRmPage]->layout()->addWidget(buildWatchdogCurrentFrame(2, 8));
  buildRegulatorPage();
  buildCanPage();
  buildIoPage();
  buildInterruptsPage();
  buildLinPage();
  buildFlagPage();
}

// Row clicks pass the cell index through handle to the given handler.
BitCellRow* CorvinC::writeRow(const std::vector<std::string>& captions, std::function<void(int)> click) {
  auto* row = new BitCellRow(captions);
  row->setCellSize(QSize(52, 36));
  // click is moved into the outer lambda, which owns it; the inner lambda only borrows it for the
  // call.
  connect(row, &BitCellRow::cellClicked, this, [this, click = std::move(click)](int i) { handle([&] { click(i); }); });
  return row;
}

BitCellRow* CorvinC::readRow(const std::vector<std::string>& captions) {
  auto* row = new BitCellRow(captions);
  row->setClickable(false);
  // Read cells are narrower than write cells (38 against 52).
  row->setCellSize(QSize(38, 36));
  return row;
}

// first is the map index of the first option, and selected is compared with map indices, not
// positions: with first 10, selected 10 picks the first option. An option runs click through
// handle only when turned on.
QGroupBox* CorvinC::optionFrame(const QString& title, std::map<int, QRadioButton*>& options, int first,
                                const std::vector<std::string>& captions, int selected,
                                std::function<void(int)> click) {
  auto* frame = new QGroupBox(title);
  auto* layout = new QVBoxLayout(frame);
  for (int k = 0; k < static_cast<int>(captions.size()); ++k) {
    const int index = first + k;
    auto* option = new QRadioButton(QString::fromStdString(captions[k]), frame);
    option->setToolTip(option->text());
    // A bare "-" caption gets the frame title and its position as its name, e.g. "Vdd Low
    // Reset/Int 3".
    named(option, captions[k] == "-" ? QString("%1 %2").arg(title).arg(k) : option->text());
    option->setChecked(index == selected);  // the design state, before the handler is wired
    connect(option, &QRadioButton::toggled, this, [this, click, index](bool on) {
      if (on) handle([&] { click(index); });
    });
    layout->addWidget(option);
    options[index] = option;
  }
  return frame;
}

// The box starts unchecked, and any toggle, by the user or by code, runs the handler through
// handle.
QCheckBox* CorvinC::checkBox(std::map<int, QCheckBox*>& boxes, int index, const QString& caption,
                             std::function<void(int)> click) {
  auto* box = new QCheckBox(caption);
  box->setToolTip(caption);
  connect(box, &QCheckBox::toggled, this, [this, click = std::move(click), index] { handle([&] { click(index); }); });
  boxes[index] = box;
  return box;
}

QWidget* CorvinC::writeButtons(QPushButton*& write, const char* caption, QPushButton*& seq, const char* seqCaption,
                               std::function<void()> onWrite, std::function<void()> onSeq, const QString& what) {
  auto* line = new QWidget;
  auto* layout = new QHBoxLayout(line);
  layout->setContentsMargins(0, 0, 0, 0);
  write = button(caption, line, std::move(onWrite));
  seq = button(seqCaption, line, std::move(onSeq));
  // Without a register name only the >SEQ button is named here, from the caption.
  if (what.isEmpty()) {
    named(seq, QString("Add %1 to the sequence").arg(caption));
  } else {
    write->setAccessibleName("Write " + what);
    seq->setAccessibleName(QString("Add the %1 write to the sequence").arg(what));
  }
  layout->addWidget(write);
  layout->addWidget(seq);
  layout->addStretch();
  return line;
}

void CorvinC::addReadLine(int page, QPushButton*& read, const char* caption, QPushButton*& seq, const char* seqCaption,
                          BitCellRow* row, std::function<void()> onRead, std::function<void()> onSeq, int autoBox,
                          const QString& name) {
  QWidget* p = readPage.at(page);
  auto* grid = static_cast<QGridLayout*>(p->layout());
  // Next free grid row.
  const int line = grid->rowCount();
  // Default name: the caption with its spaces tidied plus " read", e.g. "Init Wdog read".
  const QString what = name.isEmpty() ? QString("%1 read").arg(QString(caption).simplified()) : name;
  // The box of the automatic read: no caption, beside its button.
  auto* box = new QCheckBox(p);
  box->setAccessibleName("Automatic " + what);
  // Stored under autoBox; buildFrame wires its toggle later.
  read_auto[autoBox] = box;
  read = button(caption, p, std::move(onRead));
  read->setAccessibleName(what);
  seq = button(seqCaption, p, std::move(onSeq));
  seq->setMaximumWidth(48);
  seq->setAccessibleName(QString("Add the %1 to the sequence").arg(what));
  grid->addWidget(box, line, 0);
  grid->addWidget(read, line, 1);
  grid->addWidget(seq, line, 2);
  // Without a row the line has only the box and the buttons.
  if (!row) return;
  row->setAccessibleName(what + " cells");
  row->setParent(p);
  grid->addWidget(row, line, 3);
}

void CorvinC::addReadNote(int page, const QString& text) { addReadNote(page, new QLabel(text)); }

void CorvinC::addReadNote(int page, QWidget* widget) {
  auto* grid = static_cast<QGridLayout*>(readPage.at(page)->layout());
  widget->setParent(readPage.at(page));
  // Notes go on the next row, across the button and row columns 1 to 3.
  grid->addWidget(widget, grid->rowCount(), 1, 1, 3);
}

// Watchdog frame for the sequence tab: buttons 0 to 3, 12 and 13, and the state label.
QGroupBox* CorvinC::buildWatchdogFrame() {
  auto* frame = new QGroupBox("Watch Dog ");
  wd_refresh[1] = frame;
  auto* grid = new QGridLayout(frame);
  // No item is chosen at start: the boxes show their prompts, and START
  // asks for a choice until one is made.
  wd_config[0] = new ChoiceCombo(items(corvin::kWatchdogModes), true, frame);
  // Index -1: nothing chosen, the prompt text shows.
  wd_config[0]->showItem(-1);
  wd_config[0]->showText("WatchDog mode");
  wd_config[1] = new ChoiceCombo(items(corvin::kWatchdogPeriods), true, frame);
  wd_config[1]->showItem(-1);
  wd_config[1]->showText("WatchDog timer");
  named(wd_config[0], "WatchDog mode");
  named(wd_config[1], "WatchDog timer");
  grid->addWidget(wd_config[0], 0, 0);
  grid->addWidget(wd_config[1], 0, 1);
  const std::pair<int, const char*> buttons[] = {{0, "Config WatchDog   START"}, {1, ">SEQ"},
                                                 {2, "STOP Watchdog"},           {3, ">SEQ"},
                                                 {12, "Simple WatchDog"},        {13, ">SEQ"}};
  int row = 1;
  // Pairs go in rows 1 to 3, action then >SEQ; row ends at 4 for the state label.
  for (int k = 0; k < 6; k += 2, ++row) {
    for (int j : {0, 1}) {
      const auto& [index, caption] = buttons[k + j];
      watchdog[index] = button(caption, frame, [this, i = index] { watchdog_Click(i); });
      grid->addWidget(watchdog[index], row, j);
    }
  }
  named(watchdog[1], "Add the watchdog start to the sequence");
  named(watchdog[3], "Add the watchdog stop to the sequence");
  named(watchdog[13], "Add the simple watchdog to the sequence");
  wd_aff[1] = new QLabel(corvin::kWatchdogOffText, frame);
  wd_aff[1]->setAutoFillBackground(true);
  platform::makeValueCell(wd_aff[1], "Watchdog state");
  grid->addWidget(wd_aff[1], row, 0, 1, 2);
  return frame;
}

// frameIndex is the wd_refresh slot and firstButton the first of four watchdog indices, 4 for the
// sequence tab and 8 for Mode+RM.
QGroupBox* CorvinC::buildWatchdogCurrentFrame(int frameIndex, int firstButton) {
  auto* frame = new QGroupBox("Watch Dog Current");
  wd_refresh[frameIndex] = frame;
  auto* grid = new QGridLayout(frame);
  int row = 0;
  // The combo, the bar and the TH label exist once, in the sequence tab's frame.
  if (frameIndex == 0) {
    wd_config[2] = new ChoiceCombo(items(corvin::kWatchdogCurrentLowTimes), true, frame);
    wd_config[2]->showItem(-1);
    wd_config[2]->showText("WatchDog TL");
    named(wd_config[2], "WatchDog TL");
    wd_current_time = new QScrollBar(Qt::Horizontal, frame);
    wd_current_time->setRange(corvin::kWatchdogHighTimeMin, corvin::kWatchdogHighTimeMax);
    wd_current_time->setValue(corvin::kWatchdogHighTimeAtLoad);
    named(wd_current_time, "WatchDog TH in ms");
    wd_aff[0] =
        new QLabel(QString::fromStdString(corvin::watchdogHighTimeText(corvin::kWatchdogHighTimeAtLoad)), frame);
    platform::makeValueCell(wd_aff[0], "WatchDog TH");
    connect(wd_current_time, &QScrollBar::valueChanged, this, [this] { handle([this] { wd_current_time_Change(); }); });
    grid->addWidget(wd_config[2], 0, 0, 1, 2);
    grid->addWidget(wd_current_time, 1, 0);
    grid->addWidget(wd_aff[0], 1, 1);
    row = 2;
  }
  const char* captions[] = {"Config Wd current   START", ">SEQ", "STOP WD current", ">SEQ"};
  for (int k = 0; k < 4; ++k) {
    const int index = firstButton + k;
    watchdog[index] = button(captions[k], frame, [this, index] { watchdog_Click(index); });
    // k 0 to 3 gives rows row, row, row+1, row+1 and columns 0, 1, 0, 1.
    grid->addWidget(watchdog[index], row + k / 2, k % 2);
  }
  named(watchdog[firstButton + 1], "Add the watchdog current start to the sequence");
  named(watchdog[firstButton + 3], "Add the watchdog current stop to the sequence");
  return frame;
}

// Builds two identical condition frames into parent's layout, each hidden, with its row field and
// options hidden inside.
void CorvinC::buildConditionFrames(QWidget* parent) {
  auto* layout = parent->layout();
  const auto condition = [&](int index, const char* title, QCheckBox*& box, QLineEdit*& row,
                             std::map<int, QRadioButton*>& options, QPushButton*& pass, std::function<void()> toggled,
                             std::function<void()> passed) {
    auto* frame = new QGroupBox(title, parent);
    frame_Condition[index] = frame;
    auto* grid = new QGridLayout(frame);
    box = new QCheckBox("Stop and Wait for Reset or Interrupt ", frame);
    row = new QLineEdit("0", frame);
    named(row, QString("%1: last row before the stop").arg(title));
    options[0] = new QRadioButton("Reset", frame);
    options[1] = new QRadioButton("Interrupts", frame);
    // Reset is the default choice in each.
    options[0]->setChecked(true);
    pass = new QPushButton("Pass", frame);
    named(pass, QString("%1: Pass").arg(title));
    grid->addWidget(box, 0, 0, 1, 3);
    grid->addWidget(row, 1, 0);
    grid->addWidget(options[0], 1, 1);
    grid->addWidget(options[1], 1, 2);
    grid->addWidget(pass, 2, 0);
    for (QWidget* w :
         {static_cast<QWidget*>(row), static_cast<QWidget*>(options[0]), static_cast<QWidget*>(options[1])})
      w->hide();
    connect(box, &QCheckBox::toggled, this, [this, toggled = std::move(toggled)] { handle(toggled); });
    onClick(pass, std::move(passed));
    frame->hide();
    layout->addWidget(frame);
  };
  // The first and second frames take slots 0 and 1 of frame_Condition.
  condition(
      0, "First Condition", Ch_FirstCondition, Text_FirstCondition, R_Condition1, Cm_PassCondition1,
      [this] { Ch_FirstCondition_Click(); }, [this] { Cm_PassCondition1_Click(); });
  condition(
      1, "Second Condition", Ch_SecondCondition, Text_SecondCondition, R_Condition2, Cm_PassCondition2,
      [this] { Ch_SecondCondition_Click(); }, [this] { Cm_PassCondition2_Click(); });
}

QWidget* CorvinC::buildSequenceTab() {
  auto* page = new QWidget;
  auto* columns = new QHBoxLayout(page);

  auto* lists = new QGridLayout;
  // The lists share row 1 of the grid, one column each, with a minimum width.
  const auto list = [&](QListWidget*& w, int column, const char* name, int width) {
    w = new QListWidget(page);
    w->setMinimumWidth(width);
    named(w, name);
    lists->addWidget(w, 1, column);
  };
  list(List1, 0, "Row numbers", 70);
  list(List_Commands, 1, "Commands", 170);
  list(List_Value, 2, "Values", 90);
  list(List_Val_read1, 3, "Replies, high byte", 150);
  list(List_Val_read0, 4, "Replies, low byte", 150);
  // Echo labels 0 and 7 sit above the lists, spanning two columns each.
  lists->addWidget(echoLabel(0, "Sent : 25 - 80", page), 0, 1, 1, 2);
  lists->addWidget(echoLabel(7, "Received :    -", page), 0, 3, 1, 2);
  resetLists(corvin::kValueHeaderAtOpen, "(hex)");
  fillRowNumbers();

  auto* files = new QHBoxLayout;
  Cm_SAVE_Seq = button("SAVE", page, [this] { Cm_SAVE_Seq_Click(); });
  Cm_LOAD_Seq = button("LOAD", page, [this] { Cm_LOAD_Seq_Click(); });
  Cm_CLEAR_lists = button("CLEAR lists", page, [this] { Cm_CLEAR_lists_Click(); });
  named(Cm_SAVE_Seq, "Save the sequence");
  named(Cm_LOAD_Seq, "Load a sequence");
  for (QWidget* w : {Cm_SAVE_Seq, Cm_LOAD_Seq, Cm_CLEAR_lists}) files->addWidget(w);
  read_auto[40] = new QCheckBox("Store commands in file", page);
  files->addWidget(read_auto[40]);
  files->addStretch();
  lists->addLayout(files, 2, 0, 1, 5);
  buildEditingControls(page, lists);
  // The lists take 3 parts of the width, the side column 2.
  columns->addLayout(lists, 3);

  auto* side = new QWidget(page);
  auto* sideLayout = new QVBoxLayout(side);
  sideLayout->setContentsMargins(0, 0, 0, 0);
  sideLayout->addWidget(buildWatchdogFrame());
  sideLayout->addWidget(buildWatchdogCurrentFrame(0, 4));
  // Both watchdog frames start hidden.
  wd_refresh[1]->hide();
  wd_refresh[0]->hide();
  buildConditionFrames(side);
  wd_aff[4] = new QLabel("     Trigger line (Cntl 3)      (not Available on Dongle)", side);
  Val_loop[3] = new QLineEdit(side);
  named(Val_loop[3], "Trigger line row");
  // The trigger line label and its row field start hidden too.
  wd_aff[4]->hide();
  Val_loop[3]->hide();
  sideLayout->addWidget(wd_aff[4]);
  sideLayout->addWidget(Val_loop[3]);
  sideLayout->addStretch();
  connectLoopBoxes();
  columns->addWidget(side, 2);

  return page;
}

}  // namespace quillet
