// The Corvin panel's device options: what each enables, disables, ticks
// and names, chosen one after another through the option buttons, and what
// stays as it was.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "tests/quillet/panels/corvin/CorvinFixture.h"

using quillet::BitCellRow;
using quillet::CorvinC;
using testing_support::CorvinFixture;
using testing_support::CorvinWord;

namespace {

// A control counts as enabled while Qt's WA_Disabled attribute is clear on it.
bool enabled(const QWidget* w) { return !w->testAttribute(Qt::WA_Disabled); }

// One control of each group and its state per device: E enabled, D
// disabled, in the options' order CorvinCD, CorvinCS, CorvinB, CorvinA,
// CorvinAD, CorvinAS.
struct Probe {
  const char* what;
  // Reads one control's state from the panel.
  std::function<bool(const CorvinC&)> enabled;
  // Six letters, E or D, one per device option in the order above, so "EEEDEE" means disabled only
  // for CorvinA.
  const char* states;
};

// Built afresh on each call. widget turns a getter into a check of the control it returns. cell
// checks one cell of a BitCellRow member through its pointer to member.
std::vector<Probe> probes() {
  const auto widget = [](auto member) { return [member](const CorvinC& w) { return enabled(member(w)); }; };
  const auto cell = [](BitCellRow* CorvinC::*row, int i) {
    return [row, i](const CorvinC& w) { return (w.*row)->cellEnabled(i); };
  };
  // Probes with the same letters stand for one group. The mux controls and Ch_Reg(1) and (2) are
  // disabled only for CorvinA. The Vreg, register and I/O frames and several pre-program boxes are
  // disabled for the three CorvinA options. Each Init_Lin_W cell has its own pattern, and cell 7
  // is enabled only for CorvinCD.
  return {
      {"R_MUX(0)", widget([](const CorvinC& w) { return w.R_MUX.at(0); }), "EEEDEE"},
      {"Ch_Mux(1)", widget([](const CorvinC& w) { return w.Ch_Mux.at(1); }), "EEEDEE"},
      {"Mux_W", widget([](const CorvinC& w) { return w.Mux_W; }), "EEEDEE"},
      {"Cm_MUX_W", widget([](const CorvinC& w) { return w.Cm_MUX_W; }), "EEEDEE"},
      {"Seq_Mux_Rl", widget([](const CorvinC& w) { return w.Seq_Mux_Rl; }), "EEEDEE"},
      {"Mux_Rl", widget([](const CorvinC& w) { return w.Mux_Rl; }), "EEEDEE"},
      {"Ch_Reg(1)", widget([](const CorvinC& w) { return w.Ch_Reg.at(1); }), "EEEDEE"},
      {"Ch_Reg(2)", widget([](const CorvinC& w) { return w.Ch_Reg.at(2); }), "EEEDEE"},
      {"Ch_Reg(0)", widget([](const CorvinC& w) { return w.Ch_Reg.at(0); }), "EEEEEE"},
      {"frame_div(1)", widget([](const CorvinC& w) { return w.frame_div.at(1); }), "EEEEEE"},
      {"init_vreg_frame(2)", widget([](const CorvinC& w) { return w.init_vreg_frame.at(2); }), "EEEDDD"},
      {"R_Init_Vreg(1)", widget([](const CorvinC& w) { return w.R_Init_Vreg.at(1); }), "EEEDDD"},
      {"frame_reg(0)", widget([](const CorvinC& w) { return w.frame_reg.at(0); }), "EEEDDD"},
      {"R_Reg(7)", widget([](const CorvinC& w) { return w.R_Reg.at(7); }), "EEEDDD"},
      {"R_Reg(3)", widget([](const CorvinC& w) { return w.R_Reg.at(3); }), "EEEEEE"},
      {"pre_prog_box(9)", widget([](const CorvinC& w) { return w.pre_prog_box.at(9); }), "EEEDDD"},
      {"i_o_frame(1)", widget([](const CorvinC& w) { return w.i_o_frame.at(1); }), "EEEDDD"},
      {"R_I_O(11)", widget([](const CorvinC& w) { return w.R_I_O.at(11); }), "EEEDDD"},
      {"R_I_O(3)", widget([](const CorvinC& w) { return w.R_I_O.at(3); }), "EEEEEE"},
      {"i_o_frame(3)", widget([](const CorvinC& w) { return w.i_o_frame.at(3); }), "EEEDDE"},
      {"R_I_O(12)", widget([](const CorvinC& w) { return w.R_I_O.at(12); }), "EEEDDE"},
      {"Ch_Init_LIN_IO(2)", widget([](const CorvinC& w) { return w.Ch_Init_LIN_IO.at(2); }), "EEEDDE"},
      {"init_lin_frame(1)", widget([](const CorvinC& w) { return w.init_lin_frame.at(1); }), "EEDDEE"},
      {"R_Init_Lin(3)", widget([](const CorvinC& w) { return w.R_Init_Lin.at(3); }), "EEDDEE"},
      {"init_lin_frame(4)", widget([](const CorvinC& w) { return w.init_lin_frame.at(4); }), "EEDDEE"},
      {"Ch_Lin(0)", widget([](const CorvinC& w) { return w.Ch_Lin.at(0); }), "EEDDEE"},
      {"R_Lin0(5)", widget([](const CorvinC& w) { return w.R_Lin0.at(5); }), "EEDDEE"},
      {"Cm_Lin0_W", widget([](const CorvinC& w) { return w.Cm_Lin0_W; }), "EEDDEE"},
      {"CM_Lin0_Rh", widget([](const CorvinC& w) { return w.CM_Lin0_Rh; }), "EEDDEE"},
      {"Cm_RFl(5)", widget([](const CorvinC& w) { return w.Cm_RFl.at(5); }), "EEDDEE"},
      {"Lin0_RFl", widget([](const CorvinC& w) { return w.Lin0_RFl; }), "EEDDEE"},
      {"pre_prog_box(6)", widget([](const CorvinC& w) { return w.pre_prog_box.at(6); }), "EEDDEE"},
      {"pre_prog_box(1)", widget([](const CorvinC& w) { return w.pre_prog_box.at(1); }), "EEDDEE"},
      {"init_lin_frame(0)", widget([](const CorvinC& w) { return w.init_lin_frame.at(0); }), "EDDDED"},
      {"R_Init_Lin(4)", widget([](const CorvinC& w) { return w.R_Init_Lin.at(4); }), "EDDDED"},
      {"init_lin_frame(6)", widget([](const CorvinC& w) { return w.init_lin_frame.at(6); }), "EDDDED"},
      {"Ch_Lin(1)", widget([](const CorvinC& w) { return w.Ch_Lin.at(1); }), "EDDDED"},
      {"Lin1_W", widget([](const CorvinC& w) { return w.Lin1_W; }), "EDDDED"},
      {"Seq_Lin1_Rh", widget([](const CorvinC& w) { return w.Seq_Lin1_Rh; }), "EDDDED"},
      {"Seq_RFl(6)", widget([](const CorvinC& w) { return w.Seq_RFl.at(6); }), "EDDDED"},
      {"Lin1_Rl", widget([](const CorvinC& w) { return w.Lin1_Rl; }), "EDDDED"},
      {"pre_prog_box(7)", widget([](const CorvinC& w) { return w.pre_prog_box.at(7); }), "EDDDED"},
      {"pre_prog_box(2)", widget([](const CorvinC& w) { return w.pre_prog_box.at(2); }), "EDDDED"},
      {"pre_prog_box(0)", widget([](const CorvinC& w) { return w.pre_prog_box.at(0); }), "EEEEEE"},
      {"Init_Lin_W(0)", cell(&CorvinC::Init_Lin_W, 0), "EEEEEE"},
      {"Init_Lin_W(1)", cell(&CorvinC::Init_Lin_W, 1), "EEEEEE"},
      {"Init_Lin_W(2)", cell(&CorvinC::Init_Lin_W, 2), "EEDDDE"},
      {"Init_Lin_W(3)", cell(&CorvinC::Init_Lin_W, 3), "EEDDEE"},
      {"Init_Lin_W(4)", cell(&CorvinC::Init_Lin_W, 4), "EDDDEE"},
      {"Init_Lin_W(5)", cell(&CorvinC::Init_Lin_W, 5), "EDDDED"},
      {"Init_Lin_W(6)", cell(&CorvinC::Init_Lin_W, 6), "EDDDED"},
      {"Init_Lin_W(7)", cell(&CorvinC::Init_Lin_W, 7), "EDDDDD"},
  };
}

// The captions that follow the device, per device as above.
struct Caption {
  const char* what;
  // The BitCellRow member that holds the caption, read through this pointer to member.
  BitCellRow* CorvinC::*row;
  int cell;
  // Expected captions in the device order above; "-" stands where the device gives the cell no
  // name.
  std::array<const char*, 6> captions;
};

// Each entry pairs one cell with its caption per device. IO_Rh(6) has "I/O 3 State" with a capital
// S only for CorvinAS, and the design state shows that spelling too.
const Caption kCaptions[] = {
    {"INIT_Vreg_W(2)", &CorvinC::INIT_Vreg_W, 2, {"Vaux5", "Vaux5", "Vaux5", "-", "-", "-"}},
    {"Init_Reg_Rl(2)", &CorvinC::Init_Reg_Rl, 2, {"Vaux5", "Vaux5", "Vaux5", "-", "-", "-"}},
    {"Regulator_W(1)",
     &CorvinC::Regulator_W,
     1,
     {"PNP on Auto", "PNP on Auto", "PNP on Auto", "-", "PNP on Auto", "PNP on Auto"}},
    {"Regulateur_Rl(2)", &CorvinC::Regulateur_Rl, 2, {"PNP ON", "PNP ON", "PNP ON", "-", "PNP ON", "PNP ON"}},
    {"Regulator_W(6)",
     &CorvinC::Regulator_W,
     6,
     {"Vaux on/off [0]", "Vaux on/off [0]", "Vaux on/off [0]", "-", "-", "-"}},
    {"Regulateur_Rl(7)",
     &CorvinC::Regulateur_Rl,
     7,
     {"Vaux on/off [1]", "Vaux on/off [1]", "Vaux on/off [1]", "-", "-", "-"}},
    {"Regulator_RFl(2)",
     &CorvinC::Regulator_RFl,
     2,
     {"Vsense low", "Vsense low", "Vsense low", "-", "Vsense low", "Vsense low"}},
    {"Regulator_RFl(6)", &CorvinC::Regulator_RFl, 6, {"Vaux OC", "Vaux OC", "Vaux OC", "-", "-", "-"}},
    {"Regulator_RFl(7)",
     &CorvinC::Regulator_RFl,
     7,
     {"Vaux low (in NOR)", "Vaux low (in NOR)", "Vaux low (in NOR)", "-", "-", "-"}},
    {"Interrupts_RFl(1)", &CorvinC::Interrupts_RFl, 1, {"Vaux OV", "Vaux OV", "Vaux OV", "-", "-", "-"}},
    {"IO_Rh(2)", &CorvinC::IO_Rh, 2, {"I/O 1 state", "I/O 1 state", "I/O 1 state", "-", "-", "-"}},
    {"IO_Rh(4)", &CorvinC::IO_Rh, 4, {"I/O 2 state", "I/O 2 state", "I/O 2 state", "-", "-", "-"}},
    {"IO_Rh(6)", &CorvinC::IO_Rh, 6, {"I/O 3 state", "I/O 3 state", "I/O 3 state", "-", "-", "I/O 3 State"}},
    {"IO_RFh(6)",
     &CorvinC::IO_RFh,
     6,
     {"I/O_0_2 INT_WU", "I/O_0_2 INT_WU", "I/O_0_2 INT_WU", "-", "-", "I/O_0_2 INT_WU"}},
    {"IO_RFh(7)",
     &CorvinC::IO_RFh,
     7,
     {"I/O_1_3 INT_WU", "I/O_1_3 INT_WU", "I/O_1_3 INT_WU", "-", "-", "I/O_1_3 INT_WU"}},
};

// The diagram boxes a device option ticks when it enables them.
constexpr int kVariantBoxes[] = {1, 2, 6, 7, 9};

}  // namespace

// Keeps the panel as w for the tests, taken once after the base fixture is set up.
class CorvinVariants : public CorvinFixture {
 protected:
  void SetUp() override {
    CorvinFixture::SetUp();
    w = &panel();
  }
  CorvinC* w = nullptr;
};

// Before any option is chosen, every probed control is enabled and every box in kVariantBoxes is
// ticked. The captions are CorvinCD's, except IO_Rh(6).
TEST_F(CorvinVariants, TheDesignStateIsCorvinCDsWithTheCapitalState) {
  for (const Probe& p : probes()) EXPECT_TRUE(p.enabled(*w)) << p.what;
  for (int box : kVariantBoxes) EXPECT_TRUE(w->pre_prog_box[box]->isChecked()) << box;
  // The CorvinCD captions, but for the I/O 3 state's capital S.
  for (const Caption& c : kCaptions) {
    const std::string expected = std::string(c.what) == "IO_Rh(6)" ? "I/O 3 State" : c.captions[0];
    EXPECT_EQ((w->*c.row)->caption(c.cell), expected) << c.what;
  }
}

// The options are opt_vb[2] to opt_vb[7], one per device in the probes' order. The sequence visits
// each and comes back to CorvinA, CorvinB and CorvinCS, so each state must also be right when it
// is reached from another device.
TEST_F(CorvinVariants, EachDeviceOptionSetsItsGroupsBoxesAndCaptions) {
  // CorvinA first, so that every later option has something to bring back.
  for (int option : {5, 2, 3, 4, 6, 7, 5, 3, 2}) {
    w->opt_vb[option]->setChecked(true);
    // The device index into the letters and captions: opt_vb[5], CorvinA, gives d = 3, the fourth
    // letter.
    const int d = option - 2;
    const std::string device = w->opt_vb[option]->text().toStdString();
    for (const Probe& p : probes()) EXPECT_EQ(p.enabled(*w), p.states[d] == 'E') << device << ": " << p.what;
    // A variant box is ticked exactly when the option leaves it enabled, so a box that an option
    // disables is also unticked.
    for (int box : kVariantBoxes)
      EXPECT_EQ(w->pre_prog_box[box]->isChecked(), enabled(w->pre_prog_box[box])) << device << ": box " << box;
    for (const Caption& c : kCaptions)
      EXPECT_EQ((w->*c.row)->caption(c.cell), c.captions[d]) << device << ": " << c.what;
  }
  // Choosing options changes only the panel's controls; no word reaches the adapter.
  EXPECT_TRUE(words().empty()) << "a device option sends nothing";
}

// Ch_Lin[3] is disabled once CorvinAS is chosen and stays so through the next options until
// CorvinAD enables it. A later CorvinA leaves it enabled, so its state depends on earlier choices
// as well as the current one. Ch_Lin[2] stays enabled throughout.
TEST_F(CorvinVariants, TheSecondLowVoltageLinBoxStaysDisabledAfterCorvinASUntilCorvinAD) {
  struct Step {
    int option;
    bool box2, box3;
  } steps[] = {{7, true, false}, {2, true, false}, {3, true, false}, {4, true, false},
               {5, true, false}, {6, true, true},  {5, true, true}};
  for (const Step& s : steps) {
    w->opt_vb[s.option]->setChecked(true);
    EXPECT_EQ(enabled(w->Ch_Lin[2]), s.box2) << w->opt_vb[s.option]->text().toStdString();
    EXPECT_EQ(enabled(w->Ch_Lin[3]), s.box3) << w->opt_vb[s.option]->text().toStdString();
  }
}

// Under CorvinA the mux group is disabled, which blocks both its cell clicks and its send. Cell 3,
// set earlier, and the ticked Ch_Lin[3] stay as they were.
TEST_F(CorvinVariants, ADisabledRegisterKeepsItsCellsAndCannotBeSent) {
  w->Mux_W->click(3);
  w->Ch_Lin[3]->setChecked(true);  // Lin1_W cell 0
  w->opt_vb[5]->setChecked(true);  // CorvinA
  EXPECT_TRUE(w->Mux_W->isSet(3));
  w->Cm_MUX_W->click();
  w->Mux_W->click(4);
  EXPECT_FALSE(w->Mux_W->isSet(4));
  EXPECT_TRUE(w->Lin1_W->isSet(0)) << "disabling changes no cell";
  EXPECT_TRUE(w->Ch_Lin[3]->isChecked()) << "nor a box's value";
  EXPECT_TRUE(words().empty());
  // The Init Lin - I/O write still sends all eight cells, a disabled one too.
  w->Init_Lin_W->change([](quillet::CellRow& c) { c.setBit(7, true); });
  // Cell 7 of Init_Lin_W is disabled for CorvinA, yet the write sends it: data 0x80 is bit 7
  // alone, under command 0x4E.
  w->Cm_Init_Lin_Io_W->click();
  EXPECT_EQ(words(), (std::vector<CorvinWord>{{0x4E, 0x80}}));
  // Back on CorvinCD the mux group is enabled again. Its write carries cell 3, set before CorvinA:
  // bit 3 is 0x08, under command 0x40.
  w->opt_vb[2]->setChecked(true);
  mark();
  w->Cm_MUX_W->click();
  EXPECT_EQ(words(), (std::vector<CorvinWord>{{0x40, 0x08}}));
}
