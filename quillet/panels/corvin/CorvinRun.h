#pragma once
// How a Corvin command sequence runs, as logic: what each row does, read
// from its name and value text, with the SPI parity it carries; the rows of
// one run segment with its loop; when a stop condition's wait is over; the
// texts of the row-number column. The panel's window carries it out
// (the words, waits, lists and buttons).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillet::corvin {

// ---------------------------------------------------------------- values

// A register row's value: its leading hexadecimal digits (either case,
// blanks skipped), reading stopping at the first other character; the empty
// text, or one that starts with no digit, gives 0. Too many digits for 64
// bits saturate, so they never wrap into a small value.
std::uint64_t hexRowValue(std::string_view text);

// A number in a text (a wait, a mode, a row number in a box): its leading
// number as the program reads typed numbers ("&H" hexadecimal included),
// rounded to a whole number, halves to the even neighbour; no number gives
// 0, and values beyond +-2^62 are held there.
std::int64_t wholeNumber(std::string_view text);

// The number in a box, unrounded (the trigger row compares it as it is).
double numberIn(std::string_view text);

// The first character of `text` that a sequence file cannot keep (it parts
// fields at a TAB and rows at a line end or a comma), named for a message:
// "TAB", "CR", "LF" or "comma"; nullopt when there is none.
std::optional<std::string> forbiddenCharacter(std::string_view text);
// The message that refuses such a text.
std::string forbiddenCharacterMessage(const std::string& character);

// ---------------------------------------------------------------- rows

// What one sequence row does when a run reaches it.
struct RowStep {
  enum class Kind {
    Word,            // one Corvin word, `command` and `data`; its reply is listed
    SpecialMode,     // read the Special Mode register, then the secured write
                     // of its inverted random word with `specialMode` in bits 6-7
    Wait,            // `waitMs` on the panel's wait timer; nothing at 0 or less
    WatchdogStart,   // the adapter's watchdog refresh in `watchdogMode`, with
                     // `periodCode` when the value is a period text
    WatchdogButton,  // the panel's watchdog button `watchdogButton`
    Stop             // the value does not fit: the run stops with `message`
  };
  Kind kind = Kind::Word;
  std::uint8_t command = 0;  // Word: with its parity bit
  std::uint8_t data = 0;
  // Word, a write while parity is on: the parity bit worked out for it.
  std::optional<std::uint8_t> parityBit;
  int specialMode = 0;
  std::int64_t waitMs = 0;
  int watchdogMode = 0;
  std::optional<int> periodCode;
  int watchdogButton = 0;
  std::string message;
  // Set by an "Init Misc Write": SPI parity from this row on.
  std::optional<bool> parityOn;
};

// What row `row` does, by its name and value, with SPI parity as it stands
// before the row; an "Init Misc Write" that fits switches parity from its
// own write on (`parityOn`).
RowStep planRow(std::int64_t row, std::string_view name, std::string_view value, bool parityOn);

// The rows of one run segment, from..to, in order; a loop repeats a block
// of them.
class Segment {
 public:
  // The loop as its fields stand when a row has run.
  struct Loop {
    bool enabled = false;    // "Loop Enable" ticked
    std::int64_t start = 0;  // "Start Index"
    std::int64_t stop = 0;   // "Stop Index"
    bool mayRepeat = true;   // not stopped ("Stop Loop", or the adapter failed)
  };
  // The rows of a block about to run again, whose reply lines go first.
  struct Repeat {
    std::int64_t first, last;
  };

  // Rows before 1 (the header row and above) are not sequence rows.
  Segment(std::int64_t from, std::int64_t to);

  bool done() const { return row_ > to_; }
  std::int64_t row() const { return row_; }
  // After the current row: back to the loop's first row when the loop is
  // enabled, lies wholly within this segment, ends at this row and may
  // repeat; otherwise on to the next row.
  std::optional<Repeat> advance(const Loop& loop);

 private:
  std::int64_t from_, to_, row_;
};

// ---------------------------------------------------------------- loop fields

// The loop's "Start Index" and "Stop Index" boxes as the sequence tab shows
// them, and which of them the next selection of a command row fills (the
// box whose label is red).
struct LoopFields {
  std::string start, stop;
  bool nextSetsStart = true;
  bool operator==(const LoopFields&) const = default;
};

// Stop is kept at or above Start: the Stop box's new text when its number
// is below Start's (texts that are not numbers count as 0), nullopt when it
// stays as it is.
std::optional<std::string> raisedStop(std::string_view start, std::string_view stop);

// A selection of command row `row`: it fills the box the red label names,
// the label moves to the other box, and Stop is kept at or above Start.
void pickLoopRow(LoopFields& fields, std::int64_t row);

// LOAD selects each row as it adds it, so each is a pick: rows 0 (the
// header row) to count - 1, in turn.
void pickLoadedRows(LoopFields& fields, std::int64_t count);

// ---------------------------------------------------------------- stop conditions

// A stop condition's wait is over when the device reports what it waits
// for: with "Interrupts" the interrupt line low, with "Reset" a reset seen.
constexpr bool conditionMet(bool interrupts, bool rstDetected, bool intDetected) {
  return interrupts ? intDetected : rstDetected;
}

// ---------------------------------------------------------------- row numbers

// The row-number column: entries for rows 0 to 41, "  0" to "  9", then
// "10" to "41"; the marker follows the number of the row to run next.
inline constexpr int kRowNumberEntries = 42;
inline constexpr const char* kNextRowMarker = "  ---->";
std::string rowNumberText(int row);

}  // namespace quillet::corvin
