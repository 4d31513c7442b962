/*
 * Builds the Tessel tab's controls in twip geometry and turns each user action into one PSPI
 * exchange through app_.senders. The frame's mode byte comes from TesselMode and PspiChangeState,
 * and its data byte from PspiDataByte. A reply is taken from the adapter's RxBuf into PspiReply
 * and written into bit_read through FlagView. Flag-row reads then decode it into cells and repaint
 * them, and row 3 also sets the CAN failure caption. The refresh timer reads the four rows in
 * turn, but only while onTesselTab_ reports the Tessel tab selected; HScroll1 sets its period.
 */
#include "quillet/core/TesselTab.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <cctype>

#include "platform/qt/ValueCells.h"
#include "quillet/core/ColourPaint.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/core/Twips.h"

namespace quillet {

namespace {

// Left edge of a cell showing bit `bit`: bit 7 (or 5) leftmost, as the bits of a byte are written.
int cellLeft(int bit, int highest, int left, int width) { return left + (highest - bit) * width; }

// The device as a chip with its PSPI and bus pins.
QPixmap devicePicture(QSize size) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The chip takes the middle third of the width with an 8-pixel margin above and below; the five
  // pin lines split its height into six equal gaps.
  const QRect chip(size.width() / 3, 8, size.width() / 3, size.height() - 16);
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(QColor(230, 230, 230));
  p.drawRect(chip);
  p.drawText(chip, Qt::AlignCenter, "Tessel");
  const char* left[] = {"TXD", "RXD", "EN", "NSTB", "nERR"};
  const char* right[] = {"VBAT", "CANH", "CANL", "WAKE", "GND"};
  const int pins = 5;
  for (int i = 0; i < pins; ++i) {
    const int y = chip.top() + (i + 1) * chip.height() / (pins + 1);
    p.drawLine(chip.left() - 16, y, chip.left(), y);
    p.drawLine(chip.right(), y, chip.right() + 16, y);
    p.drawText(QRect(0, y - 8, chip.left() - 20, 16), Qt::AlignRight | Qt::AlignVCenter, left[i]);
    // The right label's rectangle runs past the pixmap's edge; the painter clips what falls
    // outside.
    p.drawText(QRect(chip.right() + 20, y - 8, size.width(), 16), Qt::AlignLeft | Qt::AlignVCenter, right[i]);
  }
  return pixmap;
}

QLabel* cellLabel(const QString& caption, QWidget* parent) {
  auto* l = new QLabel(caption, parent);
  l->setAlignment(Qt::AlignCenter);
  l->setFrameShape(QFrame::Box);
  return l;
}

}  // namespace

TesselTab::TesselTab(QuilletApp& app, std::function<bool()> onTesselTab, QWidget* parent)
    : QWidget(parent), app_(app), g_(app.g), onTesselTab_(std::move(onTesselTab)) {
  // The frames are built before the timer and the first paint: paintFlags needs every flag_line
  // label, and paintCanFailure needs can_fail_text.
  buildStateFrames();
  buildFlagsFrame();
  timer_flag = new QTimer(this);
  // 500 ms matches HScroll1's starting value and the "500" that refresh_aff shows.
  timer_flag->setInterval(500);
  connect(timer_flag, &QTimer::timeout, this, [this] { timer_flag_Timer(); });
  // The first paint shows every cell clear and, with canFailCode_ at 0, "No CAN BUS failure".
  paintFlags();
  paintCanFailure();
}

void TesselTab::buildStateFrames() {
  auto* etat = new QGroupBox("State diagram", this);
  etat->setGeometry(twipRect(120, 60, 3360, 2160));
  const char* captions[] = {"Standby", "Listen Only", "Normal Mode", "Go to Sleep  and Sleep Mode"};
  for (int i = 0; i < 4; ++i) {
    mode[i] = new QPushButton(captions[i], etat);
    mode[i]->setGeometry(twipRect(120, 300 + i * 450, 3120, 390));
    connect(mode[i], &QPushButton::clicked, this, [this, i] { mode_Click(i); });
  }

  auto* en = new QGroupBox(" EN ", this);
  en->setGeometry(twipRect(120, 2280, 1080, 1020));
  auto* nstb = new QGroupBox("NSTB", this);
  nstb->setGeometry(twipRect(1260, 2280, 1080, 1020));
  for (int i = 0; i < 2; ++i) {
    opt_en[i] = new QRadioButton(QString::number(i), en);
    opt_en[i]->setGeometry(twipRect(180, 300 + i * 330, 840, 300));
    opt_en[i]->setAccessibleName(QString("EN %1").arg(i));
    opt_nstb[i] = new QRadioButton(QString::number(i), nstb);
    opt_nstb[i]->setGeometry(twipRect(180, 300 + i * 330, 840, 300));
    opt_nstb[i]->setAccessibleName(QString("NSTB %1").arg(i));
  }
  // EN 0 and NSTB 0 agree with the starting TesselMode, Standby. These radios have no change
  // handlers, so checking them never sends.
  opt_en[0]->setChecked(true);
  opt_nstb[0]->setChecked(true);
  opt_valid = new QPushButton("OK", this);
  opt_valid->setGeometry(twipRect(2460, 2640, 1020, 420));
  opt_valid->setAccessibleName("OK: send the mode of EN and NSTB");
  connect(opt_valid, &QPushButton::clicked, this, [this] { opt_valid_Click(); });

  auto* slew = new QGroupBox("SlewRate", this);
  slew->setGeometry(twipRect(120, 3420, 3360, 1380));
  for (int i = 0; i < 3; ++i) {
    sr_opt[i] = new QRadioButton(QString::number(i), slew);
    sr_opt[i]->setGeometry(twipRect(180 + i * 1080, 300, 960, 300));
    sr_opt[i]->setAccessibleName(QString("Slew rate %1").arg(i));
  }
  // Slew rate 0 is checked before the toggled handlers are connected below, so building the tab
  // sends no option byte.
  sr_opt[0]->setChecked(true);
  crank_opt = new QCheckBox("Crank", slew);
  can_wu_opt = new QCheckBox("CAN wu", slew);
  nerr_opt = new QCheckBox("NERR ext", slew);
  crank_opt->setGeometry(twipRect(120, 780, 960, 300));
  can_wu_opt->setGeometry(twipRect(1080, 780, 1080, 300));
  nerr_opt->setGeometry(twipRect(2160, 780, 1180, 300));
  for (QCheckBox* box : {crank_opt, can_wu_opt, nerr_opt}) box->setAccessibleName(box->text());
  // Handlers run when a value changes, from the user or from code.
  for (int i = 0; i < 3; ++i)
    connect(sr_opt[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) sr_opt_Click(i);
    });
  // stateChanged fires on every change, from code as well as from a click, and each one sends the
  // whole option byte again.
  connect(crank_opt, &QCheckBox::stateChanged, this, [this] { crank_opt_Click(); });
  connect(can_wu_opt, &QCheckBox::stateChanged, this, [this] { can_wu_opt_Click(); });
  connect(nerr_opt, &QCheckBox::stateChanged, this, [this] { nerr_opt_Click(); });

  auto* picture = new QLabel(this);
  picture->setGeometry(twipRect(120, 4920, 3360, 1560));
  picture->setPixmap(devicePicture(picture->size()));
  picture->setAccessibleName("Tessel device picture");
}

void TesselTab::buildFlagsFrame() {
  auto* frame = new QGroupBox("Flags", this);
  frame->setGeometry(twipRect(3600, 60, 6960, 6420));
  constexpr int kCellWidth = 1000;
  // Six captions such as "VDD Temp" side by side fit their cells only in a
  // slightly smaller type.
  QFont cellFont = frame->font();
  cellFont.setPointSizeF(cellFont.pointSizeF() * 0.9);
  for (int row = 1; row <= tessel::kFlagRows; ++row) {
    // Rows sit 540 twips apart from 300, so row 4's top is 1920.
    const int top = 300 + (row - 1) * 540;
    for (const tessel::FlagCell& cell : tessel::flagRow(row).cells) {
      QLabel* l = cellLabel(cell.caption, frame);
      // A flag cell is lit while its flag is set.
      platform::makeToggleCell(l, cell.caption,
                               [this, row, bit = cell.bit] { return cellColour(row, bit) != colour::SystemWindow; });
      l->setFont(cellFont);
      // With 5 as the highest bit, bit 5 starts at 120 and bit 0 at 5120; the 60-twip shortfall
      // leaves a gap between neighbouring cells.
      l->setGeometry(twipRect(cellLeft(cell.bit, 5, 120, kCellWidth), top, kCellWidth - 60, 420));
      // Keyed by row and cell bit, so paintFlags walks only the cells a row really has; row 2 has
      // no bit 0 and row 1 no bit 5.
      flag_line[row][cell.bit] = l;
    }
    auto* ok = new QPushButton("OK", frame);
    ok->setGeometry(twipRect(6120, top, 720, 420));
    ok->setAccessibleName(QString("OK: read flag row %1").arg(row));
    connect(ok, &QPushButton::clicked, this, [this, row] { readFlagRow(row); });
    flag_line_ref[row] = ok;
  }

  can_fail_text = new QLabel(frame);
  can_fail_text->setGeometry(twipRect(120, 2520, 5940, 420));
  can_fail_text->setAlignment(Qt::AlignCenter);
  can_fail_text->setFrameShape(QFrame::Panel);
  platform::makeValueCell(can_fail_text, "CAN bus failure");

  auto* bitCaption = new QLabel("Bit Read PSPI", frame);
  bitCaption->setGeometry(twipRect(120, 3060, 3000, 300));
  for (int i = 0; i < 8; ++i) {
    QLabel* l = cellLabel("0", frame);
    // Bit 7 is leftmost and bit 0 rightmost, 480 twips apart, as a byte is written.
    l->setGeometry(twipRect(cellLeft(i, 7, 120, 480), 3360, 420, 360));
    platform::makeValueCell(l, QString("Bit Read PSPI bit %1").arg(i));
    bit_read[i] = l;
  }

  auto* hexCaption = new QLabel("Send Hexa to PSPI", frame);
  hexCaption->setGeometry(twipRect(120, 3900, 3000, 300));
  byte_to_send = new QLineEdit("00", frame);
  byte_to_send->setGeometry(twipRect(120, 4200, 1200, 360));
  byte_to_send->setAccessibleName("Send Hexa to PSPI");
  send_pspi = new QPushButton("Send PSPI", frame);
  send_pspi->setGeometry(twipRect(1440, 4170, 1560, 420));
  connect(send_pspi, &QPushButton::clicked, this, [this] { send_pspi_Click(); });
  // Enter in the hex field sends just as the button does.
  connect(byte_to_send, &QLineEdit::returnPressed, this, [this] { send_pspi_Click(); });

  auto* refresh = new QGroupBox("Refresh", frame);
  refresh->setGeometry(twipRect(120, 4800, 6720, 1500));
  // A frame inside another is read by the outer one's title unless named.
  refresh->setAccessibleName(refresh->title());
  auto_opt[0] = new QRadioButton("ON", refresh);
  auto_opt[1] = new QRadioButton("OFF", refresh);
  auto_opt[0]->setGeometry(twipRect(180, 300, 900, 300));
  auto_opt[1]->setGeometry(twipRect(1140, 300, 900, 300));
  auto_opt[0]->setAccessibleName("Refresh ON");
  auto_opt[1]->setAccessibleName("Refresh OFF");
  // OFF is checked before its toggled handler is connected, so the timer does not start while the
  // tab is being built.
  auto_opt[1]->setChecked(true);
  for (int i = 0; i < 2; ++i)
    connect(auto_opt[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) auto_opt_Click(i);
    });
  HScroll1 = new QScrollBar(Qt::Horizontal, refresh);
  HScroll1->setGeometry(twipRect(180, 780, 4800, 300));
  // The refresh period runs from 20 ms to 10 s.
  HScroll1->setRange(20, 10000);
  HScroll1->setValue(500);
  HScroll1->setAccessibleName("Refresh period in ms");
  refresh_aff = new QLabel("500", refresh);
  refresh_aff->setGeometry(twipRect(5100, 780, 900, 300));
  refresh_aff->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  platform::makeValueCell(refresh_aff, "Refresh period");
  auto* ms = new QLabel("ms", refresh);
  ms->setGeometry(twipRect(6060, 780, 480, 300));
  // One change moves both the timer's interval and the number shown beside the bar.
  connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
}

// ---------------------------------------------------------------- exchanges

bool TesselTab::SendPSPI() {
  // While PspiChangeState holds, the mode goes bare; otherwise modeByte adds 4.
  return app_.senders.SendPSPI(tessel::modeByte(TesselMode, PspiChangeState), PspiDataByte);
}

std::uint8_t TesselTab::takeReply() {
  // The reply byte is element 3 of the adapter's receive buffer. The acknowledgement flag is
  // cleared once the reply has been taken.
  g_.PspiReply = app_.adapter.RxBuf[3];
  g_.USBAckReceived = false;
  return g_.PspiReply;
}

void TesselTab::chg_state() {
  PspiChangeState = true;
  if (!SendPSPI()) return;  // the next exchanges go with the bare mode until one succeeds
  // Only after a successful state change do the following exchanges carry bit 2 again.
  PspiChangeState = false;
  g_.USBAckReceived = false;
}

void TesselTab::mode_Click(int index) {
  // Disables just the clicked button and enables the other three.
  for (auto& [i, button] : mode) button->setEnabled(i != index);
  const tessel::ModeChoice choice = tessel::modeButton(index);
  // For example, index 2 gives Normal with NSTB 1 and EN 1, and the radios are set to match before
  // the state change is sent.
  TesselMode = static_cast<Integer>(choice.mode);
  opt_nstb[choice.nstb]->setChecked(true);
  opt_en[choice.en]->setChecked(true);
  chg_state();
}

void TesselTab::opt_valid_Click() {
  // For example, NSTB 1 and EN 0 give 1 + 0 = 1, Listen Only.
  TesselMode =
      static_cast<Integer>(tessel::modeFromLevels(opt_nstb[1]->isChecked() ? 1 : 0, opt_en[1]->isChecked() ? 1 : 0));
  chg_state();
}

void TesselTab::slr_opt() {
  int slewRate = -1;
  for (const auto& [i, option] : sr_opt)
    if (option->isChecked()) slewRate = i;
  PspiDataByte = static_cast<Integer>(
      tessel::optionByte(crank_opt->isChecked(), can_wu_opt->isChecked(), nerr_opt->isChecked(), slewRate));
  // The reply is stored in PspiReply but not written into the bit labels.
  if (SendPSPI()) takeReply();
}

void TesselTab::readFlagRow(int row) {
  // The register's read byte becomes the data byte, for example 0x1F for row 2. It stays in
  // PspiDataByte, so a later state change sends it again.
  PspiDataByte = tessel::flagRow(row).dataByte;
  if (SendPSPI()) {
    ShowBitsOfByte(takeReply());
    // Cells are decoded only from a reply that arrived; a failed exchange leaves them as painted.
    decod_flag(row);
  }
  // Whether or not a reply came, from the cells as they are painted.
  if (row == 3) {
    canFailCode_ = flags.canFailureCode();
    paintCanFailure();
  }
}

void TesselTab::decod_flag(int row) {
  flags.decodFlag(row);
  paintFlags();
}

void TesselTab::ShowBitsOfByte(std::uint8_t b) {
  flags.showBitsOfByte(b);
  for (int i = 0; i < 8; ++i) bit_read[i]->setText(QString::number(flags.bitRead[i]));
}

void TesselTab::send_pspi_Click() {
  const QString text = byte_to_send->text().trimmed();
  bool ok = !text.isEmpty() && text.size() <= 2;
  // Non-ASCII characters are mapped to 0, which isxdigit rejects. The unsigned char cast keeps
  // isxdigit within its defined range.
  for (QChar c : text) ok = ok && std::isxdigit(c.unicode() < 128 ? static_cast<unsigned char>(c.unicode()) : 0);
  // Trimmed text must be one or two hex digits: " a5 " gives 165, while "100", "" or "g" are
  // refused.
  const int value = ok ? text.toInt(nullptr, 16) : 0;
  if (!ok) {
    app_.platform.dialogs->message(kInvalidHexMessage);
    return;
  }
  PspiDataByte = static_cast<Integer>(value);
  if (SendPSPI()) ShowBitsOfByte(takeReply());
}

// ---------------------------------------------------------------- refresh

void TesselTab::auto_opt_Click(int) {
  // Outside the Tessel tab the radio changes but the timer is neither started nor stopped.
  if (!onTesselTab_ || !onTesselTab_()) return;
  if (auto_opt[0]->isChecked())
    timer_flag->start();
  else
    timer_flag->stop();
}

void TesselTab::refreshOff() {
  auto_opt[1]->setChecked(true);
  // Checking OFF runs auto_opt_Click, which stops the timer only on the Tessel tab. The explicit
  // stop covers every other tab.
  timer_flag->stop();
}

void TesselTab::HScroll1_Change() {
  // The new period also applies to a timer that is already running.
  timer_flag->setInterval(HScroll1->value());
  refresh_aff->setText(QString::number(HScroll1->value()));
}

void TesselTab::timer_flag_Timer() {
  // A tick that comes while another tab is selected reads nothing, and the timer keeps running.
  if (!onTesselTab_ || !onTesselTab_()) return;
  for (int row = 1; row <= tessel::kFlagRows; ++row) {
    readFlagRow(row);
    // A failed exchange has switched the refresh off: the rest of this pass
    // would only time out again.
    if (!timer_flag->isActive()) return;
  }
}

// ---------------------------------------------------------------- painting

std::uint32_t TesselTab::cellColour(int row, int bit) const {
  // A row or bit outside the flag area reads as clear instead of indexing past the arrays.
  const bool set = row >= 1 && row <= tessel::kFlagRows && bit >= 0 && bit < 6 && flags.set[row - 1][bit];
  // The cell's on/off report in buildFlagsFrame depends on clear cells, and only clear cells,
  // having SystemWindow.
  return set ? colour::SystemDesktop : colour::SystemWindow;
}

void TesselTab::paintFlags() {
  // Walks only the labels that exist, so rows with fewer than six cells are handled.
  for (auto& [row, cells] : flag_line)
    for (auto& [bit, label] : cells) paintBackground(label, cellColour(row, bit));
}

void TesselTab::paintCanFailure() {
  // Any code that canFailure does not know shows as no failure.
  const tessel::CanFailure failure = tessel::canFailure(canFailCode_);
  can_fail_text->setText(QString::fromUtf8(failure.caption));
  paintBackground(can_fail_text, failure.colour);
}

}  // namespace quillet
