#pragma once
// The period of the adapter's PelmarC watchdog refresh, in 2 ms units on a
// bar of 1 to 255: its caption, its rescale when the TIMCR prescaler
// changes, and its derivation from the device's watchdog resistor. All
// rounding is to the nearest integer with halves to the even neighbour,
// done exactly (no binary fractions), so 4.5 gives 4 and 126.5 gives 126.
#include <optional>
#include <string>

namespace quillet::pelmarc {

inline constexpr int kPeriodMin = 1, kPeriodMax = 255, kPeriodAtLoad = 6;

// num / den rounded half to even; den > 0.
long divideHalfToEven(long num, long den);

// The prescaler factor of TIMCR option 0..7: "Normal" 1, option k 2k.
int prescalerFactor(int optionIndex);

// The rescale: the bar's value without the old factor (the base period),
// and that base times the new factor, kept within the bar.
struct Rescale {
  int basePeriod;
  int period;
};
Rescale rescalePeriod(int barValue, int oldFactor, int newFactor);

// `wd_aff`(0): "T = 36 ms" for bar value 18.
std::string periodCaption(int barValue);
inline constexpr const char* kPeriodCaptionAtLoad = "T = 12ms";

// The watchdog-clear view's resistor box: R in kilo-ohms gives the device's
// clear period T = (R - 20) x 0.466 + 10 ms and the bar value T x 0.375.
// Only a plain decimal number (digits, at most one point, blanks around)
// below 320 whose bar value is at least 1 gives a result.
struct ResistorPeriod {
  int clearPeriodMs;
  int barValue;
};
std::optional<ResistorPeriod> resistorPeriod(const std::string& text);
inline constexpr int kResistorLimit = 320;
// `WDPeriod`: "Watch-Dog Clear Period : 47 ms".
std::string clearPeriodCaption(int ms);
inline constexpr const char* kClearPeriodCaptionAtLoad = "Watch-Dog Clear Period : ";

}  // namespace quillet::pelmarc
