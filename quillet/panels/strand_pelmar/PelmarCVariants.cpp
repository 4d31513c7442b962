// The PelmarC panel's device variants: the controls of features a variant
// lacks are disabled and put into a fixed state, and their flag cells read "-".
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "quillet/panels/strand_pelmar/PanelWidgets.h"
#include "quillet/panels/strand_pelmar/PelmarC.h"

namespace quillet {

using namespace pelmarc;

void PelmarC::Pelmar_Click(int index) {
  if (index < 0 || index > 2) return;
  const auto v = static_cast<Variant>(index);
  const VariantControls c = variantControls(v);

  // Rows 1 to 4: the L inputs of the wake-up view, then of the WUCR tab.
  for (auto* boxes : {&WakeUpModeCheck, &CheckWucr}) {
    for (int i : {1, 2, 3}) (*boxes)[i]->setEnabled(i == 1 ? c.l2 : c.l3l4);
    for (int i : {1, 2, 3}) (*boxes)[i]->setChecked(i == 1 ? c.l2 : c.l3l4);
  }
  // Rows 5 to 7: the second high side.
  WakeUpModeCheck[5]->setEnabled(c.highSide2);
  for (int i : {6, 7, 2, 3}) OptHscr[i]->setEnabled(c.highSide2);
  if (c.forceHighSide2Off) {
    OptHscr[7]->setChecked(true);
    OptHscr[3]->setChecked(true);
  }
  // Rows 8 to 10: the low sides.
  for (auto& [i, option] : OptLscr) option->setEnabled(c.lowSide);
  if (c.forceLowSidesOff)
    for (int i : {1, 3, 5, 7}) OptLscr[i]->setChecked(true);
  CmdLscr->setEnabled(c.lowSide);
  // Rows 11 to 14: CFR.
  OptCfr[0]->setChecked(true);
  OptCfr[0]->setEnabled(c.gainChoice);
  OptCfr[1]->setEnabled(c.gainChoice);
  CheckCfr[1]->setEnabled(c.autoZero);
  if (!c.autoZero) CheckCfr[1]->setChecked(false);
  CheckCfr[3]->setEnabled(c.hallSupply);
  if (c.clearHallSupply) CheckCfr[3]->setChecked(false);
  // Rows 15 to 19: the flag cells' captions.
  for (int cell : {13, 14, 15, 24, 8, 9, 10, 11, 30, 31})
    displayReadFlags[cell]->setCaption(QString::fromStdString(flagCaption(cell, v)));
  // Row 20: the LSSR read button.
  CmdReadReg2[LSSR]->setEnabled(c.lowSide);
  // Rows 21 to 23: the AMUX channels.
  OptAmuxcr[5]->setEnabled(c.amuxL2);
  OptAmuxcr[6]->setEnabled(c.amuxL3L4);
  OptAmuxcr[7]->setEnabled(c.amuxL3L4);
  if (c.selectAmuxDisabled) OptAmuxcr[0]->setChecked(true);
  // Row 24.
  CheckImr[2]->setEnabled(c.lowSideMask);
}

}  // namespace quillet
