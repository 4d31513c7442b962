// The Corvin panel's MUX, RAM, INIT and Special Mode registers driven
// through their controls: the exact words, the painted cells, the cascades
// between cells, options and boxes, the parity bit, the hex entry and the
// recorded lines.
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <fstream>

#include "tests/quillet/panels/corvin/CorvinFixture.h"

using quillet::CorvinC;
using testing_support::CorvinFixture;
using testing_support::CorvinWord;
using testing_support::readAll;
using testing_support::TempDir;
using Words = std::vector<CorvinWord>;

namespace {

// The option of an array that is selected; -1 for none.
int selected(const std::map<int, QRadioButton*>& options) {
  // std::map visits keys in ascending order, so if several options were checked the lowest key
  // would be returned.
  for (const auto& [i, o] : options)
    if (o->isChecked()) return i;
  return -1;
}

}  // namespace

class CorvinRegisters : public CorvinFixture {
 protected:
  void SetUp() override {
    CorvinFixture::SetUp();
    w = &panel();
  }
  void parity(bool on) { w->Ch_Init_Misc[6]->setChecked(on); }
  // Sends one key click per character, so each character goes through the box's key handling on
  // its own.
  void typeInto(QLineEdit* box, const char* keys) {
    for (const char* k = keys; *k; ++k) QTest::keyClick(box, *k);
  }
  // Sends a FocusOut event straight to the box without moving focus. The entry test shows that
  // this event is what applies the typed value to the RAM row.
  void leave(QLineEdit* box) {
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box, &out);
  }

  CorvinC* w = nullptr;
};

TEST_F(CorvinRegisters, MuxWritesItsRowWithTheParityBitOnlyWhileParityIsOn) {
  struct Case {
    int option;
    bool parityOn;
    CorvinWord word;
  } cases[] = {{3, false, {0x40, 0x60}},  // "V_temp": two ones
               {3, true, {0x41, 0x60}},
               {7, false, {0x40, 0xE0}},  // "Vsense pin": three ones
               {7, true, {0x40, 0xE0}},
               {0, true, {0x41, 0x00}}};
  // The cases run in order on one panel, switching parity for each. 0x60 holds two ones and gets
  // the low bit, 0xE0 holds three and does not, and 0x00 holds zero ones, an even count, so it
  // gets 0x41.
  for (const auto& c : cases) {
    parity(c.parityOn);
    w->R_MUX[c.option]->setChecked(true);
    mark();
    w->Cm_MUX_W->click();
    EXPECT_EQ(words(), Words{c.word}) << c.option << " parity " << c.parityOn;
  }
  EXPECT_EQ(w->R_MUX[3]->text(), "V_temp");
  // After parity was on, a write with parity off carries 0, whatever the bit held.
  parity(false);
  w->R_MUX[0]->setChecked(true);
  mark();
  w->Cm_MUX_W->click();
  EXPECT_EQ(words(), (Words{{0x40, 0x00}}));
  // ParityBit still holds the 1 from the last parity-on write, yet the sent byte has it clear.
  EXPECT_EQ(w->ParityBit, 1);
}

TEST_F(CorvinRegisters, MuxCellsOptionsAndBoxesDescribeOneAnother) {
  // Cell 6 selects option 2 and checks no box.
  w->Mux_W->click(6);
  EXPECT_EQ(selected(w->R_MUX), 2) << "Vref 2.5V";
  EXPECT_FALSE(w->Ch_Mux[0]->isChecked());
  EXPECT_FALSE(w->Ch_Mux[1]->isChecked());
  w->Mux_W->click(3);
  EXPECT_TRUE(w->Ch_Mux[0]->isChecked()) << "I/O attenuation";
  w->Mux_W->click(0);
  // 0x49 is 0x40 from cell 6, 0x08 from cell 3 and 0x01 from cell 0.
  EXPECT_EQ(w->Mux_W->cells().value(), 0x49u) << "cell 0 belongs to no control";
  EXPECT_EQ(selected(w->R_MUX), 2);
  w->Ch_Mux[1]->setChecked(true);
  w->R_MUX[3]->setChecked(true);
  EXPECT_EQ(w->Mux_W->cells().value(), 0x79u);
  // The three sequence rows take the row as it stands: 0x79, then 0x05 shown as "5", then the
  // cleared row as "0".
  w->Seq_MUX_W->click();
  w->Mux_W->change([](quillet::CellRow& cells) { cells.setValue(0x05); });
  w->Seq_MUX_W->click();
  w->Mux_W->change([](quillet::CellRow& cells) { cells.clear(); });
  w->Seq_MUX_W->click();
  w->Seq_Mux_Rl->click();
  EXPECT_EQ(texts(w->List_Commands),
            (std::vector<std::string>{"Commands", "MUX Write", "MUX Write", "MUX Write", "MUX Read Low"}));
  EXPECT_EQ(texts(w->List_Value), (std::vector<std::string>{"Value in Hex", "79", "5", "0", ""}));
  EXPECT_TRUE(words().empty()) << "\">SEQ\" sends nothing";
}

TEST_F(CorvinRegisters, AMuxReadPaintsItsRowAndTheStatusHalfAndIsEchoedAndRecorded) {
  startRecording();
  // The first reply, 0xFFFF, goes to the status read. The second, 0x855A, answers the MUX read,
  // which puts 0x85 into the upper eight status cells.
  device->scriptedReplies = {0xFFFF, 0x855A};
  w->Cm_ReadAll_Rl[1]->click();
  mark();
  w->Cm_Mux_Rl->click();
  EXPECT_EQ(words(), (Words{{0x01, 0x00}}));
  // The labels show sent and received bytes in hex without a leading zero on the command byte.
  EXPECT_EQ(w->Label_Liste[1]->text(), "Sent : 1 - 00");
  EXPECT_EQ(w->Label_Liste[3]->text(), "Received : 85 - 5A");
  EXPECT_EQ(w->Mux_Rl->cells().value(), 0x5Au);
  EXPECT_EQ(w->Reg_W->cells().value(), 0x85FFu) << "status cells 0-7 keep their colours";
  EXPECT_EQ(w->Mux_W->cells().value(), 0u) << "the read changes no write cell";
  EXPECT_EQ(selected(w->R_MUX), 0);
  EXPECT_EQ(recorded(), "MUX Read Low\t\t\r\n");
}

TEST_F(CorvinRegisters, TheRamEntryBoxKeepsTwoHexLettersAndAppliesThemToTheStagingRow) {
  QLineEdit* box = w->Val_Hex_RAM;
  EXPECT_EQ(box->text(), "HEX");
  // A mouse click empties the box of its "HEX" placeholder.
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_EQ(box->text(), "");
  typeInto(box, "a5");
  EXPECT_EQ(box->text(), "A5");
  leave(box);
  EXPECT_EQ(w->RAM->cells().value(), 0xA5u) << "cells 0, 2, 5 and 7";

  typeInto(box, "3");
  EXPECT_EQ(box->text(), "A35") << "a third key goes in as the second character";
  // OK applies the two characters kept, "A3", not the three shown.
  w->Cm_OK_val_hexa->click();
  EXPECT_EQ(w->RAM->cells().value(), 0xA3u);

  // The refused key gives a beep and then a message, two boxes in that order.
  typeInto(box, "g");
  const auto boxes = dialogs.take();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].kind, testing_support::ShownBox::Beep);
  EXPECT_EQ(boxes[1].text, "please enter a good Hexadecimal number");
  EXPECT_EQ(box->text(), "A3") << "refused, but still cut to two";
  QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_EQ(box->text(), "3") << "Backspace takes the first character";

  // One digit in a cleared box is never applied.
  QTest::mouseClick(box, Qt::LeftButton);
  typeInto(box, "7");
  w->Cm_OK_val_hexa->click();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"please enter 2 hexa letter"});
  leave(box);
  // The row keeps 0xA3 because the one-digit entry was refused.
  EXPECT_EQ(w->RAM->cells().value(), 0xA3u);
}

TEST_F(CorvinRegisters, RamWritesTheStagingRowAndReadsBackAllFour) {
  startRecording();
  // Cells 0 and 4 stage 0x11, and the hex box follows the cells.
  w->RAM->click(0);
  w->RAM->click(4);
  EXPECT_EQ(w->Val_Hex_RAM->text(), "11");
  w->Cm_Write_RAM[2]->click();  // "Write RAM C"
  parity(true);
  w->Cm_Write_RAM[2]->click();
  // Write RAM C goes to register 3 as 0x46. 0x11 holds two ones, so with parity on it becomes
  // 0x47.
  EXPECT_EQ(words(), (Words{{0x46, 0x11}, {0x47, 0x11}}));
  EXPECT_EQ(recorded(), "Write RAM\t11\t\r\nWrite RAM\t11\t\r\n");
  EXPECT_EQ(device->registers[3].low, 0x11);

  // Registers 1 to 4 get 0x11, 0x22, 0x33 and 0x44 (0x10 times a plus a). They are read back with
  // command bytes 0x03 to 0x09.
  for (int a = 1; a <= 4; ++a) device->registers[a].low = static_cast<std::uint8_t>(0x10 * a + a);
  mark();
  w->Cm_RAM_Rl_All->click();
  EXPECT_EQ(words(), (Words{{0x03, 0x00}, {0x05, 0x00}, {0x07, 0x00}, {0x09, 0x00}}));
  EXPECT_EQ(w->RAM_A->cells().value(), 0x11u);
  EXPECT_EQ(w->RAM_B->cells().value(), 0x22u);
  EXPECT_EQ(w->RAM_C->cells().value(), 0x33u);
  EXPECT_EQ(w->RAM_D->cells().value(), 0x44u);
  EXPECT_EQ(recorded(), "Write RAM\t11\t\r\nWrite RAM\t11\t\r\n") << "RAM reads are not recorded";
}

TEST_F(CorvinRegisters, InitVregCellsSelectTheirOptionsAndTheWriteCarriesTheParityBit) {
  w->INIT_Vreg_W->click(0);
  EXPECT_TRUE(w->R_Init_Vreg[11]->isChecked()) << "\"400us\"";
  w->INIT_Vreg_W->click(1);
  EXPECT_TRUE(w->R_Init_Vreg[13]->isChecked()) << "\"1600us\"";
  w->INIT_Vreg_W->click(6);
  EXPECT_TRUE(w->R_Init_Vreg[8]->isChecked());
  EXPECT_EQ(w->R_Init_Vreg[8]->text(), "No Int. RST at 0.7*VDD (typ 3.33V)");
  w->INIT_Vreg_W->click(7);
  EXPECT_TRUE(w->Ch_INIT_VREG[7]->isChecked());

  // Tearing down and setting up again gives a new panel, so w must be taken from it once more.
  CorvinFixture::TearDown();
  CorvinFixture::SetUp();
  w = &panel();
  w->R_Init_Vreg[1]->setChecked(true);  // "Vaux = 5V"
  EXPECT_EQ(w->INIT_Vreg_W->cells().value(), 0x04u) << "cell 2 only";
  w->R_Init_Vreg[11]->setChecked(true);  // "400us"
  // Option 11 sets cell 0, so the row is 0x04 + 0x01 = 0x05. That is two ones, so register 5's
  // 0x4A becomes 0x4B with parity on.
  w->Cm_Init_Vreg_W->click();
  parity(true);
  w->Cm_Init_Vreg_W->click();
  EXPECT_EQ(words(), (Words{{0x4A, 0x05}, {0x4B, 0x05}}));
}

TEST_F(CorvinRegisters, InitWatchdogKeepsItsTwoTimerFramesAndTheRefreshCopyInLine) {
  w->R_Init_Wd[3]->setChecked(true);  // "WD SPI", third option
  // Setting the third option in one timer frame also selects the matching option in the refresh
  // copy, which is disabled.
  EXPECT_EQ(w->Init_Wdog_W->cells().value(), 0x08u);
  EXPECT_TRUE(w->R_Wd_Refresh[2]->isChecked());
  EXPECT_FALSE(w->R_Wd_Refresh[2]->isEnabled());
  EXPECT_EQ(w->R_Wd_Refresh[2]->text().toStdString().find("performe"), std::string::npos);
  // Option 9 adds cell 6 (0x40), and the other timer frame follows to option 13.
  w->R_Init_Wd[9]->setChecked(true);  // "WD OFF", third option
  EXPECT_TRUE(w->R_Init_Wd[13]->isChecked()) << "the same value in \"WD ON\"";
  EXPECT_EQ(w->Init_Wdog_W->cells().value(), 0x48u) << "cell 6";
  w->Init_Wdog_W->click(5);
  EXPECT_TRUE(w->R_Init_Wd[10]->isChecked());
  EXPECT_TRUE(w->R_Init_Wd[14]->isChecked());
  w->Ch_Init_Wdog[2]->setChecked(true);  // "Crank"
  EXPECT_TRUE(w->Init_Wdog_W->isSet(0));
  w->Init_Wdog_W->click(1);
  EXPECT_TRUE(w->Ch_Init_Wdog[0]->isChecked()) << "Enable Window Wdog in Normal Mode (default)";
  w->Init_Wdog_W->click(4);
  EXPECT_TRUE(w->R_Init_Wd[6]->isChecked());
  w->Cm_Init_Wdog_W->click();
  // The row built up as 0x08 + 0x40 + 0x20 (cell 5) + 0x01 (Crank) + 0x02 (cell 1) + 0x10 (cell 4)
  // = 0x7B, sent to register 6 as 0x4C.
  EXPECT_EQ(words(), (Words{{0x4C, 0x7B}}));
}

TEST_F(CorvinRegisters, InitLinIoBringsOnlyTheClickedFieldIntoLine) {
  w->R_Init_Lin[6]->setChecked(true);  // "Behaves like HighSide" in "LIN 2"
  EXPECT_EQ(w->Init_Lin_W->cells().value(), 0x40u);
  EXPECT_TRUE(w->R_Init_Lin[0]->isChecked()) << "\"LIN 1\" unchanged";
  w->Init_Lin_W->click(7);
  EXPECT_TRUE(w->Ch_Init_LIN_IO[3]->isChecked()) << "I/01_OFF by Vaux/Vdd OV";
  w->Init_Lin_W->click(3);
  EXPECT_TRUE(w->R_Init_Lin[1]->isChecked());
  w->Ch_Init_LIN_IO[1]->setChecked(true);
  w->Cm_Init_Lin_Io_W->click();
  // 0x40, plus 0x80 from cell 7, plus 0x08 from cell 3, plus 0x02 from box 1 gives 0xCA, sent to
  // register 7 as 0x4E.
  EXPECT_EQ(words(), (Words{{0x4E, 0xCA}}));
}

TEST_F(CorvinRegisters, InitMiscTiesTheResistorFieldToItsCheckAndSwitchesParity) {
  auto shown = [&] {
    std::vector<bool> out;
    for (int k = 0; k < 4; ++k) out.push_back(!w->R_Init_Misc[k]->isHidden());
    return out;
  };
  // Options 0 to 3 are hidden until box 0 is checked.
  EXPECT_EQ(shown(), std::vector<bool>(4, false));
  EXPECT_TRUE(w->R_Init_Misc[3]->isChecked()) << "the hidden design choice";
  w->Ch_Init_Misc[0]->setChecked(true);
  EXPECT_EQ(shown(), std::vector<bool>(4, true));
  EXPECT_EQ(w->Init_Misc_W->cells().value(), 0x04u);
  EXPECT_TRUE(w->R_Init_Misc[0]->isChecked()) << "the option shown is the value written: \"Resistor 68k\"";
  w->Init_Misc_W->click(0);
  EXPECT_TRUE(w->R_Init_Misc[1]->isChecked()) << "\"Resistor 33k\"";
  // Clearing cell 2 also unchecks box 0, hides the options and clears cell 0, leaving 0x00.
  w->Init_Misc_W->click(2);
  EXPECT_EQ(w->Init_Misc_W->cells().value(), 0x00u);
  EXPECT_FALSE(w->Ch_Init_Misc[0]->isChecked());
  EXPECT_EQ(shown(), std::vector<bool>(4, false));
  // Choosing a resistor with cell 1 set shows its own value too.
  w->Init_Misc_W->click(1);
  EXPECT_TRUE(w->R_Init_Misc[2]->isChecked());
  EXPECT_EQ(w->Init_Misc_W->cells().value(), 0x06u);
  w->Init_Misc_W->click(2);

  EXPECT_FALSE(w->ParityOn);
  w->Ch_Init_Misc[6]->setChecked(true);  // "Enable SPI Parity"
  EXPECT_TRUE(w->ParityOn);
  EXPECT_EQ(w->Init_Misc_W->cells().value(), 0x40u);
  // Register 8 takes 0x50. 0x40 holds one one, so no parity bit is added even though parity is now
  // on.
  w->Cm_Init_Misc_W->click();
  // Clearing cell 6 unchecks the parity box and turns parity off again. Cell 7 then stages 0x80
  // and selects option 9.
  w->Init_Misc_W->click(6);
  EXPECT_FALSE(w->Ch_Init_Misc[6]->isChecked());
  EXPECT_FALSE(w->ParityOn);
  w->Init_Misc_W->click(7);
  EXPECT_TRUE(w->R_Init_Misc[9]->isChecked());
  w->Cm_Init_Misc_W->click();
  EXPECT_EQ(words(), (Words{{0x50, 0x40}, {0x50, 0x80}}));
}

TEST_F(CorvinRegisters, TheInitReadsSendTheirCommandsAndChangeNoWriteRow) {
  startRecording();
  w->R_Init_Vreg[1]->setChecked(true);
  // Registers 5 to 8 get 0xA5 to 0xA8 and are read with command bytes 0x0B to 0x11.
  for (int a = 5; a <= 8; ++a) device->registers[a].low = static_cast<std::uint8_t>(0xA0 + a);
  for (QPushButton* b : {w->Cm_Init_Reg_Rl, w->Cm_Init_Wdog_Rl, w->Cm_Init_Lin_Io_Rl, w->Cm_Init_Misc_Rl}) b->click();
  EXPECT_EQ(words(), (Words{{0x0B, 0x00}, {0x0D, 0x00}, {0x0F, 0x00}, {0x11, 0x00}}));
  EXPECT_EQ(w->Init_Reg_Rl->cells().value(), 0xA5u);
  EXPECT_EQ(w->Init_Wdog_Rl->cells().value(), 0xA6u);
  EXPECT_EQ(w->Init_Lin_Rl->cells().value(), 0xA7u);
  EXPECT_EQ(w->Init_Misc_Rl->cells().value(), 0xA8u);
  EXPECT_EQ(w->INIT_Vreg_W->cells().value(), 0x04u);
  EXPECT_TRUE(w->R_Init_Vreg[1]->isChecked());
  EXPECT_EQ(
      recorded(),
      "Init Vreg Read Low\t\t\r\nInit Wdog Read Low\t\t\r\nInit Lin IO Read Low\t\t\r\nInit Misc Read Low\t\t\r\n");
  for (QPushButton* b : {w->Seq_Init_Vreg_W, w->Seq_Init_Wdog_W, w->Seq_Init_Lin_Io, w->Seq_Init_Misc_W,
                         w->Seq_Init_Reg_Rl, w->Seq_Init_Misc_Rl})
    b->click();
  EXPECT_EQ(texts(w->List_Commands),
            (std::vector<std::string>{"Commands", "Init Vreg Write", "Init Wdog Write", "Init Lin IO Write",
                                      "Init Misc Write", "Init Vreg Read Low", "Init Misc Read Low"}));
  // Only the Init Vreg row holds a staged value, option 1's 0x04, shown as "4". The other writes
  // show "0" and the reads are empty.
  EXPECT_EQ(texts(w->List_Value), (std::vector<std::string>{"Value in Hex", "4", "0", "0", "0", "", ""}));
  EXPECT_EQ(w->Seq_Init_Reg_Rl->text(), ">SEG");
}

TEST_F(CorvinRegisters, SecuredWritesInvertTheRandomWordJustRead) {
  startRecording();
  device->mode = sim::CorvinDevice::Mode::Normal;
  device->randomWords = {0x2A, 0x2A, 0x2A, 0x2A};
  w->Cm_Spe_Mode_Rl_b->click();
  // The read row holds the random word in cells 0 to 5. The _b row and the write row hold its
  // six-bit inverse: 0x2A ^ 0x3F = 0x15.
  EXPECT_EQ(w->Spe_Mode_Rl->cells().value() & 0x3F, 0x2Au) << "cells 1, 3 and 5";
  EXPECT_EQ(w->Spe_Mode_Rl_b->cells().value(), 0x15u) << "cells 0, 2 and 4";
  EXPECT_EQ(w->Spe_Mode_W->cells().value(), 0x15u);

  struct Case {
    int button, mode;
    CorvinWord write;
    sim::CorvinDevice::Mode after;
  } cases[] = {
      {1, 1, {0x52, 0x55}, sim::CorvinDevice::Mode::Init},   // "Go to INIT"
      {2, 3, {0x52, 0x65}, sim::CorvinDevice::Mode::Init},   // SAFE pin, whatever the mode shown
      {1, 2, {0x52, 0x95}, sim::CorvinDevice::Mode::Flash},  // "Go to FLASH"
  };
  parity(true);  // no Special Mode write carries a parity bit
  for (const auto& c : cases) {
    w->R_Spe_Mode[c.mode]->setChecked(true);
    mark();
    w->Cm_Spe_Mode_W[c.button]->click();
    EXPECT_EQ(words(), (Words{{0x13, 0x00}, c.write})) << c.button << " " << c.mode;
    EXPECT_EQ(device->mode, c.after);
  }
  EXPECT_TRUE(device->safePinActive);
  EXPECT_EQ(device->securedWriteErrors, 0);
  // Button 1 records its read and then a "Special Mode" line with the mode number. Button 2
  // records only its read.
  EXPECT_EQ(recorded(),
            "Spe Mode Read Low\t\t\r\n"
            "Spe Mode Read Low\t\t\r\nSpecial Mode\t1\t\r\n"
            "Spe Mode Read Low\t\t\r\n"
            "Spe Mode Read Low\t\t\r\nSpecial Mode\t2\t\r\n");

  // The plain write sends the row as it stands and records nothing.
  const std::string before = recorded();
  mark();
  w->Cm_Spe_Mode_W[0]->click();
  EXPECT_EQ(words(), (Words{{0x52, 0x95}}));
  EXPECT_EQ(recorded(), before);
}

TEST_F(CorvinRegisters, ARecordedReadAndWriteReplaysTheSameModeChange) {
  startRecording();
  device->mode = sim::CorvinDevice::Mode::Normal;
  device->randomWords = {0x2A};
  // The recording made here is a read line followed by "Special Mode 1".
  w->R_Spe_Mode[1]->setChecked(true);  // "Go to INIT"
  w->Cm_Spe_Mode_W[1]->click();
  ASSERT_EQ(device->mode, sim::CorvinDevice::Mode::Init);
  EXPECT_EQ(recorded(), "Spe Mode Read Low\t\t\r\nSpecial Mode\t1\t\r\n") << "the mode, as >Seq writes it";

  // Back in Normal mode, where the device offers other random words, the
  // recording loads and runs as a sequence: the write carries the new word.
  device->mode = sim::CorvinDevice::Mode::Normal;
  device->randomWords = {0x0C, 0x0C};
  // The file dialog for LOAD is answered with the path of the recording.
  dialogs.file(recording);
  w->Cm_LOAD_Seq->click();
  mark();
  w->Cm_Run_Seq->click();
  EXPECT_EQ(dialogs.take().size(), 1u) << "the LOAD dialog only";
  // The replay sends the recorded read and then the write's own read. The write carries the new
  // word inverted: 0x0C ^ 0x3F = 0x33, plus 0x40 for Init, gives 0x73.
  EXPECT_EQ(words(), (Words{{0x13, 0x00}, {0x13, 0x00}, {0x52, 0x73}}));
  EXPECT_EQ(device->mode, sim::CorvinDevice::Mode::Init);
  EXPECT_EQ(device->securedWriteErrors, 0);
}

TEST_F(CorvinRegisters, SpecialModeCellsOptionsAndSequenceRows) {
  // Cells 0 to 5 hold the random word and ignore clicks, so the row stays 0.
  for (int i = 0; i < 6; ++i) w->Spe_Mode_W->click(i);
  EXPECT_EQ(w->Spe_Mode_W->cells().value(), 0u) << "the random-word cells take no clicks";
  w->Spe_Mode_W->click(7);
  EXPECT_TRUE(w->R_Spe_Mode[2]->isChecked()) << "\"Go to FLASH\"";
  w->R_Spe_Mode[3]->setChecked(true);
  // Cell 7 gives option 2 (0x80). Option 3 adds cell 6 to make 0xC0.
  EXPECT_EQ(w->Spe_Mode_W->cells().value(), 0xC0u);
  w->Seq_Spe_Mode_W->click();
  w->R_Spe_Mode[1]->setChecked(true);
  w->Seq_Spe_Mode_W->click();
  w->Seq_Spe_Mode_Rl->click();
  EXPECT_EQ(texts(w->List_Commands),
            (std::vector<std::string>{"Commands", "Special Mode", "Special Mode", "Spe Mode Read Low"}));
  // Special Mode sequence rows carry the option number, "3" or "1", not the cells.
  EXPECT_EQ(texts(w->List_Value), (std::vector<std::string>{"Value in Hex", "3", "1", ""}));
}

TEST_F(CorvinRegisters, ASecuredWriteIsNotSentWhenItsReadFailed) {
  // With transfers dropped, the read before the secured write fails. The message appears and only
  // the read word was sent.
  adapter->behaviour.dropTransfers = true;
  w->Cm_Spe_Mode_W[1]->click();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Check the USB cable and restart program"});
  EXPECT_EQ(words(), (Words{{0x13, 0x00}}));
}
