#pragma once
// How a Halder command sequence runs, as logic: what each row's command
// text does, how its value is read, what the read-back column shows, the
// texts of the index column, and the rows a run visits with its loop. The
// panel's "Sequencial Mode" page carries it out (the words, waits, lists
// and buttons).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::halder {

// ---------------------------------------------------------------- vocabulary

// The panel's own command buttons that a row can run.
enum class ButtonRow {
  SimpleRefresh,      // "Send Simple Refresh"
  OutOfWdInhibit,     // "Send" of "Command Part out of Watchdog Inhibit Mode"
  AckSafeCondition,   // "Send" of "Acknowledge Safe Condition"
  IntRequest,         // "Send" of "INT Request"
  WakeupViaSpiWrite,  // "Send" of "Wake up via SPI write"
  GotoFlashMode,
  GotoInitMode,
  GotoInitWithWdRefresh,
  GotoResetMode,
  ResetSgInputs
};

// What a row does, by its command text (compared exactly: case and blanks
// count). A text outside the vocabulary sends the word 0x00000000.
struct RowAction {
  enum class Kind { Read, Write, Button, Wait, Unknown };
  Kind kind = Kind::Unknown;
  int address = 0;                              // Read, Write
  ButtonRow button = ButtonRow::SimpleRefresh;  // Button
};
RowAction decodeRow(std::string_view command);

// Every command text a row can hold, in the order of the vocabulary.
struct VocabularyEntry {
  std::string command;
  RowAction action;
};
const std::vector<VocabularyEntry>& Vocabulary();

inline constexpr const char* kWaitRow = "Wait";

// ---------------------------------------------------------------- values

// The word a read or write row sends: a write takes its data from the
// value's leading hexadecimal digits, bits 0-23 (the command and address
// digits a whole word also holds are dropped, so "430001FF" and "1FF" send
// the same). Any other row's word is 0.
std::uint32_t rowWord(const RowAction& action, std::string_view value);

// The wait timer's longest interval: the platform timer counts milliseconds
// in a signed 32-bit number.
inline constexpr std::int64_t kLongestWaitMs = 2147483647;

// The leading decimal number of a text as the program reads typed numbers
// (blanks skipped, a point and an exponent read; no number gives 0), but
// decimal only: a "&H" or "&O" prefix is no number here.
double decimalValue(std::string_view text);
// That number rounded to a whole number, halves to the even neighbour,
// held within +-2^62.
std::int64_t wholeDecimal(std::string_view text);
// A "Wait" row's milliseconds: its value rounded half to even; 0 or less
// waits not at all (0), beyond the timer's range its longest interval.
std::int64_t waitMs(std::string_view value);
// The whole text is one decimal number (blanks around it allowed): what
// "Insert Wait (ms)" accepts.
bool isDecimalNumber(std::string_view text);

// The read-back of a row: the reply's data bits 0-23 in upper-case
// hexadecimal, padded to 8 digits ("00012345").
std::string readBackText(std::uint32_t reply);

// ---------------------------------------------------------------- index column

// Entries for rows 0 to 50 at least ("  0" to "  9", then "10" on); the
// column grows with a longer sequence, so the marker can follow any row.
inline constexpr int kIndexRows = 51;
inline constexpr const char* kRunningMarker = "  ---->";
std::string indexText(std::int64_t row);

// ---------------------------------------------------------------- runs

// The rows a run visits, from `first` to `last`, with its loop.
class RowRun {
 public:
  // The loop as its controls stand after a row has run.
  struct Loop {
    bool enabled = false;    // "Loop Enable" ticked
    std::int64_t start = 0;  // the start box
    std::int64_t stop = 0;   // the stop box
    bool stopped = false;    // "Stop Loop" pressed since RUN
  };
  // What comes after a row.
  struct Step {
    enum class Kind { Next, Repeat, End };
    Kind kind = Kind::Next;
    // Repeat: the block's rows, whose read-back entries go (highest first)
    // before it runs again.
    std::int64_t first = 0, last = 0;
  };

  // Rows before 1 (the heading row) are not run.
  RowRun(std::int64_t first, std::int64_t last);

  bool done() const { return ended_ || row_ > last_; }
  std::int64_t row() const { return row_; }
  // The loop counts only while it is enabled and its block lies within the
  // run's rows, start no later than stop. Then "Stop Loop" ends the run at
  // this check, and a row equal to the stop box goes back to the start box;
  // otherwise the run goes on with the next row.
  Step advance(const Loop& loop);

 private:
  std::int64_t first_, last_, row_;
  bool ended_ = false;
};

}  // namespace quillet::halder
