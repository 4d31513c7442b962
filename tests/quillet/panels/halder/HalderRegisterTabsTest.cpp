// The Halder panel's TIMER, AMUX, Interrupt, MODE, Regulator, CAN01, LIN01,
// LIN23 and switch-input tabs, driven through their controls on the
// simulated adapter and Halder device.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest/QTest>
#include <fstream>

#include "quillet/panels/common/ChoiceCombo.h"
#include "quillet/panels/halder/HalderRegisters.h"
#include "tests/quillet/panels/halder/HalderFixture.h"

using namespace quillet::halder;
using testing_support::HalderFixture;

namespace {
using Action = std::function<void(quillet::Halder&)>;
Action choose(const char* combo, const char* text) {
  return [=](quillet::Halder& p) {
    auto* box = p.combo(combo);
    const int i = box->findText(text);
    // A failing ASSERT here returns only from this lambda, so the case goes on without that
    // choice, and its word check then fails.
    ASSERT_GE(i, 0) << combo << " " << text;
    box->choose(i);
  };
}
// Options are picked by their index within the named group.
Action pick(const char* option, int index) {
  return [=](quillet::Halder& p) { p.option(option, index)->click(); };
}
Action press(const char* button) {
  return [=](quillet::Halder& p) { p.button(button)->click(); };
}
// Each click toggles one cell of the named row, counted from bit 0.
Action cell(const char* row, int index) {
  return [=](quillet::Halder& p) { p.cells(row)->click(index); };
}
}  // namespace

class HalderTabs : public HalderFixture {
 protected:
  // Each call starts from a fresh panel and a fresh device, so one case's choices cannot leak into
  // the next.
  std::vector<std::uint32_t> run(const std::vector<Action>& actions) {
    host->unload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    device->model = {};
    quillet::Halder& p = panel();
    // Whatever the load itself sent is thrown away, so only the actions' words are returned.
    takeWords();
    for (const auto& a : actions) a(p);
    return takeWords();
  }
};

TEST_F(HalderTabs, EveryTabReadsAndWritesItsRegister) {
  // Each pattern tab is checked the same way: first a read followed by a write, then a write on
  // its own from the panel's starting cells.
  for (int address : PatternTabAddresses()) {
    const RegisterRow& row = RegisterTabOf(address).row;
    // Only SGM0 and SGM1 start with cells set, 0xDB6DB6. Every other tab starts at zero.
    const std::uint32_t initial = address == kSgm0 || address == kSgm1 ? 0xDB6DB6 : 0;
    // A write after a read sends what the read painted.
    const std::uint32_t read = sim::HalderModel{}.replyTo(row.readWord()) & ((1u << row.count()) - 1);
    EXPECT_EQ(run({press(("Btn_Read_" + row.stem).c_str()), press(("Btn_Write_" + row.stem).c_str())}),
              (std::vector<std::uint32_t>{row.readWord(), row.writeWord(read)}))
        << row.name;
    // A write word is 0x40000000 with the register address in the top byte and the cells below it.
    EXPECT_EQ(run({press(("Btn_Write_" + row.stem).c_str())}),
              std::vector<std::uint32_t>{0x40000000u | std::uint32_t(address) << 24 | initial})
        << row.name;
  }
}

TEST_F(HalderTabs, ChoicesGiveTheirWords) {
  struct Case {
    const char* what;
    std::vector<Action> actions;
    std::vector<std::uint32_t> words;
  } cases[] = {
      {"TIMER after start", {press("Btn_Write_TIMER_Reg")}, {0x45000000}},
      {"TIMER composite",
       {choose("Combo_Periodic_Scan", "4"), choose("Combo_Periodic_Interrupt", "1024"),
        choose("Combo_WD_Period_Norm_Mode", "3"), choose("Combo_I_mcu_Timer", "32"),
        choose("Combo_Forced_Wakeup", "8192"), press("Btn_Write_TIMER_Reg")},
       {0x450F8FE8}},
      {"TIMER low power, then flash",
       {choose("Combo_WD_Low_Power_Mode", "16"), choose("Combo_WD_Flash_Mode", "48"), press("Btn_Write_TIMER_Reg")},
       {0x45000000}},
      {"TIMER flash, then low power",
       {choose("Combo_WD_Flash_Mode", "48"), choose("Combo_WD_Low_Power_Mode", "16"), press("Btn_Write_TIMER_Reg")},
       {0x45800000}},
      {"TIMER flash 256", {choose("Combo_WD_Flash_Mode", "256"), press("Btn_Write_TIMER_Reg")}, {0x45800000}},
      {"AMUX SG0", {choose("Combo_Dev_Selection", "Voltage at SG0"), press("Btn_Write_AMUX_Reg")}, {0x46000008}},
      {"AMUX temperature",
       {choose("Combo_Dev_Selection", "Device internal temp sensor voltage"), press("Btn_Write_AMUX_Reg")},
       {0x46000098}},
      {"AMUX code 63 by cells",
       {cell("AMUX_Reg", 3), cell("AMUX_Reg", 4), cell("AMUX_Reg", 5), cell("AMUX_Reg", 6), cell("AMUX_Reg", 7),
        cell("AMUX_Reg", 8), press("Btn_Write_AMUX_Reg")},
       {0x460001F8}},
      {"MODE VDD ON 10", {pick("MODE_Option_VDD_ON", 10), press("Btn_Write_MODE_Reg")}, {0x490000D0}},
      {"MODE VDD OFF 2", {pick("MODE_Option_VDD_OFF", 2), press("Btn_Write_MODE_Reg")}, {0x49000070}},
      {"MODE wake-up whatever the cells", {cell("MODE_Reg", 0), press("Btn_Wakeup_Via_SPI_Write")}, {0x49000010}},
      {"MODE refresh", {press("Btn_Write_WD_Refresh2")}, {0x47000000}},
      {"Regulator", {pick("Vaux_Option1", 3), pick("CAN5V_Option", 1), press("Btn_Write_Regulator_Reg")}, {0x4A0000C8}},
      {"Interrupt", {cell("Interrupt_Reg", 0), cell("Interrupt_Reg", 8), press("Btn_Write_Int_Reg")}, {0x48000101}},
      {"CAN0 mode 3", {pick("CAN0_Mode_Option", 3), press("Btn_Write_CAN01_reg")}, {0x4B000006}},
      {"CAN unused cells", {cell("CAN01_Reg", 5), cell("CAN01_Reg", 7), press("Btn_Write_CAN01_reg")}, {0x4B0000A0}},
      {"LIN0 mode index 1 is code 10", {pick("LIN0_Mode_Option", 1), press("Btn_Write_LIN01_Reg")}, {0x4C000010}},
      {"LIN mode 01 only by a cell", {cell("LIN23_Reg", 3), press("Btn_Write_LIN23_Reg")}, {0x4D000008}},
      {"LIN slew rates 2 and 3",
       {pick("LIN3_SlewRate_Option", 2), pick("LIN2_SlewRate_Option", 3), press("Btn_Write_LIN23_Reg")},
       {0x4D000086}},
      {"SGWU", {cell("SGWU_Reg", 15), press("Btn_Write_SGWU_Reg")}, {0x4E008000}},
      {"SGM0 SG0 off", {choose("Combo_SG0_Current", "Off"), press("Btn_Write_SGM0_Reg")}, {0x51DB6DB0}},
      {"SGM1 SG15 20ma", {choose("Combo_SG15_16_Current", "20ma"), press("Btn_Write_SGM1_Reg")}, {0x52FB6DB6}},
      {"SGM1 SG8 14ma", {choose("Combo_SG8_Current", "14ma"), press("Btn_Write_SGM1_Reg")}, {0x52DB6DB5}},
      {"a choice writes all three cells of its input",
       {cell("SGM0_Reg", 3), cell("SGM0_Reg", 4), choose("Combo_SG1_Current", "6ma"), press("Btn_Write_SGM0_Reg")},
       {0x51DB6D8E}},
      {"flag reads",
       {press("Btn_Read_Int_Flags"), press("Btn_Read_MODE_Flags"), press("Btn_Read_Regulator_Flags"),
        press("Btn_Read_CAN0_Flags"), press("Btn_Read_CAN1_Flags"), press("Btn_Read_LIN01_Flags"),
        press("Btn_Read_LIN23_Flags")},
       {0x88000080, 0x89000000, 0x8A000000, 0x8B000000, 0x8B800000, 0x8C000000, 0x8D000000}},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.actions), c.words) << c.what;
}

TEST_F(HalderTabs, AmuxWritesItsHiddenCellsAsZeroAndOffersTheTestChannelsWithTheMarker) {
  // All nine AMUX bits are set, so the read paints the hidden cell 0 as well.
  device->model.registers[kAmux] = 0x1FF;
  quillet::Halder& p = panel();
  std::vector<std::pair<std::string, std::string>> rows;
  p.setSequenceAppender([&](const std::string& c, const std::string& v) { rows.push_back({c, v}); });
  click("Btn_Read_AMUX_Reg");
  EXPECT_EQ(cellsValue("AMUX_Reg"), 0x1FFu);
  EXPECT_TRUE(p.cells("AMUX_Reg")->cellHidden(0));
  choose("Combo_Dev_Selection", "All Functions Disabled.")(p);
  // The choice rewrites only the visible cells and leaves the hidden ones as read, which leaves
  // 0x7.
  EXPECT_EQ(cellsValue("AMUX_Reg"), 0x7u);  // the hidden cells stay
  click("Btn_Write_AMUX_Reg");
  click("Btn_Seq_Write_AMUX_Reg");  // the sequence line sums all nine cells
  // The write sends the hidden cells as zero, giving 0x46000000, while the sequence line counts
  // all nine cells, giving 46000007.
  EXPECT_EQ(takeWords(), (std::vector<std::uint32_t>{0x06000000, 0x46000000}));
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{{"AMUX Reg Write", "46000007"}}));
  // Without the marker file, the test channels are not offered.
  EXPECT_EQ(p.combo("Combo_Dev_Selection")->findText("Vcp divided by 5"), -1);

  host->unload();
  // Here the marker holds text, and it still counts. The run reloads the panel, so the new list is
  // read.
  std::ofstream(cRoot.path / "HalderTM.TXT") << "marker";
  EXPECT_EQ(run({choose("Combo_Dev_Selection", "Vcp divided by 5"), press("Btn_Write_AMUX_Reg")}),
            std::vector<std::uint32_t>{0x46000160});
}

TEST_F(HalderTabs, ReadsPaintRegistersAndFlagRowsOnly) {
  // The model holds separate values for the CAN0 and CAN1 flags, so each read must paint only its
  // own row.
  device->model.flags[kCan01] = 0xFFFF;
  device->model.can1Flags = 0x0001;
  device->model.flags[kInterrupt] = 0xFFFFFF;
  device->model.flags[kMode] = 0xFFFFFF;
  device->model.registers[kTimer] = 0x123456;
  quillet::Halder& p = panel();
  const std::string before = p.combo("Combo_Periodic_Scan")->currentText().toStdString();
  click("Btn_Read_TIMER_Reg");
  EXPECT_EQ(cellsValue("TIMER_Reg"), 0x123456u);
  // A register read paints the cells but leaves the combo choices as they were.
  EXPECT_EQ(p.combo("Combo_Periodic_Scan")->currentText().toStdString(), before);
  click("Btn_Read_CAN0_Flags");
  EXPECT_EQ(cellsValue("CAN0_Flags"), 0xFFFFu);
  EXPECT_EQ(cellsValue("CAN1_Flags"), 0u);
  click("Btn_Read_CAN1_Flags");
  EXPECT_EQ(cellsValue("CAN1_Flags"), 0x1u);
  EXPECT_EQ(cellsValue("CAN0_Flags"), 0xFFFFu);
  click("Btn_Read_Int_Flags");
  // The reply's low sixteen bits land in the row, and the hidden cells are painted along with the
  // shown ones.
  EXPECT_EQ(cellsValue("Interrupt_Flag"), 0xFFFFu);  // hidden cells 3, 4 and 12 painted too
  EXPECT_TRUE(p.cells("Interrupt_Flag")->cellHidden(12));
  click("Btn_Read_MODE_Flags");
  // The MODE flag row takes only ten bits of the reply, which gives 0x3FF.
  EXPECT_EQ(cellsValue("MODE_Flags"), 0x3FFu);
  EXPECT_EQ(rcvdCaption(), "SPI Word Rcvd:00FF-FFFF");
}

TEST_F(HalderTabs, InitialChoicesAndCaptions) {
  quillet::Halder& p = panel();
  EXPECT_EQ(cellsValue("SGM0_Reg"), 0xDB6DB6u);
  EXPECT_EQ(cellsValue("SGM1_Reg"), 0xDB6DB6u);
  for (int k = 0; k < 16; ++k) {
    const std::string name = k == 15 ? "Combo_SG15_16_Current" : "Combo_SG" + std::to_string(k) + "_Current";
    // Every switch input starts at 16ma, except SG9, which starts Off.
    EXPECT_EQ(p.combo(name)->currentText().toStdString(), k == 9 ? "Off" : "16ma") << name;
  }
  for (const auto& [combo, text] :
       std::map<std::string, std::string>{{"Combo_WD_Period_Norm_Mode", "2.5"},
                                          {"Combo_I_mcu_Timer", "3"},
                                          {"Combo_Periodic_Interrupt", "6"},
                                          {"Combo_Periodic_Scan", "3"},
                                          {"Combo_Forced_Wakeup", "48"},
                                          {"Combo_WD_Low_Power_Mode", "12"},
                                          {"Combo_WD_Flash_Mode", "48"},
                                          {"Combo_Dev_Selection", "All Functions Disabled."}})
    EXPECT_EQ(p.combo(combo)->currentText().toStdString(), text) << combo;
  EXPECT_EQ(p.option("MODE_Option_VDD_ON", 10)->text().toStdString(),
            "ON             OFF                     ON                 OFF");
  EXPECT_EQ(p.option("MODE_Option_VDD_OFF", 2)->text().toStdString(), "ON             OFF");
  EXPECT_FALSE(p.option("MODE_Option_VDD_ON", 0)->isChecked());
  EXPECT_TRUE(p.option("Vaux_Option1", 0)->isChecked());
  EXPECT_FALSE(p.option("CAN0_Mode_Option", 0)->isChecked());
  // LIN0 slew rate options 2 and 3 carry the same text.
  EXPECT_EQ(p.option("LIN0_SlewRate_Option", 3)->text(), p.option("LIN0_SlewRate_Option", 2)->text());
}

TEST_F(HalderTabs, TypedTextAndEnterInAComboChangeNothing) {
  quillet::Halder& p = panel();
  quillet::ChoiceCombo* box = p.combo("Combo_SG0_Current");
  // Text typed into the combo's line edit, followed by Enter, is not a choice, so the cells keep
  // their starting value.
  box->lineEdit()->clear();
  QTest::keyClicks(box->lineEdit(), "Off");
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(cellsValue("SGM0_Reg"), 0xDB6DB6u);
  // The Down key picks the next item from the list, which does count as a choice. SG0's three low
  // cells then read 7.
  QTest::keyClick(box, Qt::Key_Down);  // the next item from the list: a choice
  EXPECT_EQ(cellsValue("SGM0_Reg") & 7, 7u);
}

TEST_F(HalderTabs, ControlsAreNamedForAssistiveTechnology) {
  quillet::Halder& p = panel();
  EXPECT_EQ(p.button("Btn_Read_Init_reg")->accessibleName(), "Read - INIT Register");
  EXPECT_EQ(p.button("Btn_Read_CAN1_Flags")->accessibleName(), "Read CAN1 Flags");
  EXPECT_EQ(p.button("ReadRAM_B")->accessibleName(), "Read RAM B");
  EXPECT_EQ(p.button("Btn_Ack_Safe_Cond")->accessibleName(), "Send - Acknowledge Safe Condition");
  EXPECT_EQ(p.button("Btn_Seq_Write_SGT_Reg")->accessibleName(), "> Seq SGT Reg Write");
  EXPECT_EQ(p.button("Btn_SeqGotoInitModeWithWD")->accessibleName(), "> Seq Goto Init with WD Refresh");
  EXPECT_EQ(p.cells("TIMER_Reg")->accessibleName(), "TIMER Register");
  EXPECT_EQ(p.combo("Combo_Periodic_Scan")->accessibleName(), "Periodic Scan (ms)");
  EXPECT_EQ(p.option("VDDrstD_Option", 2)->accessibleName(), "10ms [Default]");
  // Every button has a name, and no two share one.
  std::set<QString> names;
  // Each button name is checked both for being empty and for being used twice: insert reports
  // false on a repeat.
  for (const auto& [name, b] : p.buttons()) {
    EXPECT_FALSE(b->accessibleName().isEmpty()) << name;
    EXPECT_TRUE(names.insert(b->accessibleName()).second) << name << " " << b->accessibleName().toStdString();
  }
}
