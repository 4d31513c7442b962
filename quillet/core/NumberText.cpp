/*
 * Reads the leading number of typed text and rounds and formats numbers for display. leadingNumber
 * hands "&"-prefixed text to radixNumber; otherwise it gathers sign, digits, point and exponent
 * into a string for strtod.
 */
#include "quillet/core/NumberText.h"

#include <cmath>
#include <cstdlib>

namespace quillet {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // 99 is above every radix, so any non-digit ends a radix number.
  return 99;
}

// "&H..." / "&O..." / "&..." starting at text[i] == '&'.
double radixNumber(const std::string& text, size_t i) {
  ++i;
  int radix = 8;
  if (i < text.size() && (text[i] == 'H' || text[i] == 'h')) {
    radix = 16;
    ++i;
  } else if (i < text.size() && (text[i] == 'O' || text[i] == 'o')) {
    ++i;
  }
  std::uint64_t v = 0;
  int digits = 0;
  for (; i < text.size(); ++i) {
    if (isBlank(text[i])) continue;
    const int d = digitValue(text[i]);
    if (d >= radix) break;
    // Only the low 32 bits are kept, so extra digits wrap instead of growing.
    v = (v * radix + d) & 0xFFFFFFFFull;
    ++digits;
  }
  // Hex decides by digit count, so "&H0FFFF" (five digits) is 65535 while "&HFFFF" is -1; octal
  // decides by value.
  const bool shortForm = radix == 16 ? digits <= 4 : v <= 0xFFFF;
  if (shortForm) return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}
}  // namespace

double leadingNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  if (i < text.size() && text[i] == '&') return radixNumber(text, i);
  // Collect the characters of a decimal number, dropping blanks.
  std::string num;
  bool digits = false, point = false, exponent = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) num += text[i++];
  for (; i < text.size(); ++i) {
    const char c = text[i];
    // Blanks between characters are dropped, so "1 2.5" reads as 12.5.
    if (isBlank(c)) continue;
    if (c >= '0' && c <= '9') {
      num += c;
      digits = true;
    } else if (c == '.' && !point && !exponent) {
      num += c;
      point = true;
    } else if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') && digits && !exponent) {
      // Only an exponent when digits follow (after an optional sign).
      size_t j = i + 1;
      while (j < text.size() && isBlank(text[j])) ++j;
      std::string sign;
      if (j < text.size() && (text[j] == '+' || text[j] == '-')) sign = text[j++];
      while (j < text.size() && isBlank(text[j])) ++j;
      // Without a digit after E or D, reading stops before it: "3e" and "3e+" both give 3.
      if (j >= text.size() || text[j] < '0' || text[j] > '9') break;
      // D is written as e because strtod only knows e.
      num += 'e';
      num += sign;
      exponent = true;
      i = j - 1;
    } else {
      break;
    }
  }
  // A sign or point alone has no digits and gives 0.
  if (!digits) return 0;
  return std::strtod(num.c_str(), nullptr);
}

std::optional<std::int16_t> roundToInteger(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double r = std::nearbyint(value);  // default rounding: halves to even
  if (r < -32768.0 || r > 32767.0) return std::nullopt;
  return static_cast<std::int16_t>(r);
}

std::int64_t roundToWhole(double value) {
  constexpr std::int64_t kLimit = std::int64_t{1} << 62;
  const double r = std::nearbyint(value);  // default rounding: halves to even
  // Negated comparisons make NaN fail the first one and map to -2^62.
  if (!(r > -static_cast<double>(kLimit))) return -kLimit;
  if (!(r < static_cast<double>(kLimit))) return kLimit;
  return static_cast<std::int64_t>(r);
}

std::string hexText(long value) {
  unsigned long v;
  // E.g. -1 gives "FFFF" and -40000 gives "FFFF63C0".
  if (value >= 0)
    v = static_cast<unsigned long>(value);
  else if (value >= -32768)
    v = static_cast<std::uint16_t>(value);
  else
    v = static_cast<std::uint32_t>(value);
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  // A do-while, so 0 still yields "0".
  do {
    out.insert(out.begin(), digits[v & 0xF]);
    v >>= 4;
  } while (v);
  return out;
}

std::string numberWithLeadingBlank(long value) {
  return value >= 0 ? " " + std::to_string(value) : std::to_string(value);
}

}  // namespace quillet
