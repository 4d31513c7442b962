/*
 * Turns a sequence row's name and value texts into the step a run carries out: it reads hex and
 * decimal values, rejects characters a sequence file cannot hold, and plans Word, Wait,
 * special-mode and watchdog steps. planRow receives the SPI parity state and reports a change
 * through RowStep::parityOn, so the caller must carry that state from row to row. Segment walks
 * rows from..to; the caller runs row(), then calls advance with the current loop fields until
 * done(). pickLoopRow alternates between filling the loop's Start and Stop boxes and keeps Stop at
 * or above Start.
 */
#include "quillet/panels/corvin/CorvinRun.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "quillet/core/NumberText.h"
#include "quillet/panels/corvin/CorvinVocabulary.h"
#include "quillet/panels/corvin/CorvinWord.h"

namespace quillet::corvin {

namespace {

// Bit 6 of an "Init Misc Write" data byte switches SPI parity on or off for the rows that follow.
constexpr int kParityBitOfInitMisc = 6;
constexpr int kHighestSpecialMode = 3;
constexpr const char* kInitMiscWriteRow = "Init Misc Write";

// A result of -1 marks a non-hex character, which ends hexRowValue's reading.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// For example, row 5 named "Wait" gives "Row 5 (Wait)".
std::string rowTitle(std::int64_t row, std::string_view name) {
  return "Row " + std::to_string(row) + " (" + std::string(name) + ")";
}

RowStep stop(std::string message) {
  RowStep s;
  s.kind = RowStep::Kind::Stop;
  s.message = std::move(message);
  return s;
}

}  // namespace

// ---------------------------------------------------------------- values

std::uint64_t hexRowValue(std::string_view text) {
  // Once v is above kMax >> 4, one more shift would drop high bits, so v is pinned at kMax and
  // stays there. Sixteen F digits still fit exactly, and a seventeenth saturates.
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t v = 0;
  for (char c : text) {
    // Blanks are skipped, so " 1 f" reads as 0x1F; "1G" stops at G and gives 1.
    if (c == ' ') continue;
    const int d = hexDigit(c);
    if (d < 0) break;
    v = v > (kMax >> 4) ? kMax : (v << 4) | static_cast<std::uint64_t>(d);
  }
  return v;
}

// leadingNumber reads the number and wholeNumber rounds it with roundToWhole.
double numberIn(std::string_view text) { return leadingNumber(std::string(text)); }

std::int64_t wholeNumber(std::string_view text) { return roundToWhole(numberIn(text)); }

std::optional<std::string> forbiddenCharacter(std::string_view text) {
  // The first forbidden character in text order is the one named.
  for (char c : text) {
    switch (c) {
      case '\t': return "TAB";
      case '\r': return "CR";
      case '\n': return "LF";
      case ',': return "comma";
      default: break;
    }
  }
  return std::nullopt;
}

std::string forbiddenCharacterMessage(const std::string& character) {
  // "LF" is the only name that takes "an".
  const std::string article = character == "LF" ? "an " : "a ";
  return "The value holds " + article + character +
         ", which a sequence file cannot keep in a value. Please enter the value without it.";
}

// ---------------------------------------------------------------- rows

RowStep planRow(std::int64_t row, std::string_view name, std::string_view value, bool parityOn) {
  const RowAction action = decodeRow(name);
  RowStep s;
  switch (action.kind) {
    case RowAction::Kind::Wait:
      s.kind = RowStep::Kind::Wait;
      // The wait is not range-checked here.
      s.waitMs = wholeNumber(value);
      return s;
    case RowAction::Kind::SpecialMode: {
      const std::int64_t mode = wholeNumber(value);
      // For example, "4" or "-1" stops the run, while "3" becomes mode 3.
      if (mode < 0 || mode > kHighestSpecialMode)
        return stop(rowTitle(row, name) + ": the mode \"" + std::string(value) +
                    "\" is not one of 0 to 3. The run stops here.");
      s.kind = RowStep::Kind::SpecialMode;
      s.specialMode = static_cast<int>(mode);
      return s;
    }
    case RowAction::Kind::WatchdogMode:
      s.kind = RowStep::Kind::WatchdogStart;
      s.watchdogMode = action.watchdogMode;
      // periodCode stays empty when the value is not a watchdog period text.
      s.periodCode = watchdogPeriodCode(value);
      return s;
    case RowAction::Kind::WatchdogButton:
      s.kind = RowStep::Kind::WatchdogButton;
      s.watchdogButton = action.watchdogButton;
      return s;
    case RowAction::Kind::Register:
    case RowAction::Kind::Unknown: break;  // a word; a name outside the vocabulary sends command 0
  }
  const std::uint64_t data = hexRowValue(value);
  // For example, "1FF" gives 0x1FF, which stops the run; a saturated value stops it too.
  if (data > 0xFF)
    return stop(rowTitle(row, name) + ": the value \"" + std::string(value) +
                "\" does not fit the data byte (0 to FF). The run stops here.");
  s.kind = RowStep::Kind::Word;
  s.data = static_cast<std::uint8_t>(data);
  // The name must match exactly. The local parityOn is overwritten before the parity test below,
  // so the Init Misc row's own write already uses its new setting; for example, data 0x40 turns
  // parity on.
  if (name == kInitMiscWriteRow) {
    parityOn = ((s.data >> kParityBitOfInitMisc) & 1) != 0;
    s.parityOn = parityOn;
  }
  s.command = action.command;
  if (action.isWrite && parityOn) {
    s.parityBit = parityBitFor(s.data);
    // The parity bit is ORed into the command byte only for writes while parity is on.
    s.command = static_cast<std::uint8_t>(s.command | *s.parityBit);
  }
  return s;
}

// from_ is clamped to at least 1 and to_ is kept as given. row_ starts from the clamped from_,
// which depends on from_ being declared before row_.
Segment::Segment(std::int64_t from, std::int64_t to) : from_(std::max<std::int64_t>(from, 1)), to_(to), row_(from_) {}

std::optional<Segment::Repeat> Segment::advance(const Loop& loop) {
  // For example, with segment 1..10 and loop 3..5, advancing after row 5 returns to row 3 with
  // Repeat{3, 5}. After row 6 the walk goes on to 7. A loop 3..12 never repeats, and neither does
  // a loop once mayRepeat is false.
  const bool repeat = loop.enabled && loop.mayRepeat && loop.start >= from_ && loop.stop <= to_ &&
                      loop.start <= loop.stop && loop.stop == row_;
  if (!repeat) {
    ++row_;
    return std::nullopt;
  }
  row_ = loop.start;
  return Repeat{loop.start, loop.stop};
}

// ---------------------------------------------------------------- loop fields

std::optional<std::string> raisedStop(std::string_view start, std::string_view stop) {
  // Non-numeric text counts as 0. For example, Start "7" with Stop "3" gives "7", and Start "2.5"
  // with Stop "1" gives "2.5".
  const double first = numberIn(start);
  if (!(numberIn(stop) < first)) return std::nullopt;
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", first);
  return std::string(text);
}

void pickLoopRow(LoopFields& fields, std::int64_t row) {
  (fields.nextSetsStart ? fields.start : fields.stop) = std::to_string(row);
  fields.nextSetsStart = !fields.nextSetsStart;
  // For example, with Start "5", Stop "8" and Start next, picking row 9 sets Start to "9", moves
  // the label to Stop, and raises Stop to "9".
  if (auto stop = raisedStop(fields.start, fields.stop)) fields.stop = std::move(*stop);
}

void pickLoadedRows(LoopFields& fields, std::int64_t count) {
  // The header row 0 is picked first, and a count of 0 changes nothing. For example, a count of 4
  // fills Start with 0, Stop with 1, Start with 2 and Stop with 3, giving Start "2" and Stop "3"
  // with Start next.
  for (std::int64_t row = 0; row < count; ++row) pickLoopRow(fields, row);
}

// ---------------------------------------------------------------- row numbers

std::string rowNumberText(int row) { return row < 10 ? "  " + std::to_string(row) : std::to_string(row); }

}  // namespace quillet::corvin
