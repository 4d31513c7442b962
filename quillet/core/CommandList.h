#pragma once
// The lines of Commands To Send as the command-list runner reads them, and
// the wait lines of the Add Wait dialog. Pure.
//
// A line is split at single blanks into at most four fields, the fourth
// keeping the rest of the line. A line whose first field is exactly "*" is
// a pseudo-command; any other line is the name of a quick command:
//   "* Pause"                 ask the user to go on or stop
//   "* Wait <count> <unit>"   wait count x unit (ms, s, min, hrs, days)
//   "* Set HIGH: <pin>"       set an extra pin high ("LOW:" low)
// Fields a line does not have read as empty, so a wait without a unit is
// refused for its unit and "* Set" without a level for its level.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quillet {

inline constexpr const char* kPauseLine = "* Pause";
inline constexpr const char* kWaitLinePrefix = "* Wait ";
inline constexpr const char* kSetHighLinePrefix = "* Set HIGH: ";
inline constexpr const char* kSetLowLinePrefix = "* Set LOW: ";

// The runner's messages.
inline constexpr const char* kNoQuickCommandMessage = "No Quick Commands are selected!";
inline constexpr const char* kPauseMessage = "SPI routine paused.  Click OK to continue,\nor click Cancel to stop.";
inline constexpr const char* kPauseTitle = "SPI Transfers Paused";
inline constexpr const char* kUnitsMessage = "There was a problem converting the units.";
inline constexpr const char* kHighLowMessage = "Internal Error.  Couldn't determine High or Low.";
inline constexpr const char* kNoStarMatchMessage = "There was a problem.  No match found for '*' command.";
inline constexpr const char* kWaitTooLongMessage =
    "Wait time cannot be greater than 2 billion milliseconds,\n"
    "2 million seconds, 33333 minutes, 555 hours, or 23 days.";
inline constexpr const char* kListLogFullMessage =
    "The Session Log is full.  Please save or clear the log before continuing.\n"
    "The last SPI word will not be sent.";
inline constexpr const char* kDoneWaitingLine = "Done Waiting";

// The longest wait the Add Wait dialog takes, and the runner runs.
inline constexpr std::int64_t kMaxWaitMs = 2000000000;

// Fields 0 to 3 of a line; the ones it does not have are empty.
std::array<std::string, 4> splitCommandLine(const std::string& line);

struct ListCommand {
  enum class Kind { QuickCommand, Pause, Wait, Set, UnknownStar };
  Kind kind = Kind::QuickCommand;
  std::string name;   // QuickCommand: the whole line
  std::string count;  // Wait: field 2, as typed
  std::string unit;   // Wait: field 3
  std::string level;  // Set: field 2 ("HIGH:" or "LOW:" when well formed)
  std::string label;  // Set: field 3, the pin label
};
ListCommand readCommandLine(const std::string& line);

// Milliseconds per unit: "ms" 1, "s" 1000, "min" 60000, "hrs" 3600000,
// "days" 86400000; nothing for any other text.
std::optional<std::int64_t> unitFactorMs(const std::string& unit);

// A wait's length: the count's leading number times the unit's factor,
// rounded half to even; 0 for a negative one. A refusal names the message:
// the unit, or a length above kMaxWaitMs.
enum class WaitRefusal { Units, TooLong };
struct WaitLength {
  std::optional<WaitRefusal> refusal;
  std::int64_t ms = 0;
};
WaitLength waitLength(const std::string& count, const std::string& unit);
const char* waitRefusalMessage(WaitRefusal refusal);

// The line Add Wait appends: "* Wait " + the time text without its blanks
// (so "1 000" runs as the 1000 it was read as) + " " + the unit; or the
// refusal of its length.
struct AddWaitLine {
  std::optional<WaitRefusal> refusal;
  std::string line;
};
AddWaitLine addWaitLine(const std::string& timeText, const std::string& unit);

// "Waiting 2 s ..." for the wait's count and unit as the line holds them.
std::string waitingLine(const std::string& count, const std::string& unit);

}  // namespace quillet
