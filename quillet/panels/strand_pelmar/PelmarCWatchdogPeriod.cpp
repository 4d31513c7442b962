/*
 * Works out the watchdog refresh bar's caption, its rescale when the prescaler changes, and its
 * value from a resistor text, using only integer arithmetic. Every rounding goes through
 * divideHalfToEven. resistorPeriod keeps R as an exact fraction, mantissa over a power of ten, and
 * puts that fraction straight into the period formula.
 */
#include "quillet/panels/strand_pelmar/PelmarCWatchdogPeriod.h"

#include <algorithm>

namespace quillet::pelmarc {

long divideHalfToEven(long num, long den) {
  long q = num / den;
  long r = num % den;
  if (r < 0) {  // floor division, so that the remainder is in [0, den)
    --q;
    r += den;
  }
  // Rounds up past the half, and at exactly half only when q is odd: 9/2 gives q 4, r 1, so 4
  // stays; -9/2 becomes q -5, r 1 after the floor step, and the odd q rounds to -4.
  if (2 * r > den || (2 * r == den && q % 2 != 0)) ++q;
  return q;
}

// Option 3 gives 6 and option 7 gives 14; any index of 0 or below gives 1.
int prescalerFactor(int optionIndex) { return optionIndex <= 0 ? 1 : 2 * optionIndex; }

Rescale rescalePeriod(int barValue, int oldFactor, int newFactor) {
  // An old factor below 1 is taken as 1, so there is no division by zero. For example, bar 18 with
  // old factor 4 and new factor 2 gives base 18/4 = 4.5, rounded to 4, and period 8, clamped to
  // 1..255.
  const int base = static_cast<int>(divideHalfToEven(barValue, oldFactor < 1 ? 1 : oldFactor));
  return {base, std::clamp(newFactor * base, kPeriodMin, kPeriodMax)};
}

std::string periodCaption(int barValue) { return "T = " + std::to_string(2 * barValue) + " ms"; }

std::optional<ResistorPeriod> resistorPeriod(const std::string& text) {
  // R = mantissa / 10^decimals, read exactly.
  constexpr int kMaxDecimals = 9;
  std::size_t i = text.find_first_not_of(' ');
  const std::size_t end = text.find_last_not_of(' ');
  // An empty or all-blank text has no result.
  if (i == std::string::npos) return std::nullopt;
  long mantissa = 0, scale = 1;
  int digits = 0, decimals = 0;
  bool point = false;
  for (; i <= end; ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      ++digits;
      // At most nine decimals are accepted, so scale stays at or below 10^9.
      if (point && ++decimals > kMaxDecimals) return std::nullopt;
      if (point) scale *= 10;
      mantissa = mantissa * 10 + (c - '0');
      // Stops as soon as R reaches 320, since mantissa/scale >= 320 is the same as mantissa >= 320
      // x scale.
      if (mantissa >= static_cast<long>(kResistorLimit) * scale) {
        // Further digits only make it larger (or finer, not smaller).
        return std::nullopt;
      }
    } else {
      return std::nullopt;
    }
  }
  // A lone "." has no digits and gives no result; a second point or any other character is
  // rejected above.
  if (digits == 0) return std::nullopt;
  // T = ((R - 20) x 466 + 10000) / 1000, with R = mantissa / scale.
  const long tNum = (mantissa - 20 * scale) * 466 + 10000 * scale;
  // For "12.5": mantissa 125, scale 10, tNum = (125 - 200) x 466 + 100000 = 65050, and 65050/10000
  // = 6.505 rounds to t 7.
  const int t = static_cast<int>(divideHalfToEven(tNum, 1000 * scale));
  const int bar = static_cast<int>(divideHalfToEven(375L * t, 1000));
  // Continuing the example, 375 x 7 / 1000 = 2.625 rounds to bar 3. A t of 1 gives 0.375, which
  // rounds to bar 0 and is rejected.
  if (bar < kPeriodMin) return std::nullopt;
  return ResistorPeriod{t, bar};
}

std::string clearPeriodCaption(int ms) { return kClearPeriodCaptionAtLoad + std::to_string(ms) + " ms"; }

}  // namespace quillet::pelmarc
