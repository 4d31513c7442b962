/*
 * The About box places every control by hand in its constructor, fills in the title, version and
 * build number in Form_Load from the app's globals, and leaves closing to the FormHost. Its System
 * Info button finds the program through the registry reads in SystemInfo and starts it through the
 * platform; a message appears when no program is found or it does not start. The OK button, Escape
 * and the window's close button all end in host_.unload().
 */
#include "quillet/config/frmAbout.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "quillet/config/SystemInfo.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/core/Twips.h"

namespace quillet {

namespace {

// The logo: a clock and a data line over a blue field, 194 x 88 pixels.
QPixmap logo() {
  // The clock draws nine periods of 20 pixels at x = 12, 32, ... 172, each high (y 16) for its
  // first 10 pixels; the last one ends at x 192, inside the 194-pixel width.
  QPixmap pixmap(194, 88);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient field(0, 0, 0, 88);
  field.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
  field.setColorAt(1, QColor(0x0b, 0x24, 0x46));
  p.fillRect(pixmap.rect(), field);
  QPainterPath clock, data;
  clock.moveTo(12, 36);
  for (int x = 12; x < 182; x += 20) {
    clock.lineTo(x, 16);
    clock.lineTo(x + 10, 16);
    clock.lineTo(x + 10, 36);
    clock.lineTo(x + 20, 36);
  }
  // Each bit fills one clock period, at y 52 for a 1 and y 72 for a 0. Each run stops one pixel
  // short of the next period, so a change of level draws as a slight slope rather than a sharp
  // step.
  const int bits[] = {1, 0, 1, 1, 0, 1, 0, 0, 1};
  data.moveTo(12, 72 - 20 * bits[0]);
  for (int i = 0; i < 9; ++i) {
    const int level = 72 - 20 * bits[i];
    data.lineTo(12 + 20 * i, level);
    data.lineTo(12 + 20 * (i + 1) - 1, level);
  }
  p.setPen(QPen(QColor(0xff, 0xd8, 0x4a), 2.5));
  p.drawPath(clock);
  p.setPen(QPen(QColor(0x8e, 0xe0, 0xff), 2.5));
  p.drawPath(data);
  return pixmap;
}

// autoFillBackground is needed for the palette's Window colour to show on a frame that has no
// shape of its own; this gives a plain coloured bar.
QFrame* separator(QWidget* parent, const QColor& colour) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::NoFrame);
  line->setAutoFillBackground(true);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, colour);
  line->setPalette(palette);
  return line;
}

}  // namespace

// Every control sits at fixed coordinates, and the window size is fixed at the end, so moving or
// growing one control means checking its neighbours by hand.
frmAbout::frmAbout(QuilletApp& app, FormHost<frmAbout>& host) : app_(app), host_(host) {
  // A fixed dialog border: no resizing, no minimise or maximise.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  picIcon = new QLabel(this);
  picIcon->setPixmap(logo());
  picIcon->setGeometry(twipRect(240, 240, 2910, 1320));
  picIcon->setAccessibleName("Quillet logo");

  lblTitle = new QLabel(this);
  QFont titleFont("Arial Black");
  titleFont.setPointSizeF(14.25);
  titleFont.setBold(true);
  titleFont.setItalic(true);
  lblTitle->setFont(titleFont);
  lblTitle->setGeometry(twipRect(3360, 240, 2760, 480));
  lblVersion = new QLabel(this);
  lblVersion->setGeometry(twipRect(3360, 780, 2760, 300));
  lblBuildNumber = new QLabel(this);
  lblBuildNumber->setGeometry(twipRect(3360, 1080, 2760, 300));

  // The grey bar at 1800 and the white one 15 below it touch edge to edge and draw one two-tone
  // rule.
  Line1[0] = separator(this, Qt::white);
  Line1[0]->setGeometry(twipRect(120, 1815, 6120, 15));
  Line1[1] = separator(this, QColor(0x80, 0x80, 0x80));
  Line1[1]->setGeometry(twipRect(120, 1800, 6120, 15));

  lblDisclaimer = new QLabel(this);
  QFont bold = lblDisclaimer->font();
  bold.setBold(true);
  lblDisclaimer->setFont(bold);
  lblDisclaimer->setStyleSheet("color: #c00000;");
  lblDisclaimer->setWordWrap(true);
  lblDisclaimer->setGeometry(twipRect(240, 1920, 3960, 780));

  cmdOK = new QPushButton("OK", this);
  cmdOK->setGeometry(twipRect(4680, 1980, 1500, 420));
  cmdOK->setDefault(true);
  cmdSysInfo = new QPushButton("&System Info...", this);
  cmdSysInfo->setGeometry(twipRect(4680, 2520, 1500, 420));
  lblDisclaimer->setAccessibleName("Disclaimer");
  setFixedSize(twips(6360), twips(3120));

  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdSysInfo, &QPushButton::clicked, this, [this] { cmdSysInfo_Click(); });
}

void frmAbout::Form_Load() {
  setWindowTitle(QString("About ") + kProgramTitle);
  lblVersion->setText(QString("Version ") + kProgramVersion);
  lblTitle->setText(kProgramTitle);
  lblBuildNumber->setText(QString("Build %1").arg(app_.g.BuildNumber));
  // The accessible names copy the label texts, so they must be set after the texts.
  lblTitle->setAccessibleName(lblTitle->text());
  lblVersion->setAccessibleName(lblVersion->text());
  lblBuildNumber->setAccessibleName(lblBuildNumber->text());
}

// Does nothing and never sets cancel, so unloading always goes ahead.
void frmAbout::Form_Unload(int&) {}

void frmAbout::cmdOK_Click() { host_.unload(); }

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

bool frmAbout::GetKeyValue(platform::RegistryRoot root, const std::string& keyName, const std::string& valueName,
                           std::string& keyValue) {
  // Uses the app's registry; a null registry makes the lookup return false.
  return quillet::GetKeyValue(app_.platform.registry, root, keyName, valueName, keyValue);
}

void frmAbout::StartSysInfo() {
  // Started by its exact path, with no shell; the box does not wait for it
  // and stays open.
  const auto program = systemInfoProgram(app_.platform.registry);
  // Short-circuiting means startProgram is only called once a non-empty path was found and the
  // platform supplies a start function.
  const bool started =
      program && !program->empty() && app_.platform.startProgram && app_.platform.startProgram(*program);
  if (!started) app_.platform.dialogs->message(kSysInfoUnavailableMessage);
}

void frmAbout::closeEvent(QCloseEvent* event) {
  // The close is accepted and the host unloads the form, the same path OK takes.
  event->accept();
  host_.unload();
}

// Escape closes it as OK does.
void frmAbout::reject() { cmdOK_Click(); }

}  // namespace quillet
