/*
 * Checks the Pelmar C watchdog period arithmetic as table-driven tests of free functions, with no
 * state shared between tests. The functions covered are a division that rounds ties to the even
 * quotient, the rescaling of a period bar between prescaler factors, the caption texts, and the
 * parsing of a typed resistor value into a clear period and a bar value. Each case prints its
 * inputs on failure so a broken row can be told apart.
 */
#include "quillet/panels/strand_pelmar/PelmarCWatchdogPeriod.h"

#include <gtest/gtest.h>

namespace quillet::pelmarc {
namespace {

// Ties go to the even quotient: 7/2 = 3.5 gives 4, 9/2 = 4.5 gives 4 and 5/2 = 2.5 gives 2. Other
// values go to the nearest quotient, so 16/6 ≈ 2.67 gives 3. Negative ties also land on even, so
// -5/2 gives -2 and -7/2 gives -4.
TEST(PelmarCWatchdogPeriod, DivisionRoundsHalvesToEven) {
  struct Case {
    long num, den, q;
  } cases[] = {{7, 2, 4}, {9, 2, 4}, {5, 2, 2}, {17, 2, 8}, {19, 2, 10}, {9, 6, 2},   {15, 6, 2}, {16, 6, 3},
               {1, 4, 0}, {2, 4, 0}, {3, 4, 1}, {6, 4, 2},  {0, 8, 0},   {-5, 2, -2}, {-7, 2, -4}};
  for (const auto& c : cases) EXPECT_EQ(divideHalfToEven(c.num, c.den), c.q) << c.num << "/" << c.den;
}

// Index 0 gives factor 1, and indexes 1 and 7 give twice themselves.
TEST(PelmarCWatchdogPeriod, PrescalerRescale) {
  EXPECT_EQ(prescalerFactor(0), 1);
  EXPECT_EQ(prescalerFactor(1), 2);
  EXPECT_EQ(prescalerFactor(7), 14);
  // Per the rows, base is bar / oldFactor rounded half to even and period is base * newFactor,
  // held between 1 and 255. For example 100 / 8 = 12.5 gives 12, 19 * 14 = 266 stops at 255, and 1
  // / 4 gives base 0 with period 1.
  struct Case {
    const char* name;
    int bar, oldFactor, newFactor, base, period;
  } cases[] = {
      {"Normal to 4", 6, 1, 4, 6, 24},
      {"4 back to Normal", 24, 4, 1, 6, 6},
      {"Normal to 14", 6, 1, 14, 6, 84},
      {"an interval click at 2 brings 7 to a multiple", 7, 2, 2, 4, 8},
      {"9 at 2 rounds down to the even 4", 9, 2, 2, 4, 8},
      {"to Normal from 8 divides", 100, 8, 1, 12, 12},
      {"a result over 255 stops at 255", 19, 1, 14, 19, 255},
      {"a base of 0 gives the bar's minimum", 1, 4, 1, 0, 1},
  };
  for (const auto& c : cases) {
    const Rescale r = rescalePeriod(c.bar, c.oldFactor, c.newFactor);
    EXPECT_EQ(r.basePeriod, c.base) << c.name;
    EXPECT_EQ(r.period, c.period) << c.name;
  }
}

// The period caption shows twice the bar value in ms, while the clear-period caption shows its
// value unchanged.
TEST(PelmarCWatchdogPeriod, Captions) {
  EXPECT_EQ(periodCaption(18), "T = 36 ms");
  EXPECT_EQ(periodCaption(255), "T = 510 ms");
  EXPECT_EQ(clearPeriodCaption(47), "Watch-Dog Clear Period : 47 ms");
}

// Surrounding blanks, leading zeros and a fractional part are accepted. "19.5" and "20.5" both
// give 10 ms and bar 4. "319.9" gives 150 ms but keeps bar 56 like "319".
TEST(PelmarCWatchdogPeriod, ResistorGivesTheClearPeriodAndTheBar) {
  struct Case {
    const char* text;
    int ms, bar;
  } cases[] = {
      {"100", 47, 18}, {"20", 10, 4},     {"24", 12, 4},   {"319", 149, 56},   {"270", 126, 47}, {" 270 ", 126, 47},
      {"2", 2, 1},     {"100.0", 47, 18}, {"19.5", 10, 4}, {"319.9", 150, 56}, {"0020", 10, 4},  {"20.5", 10, 4},
  };
  for (const auto& c : cases) {
    const auto r = resistorPeriod(c.text);
    ASSERT_TRUE(r) << c.text;
    EXPECT_EQ(r->clearPeriodMs, c.ms) << c.text;
    EXPECT_EQ(r->barValue, c.bar) << c.text;
  }
}

// "2" passes but "1" and "0" fail, and "319.9" passes but "320" and "320.0" fail. Signs, a leading
// dot, exponents, a hex prefix, trailing letters, a second dot and a comma are all refused.
TEST(PelmarCWatchdogPeriod, ResistorRefusesWhatIsNotAPlainDecimalOrGivesNoBar) {
  for (const char* text : {"", "   ", "320", "1000", "320.0", "1", ".5", ".5e", "0", "-5", "&H10", "1e2", "abc", "12a",
                           "1.2.3", ".", "1,5"})
    EXPECT_FALSE(resistorPeriod(text)) << '"' << text << '"';
}

}  // namespace
}  // namespace quillet::pelmarc
