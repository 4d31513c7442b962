#pragma once
// What each Corvin device has of the panel's controls: the groups of
// register fields, buttons, read rows and diagram boxes that a device option
// enables or disables, and the captions of the cells that name a field the
// device may lack. Every device option sets all of them, so the last one
// chosen decides; the two low-voltage LIN boxes are the exception, set only
// by the two auto-detecting devices.
#include <optional>

#include "quillet/panels/corvin/CorvinReads.h"

namespace quillet::corvin {

enum class VariantGroup {
  Mux,             // the MUX register's fields, cells, buttons and read row
  VddBallast,      // Ch_Reg(1), Ch_Reg(2)
  MuxFrame,        // frame_div(1)
  Vaux,            // Vaux frames and options, diagram box 9
  Io1And2,         // i_o_frame(1), (2), R_I_O 4-11
  Io3,             // i_o_frame(3), R_I_O 12-15, Ch_Init_LIN_IO(2)
  Lin1Interface,   // the registers named LIN 0, diagram boxes 6 and 1
  Lin2Interface,   // the registers named LIN 1, diagram boxes 7 and 2
  InitLinCells01,  // Init_Lin_W(0), (1)
  InitLinCell2,
  InitLinCell4,
  InitLinCell7,
};
inline constexpr VariantGroup kVariantGroups[] = {
    VariantGroup::Mux,           VariantGroup::VddBallast,    VariantGroup::MuxFrame,
    VariantGroup::Vaux,          VariantGroup::Io1And2,       VariantGroup::Io3,
    VariantGroup::Lin1Interface, VariantGroup::Lin2Interface, VariantGroup::InitLinCells01,
    VariantGroup::InitLinCell2,  VariantGroup::InitLinCell4,  VariantGroup::InitLinCell7};

bool groupEnabled(VariantGroup group, Variant v);

// The low-voltage LIN boxes Ch_Lin(2) (LIN 1 side) and Ch_Lin(3) (LIN 2
// side): enabled or disabled by CorvinAD and CorvinAS, left as they are by
// the other devices (nullopt).
std::optional<bool> lowVoltageLinBoxEnabled(int box, Variant v);

// Cells whose captions follow the device.
enum class VariantCaption {
  InitVreg2,        // INIT_Vreg_W(2), Init_Reg_Rl(2)
  Regulator1,       // Regulator_W(1), Regulateur_Rl(1)
  Regulator2,       // Regulator_W(2), Regulateur_Rl(2)
  Regulator6,       // Regulator_W(6), Regulateur_Rl(6)
  Regulator7,       // Regulator_W(7), Regulateur_Rl(7)
  RegulatorFlag2,   // Regulator_RFl(2)
  RegulatorFlag6,   // Regulator_RFl(6)
  RegulatorFlag7,   // Regulator_RFl(7)
  InterruptsFlag1,  // Interrupts_RFl(1)
  IoHigh2,          // IO_Rh(2)
  IoHigh4,          // IO_Rh(4)
  IoHigh6,          // IO_Rh(6)
  IoFlagHigh6,      // IO_RFh(6)
  IoFlagHigh7,      // IO_RFh(7)
};
inline constexpr VariantCaption kVariantCaptions[] = {
    VariantCaption::InitVreg2,      VariantCaption::Regulator1,     VariantCaption::Regulator2,
    VariantCaption::Regulator6,     VariantCaption::Regulator7,     VariantCaption::RegulatorFlag2,
    VariantCaption::RegulatorFlag6, VariantCaption::RegulatorFlag7, VariantCaption::InterruptsFlag1,
    VariantCaption::IoHigh2,        VariantCaption::IoHigh4,        VariantCaption::IoHigh6,
    VariantCaption::IoFlagHigh6,    VariantCaption::IoFlagHigh7};
// "-" where the device lacks the field.
const char* variantCaption(VariantCaption cell, Variant v);

}  // namespace quillet::corvin
