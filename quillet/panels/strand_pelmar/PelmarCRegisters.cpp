// The PelmarC panel's register writes, status reads, interrupt decode and
// automatic read.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

#include "quillet/core/Colours.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/panels/strand_pelmar/PanelWidgets.h"
#include "quillet/panels/strand_pelmar/PelmarC.h"

namespace quillet {

using namespace pelmarc;

namespace {
std::array<bool, 4> ticks(const std::map<int, QCheckBox*>& boxes) {
  return {boxes.at(0)->isChecked(), boxes.at(1)->isChecked(), boxes.at(2)->isChecked(), boxes.at(3)->isChecked()};
}
}  // namespace

// ---------------------------------------------------------------- writes

void PelmarC::CmdMcr_Click() {
  exchange(MCR, mcrData(selectedIndex(OptMcr, 0, 3), on(OptMcr, 4)));
  paintReply(MCR);
}

void PelmarC::CmdWucr_Click() {
  exchange(WUCR, wucrData(ticks(CheckWucr)));
  paintReply(WUCR);
}

void PelmarC::CmdLincr_Click() {
  exchange(LINCR, lincrData(selectedIndex(OptLincr, 0, 3), on(OptLincr, 6), on(OptLincr, 5)));
  paintReply(LINCR);
}

void PelmarC::CmdHscr_Click() {
  exchange(HSCR, switchData(on(OptHscr, 4), on(OptHscr, 6), on(OptHscr, 0), on(OptHscr, 2)));
  paintReply(HSCR);
}

void PelmarC::CmdLscr_Click() {
  exchange(LSCR, switchData(on(OptLscr, 4), on(OptLscr, 6), on(OptLscr, 0), on(OptLscr, 2)));
  paintReply(LSCR);
}

void PelmarC::CmdTimcr_Click() {
  const int interval = selectedIndex(OptTimcr, 8, 15);
  exchange(TIMCR, timcrData(!on(OptCswd, 0), selectedIndex(OptTimcr, 0, 7), interval < 0 ? 0 : interval - 8));
  paintReply(TIMCR);
}

void PelmarC::CmdAmuxcr_Click() { exchange(AMUXCR, amuxcrData(selectedIndex(OptAmuxcr, 0, 7), on(OptAmuxcr, 8))); }

void PelmarC::CmdCfr_Click() {
  exchange(CFR, cfrData(on(OptCfr, 1), CheckCfr[1]->isChecked(), CheckCfr[2]->isChecked(), CheckCfr[3]->isChecked()));
}

void PelmarC::CmdImr_Click() {
  exchange(IMR, imrData(ticks(CheckImr)));
  paintReply(IMR);
}

void PelmarC::OptCswd_Click(int index) {
  FrameTimcr[0]->setVisible(index == 0);
  FrameTimcr[1]->setVisible(index != 0);
}

// ---------------------------------------------------------------- reads

void PelmarC::read(int address) {
  exchange(address, 0);
  paintReply(address);
}

void PelmarC::read_VSR() { read(VSR); }
void PelmarC::read_WUSR() { read(WUSR); }
void PelmarC::read_LINSR() { read(LINSR); }
void PelmarC::read_HSSR() { read(HSSR); }
void PelmarC::read_LSSR() { read(LSSR); }
void PelmarC::read_WDSR() { read(WDSR); }

void PelmarC::read_ISR() {
  read(ISR);
  decod_ISR();
}

void PelmarC::CmdReadReg2_Click(int index) {
  switch (index) {
    case VSR: read_VSR(); break;
    case WUSR: read_WUSR(); break;
    case LINSR: read_LINSR(); break;
    case HSSR: read_HSSR(); break;
    case LSSR: read_LSSR(); break;
    case WDSR: read_WDSR(); break;
    case ISR: read_ISR(); break;
    default: break;
  }
}

void PelmarC::CmdReadAll_Click() {
  // The first read goes out even after a failure; each later one only while
  // no adapter failure has been seen and no word of this run has failed.
  const FailedWordWatch watch(app_.engine);
  bool first = true;
  for (int address : readAllOrder(variant())) {
    if (!first && (g_.USBFailed || watch.failed())) return;
    first = false;
    CmdReadReg2_Click(address);
  }
}

void PelmarC::decod_ISR() {
  // The bits are the cells' colours, not the last reply.
  int code = 0;
  for (int i = 0; i < 4; ++i)
    if (displayReadFlags[kIsrBase + i]->colour() == colour::FlagSet) code |= 1 << i;
  displayReadFlags[kInterruptTextCell]->setCaption(QString::fromStdString(interruptSourceText(code)));
}

void PelmarC::OptRead_Click(int) {
  if (OptRead[2]->isChecked())
    timer_auto_read->start();
  else
    timer_auto_read->stop();
}

void PelmarC::timer_auto_read_Timer() {
  const TickGuard guard(tickRunning_);
  if (!guard.mayRun()) return;
  const FailedWordWatch watch(app_.engine);
  CmdReadAll_Click();
  if (watch.failed()) {
    // Said once: the automatic read switches off, as the user would.
    OptRead[3]->setChecked(true);
    return;
  }
  ShpRead[1]->setColour(ShpRead[1]->colour() == colour::FlagSet ? 0xFFFFFF : colour::FlagSet);
}

// The adapter's interrupt line, shown on the TIMCR tab; the flag is then cleared.
void PelmarC::show_rstint() {
  app_.senders.read_rstint();
  Label1->setText(g_.IntDetected ? "True" : "False");
  g_.IntDetected = false;
}

}  // namespace quillet
