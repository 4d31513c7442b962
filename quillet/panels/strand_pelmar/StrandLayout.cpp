// The Strand window's controls and their design state.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/qt/ValueCells.h"
#include "quillet/core/Colours.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/panels/strand_pelmar/PanelWidgets.h"
#include "quillet/panels/strand_pelmar/Strand.h"

namespace quillet {

namespace {
// Builds a "SEND" button in the layout that runs click; the returned pointer goes into one of the
// panel's Cmd members.
QPushButton* sendButton(QLayout* layout, const std::function<void()>& click) {
  auto* button = new QPushButton("SEND");
  layout->addWidget(button);
  // The lambda holds its own copy of click, and the button is the context object, so the
  // connection lasts as long as the button.
  QObject::connect(button, &QPushButton::clicked, button, [click] { click(); });
  return button;
}

// A frame holding one pair of options: `one` (index i1) and `zero` (index i0).
QGroupBox* optionPair(std::map<int, QRadioButton*>& array, const QString& caption, int i1, const QString& one, int i0,
                      const QString& zero, bool oneIsDefault) {
  QGroupBox* frame = captionedFrame(caption);
  // Exactly one option of the pair starts checked. With odd i1 as "1", selected(array, i1) reads
  // the pair's bit.
  addOption(array, i1, one, frame->layout(), {}, oneIsDefault);
  addOption(array, i0, zero, frame->layout(), {}, !oneIsDefault);
  return frame;
}

QWidget* page(QLayout* layout) {
  // Each tab page is a fresh widget that carries the tab's layout.
  auto* w = new QWidget;
  w->setLayout(layout);
  return w;
}
}  // namespace

// The constructor builds every control in its design state; Form_Load runs apart from it.
Strand::Strand(QuilletApp& app) : app_(app), g_(app.g) {
  setWindowTitle("Strand");
  auto* root = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  // The title starts as the Strand variant's, in line with the Strand option being checked by
  // default.
  LblTitle = new QLabel(QString::fromStdString(strand::title(strand::Variant::Strand)));
  QFont titleFont = LblTitle->font();
  titleFont.setBold(true);
  // The title is bold and 1.3 times the default font size.
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
  LblTitle->setFont(titleFont);
  top->addWidget(LblTitle);
  Label_Liste[0] = new QLabel("Sent : ");
  platform::makeValueCell(Label_Liste[0], "Sent word");
  top->addWidget(Label_Liste[0]);
  QGroupBox* device = captionedFrame("Device");
  // Strand is index 1 and the default; Orrin is index 0, the option variant() tests.
  addOption(
      OptSbc, 1, "Strand", device->layout(), [this](int i) { OptSbc_Click(i); }, true);
  addOption(OptSbc, 0, "Orrin", device->layout(), [this](int i) { OptSbc_Click(i); });
  top->addWidget(device);
  root->addLayout(top);

  auto* body = new QHBoxLayout;
  QGroupBox* command = captionedFrame("Command");
  buildCommandTabs(command);
  // The command tabs and the response column share the width 3 to 2.
  body->addWidget(command, 3);
  body->addWidget(buildResponse(), 2);
  root->addLayout(body);

  // The timer runs Timer_auto_read_Timer; OptRead_Click starts and stops it.
  Timer_auto_read = autoReadTimer(this, [this] { Timer_auto_read_Timer(); });
}

void Strand::buildCommandTabs(QWidget* parent) {
  SSTabGen = new QTabWidget;
  SSTabGen->setAccessibleName("Registers");
  SSTabGen->setUsesScrollButtons(false);
  parent->layout()->addWidget(SSTabGen);
  // The tabs follow the WriteRegister order, MCR to INTR.
  SSTabGen->addTab(buildMcrTab(), "MCR");
  SSTabGen->addTab(buildRcrTab(), "RCR");
  SSTabGen->addTab(buildCanTab(), "CAN");
  SSTabGen->addTab(buildIorTab(), "IOR");
  SSTabGen->addTab(buildWurTab(), "WUR");
  SSTabGen->addTab(buildTim1Tab(), "TIM1");
  SSTabGen->addTab(buildTim2Tab(), "TIM2");
  SSTabGen->addTab(buildLpcTab(), "LPC");
  SSTabGen->addTab(buildIntrTab(), "INTR");
  nameSendButtons(SSTabGen);
}

QWidget* Strand::buildMcrTab() {
  auto* l = new QVBoxLayout;
  QGroupBox* modes = captionedFrame("Mode");
  // A caption's index is the MCR mode value that CmdMcr_Click sends, for example "Stop mode" is 3.
  const char* captions[] = {
      "Enter / Leave debug mode", "Normal mode",        "Standby mode",   "Stop mode", "Sleep mode",
      "Normal debug mode",        "Standby debug mode", "Stop debug mode"};
  // Normal mode, index 1, starts checked.
  for (int i = 0; i < 8; ++i) addOption(OptMcr, i, captions[i], modes->layout(), {}, i == 1);
  l->addWidget(modes);
  CmdMcr = sendButton(l, [this] { CmdMcr_Click(); });
  // This is not a SEND button: it runs the stop-mode entry, a sequence of words.
  CmdEnterStop = new QPushButton("Stop Mode");
  l->addWidget(CmdEnterStop);
  connect(CmdEnterStop, &QPushButton::clicked, this, [this] { CmdEnterStop_Click(); });
  l->addStretch();
  return page(l);
}

QWidget* Strand::buildRcrTab() {
  auto* l = new QVBoxLayout;
  // RSTTH is bit 0 and starts at "0", threshold 1.
  FrmRcr[0] = optionPair(OptRcr, "RSTTH", 1, "1    Reset threshold 2 selected (typ 4.2V)", 0,
                         "0    Reset threshold 1 selected (typ 4.6V)", false);
  l->addWidget(FrmRcr[0]);
  // One option pair, described as CAN SLEEP (Strand) or SAFE (Orrin).
  auto* pairRow = new QHBoxLayout;
  auto* pair = new QWidget;
  auto* pairLayout = new QVBoxLayout(pair);
  // Indices 3 ("1") and 2 ("0") are bit 1 under either description; the two frames beside them
  // only label them.
  addOption(OptRcr, 3, "1", pairLayout);
  addOption(OptRcr, 2, "0", pairLayout, {}, true);
  pairRow->addWidget(pair);
  FrmRcr[2] = captionedFrame("CAN SLEEP");
  // Beside "1" and "0" in that order.
  FrmRcr[2]->layout()->addWidget(new QLabel("CAN interface can be set in sleep mode"));
  FrmRcr[2]->layout()->addWidget(new QLabel("CAN interface can not be set in sleep mode"));
  FrmRcr[4] = captionedFrame("SAFE");
  FrmRcr[4]->layout()->addWidget(new QLabel("Safe mode ON (mode 2)"));
  FrmRcr[4]->layout()->addWidget(new QLabel("Safe mode OFF (mode 1)"));
  // SAFE is hidden at start because Strand is the default variant; OptSbc_Click swaps the two
  // frames.
  FrmRcr[4]->hide();
  pairRow->addWidget(FrmRcr[2], 1);
  pairRow->addWidget(FrmRcr[4], 1);
  l->addLayout(pairRow);
  // NOSTOP, bit 2, uses indices 5 and 4 and starts at "0".
  FrmRcr[1] = optionPair(OptRcr, "NOSTOP", 5, "1    Sleep mode allowed, can enter sleep mode", 4,
                         "0    Device can not enter sleep mode", false);
  l->addWidget(FrmRcr[1]);
  // WDSTOP, bit 3, uses indices 7 and 6 and starts at "1". The stop-mode entry selects 6.
  FrmRcr[3] =
      optionPair(OptRcr, "WDSTOP", 7, "1    Watchdog runs in stop mode", 6, "0    No watchdog in stop mode", true);
  l->addWidget(FrmRcr[3]);
  CmdRcr = sendButton(l, [this] { CmdRcr_Click(); });
  l->addStretch();
  return page(l);
}

QWidget* Strand::buildCanTab() {
  auto* l = new QVBoxLayout;
  // All four CAN options share this handler, which swaps the slew-rate and wake-up frames whenever
  // a choice changes.
  const auto click = [this](int i) { OptCan_Click(i); };
  FrmCan[0] = captionedFrame("CAN mode");
  // Indices 0 and 1 are the mode and 2 and 3 are CANCLR; they share OptCan, so CmdCan_Click reads
  // 1 and 3.
  addOption(OptCan, 0, "CAN NORMAL", FrmCan[0]->layout(), click, true);
  addOption(OptCan, 1, "CAN SLEEP", FrmCan[0]->layout(), click);
  l->addWidget(FrmCan[0]);
  FrmCan[3] = captionedFrame("CANCLR");
  addOption(OptCan, 3, "1 - CLEAR", FrmCan[3]->layout(), click);
  addOption(OptCan, 2, "0 - No effect", FrmCan[3]->layout(), click, true);
  l->addWidget(FrmCan[3]);
  FrmCan[1] = captionedFrame("Slew rate");
  // OptSC 0..3 hold the slew rate; 4 and 5 below hold wake-up, and index 5 means disabled.
  for (int i = 0; i < 4; ++i) addOption(OptSC, i, QString("Slew rate %1").arg(i), FrmCan[1]->layout(), {}, i == 0);
  l->addWidget(FrmCan[1]);
  FrmCan[2] = captionedFrame("Wake up");
  addOption(OptSC, 4, "Enable", FrmCan[2]->layout(), {}, true);
  addOption(OptSC, 5, "Disable", FrmCan[2]->layout());
  // Hidden at start, since CAN NORMAL is the default.
  FrmCan[2]->hide();
  l->addWidget(FrmCan[2]);
  CmdCan = sendButton(l, [this] { CmdCan_Click(); });
  l->addStretch();
  return page(l);
}

QWidget* Strand::buildIorTab() {
  auto* l = new QVBoxLayout;
  // "HS ON" is index 1, which iorData turns into 4.
  l->addWidget(optionPair(OptIor, "High side 1", 1, "HS ON", 0, "HS1 OFF", false));
  CmdIor = sendButton(l, [this] { CmdIor_Click(); });
  l->addStretch();
  return page(l);
}

QWidget* Strand::buildWurTab() {
  auto* l = new QVBoxLayout;
  const char* captions[] = {"Inputs disabled", "High level sensitive", "Low level sensitive", "Both level sensitive"};
  QGroupBox* l01 = captionedFrame("L0/L1 configuration");
  QGroupBox* l23 = captionedFrame("L2/L3 configuration");
  for (int i = 0; i < 4; ++i) {
    // The option index is the 2-bit code wurData takes; both pairs start at "Inputs disabled".
    addOption(OptL01, i, captions[i], l01->layout(), {}, i == 0);
    addOption(OptL23, i, captions[i], l23->layout(), {}, i == 0);
  }
  l->addWidget(l01);
  l->addWidget(l23);
  CmdWur = sendButton(l, [this] { CmdWur_Click(); });
  l->addStretch();
  return page(l);
}

QWidget* Strand::buildTim1Tab() {
  auto* l = new QVBoxLayout;
  QGroupBox* period = captionedFrame("Watchdog period selection");
  const char* periods[] = {"10 ms", "45 ms", "100 ms", "350 ms"};
  // The index is the TIM1 period code; 45 ms, code 1, starts checked.
  for (int i = 0; i < 4; ++i) addOption(OptWd, i, periods[i], period->layout(), {}, i == 1);
  l->addWidget(period);
  // Window watchdog is 5 for enabled and 4 for disabled, matching selected(OptWd, 5).
  l->addWidget(optionPair(OptWd, "Window watchdog", 5, "Enabled", 4, "Disabled", false));
  CmdTim1 = sendButton(l, [this] { CmdTim1_Click(); });

  QGroupBox* setting = captionedFrame("Watchdog period setting");
  HscWd = new QScrollBar(Qt::Horizontal);
  // Steps of 2 ms cover 0 to 500 ms, as the scale marks show.
  HscWd->setRange(0, 250);
  // Value 3 matches the "6" shown in LblWd(4) below.
  HscWd->setValue(3);
  HscWd->setAccessibleName("Watchdog period setting");
  setting->layout()->addWidget(HscWd);
  auto* scale = new QHBoxLayout;
  for (const char* mark : {"0", "100", "200", "300", "400", "500 ms"}) {
    scale->addWidget(new QLabel(mark));
    scale->addStretch();
  }
  static_cast<QVBoxLayout*>(setting->layout())->addLayout(scale);
  LblWd[4] = new QLabel("6");
  platform::makeValueCell(LblWd[4], "Watchdog period in ms");
  setting->layout()->addWidget(LblWd[4]);
  // The connection is made after setValue(3), so building the tab does not run HscWd_Change and
  // switch the refresh on.
  connect(HscWd, &QScrollBar::valueChanged, this, [this] { HscWd_Change(); });
  l->addWidget(setting);

  QGroupBox* watchdog = captionedFrame("Watchdog");
  // OFF (0) is the default; picking ON (1) loads the TIM1 data and sends the refresh command.
  addOption(
      OptWdEn, 0, "OFF", watchdog->layout(), [this](int i) { OptWdEn_Click(i); }, true);
  addOption(OptWdEn, 1, "ON", watchdog->layout(), [this](int i) { OptWdEn_Click(i); });
  l->addWidget(watchdog);
  l->addStretch();
  return page(l);
}

QWidget* Strand::buildTim2Tab() {
  auto* l = new QVBoxLayout;
  QGroupBox* timing = captionedFrame("Cyclic sense timing");
  const char* captions[] = {"5 ms", "10 ms", "20 ms", "40 ms", "75 ms", "100 ms", "200 ms", "400 ms"};
  // The index is TIM2's 3-bit data; 5 ms, 0, starts checked.
  for (int i = 0; i < 8; ++i) addOption(OptTim2, i, captions[i], timing->layout(), {}, i == 0);
  l->addWidget(timing);
  CmdTim2 = sendButton(l, [this] { CmdTim2_Click(); });
  l->addStretch();
  return page(l);
}

QWidget* Strand::buildLpcTab() {
  auto* l = new QVBoxLayout;
  // The LPC pairs are HS1AUTO bit 0 (1/0), CAN-INT bit 1 (3/2), FWU bit 2 (5/4) and LX2HS1 bit 3
  // (7/6), read in that way by CmdLpc_Click.
  FrmLpc[1] = optionPair(OptLpc, "HS1AUTO / Auto-timing HS1 in sleep and stop mode:", 1, "1 _ ON", 0, "0 _ OFF", false);
  FrmLpc[4] = optionPair(OptLpc, "CAN-INT / Interrupt for CAN bus failure:", 3, "1 _ Detected and fully identified", 2,
                         "0 _ As soon as detected", false);
  FrmLpc[2] = optionPair(OptLpc, "FWU / Forced wake-up:", 5, "1 _ Enabled", 4, "0 _ Disabled", false);
  FrmLpc[3] = optionPair(OptLpc, "LX2HS1 / Wake-up inputs supplied by HS1:", 7, "1 _ Yes", 6, "0 _ No", false);
  // Added in bit order 0 to 3. FrmLpc(4), the CAN-INT frame, is the one Orrin hides.
  for (int i : {1, 4, 2, 3}) l->addWidget(FrmLpc[i]);
  CmdLpc = sendButton(l, [this] { CmdLpc_Click(); });
  l->addStretch();
  return page(l);
}

QWidget* Strand::buildIntrTab() {
  auto* l = new QVBoxLayout;
  struct Mask {
    const char *caption, *text;
  } masks[] = {{"CANF", "Mask bit for CAN failures"},
               {"VDDTEMP", "Mask bit for VDD medium temperature (pre warning)"},
               {"HS1OT-V2LOW", "Mask bit for HS1over temperature and V2 below 4V"},
               {"VSUPLOW", "Mask bit for VSUP below 6.1V"}};
  for (int bit = 0; bit < 4; ++bit) {
    // Bit b uses indices 2b+1 and 2b, so CANF lands on 1 (bit 0) and VSUPLOW on 7 (bit 3), as
    // intrData expects.
    QGroupBox* frame = optionPair(OptIntr, masks[bit].caption, 2 * bit + 1, "1", 2 * bit, "0", false);
    frame->layout()->addWidget(new QLabel(masks[bit].text));
    l->addWidget(frame);
  }
  auto* note =
      new QLabel("Note: when the mask bit has been set, INT pin goes low if the appropriate condition occurs.");
  note->setWordWrap(true);
  l->addWidget(note);
  CmdIntr = sendButton(l, [this] { CmdIntr_Click(); });
  l->addStretch();
  return page(l);
}

QWidget* Strand::buildResponse() {
  auto* holder = new QWidget;
  auto* column = new QVBoxLayout(holder);
  QGroupBox* response = captionedFrame("Response");
  auto* grid = new QGridLayout;
  static_cast<QVBoxLayout*>(response->layout())->addLayout(grid);
  const char* reads[] = {"MCR", "RCR", "CAN", "IOR", "WUR", "TIM", "LPC", "INTR"};
  for (int reg = 0; reg < strand::kReadRegisters; ++reg) {
    // Each read button sits in column 0 of its register's row and reads that register.
    CmdReadReg[reg] = new QPushButton(reads[reg]);
    connect(CmdReadReg[reg], &QPushButton::clicked, this, [this, reg] { CmdReadReg_Click(reg); });
    grid->addWidget(CmdReadReg[reg], reg, 0);
    for (int bit = 0; bit < 4; ++bit) {
      // Cells start with the Strand captions and the "Not read" colour.
      auto* cell = new ColourCell(QString::fromStdString(strand::flagCaption(reg, bit, strand::Variant::Strand)),
                                  colour::SystemWindow);
      flagCells[reg][bit] = cell;
      // Column 4 - bit puts bit 3 in column 1, just right of the button.
      grid->addWidget(cell, reg, 4 - bit);  // bit 0 rightmost
    }
  }
  CmdReadAll = new QPushButton("ALL");
  connect(CmdReadAll, &QPushButton::clicked, this, [this] { CmdReadAll_Click(); });
  // "ALL" sits in row 8, under the eight read buttons.
  grid->addWidget(CmdReadAll, strand::kReadRegisters, 0);
  auto* legend = new QHBoxLayout;
  legend->addWidget(new QLabel("Legend :"));
  legend->addWidget(new ColourCell("Low", colour::Highlight, false));
  legend->addWidget(new ColourCell("High", colour::FlagSet, false));
  legend->addWidget(new ColourCell("Not read", colour::SystemWindow, false));
  // The legend names the colours the flag cells take.
  static_cast<QVBoxLayout*>(response->layout())->addLayout(legend);
  column->addWidget(response);

  QGroupBox* autoRead = captionedFrame("Auto Read");
  addOption(
      OptRead, 0, "OFF", autoRead->layout(), [this](int i) { OptRead_Click(i); }, true);
  // ON is index 1, the value OptRead_Click and the timer test.
  addOption(OptRead, 1, "ON", autoRead->layout(), [this](int i) { OptRead_Click(i); });
  // The start colour is one of the two that CmdReadAll_Click toggles between.
  ShpRead = new ColourCell("", 0xC0E0FF, false);
  ShpRead->setAccessibleName("Auto Read activity");
  ShpRead->setFixedSize(24, 24);
  autoRead->layout()->addWidget(ShpRead);
  column->addWidget(autoRead);

  FrmStatus[2] = captionedFrame("");
  FrmStatus[2]->setAccessibleName("Auto Read note");
  for (const char* line : {"Note: when Auto Read ON is selected", "all registers are automatically read every 500ms",
                           "only if watchdog is running"})
    FrmStatus[2]->layout()->addWidget(new QLabel(line));
  // The note stays hidden until the automatic read is switched on.
  FrmStatus[2]->hide();
  column->addWidget(FrmStatus[2]);
  column->addStretch();
  return holder;
}

}  // namespace quillet
