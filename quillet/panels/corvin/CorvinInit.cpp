// The Corvin panel's four INIT registers: INIT VREG (address 5), INIT
// WATCHDOG (6), INIT LIN I/O (7) and INIT MISC (8) with the SPI parity
// switch. Each keeps its option buttons, check boxes and write-row cells in
// line: choosing an option or ticking a box paints its cells, clicking a
// cell selects the options and ticks the boxes that describe the row again.
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "quillet/panels/corvin/CorvinC.h"
#include "quillet/panels/corvin/CorvinReads.h"

namespace quillet {

using corvin::Op;
using corvin::rowName;

namespace {

// The address constants feed writeRegister, readRegister and rowName, and the page constants index
// registerPage, whose pages each get a QVBoxLayout in the registers tab, which is what lets
// pageLayout cast. Within one option map, a frame's options take consecutive indices from its
// first, and a handler turns index minus first into a binary code that CellRow::setCode spreads
// over cells listed highest bit first. Cell handlers read the same cells back with cellCode and
// select first plus that code, so both directions must name the same cells and ranges. The build
// functions must run before any handler, since the handlers reach rows, maps and boxes through
// at().
constexpr int kVregAddress = 5, kWdogAddress = 6, kLinAddress = 7, kMiscAddress = 8;
// Indices into registerPage, which must match each name's position in the registers tab list: 2 is
// "Init Vreg" and 8 is "WD refresh".
constexpr int kVregPage = 2, kWdogPage = 3, kLinPage = 4, kMiscPage = 5, kWdRefreshPage = 8;

// Captions of the eight cells, cell 0 first, shared by the write row and the read row. Cells 0-1
// hold the IO0 on-time code, 2 the Vaux choice, 3-4 the reset duration, 5-6 the VDD low
// reset/interrupt choice and 7 the I/Ox synchro bit.
const std::vector<std::string> kVregCells{"cyclic_on0",        "cyclic_on1",     "Vaux5",          "VDD low reset d_0",
                                          "VDD low reset d_1", "VDD low RST[0]", "VDD low RST[1]", "I/Ox synchro"};
// Captions of the four WD SPI modes, used by the editable frame at option indices 1 to 4 and, in a
// respelled copy, by the disabled frame on the WD refresh tab, whose indices run 0 to 3.
const std::vector<std::string> kWdSpi{
    "Simple 8/16bits", "Enhanced SPI1, just one SPI command using the RANDOM number",
    "Enhanced SPI2, Two SPI commands are needed to performe the WD refresh: the first one using RAND[7..4] and the "
    "second using RAND[3..2]",
    "Enhanced SPI4, four SPI commands are requested to perform the WD refresh. RAND [7..6]; RAND[5..4]; RAND[3..2]; "
    "RAND[1..0]"};
// Shared by the write and read rows. Cells 0-1 hold the SAFE resistor code and cell 2 is tied to
// the resistor check box; cells 4, 5 and 7 hold the two-way options, and cells 3 and 6 single
// boxes.
const std::vector<std::string> kMiscCells{"Safe_RES [0]", "Safe_RES [1]",  "Safe_RES [2]", "INT Flash 50%",
                                          "INT WIDTH",    "INT PULSE LOW", "SPI Parity",   "Ch_Mode with RDM"};

// Holds only because buildRegistersTab gives every register page a QVBoxLayout; another layout
// type there would break every caller.
QVBoxLayout* pageLayout(QWidget* page) { return static_cast<QVBoxLayout*>(page->layout()); }

}  // namespace

// ---------------------------------------------------------------- INIT VREG

void CorvinC::buildInitVregPage() {
  auto* layout = pageLayout(registerPage.at(kVregPage));
  // Each click on a cell reaches INIT_Vreg_W_Click with that cell's index, 0 to 7.
  INIT_Vreg_W = writeRow(kVregCells, [this](int i) { INIT_Vreg_W_Click(i); });
  INIT_Vreg_W->setAccessibleName("Init Vreg");
  layout->addWidget(INIT_Vreg_W);
  const auto click = [this](int i) { R_Init_Vreg_Click(i); };
  auto* fields = new QGridLayout;
  // IO0 on-time options take indices 10 to 13 and write cells 1 (high) and 0; selected 10 starts
  // on 200us. E.g. 800us is index 12, code 2, so cell 1 is set and cell 0 cleared.
  init_vreg_frame[0] = optionFrame("IO0 on time during the cyclic sense operation", R_Init_Vreg, 10,
                                   {"200us", "400us", "800us", "1600us"}, 10, click);
  // Vaux options 0 and 1 write cell 2 alone: 5V sets it.
  init_vreg_frame[2] = optionFrame("Vaux", R_Init_Vreg, 0, {"Vaux = 3V", "Vaux = 5V"}, 0, click);
  // Reset duration options take indices 2 to 5 and write cells 4 and 3.
  init_vreg_frame[1] = optionFrame("Vdd low Reset duration", R_Init_Vreg, 2,
                                   {"Reset duration equal to 1ms after VDD low recover condition. ",
                                    "Reset duration equal to 5 ms after VDD crosses up the threshold",
                                    "Reset duration equal to 10ms after Vdd crosses up the threshold",
                                    "Reset duration equal to 20ms after VDD crosses up the theshold"},
                                   2, click);
  // Options 6 to 9 write cells 6 and 5; the "-" option, index 9, is code 3 with both cells set.
  init_vreg_frame[3] =
      optionFrame("Vdd Low Reset/Int", R_Init_Vreg, 6,
                  {"Forces the RESET when VDD follow down 0.9*VDD (Typ 4.66V)",
                   "Generate INT at 0.9*VDD and RST at 0.7*VDD(typ 3.33V)", "No Int. RST at 0.7*VDD (typ 3.33V)", "-"},
                  6, click);
  fields->addWidget(init_vreg_frame[0], 0, 0);
  fields->addWidget(init_vreg_frame[2], 0, 1);
  // Rows 1 and 2 span both columns for the long captions.
  fields->addWidget(init_vreg_frame[1], 1, 0, 1, 2);
  fields->addWidget(init_vreg_frame[3], 2, 0, 1, 2);
  layout->addLayout(fields);
  // Box index 7 matches cell 7, which the box and cell handlers copy both ways.
  layout->addWidget(checkBox(Ch_INIT_VREG, 7,
                             "I/Ox synchro : Configure the IO1, IO2 and IO3 (IOx) WU behavior in cyclic sense",
                             [this](int i) { Ch_INIT_VREG_Click(i); }));
  layout->addWidget(writeButtons(
      Cm_Init_Vreg_W, "WRITE", Seq_Init_Vreg_W, ">SEQ", [this] { Cm_Init_Vreg_W_Click(); },
      [this] { Seq_Init_Vreg_W_Click(); }, "Init Vreg"));
  // The read row is not clickable and only shows what a low read paints.
  Init_Reg_Rl = readRow(kVregCells);
  // The read line goes on the low-address read tab with automatic-read box 1.
  addReadLine(
      kReadLowPage, Cm_Init_Reg_Rl, "Init Reg", Seq_Init_Reg_Rl, ">SEG", Init_Reg_Rl,
      [this] { Cm_Init_Reg_Rl_Click(); }, [this] { Seq_Init_Reg_Rl_Click(); }, 1);
}

// Finds the field whose inclusive range holds index, unchecks that range's other options and
// writes index minus first into the field's cells. E.g. index 8 falls in 6..9, code 2, so cell 6
// is set and cell 5 cleared. An index in no range changes nothing.
void CorvinC::R_Init_Vreg_Click(int index) {
  // Fields by option range: the range's first option and the field's cells,
  // highest first.
  struct Field {
    int first, last;
    // Cells in bit order, highest first; only the first count of them are written.
    int cells[2];
    std::size_t count;
  };
  // The Vaux field has count 1, so only cell 2 takes its one-bit code and its second entry is
  // never read.
  static constexpr Field fields[] = {{6, 9, {6, 5}, 2}, {2, 5, {4, 3}, 2}, {0, 1, {2, 0}, 1}, {10, 13, {1, 0}, 2}};
  for (const Field& f : fields) {
    if (index < f.first || index > f.last) continue;
    for (int k = f.first; k <= f.last; ++k)
      if (k != index) R_Init_Vreg.at(k)->setChecked(false);
    INIT_Vreg_W->change(
        [&](CellRow& cells) { cells.setCode(f.cells, f.count, static_cast<unsigned>(index - f.first)); });
    return;
  }
}

// Only box 7 exists in this map, so the index is not needed.
void CorvinC::Ch_INIT_VREG_Click(int) { setCell(INIT_Vreg_W, 7, Ch_INIT_VREG.at(7)->isChecked()); }

// Toggles the clicked cell, then selects from the row: box 7, the Vaux option and the on-time
// option after every click, the two reset fields only when one of their own cells was clicked.
void CorvinC::INIT_Vreg_W_Click(int index) {
  toggleCell(INIT_Vreg_W, index);
  setBox(Ch_INIT_VREG, 7, INIT_Vreg_W->isSet(7));
  if (index == 5 || index == 6) select(R_Init_Vreg, 6 + cellCode(INIT_Vreg_W, 5, 6));
  if (index == 3 || index == 4) select(R_Init_Vreg, 2 + cellCode(INIT_Vreg_W, 3, 4));
  select(R_Init_Vreg, INIT_Vreg_W->isSet(2) ? 1 : 0);
  select(R_Init_Vreg, 10 + cellCode(INIT_Vreg_W, 0, 1));
}

// WRITE sends the row to address 5 under the write row name; >SEQ adds the same write to the
// sequence instead of sending it.
void CorvinC::Cm_Init_Vreg_W_Click() { writeRegister(kVregAddress, INIT_Vreg_W, rowName(kVregAddress, Op::Write)); }
void CorvinC::Seq_Init_Vreg_W_Click() { appendWriteRow(rowName(kVregAddress, Op::Write), INIT_Vreg_W); }
// A low read paints the read row in the highlight colour; its >SEQ adds a read row with an empty
// value.
void CorvinC::Cm_Init_Reg_Rl_Click() { readRegister({kVregAddress, Op::ReadLow}, Init_Reg_Rl, colour::Highlight); }
void CorvinC::Seq_Init_Reg_Rl_Click() { appendRow(rowName(kVregAddress, Op::ReadLow), ""); }

// ---------------------------------------------------------------- INIT WATCHDOG

void CorvinC::buildInitWdogPage() {
  auto* layout = pageLayout(registerPage.at(kWdogPage));
  // Cell 0 is Crank, 1 the normal-mode window, 2-3 the WD SPI code, 4 WD safe, 5-6 the MCU_OC code
  // shared by the WD OFF and WD ON frames, 7 WD2INT.
  Init_Wdog_W = writeRow({"Crank", "WD_NOR WINDOW", "WD_spi[0]", "WD_spi[1]", "WD_safe", "OC_TIM", "MCU_OC", "WD2INT"},
                         [this](int i) { Init_Wdog_W_Click(i); });
  Init_Wdog_W->setAccessibleName("Init Wdog");
  layout->addWidget(Init_Wdog_W);
  const auto click = [this](int i) { R_Init_Wd_Click(i); };
  // WD SPI options take indices 1 to 4 and write cells 3 (high) and 2; index 0 is unused in this
  // map.
  layout->addWidget(optionFrame("WD SPI", R_Init_Wd, 1, kWdSpi, 1, click));
  // WD Safe options 5 and 6 write cell 4: the second-consecutive-failure option sets it.
  layout->addWidget(optionFrame("WD Safe", R_Init_Wd, 5,
                                {"the Safe pin is set to low at the FIRST WD refresh failure",
                                 "the Safe pin is set to low at the Second consecutive WD refresh failure"},
                                5, click));
  // The two frames of the one field, one above the other: side by side
  // their long captions would make the page wider than most screens leave
  // it beside the read tabs.
  layout->addWidget(
      optionFrame("WD OFF", R_Init_Wd, 7,
                  {"No Action", "No Action ", "MCU _OC = WAKE UP (100us)",
                   "MCU shorter than I_MCU_STP timer = No Action / Longer than I_MCU_STP timer = WAKE UP"},
                  7, click));
  // WD ON options 11 to 14 mirror WD OFF's 7 to 10 and write the same code into cells 6 and 5.
  layout->addWidget(
      optionFrame("WD ON", R_Init_Wd, 11,
                  {"No action", "No action", "MCU_OC = WAKE UP(100us)",
                   "MCU_OC shorter than I_MCU_STP timer= WD refresh/ longer than I_MCU_STP timer = WAKE UP"},
                  11, click));
  const auto box = [this](int i) { Ch_Init_Wdog_Click(i); };
  // Box indices don't follow cell order: box 2 is cell 0, box 0 is cell 1, box 1 is cell 7.
  layout->addWidget(checkBox(Ch_Init_Wdog, 2, "Crank", box));
  layout->addWidget(checkBox(Ch_Init_Wdog, 0, "Enable Window Wdog in Normal Mode (default)", box));
  layout->addWidget(
      checkBox(Ch_Init_Wdog, 1, "WD2INT :Allow the remaining WD period+ two full period to read INT source", box));
  layout->addWidget(writeButtons(
      Cm_Init_Wdog_W, "WRITE", Seq_Init_Wdog_W, ">SEQ", [this] { Cm_Init_Wdog_W_Click(); },
      [this] { Seq_Init_Wdog_W_Click(); }, "Init Wdog"));
  Init_Wdog_Rl = readRow({"CRANK", "WD_NOR WINDOW", "WD_spi[0]", "WD_spi[1]", "WD_safe", "OC_TIM", "MCU_OC", "WD2INT"});
  // Automatic-read box 2.
  addReadLine(
      kReadLowPage, Cm_Init_Wdog_Rl, "Init Wdog", Seq_Init_Wdog_Rl, ">SEQ", Init_Wdog_Rl,
      [this] { Cm_Init_Wdog_Rl_Click(); }, [this] { Seq_Init_Wdog_Rl_Click(); }, 2);

  // The "WD refresh" tab shows the chosen mode in a copy nobody can change.
  std::vector<std::string> copy = kWdSpi;
  // Only the copy changes: the eight letters of the misspelled word in the third caption are
  // replaced, and kWdSpi keeps its text.
  copy[2].replace(copy[2].find("performe"), 8, "perform");
  // Its options 0 to 3 match WD SPI options 1 to 4; the empty handler means a toggle here writes
  // nothing.
  wd_frame = optionFrame("WD Refresh Mode (See Only. for Change =>see Init Wd)", R_Wd_Refresh, 0, copy, 0, [](int) {});
  // Disabled, so only R_Init_Wd_Click moves its selection.
  wd_frame->setEnabled(false);
  pageLayout(registerPage.at(kWdRefreshPage))->addWidget(wd_frame);
}

// For WD SPI the mode is also mirrored onto the refresh tab. E.g. index 3 selects refresh option 2
// and writes code 2, setting cell 3 and clearing cell 2.
void CorvinC::R_Init_Wd_Click(int index) {
  if (index >= 1 && index <= 4) {
    select(R_Wd_Refresh, index - 1);
    Init_Wdog_W->change([index](CellRow& cells) { cells.setCode({3, 2}, static_cast<unsigned>(index - 1)); });
  } else if (index == 5 || index == 6) {
    // The second-failure option (6) sets cell 4, the first-failure option (5) clears it.
    setCell(Init_Wdog_W, 4, index == 6);
  } else if (index >= 7 && index <= 14) {
    // Two frames show the one field: a value chosen in either is chosen in both.
    const int partner = index <= 10 ? index + 4 : index - 4;
    for (int k = 7; k <= 14; ++k)
      if (k != index && k != partner) R_Init_Wd.at(k)->setChecked(false);
    if (!R_Init_Wd.at(partner)->isChecked()) select(R_Init_Wd, partner);
    // Position within its frame, 0 to 3: index 13 gives 2, written as cell 6 set and cell 5 clear.
    const int v = index <= 10 ? index - 7 : index - 11;
    Init_Wdog_W->change([v](CellRow& cells) { cells.setCode({6, 5}, static_cast<unsigned>(v)); });
  }
}

void CorvinC::Ch_Init_Wdog_Click(int index) {
  // Box 0 goes to cell 1, box 1 to cell 7, any other index (box 2) to cell 0.
  const int cell = index == 0 ? 1 : index == 1 ? 7 : 0;
  setCell(Init_Wdog_W, cell, Ch_Init_Wdog.at(index)->isChecked());
}

// After any cell click, all three boxes and all three option fields are reselected from the row,
// not just the clicked one's.
void CorvinC::Init_Wdog_W_Click(int index) {
  toggleCell(Init_Wdog_W, index);
  setBox(Ch_Init_Wdog, 2, Init_Wdog_W->isSet(0));
  setBox(Ch_Init_Wdog, 0, Init_Wdog_W->isSet(1));
  setBox(Ch_Init_Wdog, 1, Init_Wdog_W->isSet(7));
  select(R_Init_Wd, 1 + cellCode(Init_Wdog_W, 2, 3));
  select(R_Init_Wd, Init_Wdog_W->isSet(4) ? 6 : 5);
  // Selects in the WD OFF frame only (7 to 10), by the code in cells 5 and 6.
  select(R_Init_Wd, 7 + cellCode(Init_Wdog_W, 5, 6));
}

void CorvinC::Cm_Init_Wdog_W_Click() { writeRegister(kWdogAddress, Init_Wdog_W, rowName(kWdogAddress, Op::Write)); }
void CorvinC::Seq_Init_Wdog_W_Click() { appendWriteRow(rowName(kWdogAddress, Op::Write), Init_Wdog_W); }
void CorvinC::Cm_Init_Wdog_Rl_Click() { readRegister({kWdogAddress, Op::ReadLow}, Init_Wdog_Rl, colour::Highlight); }
void CorvinC::Seq_Init_Wdog_Rl_Click() { appendRow(rowName(kWdogAddress, Op::ReadLow), ""); }

// ---------------------------------------------------------------- INIT LIN I/O

void CorvinC::buildInitLinPage() {
  auto* layout = pageLayout(registerPage.at(kLinPage));
  // Cells 0-2 are the I/O bits, 3-4 the LIN 1 code, 5-6 the LIN 2 code, 7 the OV switch-off bit.
  Init_Lin_W = writeRow({"CYC_IO_0 INVERTED", "IO_0    OUT_En", "IO_1    OUT_En", "LIN TERM0[1]", "LIN TERM0[1]",
                         "LIN TERM1[2]", "LIN TERM1[2]", "I/01_OFF by OV"},
                        [this](int i) { Init_Lin_W_Click(i); });
  Init_Lin_W->setAccessibleName("Init Lin - I/O");
  layout->addWidget(Init_Lin_W);
  auto* io = new QGroupBox("I/O");
  auto* ioLayout = new QVBoxLayout(io);
  // Boxes 0 to 2 map to cells 0 to 2, and box 3 to cell 7.
  const auto box = [this](int i) { Ch_Init_LIN_IO_Click(i); };
  ioLayout->addWidget(checkBox(Ch_Init_LIN_IO, 0, "I/O 0 output driver Inverted enable", box));
  ioLayout->addWidget(checkBox(Ch_Init_LIN_IO, 1, "Output Driver I/O 0 Enable", box));
  ioLayout->addWidget(checkBox(Ch_Init_LIN_IO, 2, "Output Driver I/O 1 Enable", box));
  layout->addWidget(io);
  const auto click = [this](int i) { R_Init_Lin_Click(i); };
  auto* lins = new QHBoxLayout;
  // LIN 1 options take indices 0 to 3 and write cells 4 and 3; its frame sits in slot 1 of
  // init_lin_frame and LIN 2's in slot 0.
  init_lin_frame[1] = optionFrame("LIN 1", R_Init_Lin, 0,
                                  {"Stuck at HZ (inconditionnal to CorvinB and CorvinA)", "Behave like LIN_TERM[1]",
                                   "Behaves like HighSide", "N/A"},
                                  0, click);
  // LIN 2 options take indices 4 to 7 and write cells 6 and 5.
  init_lin_frame[0] = optionFrame("LIN 2", R_Init_Lin, 4,
                                  {"Stuck at HZ (inconditionnal to CorvinB and CorvinA)", "Behave like LIN_TERM[2]",
                                   "Behaves like HighSide", "N/A"},
                                  4, click);
  lins->addWidget(init_lin_frame[1]);
  lins->addWidget(init_lin_frame[0]);
  layout->addLayout(lins);
  layout->addWidget(checkBox(Ch_Init_LIN_IO, 3, "I/01_OFF by Vaux/Vdd OV", box));
  layout->addWidget(writeButtons(
      Cm_Init_Lin_Io_W, "WRITE", Seq_Init_Lin_Io, ">SEQ", [this] { Cm_Init_Lin_Io_W_Click(); },
      [this] { Seq_Init_Lin_Io_Click(); }, "Init Lin - I/O"));
  Init_Lin_Rl = readRow({"CYC_IO_0 INVERTED", "IO_0    OUT_En", "IO_1    OUT_En", "LIN TERM0[0]", "LIN TERM0[1]",
                         "LIN TERM1[0]", "LIN TERM1[1]", "-"});
  // Automatic-read box 3.
  addReadLine(
      kReadLowPage, Cm_Init_Lin_Io_Rl, "Init Lin - I/O", Seq_Init_Lin_Io_Rl, ">SEQ", Init_Lin_Rl,
      [this] { Cm_Init_Lin_Io_Rl_Click(); }, [this] { Seq_Init_Lin_Io_Rl_Click(); }, 3);
}

void CorvinC::R_Init_Lin_Click(int index) {
  // Indices below 4 belong to LIN 1, the rest to LIN 2.
  const int first = index < 4 ? 0 : 4;
  for (int k = first; k < first + 4; ++k)
    if (k != index) R_Init_Lin.at(k)->setChecked(false);
  // E.g. index 6 (LIN 2, HighSide) gives first 4, cells 6 and 5 and code 2: cell 6 set, cell 5
  // clear.
  const int cells[2] = {first == 0 ? 4 : 6, first == 0 ? 3 : 5};  // highest first
  Init_Lin_W->change([&](CellRow& row) { row.setCode(cells, 2, static_cast<unsigned>(index - first)); });
}

// Rewrites all four box-backed cells from every box, whichever one toggled.
void CorvinC::Ch_Init_LIN_IO_Click(int) {
  for (int i = 0; i < 3; ++i) setCell(Init_Lin_W, i, Ch_Init_LIN_IO.at(i)->isChecked());
  setCell(Init_Lin_W, 7, Ch_Init_LIN_IO.at(3)->isChecked());
}

void CorvinC::Init_Lin_W_Click(int index) {
  // Toggles first, so the field is read back with the new bit in it.
  toggleCell(Init_Lin_W, index);
  // Only the clicked cell's field is brought into line.
  if (index <= 2)
    setBox(Ch_Init_LIN_IO, index, Init_Lin_W->isSet(index));
  else if (index <= 4)
    select(R_Init_Lin, cellCode(Init_Lin_W, 3, 4));
  else if (index <= 6)
    select(R_Init_Lin, 4 + cellCode(Init_Lin_W, 5, 6));
  else
    setBox(Ch_Init_LIN_IO, 3, Init_Lin_W->isSet(7));
}

void CorvinC::Cm_Init_Lin_Io_W_Click() { writeRegister(kLinAddress, Init_Lin_W, rowName(kLinAddress, Op::Write)); }
void CorvinC::Seq_Init_Lin_Io_Click() { appendWriteRow(rowName(kLinAddress, Op::Write), Init_Lin_W); }
void CorvinC::Cm_Init_Lin_Io_Rl_Click() { readRegister({kLinAddress, Op::ReadLow}, Init_Lin_Rl, colour::Highlight); }
void CorvinC::Seq_Init_Lin_Io_Rl_Click() { appendRow(rowName(kLinAddress, Op::ReadLow), ""); }

// ---------------------------------------------------------------- INIT MISC

void CorvinC::buildInitMiscPage() {
  auto* layout = pageLayout(registerPage.at(kMiscPage));
  Init_Misc_W = writeRow(kMiscCells, [this](int i) { Init_Misc_W_Click(i); });
  Init_Misc_W->setAccessibleName("Init MISC");
  layout->addWidget(Init_Misc_W);
  const auto click = [this](int i) { R_Init_Misc_Click(i); };
  const auto box = [this](int i) { Ch_Init_Misc_Click(i); };
  // Resistor options take indices 0 to 3 and write cells 1 (high) and 0; index 3 starts checked
  // though the options start hidden.
  auto* resistor = optionFrame("SAFE Resistor", R_Init_Misc, 0,
                               {"Resistor 68k", "Resistor 33k", "Resistor 15k", "Resistor 3k or s/c gnd"}, 3, click);
  // The resistor check box (index 0) goes above the options, inside the same frame.
  static_cast<QVBoxLayout*>(resistor->layout())
      ->insertWidget(0, checkBox(Ch_Init_Misc, 0, "Enable DBG pin resistor check", box));
  // Hidden until box 0 is ticked; Ch_Init_Misc_Click shows them.
  for (int k = 0; k < 4; ++k) R_Init_Misc.at(k)->hide();
  layout->addWidget(resistor);
  // Box 3 is cell 3.
  layout->addWidget(
      checkBox(Ch_Init_Misc, 3, "Generate interuption in FLASH mode when WD window starts(period > 50%)", box));
  auto* pulses = new QHBoxLayout;
  // INT WIDTH options 4 and 5 write cell 4; the 25 us option sets it.
  pulses->addWidget(
      optionFrame("INT WIDTH", R_Init_Misc, 4, {"INT pulse Width = 100us", "INT pulse width = 25 us"}, 4, click));
  // INT PULSE LOW options 6 and 7 write cell 5.
  pulses->addWidget(optionFrame("INT PULSE LOW", R_Init_Misc, 6,
                                {"Select PULSE low", "Select LOW level up to SPI reading INT flag source"}, 6, click));
  layout->addLayout(pulses);
  // Box 6 drives cell 6 and ParityOn.
  layout->addWidget(checkBox(Ch_Init_Misc, 6, "Enable SPI Parity", box));
  // Options 8 and 9 write cell 7.
  layout->addWidget(optionFrame(
      "Change Mode With RDM", R_Init_Misc, 8,
      {"No random bits : RAND_M[3..0] need to be 0000", "RAND[3..0] are needed to perform FSM mode transition"}, 8,
      click));
  layout->addWidget(writeButtons(
      Cm_Init_Misc_W, "WRITE", Seq_Init_Misc_W, ">SEQ", [this] { Cm_Init_Misc_W_Click(); },
      [this] { Seq_Init_Misc_W_Click(); }, "Init MISC"));
  Init_Misc_Rl = readRow(kMiscCells);
  // Automatic-read box 4.
  addReadLine(
      kReadLowPage, Cm_Init_Misc_Rl, "Init MISC", Seq_Init_Misc_Rl, ">SEQ", Init_Misc_Rl,
      [this] { Cm_Init_Misc_Rl_Click(); }, [this] { Seq_Init_Misc_Rl_Click(); }, 4);
}

void CorvinC::R_Init_Misc_Click(int index) {
  // A resistor choice implies the resistor check, so box 0 is ticked before the code goes in. E.g.
  // index 2 (15k) writes code 2: cell 1 set, cell 0 clear.
  if (index <= 3) {
    setBox(Ch_Init_Misc, 0, true);
    Init_Misc_W->change([index](CellRow& cells) { cells.setCode({1, 0}, static_cast<unsigned>(index)); });
    return;
  }
  // Pairs 4-5, 6-7 and 8-9 map to cells 4, 5 and 7; the odd index of each pair sets the cell, e.g.
  // 9 sets cell 7 and 6 clears cell 5.
  const int cell = index <= 5 ? 4 : index <= 7 ? 5 : 7;
  setCell(Init_Misc_W, cell, index % 2 == 1);
}

// Runs for any of the three boxes: box 0 also shows or hides the resistor options and sets cell 2,
// box 3 sets cell 3.
void CorvinC::Ch_Init_Misc_Click(int index) {
  if (index == 0) {
    const bool on = Ch_Init_Misc.at(0)->isChecked();
    for (int k = 0; k < 4; ++k) R_Init_Misc.at(k)->setVisible(on);
    setCell(Init_Misc_W, 2, on);
    // The option shown is the value written: the one the resistor cells hold
    // ("Resistor 68k" on a fresh panel, not the hidden design choice).
    if (on) select(R_Init_Misc, cellCode(Init_Misc_W, 0, 1));
  }
  if (index == 3) setCell(Init_Misc_W, 3, Ch_Init_Misc.at(3)->isChecked());
  // Read from box 6 on every call, so ParityOn and cell 6 stay in step whichever box toggled.
  ParityOn = Ch_Init_Misc.at(6)->isChecked();
  setCell(Init_Misc_W, 6, ParityOn);
}

void CorvinC::Init_Misc_W_Click(int index) {
  toggleCell(Init_Misc_W, index);
  switch (index) {
    case 0:
    case 1:
      // Setting or clearing a resistor bit ticks the check and sets cell 2, then selects the
      // option for the new code.
      setBox(Ch_Init_Misc, 0, true);
      setCell(Init_Misc_W, 2, true);
      select(R_Init_Misc, cellCode(Init_Misc_W, 0, 1));
      break;
    case 2:
      // The resistor bits exist only with the resistor check.
      if (Init_Misc_W->isSet(2)) {
        setBox(Ch_Init_Misc, 0, true);
        select(R_Init_Misc, cellCode(Init_Misc_W, 0, 1));
      } else {
        // Unticking also clears both resistor bits, so no code is left behind a cleared cell 2.
        setBox(Ch_Init_Misc, 0, false);
        setCell(Init_Misc_W, 0, false);
        setCell(Init_Misc_W, 1, false);
      }
      break;
    case 3: setBox(Ch_Init_Misc, 3, Init_Misc_W->isSet(3)); break;
    // Cells 4, 5 and 7 select the odd option of their pair when set and the even one when clear.
    case 4: select(R_Init_Misc, Init_Misc_W->isSet(4) ? 5 : 4); break;
    case 5: select(R_Init_Misc, Init_Misc_W->isSet(5) ? 7 : 6); break;
    case 6: setBox(Ch_Init_Misc, 6, Init_Misc_W->isSet(6)); break;
    case 7: select(R_Init_Misc, Init_Misc_W->isSet(7) ? 9 : 8); break;
    default: break;
  }
}

// The same write, sequence and read pattern as the other pages, at address 8.
void CorvinC::Cm_Init_Misc_W_Click() { writeRegister(kMiscAddress, Init_Misc_W, rowName(kMiscAddress, Op::Write)); }
void CorvinC::Seq_Init_Misc_W_Click() { appendWriteRow(rowName(kMiscAddress, Op::Write), Init_Misc_W); }
void CorvinC::Cm_Init_Misc_Rl_Click() { readRegister({kMiscAddress, Op::ReadLow}, Init_Misc_Rl, colour::Highlight); }
void CorvinC::Seq_Init_Misc_Rl_Click() { appendRow(rowName(kMiscAddress, Op::ReadLow), ""); }

}  // namespace quillet
