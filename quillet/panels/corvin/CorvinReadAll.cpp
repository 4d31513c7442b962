// The Corvin panel's flag reads (read tab "Flag High and Low"), the "Read
// all" and ">All" buttons of the three read tabs, "General Flags", and the
// automatic read: every 500 ms the reads whose boxes are ticked run again.
#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "quillet/core/QuilletApp.h"
#include "quillet/panels/common/TickGuard.h"
#include "quillet/panels/corvin/CorvinC.h"
#include "quillet/panels/corvin/CorvinReads.h"

namespace quillet {

using corvin::Op;
using corvin::Read;

namespace {

// The period of the automatic read; each timeout runs one pass over the ticked boxes.
constexpr int kAutoReadIntervalMs = 500;
// Index of the Interrupts button in both Cm_RFl and Cm_RFh; its high read paints into the low row
// Interrupts_RFl rather than a high row of its own.
constexpr int kInterruptsFlagButton = 4;
constexpr int kInterruptsHighCells = 8;  // "Safe RST" paints cells 8-15 of the Interrupts flag row

// Eight captions each, one per cell of a flag row; kInterruptsFlags holds sixteen for the single
// Interrupts row laid out as two lines of eight.
const std::vector<std::string> kModeFlagLow{"Debug Status", "SAFE Status", "-",     "Mode0",
                                            "Mode1",        "Mode2",       "Mode3", "Mode4"};
const std::vector<std::string> kModeFlagHigh{"DEBUG Staus", "SAFE Status", "-",     "Mode0",
                                             "Mode1",       "Mode2",       "Mode3", "Mode4"};
const std::vector<std::string> kRegulatorFlagLow{
    "IDD OC INT", "VSUV", "Vsense low", "5V CAN OC", "5V CAN low", "5V-CAN Tshutdown", "Vaux OC", "Vaux low (in NOR)"};
const std::vector<std::string> kRegulatorFlagHigh{
    "IDD OC WU", "Vsuv Batfail", "RST2LOW (T<100ms)", "-", "VDD Tshutdown", "-", "-", "-"};
const std::vector<std::string> kCanFlagLow{"Over Current", "CAN Bus dom clamp", "Tx Dom", "Rx high",
                                           "Rx Low",       "Over Temp",         "-",      "CAN WU"};
const std::vector<std::string> kCanFlagHigh{"CANH to gnd", "CANH to Vdd",  "CANH to Vsup", "CANL to Gnd",
                                            "CANL to Vdd", "CANL to Vsup", "CAN-F",        "CAN_UF"};
const std::vector<std::string> kIoFlagLow{"WD flash 50%",  "I/O_0 T Shutdown", "VSUP1_OV",   "VSUP2_UV",
                                          "CSB low 2.5ms", "SPI ERR",          "HS2 to GND", "HS3 to GND"};
const std::vector<std::string> kIoFlagHigh{"PIN_Leave debug ", "SPI Goto RST",   "SPI Goto SLP",  "INT Serv_TO", "FWU",
                                           "SPI WU CSB_STP",   "I/O_0_2 INT_WU", "I/O_1_3 INT_WU"};
const std::vector<std::string> kInterruptsFlags{"-",
                                                "Vaux OV",
                                                "VDD OV",
                                                "VDD low INT",
                                                "VDD Tpre Warning",
                                                "SAFE_RES MisMatch",
                                                "RST2HIGH (VDDOFF)",
                                                "MCU REQ INT",
                                                "SPI W/D refresh fail",
                                                "Multiple RST",
                                                "Rst Low 100ms",
                                                "VDD low RST",
                                                "VDD Low 100ms",
                                                "-",
                                                "-",
                                                "-"};
// Captions for a LIN flag row; only the wake-up caption differs, e.g. linFlags(2) puts "LIN 2 WU"
// in the seventh cell.
std::vector<std::string> linFlags(int wakeUp) {
  return {"Bus Dom Clamp",
          "Tx Dom",
          "Rx High",
          "Rx Low",
          " Over Temp",
          "TERM to GND",
          "LIN " + std::to_string(wakeUp) + " WU",
          "-"};
}

// Maps a flag button to its read: button 0 reads address kFirstFlagAddress (14), so button 4 (Safe
// INT) reads 18 and button 6 (Lin 2) reads 20.
Read flagLow(int button) { return {corvin::kFirstFlagAddress + button, Op::ReadFlagLow}; }
Read flagHigh(int button) { return {corvin::kFirstFlagAddress + button, Op::ReadFlagHigh}; }

}  // namespace

// ---------------------------------------------------------------- building

void CorvinC::buildReadAllHeaders() {
  // One entry per read tab; readAll and all are references, so the loop's assignments land in the
  // CorvinC members named in the table.
  struct Header {
    int page;
    const char* tab;  // names the controls for assistive technology
    QPushButton*& readAll;
    QPushButton*& all;
    // selectAll is the tab's select-all box (41-43) and master its Auto read box (34, 37, 38);
    // both are stored in read_auto under those indices.
    int selectAll, master;
    std::function<void()> onReadAll, onAll;
  } headers[] = {
      {kReadLowPage, "Register address low (b7=0)", Cm_ReadAll_Rl[0], Cm_ReadAll_Rl[2], corvin::kSelectAllLow, 34,
       [this] { Cm_ReadAll_Rl_Click(0); }, [this] { Cm_ReadAll_Rl_Click(2); }},
      {kReadHighPage, "Register address high (b7=1)", Cm_ReadAll_Rh, Seq_All_Rh, corvin::kSelectAllHigh, 37,
       [this] { Cm_ReadAll_Rh_Click(); }, [this] { Seq_All_Rh_Click(); }},
      {kFlagPage, "Flag High and Low", Cm_ReadAll_RFl, Seq_All_RFl, corvin::kSelectAllFlags, 38,
       [this] { Cm_ReadAll_RFl_Click(); }, [this] { Seq_All_RFl_Click(); }},
  };
  for (Header& h : headers) {
    QWidget* page = readPage.at(h.page);
    auto* grid = static_cast<QGridLayout*>(page->layout());
    auto* select = new QCheckBox(page);
    select->setAccessibleName(QString("Automatic read of every read of %1").arg(h.tab));
    select->setToolTip("Tick or clear the automatic read of every read below");
    read_auto[h.selectAll] = select;
    h.readAll = button("Read all", page, h.onReadAll);
    h.readAll->setAccessibleName(QString("Read all of %1").arg(h.tab));
    h.all = button(">All", page, h.onAll);
    h.all->setAccessibleName(QString("Add every read of %1 to the sequence").arg(h.tab));
    h.all->setMaximumWidth(48);
    auto* master = new QCheckBox("Auto read", page);
    master->setToolTip("Auto read the Register/Flag selected");
    read_auto[h.master] = master;
    grid->addWidget(select, 0, 0);
    grid->addWidget(h.readAll, 0, 1);
    grid->addWidget(h.all, 0, 2);
    grid->addWidget(master, 0, 3, Qt::AlignLeft);
  }
  // A new QTimer stays inactive until started; read_auto_Click starts and stops it from the master
  // boxes.
  timer_auto = new QTimer(this);
  timer_auto->setInterval(kAutoReadIntervalMs);
  connect(timer_auto, &QTimer::timeout, this, [this] { handle([this] { timer_auto_Timer(); }); });
}

void CorvinC::buildFlagPage() {
  // lowRows and lowCaptions run in parallel: entry i of each belongs to flag button i, so their
  // order must match flagLowRow and Cm_RFl's indices.
  BitCellRow** lowRows[] = {&Mode_Rm_RFl, &Regulator_RFl, &CAN_RFl, &IO_RFl, &Interrupts_RFl, &Lin0_RFl, &Lin1_RFl};
  const std::vector<std::string> lowCaptions[] = {kModeFlagLow,     kRegulatorFlagLow, kCanFlagLow, kIoFlagLow,
                                                  kInterruptsFlags, linFlags(1),       linFlags(2)};
  BitCellRow** highRows[] = {&Mode_Rm_RFh, &Regulator_RFh, &CAN_RFh, &IO_RFh};
  const std::vector<std::string> highCaptions[] = {kModeFlagHigh, kRegulatorFlagHigh, kCanFlagHigh, kIoFlagHigh};
  // All rows are built before any read line is added, so the low and high lambdas below can hand
  // them over.
  for (int i = 0; i < 7; ++i) *lowRows[i] = readRow(lowCaptions[i]);
  for (int i = 0; i < 4; ++i) *highRows[i] = readRow(highCaptions[i]);
  // The Interrupts flags are one row of sixteen: the high half ("Safe
  // RST") in cells 8-15 above the low half ("Safe INT").
  Interrupts_RFl->setCellsPerLine(8);

  const char* lowButtons[] = {"Leave DBG", "Reg Low", "CAN Low ", "I/O Low", "Safe INT", "Lin 1", "Lin 2"};
  const char* highButtons[] = {"Mode", "Reg High", "CAN High", "I/O High", "Safe RST"};
  const char* names[] = {"Mode RM", "Regulator", "CAN", "I/O", "Interrupts", "Lin 1", "Lin 2"};
  // low(i) adds flag button i's line with Cm_RFl[i], Seq_RFl[i] and auto-read box 23 + i (23-29,
  // which autoRead maps to flag-low reads). The Interrupts line gets no row here; its row is
  // placed separately below.
  const auto low = [&](int i) {
    addReadLine(
        kFlagPage, Cm_RFl[i], lowButtons[i], Seq_RFl[i], ">SEQ", i == kInterruptsFlagButton ? nullptr : *lowRows[i],
        [this, i] { Cm_RFl_Click(i); }, [this, i] { Seq_RFl_Click(i); }, 23 + i, QString("%1 flags low").arg(names[i]));
  };
  // high(i) uses box 30 + i, except for Interrupts. Its high line takes box 35 and uses
  // Seq_RFl[7], so its >SEQ click goes to Seq_RFl_Click(7), which appends the Interrupts flag-high
  // read.
  const auto high = [&](int i) {
    addReadLine(
        kFlagPage, Cm_RFh[i], highButtons[i], i == kInterruptsFlagButton ? Seq_RFl[7] : Seq_RFh[i], ">SEQ",
        i == kInterruptsFlagButton ? nullptr : *highRows[i], [this, i] { Cm_RFh_Click(i); },
        [this, i] {
          if (i == kInterruptsFlagButton)
            Seq_RFl_Click(7);
          else
            Seq_RFh_Click(i);
        },
        i == kInterruptsFlagButton ? 35 : 30 + i, QString("%1 flags high").arg(names[i]));
  };
  // Lines go in pairs, low then high, for Mode, Regulator, CAN and I/O.
  for (int i = 0; i < 4; ++i) {
    low(i);
    high(i);
  }
  // The sixteen Interrupts flags stand beside both of their buttons.
  auto* grid = static_cast<QGridLayout*>(readPage.at(kFlagPage)->layout());
  // Taken before the two Interrupts lines are added, so the row placed at line and spanning two
  // grid rows sits beside both of them.
  const int line = grid->rowCount();
  // High first, so "Safe RST" sits on the upper line beside cells 8-15.
  high(kInterruptsFlagButton);
  low(kInterruptsFlagButton);
  // The Interrupts row was passed to neither addReadLine call as nullptr, so it is parented and
  // placed here by hand.
  Interrupts_RFl->setParent(readPage.at(kFlagPage));
  Interrupts_RFl->setAccessibleName("Interrupts flags");
  grid->addWidget(Interrupts_RFl, line, 3, 2, 1);
  // The two LIN lines come after the Interrupts pair and have no high line.
  low(5);
  low(6);
}

// ---------------------------------------------------------------- reads

BitCellRow* CorvinC::flagLowRow(int button) const {
  // Indexed by flag button 0-6; Cm_RFl_Click checks the range before calling.
  BitCellRow* const rows[] = {Mode_Rm_RFl, Regulator_RFl, CAN_RFl, IO_RFl, Interrupts_RFl, Lin0_RFl, Lin1_RFl};
  return rows[button];
}

void CorvinC::Cm_RFl_Click(int index) {
  // Out-of-range indices are ignored; index 4 reads into Interrupts_RFl with no cell offset,
  // unlike its high read.
  if (index < 0 || index > 6) return;
  readRegister(flagLow(index), flagLowRow(index), colour::ReadOne);
}

void CorvinC::Cm_RFh_Click(int index) {
  if (index < 0 || index > kInterruptsFlagButton) return;
  // The Interrupts high read shares the low row, offset by kInterruptsHighCells so its bits land
  // in cells 8-15.
  if (index == kInterruptsFlagButton) {
    readRegister(flagHigh(index), Interrupts_RFl, colour::ReadOne, kInterruptsHighCells);
    return;
  }
  BitCellRow* const rows[] = {Mode_Rm_RFh, Regulator_RFh, CAN_RFh, IO_RFh};
  readRegister(flagHigh(index), rows[index], colour::ReadOne);
}

// Index 7 is the >SEQ button used by the Interrupts high line, so it appends the flag-high read of
// address 18, not a flag-low one.
void CorvinC::Seq_RFl_Click(int index) {
  if (index == 7)
    appendReadRow(flagHigh(kInterruptsFlagButton));  // the eighth stands beside "Safe RST"
  else if (index >= 0 && index < 7)
    appendReadRow(flagLow(index));
}

void CorvinC::Seq_RFh_Click(int index) {
  // Index 4 is excluded here; its >SEQ button is Seq_RFl[7] and goes through Seq_RFl_Click(7).
  if (index >= 0 && index < kInterruptsFlagButton) appendReadRow(flagHigh(index));
}

// Sends a Read to the click handler of its button, so automatic and Read all runs behave like
// clicks. The general-flags read is tested first because it carries Op::ReadLow and would
// otherwise fall into the low switch, where 31 matches nothing. Flag reads go by button index,
// e.g. address 18 becomes button 4. Unknown addresses and writes do nothing.
void CorvinC::runRead(const Read& r) {
  if (r.address == corvin::kGeneralFlagsAddress) return Cm_ReadAll_Rl_Click(1);
  switch (r.op) {
    case Op::ReadFlagLow: return Cm_RFl_Click(r.address - corvin::kFirstFlagAddress);
    case Op::ReadFlagHigh: return Cm_RFh_Click(r.address - corvin::kFirstFlagAddress);
    case Op::ReadHigh:
      switch (r.address) {
        case 14: return Cm_Mode_Rm_Rh_Click();
        case 16: return Cm_CAN_Rh_Click();
        case 17: return Cm_I0_Rh_Click();
        case 18: return Cm_Interrupts_Rh_Click();
        case 19: return CM_Lin0_Rh_Click();
        case 20: return Cm_Lin1_Rh_Click();
        default: return;
      }
    case Op::ReadLow:
      switch (r.address) {
        case 0: return Cm_Mux_Rl_Click();
        case 5: return Cm_Init_Reg_Rl_Click();
        case 6: return Cm_Init_Wdog_Rl_Click();
        case 7: return Cm_Init_Lin_Io_Rl_Click();
        case 8: return Cm_Init_Misc_Rl_Click();
        case 9: Cm_Spe_Mode_Rl_Click(); return;
        case 10: return Cm_Timer0_Rl_Click();
        case 11: return Cm_Timer1_Rl_Click();
        case 12: return Cm_Timer2_Rl_Click();
        case 13: return Cm_Wd_Refresh_Rl_Click();
        case 14: return Cm_Mode_Rm_Rl_Click();
        case 15: return Cm_Regulateur_Rl_Click();
        case 16: return Cm_CAN_Rl_Click();
        case 17: return Cm_Io_Rl_Click();
        case 18: return Cm_interrupts_Rl_Click();
        case 19: return Cm_Lin0_Rl_Click();
        case 20: return Cm_Lin1_Rl_Click();
        default: return;
      }
    case Op::Write: return;
  }
}

// The first ticked option that variantOfOption recognises wins, in opt_vb's iteration order. With
// none, the fallback is CorvinCD, which has the MUX and both LINs, so Read all includes every
// variant-dependent read.
corvin::Variant CorvinC::variant() const {
  for (const auto& [index, option] : opt_vb)
    if (option->isChecked())
      if (const auto v = corvin::variantOfOption(index)) return *v;
  return corvin::Variant::CorvinCD;
}

// Before read k, the run stops if k equals checkAfter and USBFailed is set; e.g. with checkAfter
// 2, the check falls between the second and third reads. It also stops on watch.failed() or once
// the window is unloaded.
void CorvinC::runReadAll(const corvin::ReadAllPlan& plan) {
  const FailedWordWatch watch(app_.engine);
  for (std::size_t k = 0; k < plan.reads.size(); ++k) {
    if (k == plan.checkAfter && g_.USBFailed) return;
    if (watch.failed()) return;  // said once, not once per read
    if (unloaded_) return;       // closed under a message box of an earlier read
    runRead(plan.reads[k]);
  }
}

void CorvinC::appendReadRow(const Read& r) { appendRow(corvin::nameOf(r), corvin::valueOf(r)); }

// Index 0 is Read all of the low tab, 1 General Flags and 2 the low tab's >All, matching the 0 and
// 2 the header table passes.
void CorvinC::Cm_ReadAll_Rl_Click(int index) {
  switch (index) {
    case 0: runReadAll(corvin::readAllLow(variant())); return;
    case 1:
      // "General Flags": all 16 reply bits on the status row, not recorded.
      if (exchange(corvin::kGeneralFlagsRead, corvin::kReadLow)) Update_Miso_Write();
      return;
    // >All appends every low row whatever the device variant, unlike Read all.
    case 2:
      for (const Read& r : corvin::allLowRows()) appendReadRow(r);
      return;
    default: return;
  }
}

// Both Read all runs take the device variant at click time, so changing the option changes the
// next run.
void CorvinC::Cm_ReadAll_Rh_Click() { runReadAll(corvin::readAllHigh(variant())); }
void CorvinC::Seq_All_Rh_Click() {
  for (const Read& r : corvin::allHighRows()) appendReadRow(r);
}
void CorvinC::Cm_ReadAll_RFl_Click() { runReadAll(corvin::readAllFlags(variant())); }
void CorvinC::Seq_All_RFl_Click() {
  for (const Read& r : corvin::allFlagRows()) appendReadRow(r);
}

// ---------------------------------------------------------------- automatic read

void CorvinC::read_auto_Click(int index) {
  // Read after the click has toggled the box, so ticked is the new state.
  const bool ticked = read_auto.at(index)->isChecked();
  // A master box starts or stops the single shared timer and copies its state to the other two
  // master boxes, so the three tabs' Auto read boxes show the same state.
  if (std::find(std::begin(corvin::kMasterBoxes), std::end(corvin::kMasterBoxes), index) !=
      std::end(corvin::kMasterBoxes)) {
    if (ticked)
      timer_auto->start();
    else
      timer_auto->stop();
    for (int master : corvin::kMasterBoxes) read_auto.at(master)->setChecked(ticked);
    return;
  }
  // The two recording boxes, 39 and 40, are handled by recordingBoxChanged instead.
  if (index == corvin::kRecordingBoxes[0] || index == corvin::kRecordingBoxes[1]) return recordingBoxChanged(index);
  // Any other index goes to selectAll, which returns nothing for boxes outside 41-43, so clicking
  // a plain read box changes no other box.
  for (const corvin::BoxState& s : corvin::selectAll(index, ticked)) read_auto.at(s.box)->setChecked(s.ticked);
}

void CorvinC::timer_auto_Timer() {
  // No tick inside another (a read's message box runs the event loop) and
  // none while a message box is open.
  const TickGuard guard(tickRunning_);
  if (!guard.mayRun()) return;
  // A tick that finds the adapter failed stops the timer and leaves every box ticked as it was.
  if (g_.USBFailed) {
    timer_auto->stop();
    return;
  }
  const FailedWordWatch watch(app_.engine);
  // One pass visits boxes 0-33, then 35 and 36; box 34 is the low tab's master box and runs no
  // read.
  for (int box : corvin::autoReadPass()) {
    // Tested before each read because an earlier read's message box can close the window mid-pass.
    if (unloaded_) return;
    // Dereferencing is valid for every box in the pass, since autoRead returns a read for 0-33, 35
    // and 36.
    if (read_auto.at(box)->isChecked()) runRead(*corvin::autoRead(box));
    if (watch.failed()) {
      // Said once. After an adapter failure the timer stops, as at every
      // tick that finds USBFailed set, and the boxes stay as they are; a
      // word that found no device switches the automatic read off, as the
      // user would.
      if (g_.USBFailed)
        timer_auto->stop();
      else
        read_auto.at(corvin::kMasterBoxes[0])->setChecked(false);
      return;
    }
  }
}

}  // namespace quillet
