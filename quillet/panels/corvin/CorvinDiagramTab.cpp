// The Corvin panel's "Diagram" tab: the device's modes as buttons joined by
// white lines. Each button sends its transition's words (the core decides
// them from the option boxes); with "Auto Mode reading" ticked the mode is
// read every 250 ms, named, its element highlighted and only the lines of
// the transitions possible from it shown.
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/qt/ValueCells.h"
#include "quillet/core/ColourPaint.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/panels/common/TickGuard.h"
#include "quillet/panels/corvin/CorvinC.h"

namespace quillet {

using corvin::DiagramElement;

namespace {

constexpr int kPollIntervalMs = 250;
constexpr int kDiagramTab = 2;
constexpr std::uint32_t kCurrentMode = 0xC0C000;
constexpr int kNormalRequestSlot = 7;  // diagramColours_: buttons 0-6, then the box

// Where the elements stand on the canvas (pixels): the buttons, the
// "Normal Request" box, and the option boxes beside their transitions.
constexpr QSize kButton{150, 34};
const QPoint kButtonAt[corvin::kTransitions] = {{310, 190}, {190, 338}, {190, 300}, {190, 560},
                                                {30, 20},   {600, 20},  {600, 360}};
constexpr QPoint kNormalRequestAt{310, 500};
constexpr int kBoxHeight = 19;
// Each column of boxes stands clear of the lines that may pass it.
const QPoint kInitBoxesAt{30, 62};
const QPoint kNormalBoxesAt{345, 60};
const QPoint kLowPowerBoxesAt{10, 250};
constexpr int kInitBoxes[] = {11, 12, 13, 14, 15};
constexpr int kNormalBoxes[] = {5, 6, 7, 8, 9};
constexpr int kLowPowerBoxes[] = {16, 0, 1, 2, 3, 4};

const QColor kCanvasColour(44, 62, 80);

// The canvas: the white transition lines under the elements.
class DiagramCanvas final : public QWidget {
 public:
  DiagramCanvas(std::function<bool(int)> shown, std::function<QRect(DiagramElement)> rectOf)
      : shown_(std::move(shown)), rectOf_(std::move(rectOf)) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kCanvasColour);
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    setAccessibleName("Mode diagram");
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 3));
    for (int line = 0; line < corvin::kDiagramLines; ++line) {
      if (!shown_(line)) continue;
      const corvin::DiagramLine& join = corvin::kDiagramLineJoins[line];
      p.drawLine(rectOf_(join.from).center(), rectOf_(join.to).center());
    }
  }

 private:
  std::function<bool(int)> shown_;
  std::function<QRect(DiagramElement)> rectOf_;
};

// What assistive technology reads of the canvas: the transitions shown.
QString elementName(DiagramElement e) {
  switch (e) {
    case DiagramElement::NormalRequest: return "Normal Request";
    case DiagramElement::LowPowerPair: return "Low Power";
    case DiagramElement::None: return {};
    default: return corvin::kTransitionCaptions[static_cast<int>(e)];
  }
}

void paintButton(QWidget* w, std::uint32_t colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Button, toQColor(colour));
  p.setColor(QPalette::Window, toQColor(colour));
  w->setPalette(p);
}

}  // namespace

QWidget* CorvinC::buildDiagramTab() {
  auto* page = new QWidget;
  auto* layout = new QHBoxLayout(page);
  layout->addWidget(buildDiagramCanvas(), 3);

  auto* side = new QVBoxLayout;
  read_pre_prog[0] = new QLabel("Mode", page);
  read_pre_prog[0]->setFrameShape(QFrame::Panel);
  read_pre_prog[0]->setFrameShadow(QFrame::Sunken);
  read_pre_prog[0]->setAlignment(Qt::AlignCenter);
  read_pre_prog[0]->setMinimumHeight(40);
  QFont big = read_pre_prog[0]->font();
  big.setPointSize(12);
  big.setBold(true);
  read_pre_prog[0]->setFont(big);
  platform::makeValueCell(read_pre_prog[0], "Mode read");
  side->addWidget(read_pre_prog[0]);
  pre_prog_box[corvin::kAutoModeBox] = new QCheckBox(corvin::kDiagramBoxTexts[corvin::kAutoModeBox].caption, page);
  side->addWidget(pre_prog_box[corvin::kAutoModeBox]);
  read_pre_prog[3] = new QLabel("Description:", page);
  side->addWidget(read_pre_prog[3]);
  const std::pair<int, const char*> help[] = {
      {2,
       "--> The mode is read with 0xDD80 every 250 ms and highlighted; the auto reading stops when you leave "
       "this tab."},
      {4, "--> The white lines show the possible transitions from the current mode."},
      {5, "--> Place the mouse over a box/button to get information"}};
  for (const auto& [index, text] : help) {
    read_pre_prog[index] = new QLabel(text, page);
    read_pre_prog[index]->setWordWrap(true);
    side->addWidget(read_pre_prog[index]);
  }
  side->addSpacing(12);
  side->addWidget(echoLabel(2, "Sent : 25 - 80", page));
  side->addWidget(echoLabel(8, "Received :    -", page));
  Label_Liste[8]->setToolTip("Decod the last SPI command sent (Be carefull to the \"auto-readings\")");
  side->addStretch();
  layout->addLayout(side, 1);

  for (auto& [index, box] : pre_prog_box) {
    box->setChecked(index != corvin::kAutoModeBox);  // before the handler is wired: none runs at load
    if (*corvin::kDiagramBoxTexts[index].tip) box->setToolTip(corvin::kDiagramBoxTexts[index].tip);
    connect(box, &QCheckBox::toggled, this, [this, i = index] { handle([this, i] { pre_prog_box_Click(i); }); });
  }
  timer_auto_pre = new QTimer(this);
  timer_auto_pre->setInterval(kPollIntervalMs);
  connect(timer_auto_pre, &QTimer::timeout, this, [this] { handle([this] { timer_auto_pre_Timer(); }); });
  connect(tab_CorvinC.at(0), &QTabWidget::currentChanged, this, [this] { handle([this] { tab_CorvinC_Click(0); }); });
  resetDiagramColours();
  return page;
}

QWidget* CorvinC::buildDiagramCanvas() {
  auto* canvas = new DiagramCanvas([this](int line) { return lineShown(line); },
                                   [this](DiagramElement e) {
                                     if (e == DiagramElement::NormalRequest) return read_pre_prog.at(1)->geometry();
                                     if (e == DiagramElement::LowPowerPair)
                                       return Send_pre_prog.at(1)->geometry().united(Send_pre_prog.at(2)->geometry());
                                     return Send_pre_prog.at(static_cast<int>(e))->geometry();
                                   });
  diagramCanvas_ = canvas;
  canvas->setMinimumSize(770, 610);
  for (int i = 0; i < corvin::kTransitions; ++i) {
    auto* b = button(corvin::kTransitionCaptions[i], canvas, [this, i] { Send_pre_prog_Click(i); });
    b->setGeometry(QRect(kButtonAt[i], kButton));
    b->setToolTip(corvin::kTransitionTips[i]);
    b->setAutoFillBackground(true);
    Send_pre_prog[i] = b;
  }
  read_pre_prog[1] = new QLabel("     Normal Request", canvas);
  read_pre_prog[1]->setGeometry(QRect(kNormalRequestAt, kButton));
  read_pre_prog[1]->setFrameShape(QFrame::Box);
  read_pre_prog[1]->setAutoFillBackground(true);
  read_pre_prog[1]->setAccessibleName("Normal Request");
  QPalette boxText = read_pre_prog[1]->palette();
  boxText.setColor(QPalette::WindowText, Qt::black);
  read_pre_prog[1]->setPalette(boxText);
  const auto boxes = [&](const auto& indexes, QPoint at) {
    for (int index : indexes) {
      auto* box = new QCheckBox(corvin::kDiagramBoxTexts[index].caption, canvas);
      box->move(at);
      box->adjustSize();
      at.ry() += kBoxHeight;
      pre_prog_box[index] = box;
    }
  };
  boxes(kInitBoxes, kInitBoxesAt);
  boxes(kNormalBoxes, kNormalBoxesAt);
  boxes(kLowPowerBoxes, kLowPowerBoxesAt);
  return canvas;
}

// ---------------------------------------------------------------- colours and lines

std::uint32_t CorvinC::diagramColour(DiagramElement element) const {
  const int slot = element == DiagramElement::NormalRequest ? kNormalRequestSlot : static_cast<int>(element);
  return slot >= 0 && slot <= kNormalRequestSlot ? diagramColours_[slot] : colour::SystemButtonFace;
}

bool CorvinC::lineShown(int line) const { return line >= 0 && line < corvin::kDiagramLines && linesShown_[line]; }

void CorvinC::resetDiagramColours() {
  diagramColours_.fill(colour::SystemButtonFace);
  paintDiagram();
}

void CorvinC::paintDiagram() {
  for (int i = 0; i < corvin::kTransitions; ++i) paintButton(Send_pre_prog.at(i), diagramColours_[i]);
  paintButton(read_pre_prog.at(1), diagramColours_[kNormalRequestSlot]);
  QStringList shown;
  for (int line = 0; line < corvin::kDiagramLines; ++line)
    if (linesShown_[line])
      shown << QString("%1 to %2")
                   .arg(elementName(corvin::kDiagramLineJoins[line].from),
                        elementName(corvin::kDiagramLineJoins[line].to));
  diagramCanvas_->setAccessibleDescription(shown.isEmpty() ? QString("No transition shown")
                                                           : "Possible transitions: " + shown.join(", "));
  diagramCanvas_->update();
}

// ---------------------------------------------------------------- handlers

void CorvinC::Send_pre_prog_Click(int index) {
  if (index < 0 || index >= corvin::kTransitions) return;
  // Neither inside a poll tick (a box it raised) nor under an open box.
  const TickGuard guard(diagramRunning_);
  if (!guard.mayRun()) return;
  corvin::DiagramBoxes boxes;
  for (int i = 0; i < corvin::kDiagramBoxes; ++i)
    boxes[i] = {pre_prog_box.at(i)->isChecked(), !pre_prog_box.at(i)->testAttribute(Qt::WA_Disabled)};
  const bool initShown = diagramColour(DiagramElement::Init) == kCurrentMode;
  const FailedWordWatch watch(app_.engine);
  corvin::runTransition(
      corvin::transitionSteps(static_cast<corvin::Transition>(index), boxes, initShown),
      [this, &watch](std::uint8_t command, int data) -> std::optional<std::uint8_t> {
        Cmd_Byte = command;
        Data_Byte = static_cast<Integer>(data);
        Send_SPI();
        if (watch.failed()) return std::nullopt;  // said once; the rest would say it again
        return static_cast<std::uint8_t>(Reply_Low);
      },
      [this] { return g_.USBFailed; });
}

void CorvinC::pre_prog_box_Click(int) {
  resetDiagramColours();
  if (pre_prog_box.at(corvin::kAutoModeBox)->isChecked())
    timer_auto_pre->start();
  else
    timer_auto_pre->stop();
}

void CorvinC::tab_CorvinC_Click(int index) {
  if (index != 0 || tab_CorvinC.at(0)->currentIndex() == kDiagramTab) return;
  pre_prog_box.at(corvin::kAutoModeBox)->setChecked(false);
  timer_auto_pre->stop();
}

void CorvinC::timer_auto_pre_Timer() {
  // No tick inside another or inside a transition (a box they raised runs
  // the event loop), and none while a message box is open.
  const TickGuard guard(diagramRunning_);
  if (!guard.mayRun()) return;
  Cmd_Byte = corvin::kModeReadCommand;
  Data_Byte = corvin::kModeReadData;
  const FailedWordWatch watch(app_.engine);
  Send_SPI();
  if (watch.failed() && !g_.USBFailed) {
    // A word that found no device: said once, the poll switches off, as
    // the user would, rather than raise the box again on every tick. An
    // adapter failure stops it below, as USBFailed always does.
    pre_prog_box.at(corvin::kAutoModeBox)->setChecked(false);
    return;
  }
  if (g_.USBFailed) timer_auto_pre->stop();  // this tick still shows what it read
  const corvin::ModeDisplay shown =
      corvin::decodeModeReply(static_cast<std::uint8_t>(Reply_High), static_cast<std::uint8_t>(Reply_Low));
  read_pre_prog.at(0)->setText(QString::fromStdString(shown.caption));
  diagramColours_.fill(colour::SystemButtonFace);
  linesShown_.fill(false);
  if (shown.highlighted != DiagramElement::None)
    diagramColours_[shown.highlighted == DiagramElement::NormalRequest ? kNormalRequestSlot
                                                                       : static_cast<int>(shown.highlighted)] =
        kCurrentMode;
  for (int line : shown.lines) linesShown_[line] = true;
  paintDiagram();
}

}  // namespace quillet
