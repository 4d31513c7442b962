#pragma once
// Colours as &HBBGGRR values (red in the low byte). The two system values
// stand for the palette's window and button-face colours.
#include <cstdint>

namespace quillet::colour {

inline constexpr std::uint32_t Highlight = 0xFFFFC0;    // a set bit cell
inline constexpr std::uint32_t ReadOne = 0xFFC0C0;      // a received 1 on some read rows
inline constexpr std::uint32_t FlagSet = 0x8080FF;      // a raised status flag
inline constexpr std::uint32_t SystemDesktop = 0x80000001;
inline constexpr std::uint32_t SystemWindow = 0x80000005;
inline constexpr std::uint32_t SystemButtonFace = 0x8000000F;

inline constexpr bool isSystem(std::uint32_t c) { return (c & 0x80000000u) != 0; }

}  // namespace quillet::colour
