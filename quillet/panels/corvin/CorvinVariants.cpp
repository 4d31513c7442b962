/*
 * Answers two questions for each device option from fixed tables: which control groups are
 * enabled, and what each device-dependent cell's caption reads. Group states are a six-letter E/D
 * string per group, indexed by the Variant value. Captions are a four-column row per cell, in
 * which the C and B devices share one column. The low-voltage LIN boxes are settled apart from
 * these tables, and only for the two auto-detecting devices.
 */
#include "quillet/panels/corvin/CorvinVariants.h"

namespace quillet::corvin {

namespace {

// One letter per device in the options' order CorvinCD, CorvinCS, CorvinB,
// CorvinA, CorvinAD, CorvinAS: E enabled, D disabled.
const char* groupRow(VariantGroup group) {
  // For example, Lin2Interface "EDDDED" enables the group for CorvinCD and CorvinAD only.
  switch (group) {
    case VariantGroup::Mux: return "EEEDEE";
    case VariantGroup::VddBallast: return "EEEDEE";
    case VariantGroup::MuxFrame: return "EEEEEE";
    case VariantGroup::Vaux: return "EEEDDD";
    case VariantGroup::Io1And2: return "EEEDDD";
    case VariantGroup::Io3: return "EEEDDE";
    case VariantGroup::Lin1Interface: return "EEDDEE";
    case VariantGroup::Lin2Interface: return "EDDDED";
    case VariantGroup::InitLinCells01: return "EEEEEE";
    case VariantGroup::InitLinCell2: return "EEDDDE";
    case VariantGroup::InitLinCell4: return "EDDDEE";
    case VariantGroup::InitLinCell7: return "EDDDDD";
  }
  // This is reached only for a value outside the enum; it leaves everything enabled.
  return "EEEEEE";
}

// The captions by device: the three C and B devices share one column.
struct CaptionRow {
  const char *cAndB, *a, *ad, *as;
};

CaptionRow captionRow(VariantCaption cell) {
  switch (cell) {
    case VariantCaption::InitVreg2: return {"Vaux5", "-", "-", "-"};
    case VariantCaption::Regulator1: return {"PNP on Auto", "-", "PNP on Auto", "PNP on Auto"};
    case VariantCaption::Regulator2: return {"PNP ON", "-", "PNP ON", "PNP ON"};
    case VariantCaption::Regulator6: return {"Vaux on/off [0]", "-", "-", "-"};
    case VariantCaption::Regulator7: return {"Vaux on/off [1]", "-", "-", "-"};
    case VariantCaption::RegulatorFlag2: return {"Vsense low", "-", "Vsense low", "Vsense low"};
    case VariantCaption::RegulatorFlag6: return {"Vaux OC", "-", "-", "-"};
    case VariantCaption::RegulatorFlag7: return {"Vaux low (in NOR)", "-", "-", "-"};
    case VariantCaption::InterruptsFlag1: return {"Vaux OV", "-", "-", "-"};
    case VariantCaption::IoHigh2: return {"I/O 1 state", "-", "-", "-"};
    case VariantCaption::IoHigh4: return {"I/O 2 state", "-", "-", "-"};
    case VariantCaption::IoHigh6: return {"I/O 3 state", "-", "-", "I/O 3 State"};
    case VariantCaption::IoFlagHigh6: return {"I/O_0_2 INT_WU", "-", "-", "I/O_0_2 INT_WU"};
    case VariantCaption::IoFlagHigh7: return {"I/O_1_3 INT_WU", "-", "-", "I/O_1_3 INT_WU"};
  }
  // This is reached only for a value outside the enum; every device then shows "-".
  return {"-", "-", "-", "-"};
}

}  // namespace

// The letter is chosen by the Variant's integer value, so that value must be 0-5 and in the order
// of the letters. For example, Vaux on CorvinAD reads the fifth letter of "EEEDDD", which is 'D',
// so the group is disabled.
bool groupEnabled(VariantGroup group, Variant v) { return groupRow(group)[static_cast<int>(v)] == 'E'; }

std::optional<bool> lowVoltageLinBoxEnabled(int box, Variant v) {
  if (box != 2 && box != 3) return std::nullopt;
  // CorvinAD enables both boxes.
  if (v == Variant::CorvinAD) return true;
  // CorvinAS enables box 2 and disables box 3.
  if (v == Variant::CorvinAS) return box == 2;  // CorvinAS has no second LIN interface
  return std::nullopt;
}

const char* variantCaption(VariantCaption cell, Variant v) {
  const CaptionRow row = captionRow(cell);
  switch (v) {
    case Variant::CorvinA: return row.a;
    case Variant::CorvinAD: return row.ad;
    case Variant::CorvinAS: return row.as;
    // Every other device takes the shared C-and-B column.
    default: return row.cAndB;
  }
}

}  // namespace quillet::corvin
