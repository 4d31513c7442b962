// The device options opt_vb(2-7): each reshapes the panel for its device,
// enabling or disabling every control of the groups the core names and
// setting the captions of the cells that name a field the device may lack.
// Nothing is sent; staged cells keep their colours.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "quillet/panels/corvin/CorvinC.h"

namespace quillet {

using corvin::VariantCaption;
using corvin::VariantGroup;

namespace {

// Sets every key from first to last inclusive. at() throws if one of those keys is missing from
// the map.
template <class W>
void enableRange(const std::map<int, W*>& controls, int first, int last, bool enabled) {
  for (int i = first; i <= last; ++i) controls.at(i)->setEnabled(enabled);
}

void enableAll(std::initializer_list<QWidget*> controls, bool enabled) {
  for (QWidget* w : controls) w->setEnabled(enabled);
}

}  // namespace

// Every group and every caption cell is set from the core's tables, so they depend only on v. The
// two low-voltage LIN boxes change only when the core returns a value; otherwise they keep their
// earlier state.
void CorvinC::applyVariant(corvin::Variant v) {
  for (VariantGroup group : corvin::kVariantGroups) setGroupEnabled(group, corvin::groupEnabled(group, v));
  // Only boxes 2 and 3 are asked about. The core gives nullopt for any other box and for devices
  // other than CorvinAD and CorvinAS.
  for (int box : {2, 3})
    if (const auto enabled = corvin::lowVoltageLinBoxEnabled(box, v)) Ch_Lin.at(box)->setEnabled(*enabled);
  for (VariantCaption cell : corvin::kVariantCaptions) setVariantCaption(cell, corvin::variantCaption(cell, v));
}

void CorvinC::setGroupEnabled(VariantGroup group, bool enabled) {
  // A diagram box of the group is ticked when enabled and cleared when
  // disabled, with the effect of a click.
  const auto diagramBoxes = [&](std::initializer_list<int> boxes) {
    for (int box : boxes) {
      pre_prog_box.at(box)->setEnabled(enabled);
      pre_prog_box.at(box)->setChecked(enabled);
    }
  };
  // Enables or disables single cells of Init_Lin_W; the row itself is left as it is.
  const auto initLinCells = [&](std::initializer_list<int> cells) {
    for (int cell : cells) Init_Lin_W->setCellEnabled(cell, enabled);
  };
  // Each Init_Lin_W cell 0-7 is handled by exactly one group: 0 and 1, 2, 3 (LIN 1), 4, 5 and 6
  // (LIN 2), and 7. The diagram boxes are split the same way: 9 for Vaux, 6 and 1 for LIN 1, 7 and
  // 2 for LIN 2.
  switch (group) {
    case VariantGroup::Mux:
      // R_MUX keys 0-7 and Ch_Mux keys 0-1 follow the group state, together with the MUX write
      // row, read row and their buttons.
      enableRange(R_MUX, 0, 7, enabled);
      enableRange(Ch_Mux, 0, 1, enabled);
      enableAll({Mux_W, Cm_MUX_W, Seq_MUX_W, Cm_Mux_Rl, Seq_Mux_Rl, Mux_Rl}, enabled);
      return;
    case VariantGroup::VddBallast: enableRange(Ch_Reg, 1, 2, enabled); return;
    case VariantGroup::MuxFrame: frame_div.at(1)->setEnabled(enabled); return;
    case VariantGroup::Vaux:
      enableAll({init_vreg_frame.at(2), frame_reg.at(0)}, enabled);
      enableRange(R_Init_Vreg, 0, 1, enabled);
      enableRange(R_Reg, 4, 7, enabled);
      diagramBoxes({9});
      return;
    case VariantGroup::Io1And2:
      enableAll({i_o_frame.at(1), i_o_frame.at(2)}, enabled);
      enableRange(R_I_O, 4, 11, enabled);
      return;
    case VariantGroup::Io3:
      enableAll({i_o_frame.at(3), Ch_Init_LIN_IO.at(2)}, enabled);
      enableRange(R_I_O, 12, 15, enabled);
      return;
    case VariantGroup::Lin1Interface:
      // The LIN 1 interface drives the controls named Lin0, the R_Init_Lin keys 0-3 and the
      // flag-read line at index 5.
      enableAll({init_lin_frame.at(1), init_lin_frame.at(3), init_lin_frame.at(4), Ch_Lin.at(0), Cm_Lin0_W, Seq_Lin0_W,
                 Lin0_W, Cm_Lin0_Rl, Seq_Lin0_Rl, CM_Lin0_Rh, Seq_Lin0_Rh, Cm_RFl.at(5), Seq_RFl.at(5), Lin0_Rl,
                 Lin0_Rh, Lin0_RFl},
                enabled);
      enableRange(R_Init_Lin, 0, 3, enabled);
      enableRange(R_Lin0, 0, 7, enabled);
      initLinCells({3});
      diagramBoxes({6, 1});
      return;
    case VariantGroup::Lin2Interface:
      // The LIN 2 interface drives the controls named Lin1, the R_Init_Lin keys 4-7 and the
      // flag-read line at index 6.
      enableAll({init_lin_frame.at(0), init_lin_frame.at(5), init_lin_frame.at(6), Ch_Lin.at(1), Cm_Lin1_W, Seq_Lin1_W,
                 Lin1_W, Cm_Lin1_Rl, Seq_Lin1_Rl, Cm_Lin1_Rh, Seq_Lin1_Rh, Cm_RFl.at(6), Seq_RFl.at(6), Lin1_Rl,
                 Lin1_Rh, Lin1_RFl},
                enabled);
      enableRange(R_Init_Lin, 4, 7, enabled);
      enableRange(R_Lin1, 0, 7, enabled);
      initLinCells({5, 6});
      diagramBoxes({7, 2});
      return;
    case VariantGroup::InitLinCells01: initLinCells({0, 1}); return;
    case VariantGroup::InitLinCell2: initLinCells({2}); return;
    case VariantGroup::InitLinCell4: initLinCells({4}); return;
    case VariantGroup::InitLinCell7: initLinCells({7}); return;
  }
}

void CorvinC::setVariantCaption(VariantCaption cell, const char* caption) {
  // Gives the same caption to cell i of every row listed, so a write row and its read row stay
  // alike.
  const auto rows = [caption](std::initializer_list<BitCellRow*> rows, int i) {
    for (BitCellRow* row : rows) row->setCaption(i, caption);
  };
  // Each case names its rows and the cell index. The lambda returns void, so "return rows(...)"
  // both sets the caption and leaves the function.
  switch (cell) {
    case VariantCaption::InitVreg2: return rows({INIT_Vreg_W, Init_Reg_Rl}, 2);
    case VariantCaption::Regulator1: return rows({Regulator_W, Regulateur_Rl}, 1);
    case VariantCaption::Regulator2: return rows({Regulator_W, Regulateur_Rl}, 2);
    case VariantCaption::Regulator6: return rows({Regulator_W, Regulateur_Rl}, 6);
    case VariantCaption::Regulator7: return rows({Regulator_W, Regulateur_Rl}, 7);
    case VariantCaption::RegulatorFlag2: return rows({Regulator_RFl}, 2);
    case VariantCaption::RegulatorFlag6: return rows({Regulator_RFl}, 6);
    case VariantCaption::RegulatorFlag7: return rows({Regulator_RFl}, 7);
    case VariantCaption::InterruptsFlag1: return rows({Interrupts_RFl}, 1);
    case VariantCaption::IoHigh2: return rows({IO_Rh}, 2);
    case VariantCaption::IoHigh4: return rows({IO_Rh}, 4);
    case VariantCaption::IoHigh6: return rows({IO_Rh}, 6);
    case VariantCaption::IoFlagHigh6: return rows({IO_RFh}, 6);
    case VariantCaption::IoFlagHigh7: return rows({IO_RFh}, 7);
  }
}

}  // namespace quillet
