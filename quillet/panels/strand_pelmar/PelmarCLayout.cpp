// The PelmarC window's controls and their design state.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/qt/ValueCells.h"
#include "quillet/core/Colours.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/panels/common/ChoiceCombo.h"
#include "quillet/panels/strand_pelmar/PanelWidgets.h"
#include "quillet/panels/strand_pelmar/PelmarC.h"
#include "quillet/panels/strand_pelmar/PelmarCWatchdogPeriod.h"

namespace quillet {

using namespace pelmarc;

namespace {
// Makes a push button, adds it to the layout and runs a copy of `click` on each press. The button
// is the connection's context object, so the connection ends when the button is deleted.
QPushButton* button(const QString& caption, QLayout* layout, const std::function<void()>& click) {
  auto* b = new QPushButton(caption);
  layout->addWidget(b);
  QObject::connect(b, &QPushButton::clicked, b, [click] { click(); });
  return b;
}

// Adds a trailing stretch so the tab's controls pack at the top, then wraps the layout in a new
// widget that becomes its parent.
QWidget* page(QVBoxLayout* layout) {
  layout->addStretch();
  auto* w = new QWidget;
  w->setLayout(layout);
  return w;
}

void addFrame(QLayout* layout, QGroupBox* frame) { layout->addWidget(frame); }
}  // namespace

// Builds the window top to bottom: the echo, variant and system-status row, then the nine register
// tabs beside the response column. The timer comes last. Only the HSCR tab gets an option handler,
// so only its On/Off choices are mirrored into the wake-up view's High-Side boxes; the LSCR tab
// passes an empty one.
PelmarC::PelmarC(QuilletApp& app) : app_(app), g_(app.g) {
  setWindowTitle("SBC LIN 2.5G - PelmarC");
  auto* root = new QVBoxLayout(this);
  buildTopRow(root);

  auto* body = new QHBoxLayout;
  SSTab2 = new QTabWidget;
  SSTab2->setAccessibleName("Registers");
  // With scroll buttons off, the tab bar shows all nine tabs rather than scroll arrows.
  SSTab2->setUsesScrollButtons(false);
  SSTab2->addTab(buildMcrTab(), "MCR");
  SSTab2->addTab(buildWucrTab(), "WUCR");
  SSTab2->addTab(buildLincrTab(), "LINCR");
  SSTab2->addTab(buildSwitchTab(
                     OptHscr, "HS", CmdHscr, [this] { CmdHscr_Click(); }, [this](int i) { OptHscr_Click(i); }),
                 "HSCR");
  SSTab2->addTab(buildSwitchTab(OptLscr, "LS", CmdLscr, [this] { CmdLscr_Click(); }, {}), "LSCR");
  SSTab2->addTab(buildTimcrTab(), "TIMCR");
  SSTab2->addTab(buildAmuxcrTab(), "AMUXCR");
  SSTab2->addTab(buildCfrTab(), "CFR");
  SSTab2->addTab(buildImrTab(), "IMR");
  nameSendButtons(SSTab2);
  // Stretch factors 3 and 2 give the tabs three fifths of the width and the response column two
  // fifths.
  body->addWidget(SSTab2, 3);
  body->addWidget(buildResponse(), 2);
  root->addLayout(body);

  // timer_auto_read_Timer runs on each tick; the low-power entry's StopAutoRead step stops this
  // timer.
  timer_auto_read = autoReadTimer(this, [this] { timer_auto_read_Timer(); });
}

void PelmarC::buildTopRow(QLayout* root) {
  auto* top = new QHBoxLayout;
  auto* echoes = new QVBoxLayout;
  // Index 1 is the received word and index 0 the sent one; the received echo is added first so it
  // sits above.
  Label_Liste[1] = new QLabel("Read : ");
  Label_Liste[0] = new QLabel("Sent : ");
  platform::makeValueCell(Label_Liste[1], "Received word");
  platform::makeValueCell(Label_Liste[0], "Sent word");
  echoes->addWidget(Label_Liste[1]);
  echoes->addWidget(Label_Liste[0]);
  top->addLayout(echoes);
  QGroupBox* version = captionedFrame("Pelmar G5 version");
  const char* variants[] = {"PelmarC G5", "PelmarB G5", "PelmarA G5"};
  // Options 0..2 follow the Variant enum order; only option 0, PelmarC, starts checked.
  for (int i = 0; i < 3; ++i)
    addOption(
        Pelmar, i, variants[i], version->layout(), [this](int k) { Pelmar_Click(k); }, i == 0);
  top->addWidget(version);
  auto* status = new QGroupBox("System Status Register");
  auto* row = new QHBoxLayout(status);
  // Counting down puts reply bit 7 (cell 27) at the left and bit 4 (cell 24) at the right, so the
  // row reads most significant bit first. For example, bit 3 gives cell 24 + 3 = 27.
  for (int bit = 3; bit >= 0; --bit) {
    const int cell = kSystemStatusBase + bit;
    displayReadFlags[cell] =
        new ColourCell(QString::fromStdString(flagCaption(cell, Variant::PelmarC)), colour::SystemWindow);
    row->addWidget(displayReadFlags[cell]);
  }
  top->addWidget(status);
  // The cast holds because the constructor passes its QVBoxLayout.
  static_cast<QBoxLayout*>(root)->addLayout(top);
}

QWidget* PelmarC::buildMcrTab() {
  auto* l = new QVBoxLayout;
  // One handler serves both frames of OptMcr. Indices 0..3 are the modes and 4..5 the high-voltage
  // choices, which OptMcr_Click leaves to its default case.
  const auto modeClick = [this](int i) { OptMcr_Click(i); };
  frameMode = captionedFrame("Mode");
  const char* modes[] = {"Normal Mode", "Stop Mode", "Sleep Mode", "Normal Mode + Watch-Dog Clear"};
  for (int i = 0; i < 4; ++i) addOption(OptMcr, i, modes[i], frameMode->layout(), modeClick, i == 0);
  // Disabled at start to match the default Normal Mode; OptMcr_Click(3) enables and ticks it, and
  // OptMcr_Click(0) clears it again.
  addCheck(wd_en, 0, "On / Off", frameMode->layout(), [this](int i) { wd_en_Click(i); });
  wd_en[0]->setEnabled(false);
  wd_time = new QScrollBar(Qt::Horizontal);
  wd_time->setRange(kPeriodMin, kPeriodMax);
  wd_time->setValue(kPeriodAtLoad);
  wd_time->setEnabled(false);
  wd_time->setAccessibleName("Watch-Dog refresh period");
  frameMode->layout()->addWidget(wd_time);
  // valueChanged also fires when the value is set from code, not only on drags.
  connect(wd_time, &QScrollBar::valueChanged, this, [this] { wd_time_Change(); });
  wd_aff[0] = new QLabel(kPeriodCaptionAtLoad);
  platform::makeValueCell(wd_aff[0], "Watch-Dog period");
  wd_aff[0]->setEnabled(false);
  frameMode->layout()->addWidget(wd_aff[0]);
  l->addWidget(frameMode);

  frameHighVoltage = captionedFrame("High Voltage Shutdown Enable");
  // The high-voltage pair shares the OptMcr map with the modes, but it sits in its own frame, so
  // checking "Enabled" does not uncheck a mode.
  addOption(OptMcr, 4, "Enabled", frameHighVoltage->layout(), modeClick, true);
  addOption(OptMcr, 5, "Disabled", frameHighVoltage->layout(), modeClick);
  l->addWidget(frameHighVoltage);
  CmdMcr = button("SEND", l, [this] { CmdMcr_Click(); });
  CmdSelectWakeUp = button("Select Wake-Up Modes", l, [this] { CmdSelectWakeUp_Click(); });
  CmdSelectWDClear = button("Watch-Dog Clear Settings", l, [this] { CmdSelectWDClear_Click(); });
  // Both extra views are built hidden under the buttons; OptMcr_Click, CmdSelectWakeUp_Click and
  // the Return buttons swap them with the normal view.
  l->addWidget(buildWakeUpView());
  l->addWidget(buildWatchdogClearView());
  return page(l);
}

QWidget* PelmarC::buildWakeUpView() {
  wakeUpModeSelectFrame = captionedFrame("Wake-Up Modes");
  QLayout* l = wakeUpModeSelectFrame->layout();
  const char* choices[] = {"Forced Wake-Up", "Cyclic Sense", "No Scheduled Wake-Up"};
  for (int i = 0; i < 3; ++i)
    addOption(
        WakeUpModeOpt, i, choices[i], l, [this](int k) { WakeUpModeOpt_Click(k); }, i == 0);
  // Every choice from the list acts, also of the interval it shows already
  // (the TIMCR tab's interval may have been changed since).
  CyclicSenseCombo = new ChoiceCombo({"20ms", "40ms", "60ms", "80ms", "100ms", "120ms", "140ms"}, false);
  CyclicSenseCombo->setPlaceholderText("Interval");
  // Index -1 shows the "Interval" placeholder; CmdMcr2_Click reads currentIndex() < 0 as no
  // interval chosen.
  CyclicSenseCombo->showItem(-1);
  CyclicSenseCombo->setAccessibleName("Interval");
  l->addWidget(CyclicSenseCombo);
  connect(CyclicSenseCombo, &ChoiceCombo::chosen, this, [this] { CyclicSenseCombo_Click(); });
  WU_opt_x8 = new QCheckBox("Interval x 8 (in CFR)");
  l->addWidget(WU_opt_x8);
  connect(WU_opt_x8, &QCheckBox::toggled, this, [this] { WU_opt_x8_Click(); });

  const auto checkClick = [this](int i) { WakeUpModeCheck_Click(i); };
  // The frames inside are read by their own titles, not by this one's.
  Frame29 = captionedFrame("Select HS for cyclic sense");
  Frame29->setAccessibleName(Frame29->title());
  addCheck(WakeUpModeCheck, 4, "High-Side 1", Frame29->layout(), checkClick);
  addCheck(WakeUpModeCheck, 5, "High-Side 2", Frame29->layout(), checkClick);
  Frame29->hide();
  l->addWidget(Frame29);
  // The warning shows and hides together with Frame29.
  Label9 = new QLabel("Please select at least one High Side output for the Cyclic Sense Function");
  Label9->setWordWrap(true);
  Label9->setStyleSheet("color: #FF8080");
  Label9->hide();
  l->addWidget(Label9);
  QGroupBox* inputs = captionedFrame("Select Lx inputs for wake-up");
  inputs->setAccessibleName(inputs->title());
  const char* names[] = {"L1", "L2", "L3", "L4"};
  // L1..L4 take WakeUpModeCheck 0..3 and start ticked, as CheckWucr does on the WUCR tab, so the
  // two views agree at load.
  for (int i = 0; i < 4; ++i) addCheck(WakeUpModeCheck, i, names[i], inputs->layout(), checkClick, true);
  l->addWidget(inputs);

  struct Stop {
    int index;
    const char *caption, *tip;
  } stops[] = {{1, "Stop WD", "Stop the WD before enter in Stop/Sleep Mode"},
               {2, "Stop Auto Read", "Stop the Auto Read before enter in Stop/Sleep Mode"},
               {3, "Check INT", "Check the INT pin state, if an INT detected re-active WD"}};
  // These are wd_en 1..3, all ticked by default; wd_en 0 is the mode frame's On/Off box.
  // wd_en_Click(1) enables and ticks "Check INT" (3) along with "Stop WD".
  for (const auto& s : stops)
    addCheck(
        wd_en, s.index, s.caption, l, [this](int i) { wd_en_Click(i); }, true)
        ->setToolTip(s.tip);
  // "Send" runs the whole low-power entry in CmdMcr2_Click; OptMcr_Click renames it to "Enter in
  // Stop Mode" or "Enter in Sleep Mode".
  CmdMcr2 = button("Send", l, [this] { CmdMcr2_Click(); });
  Command6 = button("Return", l, [this] { Command6_Click(); });
  wakeUpModeSelectFrame->hide();
  return wakeUpModeSelectFrame;
}

QWidget* PelmarC::buildWatchdogClearView() {
  // The frame has no visible title; its accessible name alone identifies the view.
  Frame32 = captionedFrame("");
  Frame32->setAccessibleName("Watch-Dog Clear Settings");
  QLayout* l = Frame32->layout();
  WDPeriod = new QLabel(kClearPeriodCaptionAtLoad);
  platform::makeValueCell(WDPeriod, "Watch-Dog Clear Period");
  l->addWidget(WDPeriod);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("WDConf Resistor : "));
  WDConfResistor = new QLineEdit;
  WDConfResistor->setAccessibleName("WDConf Resistor");
  row->addWidget(WDConfResistor);
  row->addWidget(new QLabel("KOhms"));
  static_cast<QVBoxLayout*>(l)->addLayout(row);
  // textChanged fires on every keystroke, so WDConfResistor_Change runs for each partial entry.
  connect(WDConfResistor, &QLineEdit::textChanged, this, [this] { WDConfResistor_Change(); });
  l->addWidget(new QLabel("* Watch Dog is automaticly configured at 0.75xT"));
  Command7 = button("Return", l, [this] { Command7_Click(); });
  Frame32->hide();
  return Frame32;
}

QWidget* PelmarC::buildWucrTab() {
  auto* l = new QVBoxLayout;
  QGroupBox* inputs = captionedFrame("Wake-up Input x Enable");
  const char* names[] = {"L1", "L2", "L3", "L4"};
  for (int i = 0; i < 4; ++i)
    addCheck(
        CheckWucr, i, names[i], inputs->layout(), [this](int k) { CheckWucr_Click(k); }, true);
  addFrame(l, inputs);
  CmdWucr = button("SEND", l, [this] { CmdWucr_Click(); });
  return page(l);
}

QWidget* PelmarC::buildLincrTab() {
  auto* l = new QVBoxLayout;
  QGroupBox* slew = captionedFrame("LIN Slew-Rate Control");
  const char* rates[] = {"Normal Slew-Rate (up to 20kb/s)", "Slow Slew-Rate (up to 10kb/s)",
                         "Fast Slew-Rate (up to 100kb/s)", "Reserved"};
  // No click handler: OptLincr 0..3 (slew), 4..5 (J2602) and 6..7 (receiver) are only read when
  // CmdLincr sends.
  for (int i = 0; i < 4; ++i) addOption(OptLincr, i, rates[i], slew->layout(), {}, i == 0);
  addFrame(l, slew);
  QGroupBox* j2602 = captionedFrame("LIN Transmitter J2602 Feature");
  addOption(OptLincr, 4, "Enable J2602 feature: transmitter shutdown on Vsup undervoltage", j2602->layout(), {}, true);
  addOption(OptLincr, 5, "Disable J2602 feature", j2602->layout());
  addFrame(l, j2602);
  QGroupBox* receiver = captionedFrame("Lin receiver operation only");
  addOption(OptLincr, 6, "LIN Rx only ", receiver->layout());
  addOption(OptLincr, 7, "LIN fully enabled", receiver->layout(), {}, true);
  addFrame(l, receiver);
  CmdLincr = button("SEND", l, [this] { CmdLincr_Click(); });
  return page(l);
}

// Option indices per switch n: On is 2+2n, Off is 3+2n, PWM is 2n-2 and SPI-only is 2n-1. For n =
// 2 that gives On 6, Off 7, PWM 2 and SPI 3. The low-power code relies on these: 4/5 and 6/7 for
// the high sides' On/Off, and 1 and 3 for their SPI-only choices.
QWidget* PelmarC::buildSwitchTab(std::map<int, QRadioButton*>& options, const char* sw, QPushButton*& send,
                                 const std::function<void()>& click, const std::function<void(int)>& optionClick) {
  auto* l = new QVBoxLayout;
  // Any `sw` other than "HS" is captioned Low-Side.
  const QString side = QString(sw) == "HS" ? "High-Side" : "Low-Side";
  for (int n : {1, 2}) {
    QGroupBox* frame = captionedFrame(QString("%1 %2").arg(side).arg(n));
    addOption(options, 2 + 2 * n, "On", frame->layout(), optionClick);
    addOption(options, 3 + 2 * n, "Off", frame->layout(), optionClick, true);
    addFrame(l, frame);
  }
  QGroupBox* pwm = captionedFrame("PWM input control enable");
  for (int n : {1, 2}) {
    // Each PWM pair gets its own parent widget so its two radio buttons exclude each other without
    // affecting the other pair.
    auto* pair = new QWidget;
    pair->setAccessibleName(QString("PWM control of %1%2").arg(sw).arg(n));
    auto* pairLayout = new QVBoxLayout(pair);
    pairLayout->setContentsMargins(0, 0, 0, 0);
    addOption(options, 2 * n - 2, QString("PWMIN input controls %1%2").arg(sw).arg(n), pairLayout, optionClick);
    addOption(options, 2 * n - 1, QString("%1%2 controlled only by SPI").arg(sw).arg(n), pairLayout, optionClick, true);
    pwm->layout()->addWidget(pair);
  }
  addFrame(l, pwm);
  // `send` is a reference, so this fills the CmdHscr or CmdLscr member passed in.
  send = button("SEND", l, click);
  return page(l);
}

QWidget* PelmarC::buildTimcrTab() {
  auto* l = new QVBoxLayout;
  QGroupBox* choice = captionedFrame("Cyclic Sense or Watch-Dog prescaler selected");
  // OptCswd 0 (prescaler) starts checked; OptMcr_Click checks OptCswd 1 when Stop or Sleep Mode is
  // picked.
  addOption(
      OptCswd, 0, "Watch-Dog prescaler", choice->layout(), [this](int i) { OptCswd_Click(i); }, true);
  addOption(OptCswd, 1, "Cyclic Sense and Force Wake up Interval", choice->layout(),
            [this](int i) { OptCswd_Click(i); });
  addFrame(l, choice);
  const auto click = [this](int i) { OptTimcr_Click(i); };
  FrameTimcr[0] = captionedFrame("Watch-Dog Prescaler");
  const char* prescalers[] = {"Normal", "2", "4", "6", "8", "10", "12", "14"};
  // OptTimcr 0..7 are the prescalers and 8..15 the intervals, each frame starting at its first
  // entry. Index 8 is "No cyclic sense", so combo item k maps to 9+k; for example "20ms" (k = 0)
  // is OptTimcr 9.
  for (int i = 0; i < 8; ++i) addOption(OptTimcr, i, prescalers[i], FrameTimcr[0]->layout(), click, i == 0);
  FrameTimcr[1] = captionedFrame("Cyclic Sense - Force WU Interval");
  const char* intervals[] = {"No cyclic sense", "20ms", "40ms", "60ms", "80ms", "100ms", "120ms", "140ms"};
  for (int i = 0; i < 8; ++i) addOption(OptTimcr, 8 + i, intervals[i], FrameTimcr[1]->layout(), click, i == 0);
  // Only the prescaler frame shows at start, matching OptCswd 0.
  FrameTimcr[1]->hide();
  addFrame(l, FrameTimcr[0]);
  addFrame(l, FrameTimcr[1]);
  Label1 = new QLabel(
      "When different Watch-Dog prescaler is selected WD refresh (performed by MCU) is automaticly changes          "
      "             Need to send the command");
  Label1->setWordWrap(true);
  // The interrupt-line query writes "True" or "False" over the note.
  platform::makeValueCell(Label1, "Interrupt detected");
  l->addWidget(Label1);
  // CheckCfr_Click shows this line while "Cyclic Sense Timing x 8" is ticked.
  Label14 = new QLabel("Cycling Sense Timing x8 enabled (CFR register)");
  Label14->hide();
  l->addWidget(Label14);
  CmdTimcr = button("SEND", l, [this] { CmdTimcr_Click(); });
  return page(l);
}

QWidget* PelmarC::buildAmuxcrTab() {
  auto* l = new QVBoxLayout;
  QGroupBox* channel = captionedFrame("Analog Multiplexer Channel Select");
  const char* channels[] = {"Disabled", "Reserved", "Die Temperature Sensor", "VSENSE input", "L1 input", "L2 input",
                            "L3 input", "L4 input"};
  // OptAmuxcr 0..7 are the channels and 8..9 the divider; neither group has a click handler.
  for (int i = 0; i < 8; ++i) addOption(OptAmuxcr, i, channels[i], channel->layout(), {}, i == 0);
  addFrame(l, channel);
  QGroupBox* divider = captionedFrame("Lx Analog Input Divider Select");
  addOption(OptAmuxcr, 8, "Lx Analog divider : 3.6 (typ)", divider->layout(), {}, true);
  addOption(OptAmuxcr, 9, "Lx Analog divider : 1", divider->layout());
  addFrame(l, divider);
  CmdAmuxcr = button("SEND", l, [this] { CmdAmuxcr_Click(); });
  return page(l);
}

QWidget* PelmarC::buildCfrTab() {
  auto* l = new QVBoxLayout;
  QGroupBox* gain = captionedFrame("Current sense amplifier Gain Select");
  // The gain is the OptCfr pair, so CheckCfr uses indices 1..3 and leaves 0 unused; CheckCfr_Click
  // reacts only to 2.
  addOption(OptCfr, 0, "30 (typ.)", gain->layout(), {}, true);
  addOption(OptCfr, 1, "14.5 (typ.)", gain->layout());
  addFrame(l, gain);
  const auto click = [this](int i) { CheckCfr_Click(i); };
  addCheck(CheckCfr, 1, "Current Sense Auto-zero function enable", l, click);
  addCheck(CheckCfr, 2, "Cyclic Sense Timing x 8", l, click);
  addCheck(CheckCfr, 3, "HVDD-Hall Sensor Supply Enable", l, click);
  CmdCfr = button("SEND", l, [this] { CmdCfr_Click(); });
  return page(l);
}

QWidget* PelmarC::buildImrTab() {
  auto* l = new QVBoxLayout;
  auto* masks = new QGroupBox;
  masks->setAccessibleName("Interrupt masks");
  auto* masksLayout = new QVBoxLayout(masks);
  const char* names[] = {"Voltage Monitor Interrupt Mask", "Lin Interrupts Mask", "Low-Side Interrupt Mask",
                         "High-Side Interrupt Mask"};
  // CheckImr 0..3 start ticked and have no handler; they are read on send.
  for (int i = 0; i < 4; ++i) addCheck(CheckImr, i, names[i], masksLayout, {}, true);
  addFrame(l, masks);
  CmdImr = button("SEND", l, [this] { CmdImr_Click(); });
  return page(l);
}

// Builds the response grid: read buttons in column 0, and each register's bits 3..0 in columns
// 1..4, one row per status register in the `rows` order. The HSSR and LSSR rows get a
// thermal-shutdown cell in a row of its own above them.
QWidget* PelmarC::buildResponse() {
  auto* holder = new QWidget;
  auto* column = new QVBoxLayout(holder);
  QGroupBox* response = captionedFrame("Response");
  auto* grid = new QGridLayout;
  static_cast<QVBoxLayout*>(response->layout())->addLayout(grid);
  grid->addWidget(new QLabel("READ"), 0, 0);
  struct Row {
    int address;
    const char* caption;
  } rows[] = {{VSR, "VSR"},   {WUSR, "WUSR"}, {LINSR, "LINSR"}, {HSSR, "HSSR"},
              {LSSR, "LSSR"}, {WDSR, "WDSR"}, {ISR, "ISR"}};
  int r = 1;
  for (const auto& row : rows) {
    // The buttons are keyed by register address, and each click passes that address to
    // CmdReadReg2_Click.
    CmdReadReg2[row.address] = new QPushButton(row.caption);
    connect(CmdReadReg2[row.address], &QPushButton::clicked, this, [this, a = row.address] { CmdReadReg2_Click(a); });
    // shutdownCell is -1 for all but the HS and LS status addresses. Where it is not, r++ gives
    // the shutdown cell its own row and moves the register row below it.
    const int cellOnTop = shutdownCell(row.address);
    if (cellOnTop >= 0) {
      // The wide thermal-shutdown cell over its row, hidden until a reply shows it.
      displayReadFlags[cellOnTop] =
          new ColourCell(QString::fromStdString(flagCaption(cellOnTop, Variant::PelmarC)), colour::FlagSet);
      displayReadFlags[cellOnTop]->hide();
      grid->addWidget(displayReadFlags[cellOnTop], r++, 1, 1, 4);
    }
    grid->addWidget(CmdReadReg2[row.address], r, 0);
    // rowBase is -1 only for AMUXCR and CFR, which are not in `rows`, so base + bit is always a
    // real cell here.
    const int base = rowBase(row.address);
    for (int bit = 3; bit >= 0; --bit) {
      displayReadFlags[base + bit] =
          new ColourCell(QString::fromStdString(flagCaption(base + bit, Variant::PelmarC)), colour::SystemWindow);
      // Column 4 - bit puts bit 3 in column 1 and bit 0 in column 4. For ISR, base 20, bit 3 lands
      // as cell 23 in column 1.
      grid->addWidget(displayReadFlags[base + bit], r, 4 - bit);
    }
    ++r;
  }
  // The interrupt-source text spans columns 1..4 on its own row below the last register row.
  displayReadFlags[kInterruptTextCell] = new ColourCell(kNoInterruptText, colour::SystemWindow, false);
  platform::makeValueCell(displayReadFlags[kInterruptTextCell], "Interrupt source");
  grid->addWidget(displayReadFlags[kInterruptTextCell], r++, 1, 1, 4);
  CmdReadAll = new QPushButton("ALL");
  connect(CmdReadAll, &QPushButton::clicked, this, [this] { CmdReadAll_Click(); });
  grid->addWidget(CmdReadAll, r, 0);

  auto* legend = new QHBoxLayout;
  legend->addWidget(new QLabel("Legend :"));
  legend->addWidget(new ColourCell("Low", colour::Highlight, false));
  legend->addWidget(new ColourCell("High", colour::FlagSet, false));
  legend->addWidget(new ColourCell("Not read", colour::SystemWindow, false));
  static_cast<QVBoxLayout*>(response->layout())->addLayout(legend);
  column->addWidget(response);

  QGroupBox* autoRead = captionedFrame("Auto Read");
  // OptRead uses indices 2 and 3 for ON and OFF, and OFF starts checked; the low-power entry
  // checks OptRead 3 when it stops auto read.
  addOption(OptRead, 2, "ON", autoRead->layout(), [this](int i) { OptRead_Click(i); });
  addOption(
      OptRead, 3, "OFF", autoRead->layout(), [this](int i) { OptRead_Click(i); }, true);
  // ShpRead 1 is a 24x24 white cell that marks auto-read activity.
  ShpRead[1] = new ColourCell("", 0xFFFFFF, false);
  ShpRead[1]->setAccessibleName("Auto Read activity");
  ShpRead[1]->setFixedSize(24, 24);
  autoRead->layout()->addWidget(ShpRead[1]);
  column->addWidget(autoRead);
  column->addStretch();
  return holder;
}

}  // namespace quillet
