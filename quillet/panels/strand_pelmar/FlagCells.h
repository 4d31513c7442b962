#pragma once
// The flag cells of the Strand and PelmarC panels: one cell per status bit,
// its state kept as a colour value (&HBBGGRR) that the window paints from.
#include <cstdint>

#include "quillet/core/Colours.h"
#include "quillet/core/Globals.h"

namespace quillet {

// A received 1 shows the flag colour, a 0 the highlight colour.
inline constexpr std::uint32_t flagCellColour(Integer bit) { return bit == 1 ? colour::FlagSet : colour::Highlight; }

}  // namespace quillet
