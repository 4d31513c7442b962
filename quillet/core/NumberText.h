#pragma once
// How numbers typed by the user are read, and how numbers are shown.
#include <cstdint>
#include <optional>
#include <string>

namespace quillet {

// The value of the text's leading number: blanks are skipped, reading stops
// at the first character that cannot continue a number; a decimal point and
// an exponent (E or D) are read; "&H" reads hexadecimal and "&O" (or "&"
// alone) octal digits, as a 16-bit value up to four hex digits and a 32-bit
// one beyond, so "&HFFFF" is -1. No leading number gives 0.
double leadingNumber(const std::string& text);

// Rounds to the nearest integer, halves to the even neighbour (8.5 -> 8,
// 9.5 -> 10); nullopt when the result does not fit a 16-bit integer.
std::optional<std::int16_t> roundToInteger(double value);

// Rounds to the nearest whole number, halves to the even neighbour, held
// within +-2^62 (NaN gives the lower end), so a number typed for a count or
// a time always compares.
std::int64_t roundToWhole(double value);

// Upper-case hexadecimal digits without leading zeros: "0", "A5". Negative
// values show their 16-bit (or, below -32768, 32-bit) two's complement.
std::string hexText(long value);

// " 5", " 0", "-3": a blank before non-negative numbers.
std::string numberWithLeadingBlank(long value);

}  // namespace quillet
