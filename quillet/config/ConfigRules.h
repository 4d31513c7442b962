#pragma once
// The configuration apply's rules that need no window: reading the word
// length, its limits and the questions it raises, the word-length step on
// the program-wide state, the message limit and the extra-pin rows. The
// dialog holds the controls and shows the messages.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "quillet/core/ExtraPins.h"
#include "quillet/core/Globals.h"

namespace quillet {

inline constexpr const char* kMaxBitsMessagePrefix = "The maximum number of SPI bits is ";
inline constexpr const char* kMinBitsMessage = "The minimum number of SPI bits is 1";
inline constexpr const char* kWarningTitle = "WARNING";
inline constexpr const char* kQuickCommandWarning =
    "Changing the number of SPI bits will destroy all of your Quick Commands.\n"
    "Click OK to continue with changes, or click Cancel to discard changes.";
inline constexpr const char* kHexQuestion =
    "You have selected a SPI word length longer than 40 bits.\n"
    "You will only be able to enter your commands in Hex mode.\n"
    "Click OK to use Hex mode, or click Cancel to discard changes.";
inline constexpr const char* kHexNotice =
    "You have selected a SPI word length longer than 40 bits.\n"
    "You will only be able to enter your commands in Hex mode.";
inline constexpr const char* kNotDetectedMessage = "A parallel port was not detected.";

// Longest word that binary entry and the adapter take.
inline constexpr int kMaxBinaryBits = 40;

// The word-length box's text read as the user's number: `value` is compared
// as a real number, `length` is the value rounded half to even (nothing when
// it does not fit a 16-bit integer).
struct WordLengthEntry {
  double value = 0;
  std::optional<Integer> length;
};
WordLengthEntry readWordLength(const std::string& text);

// The limits every transport checks first: above MaxHexWordLength gives its
// message; a value that does not round to at least 1 gives the minimum one.
std::optional<std::string> wordLengthRefusal(const WordLengthEntry& entry, Integer maxHexWordLength);
inline bool aboveBinaryLimit(const WordLengthEntry& entry) { return entry.value > kMaxBinaryBits; }

enum class ApplyPath { Adapter, Parallel, NoTransport };
ApplyPath chooseApplyPath(bool usbChecked, const Globals& g);

// The new length would re-create the single word and the quick-command
// table: it differs from the configured length (the one whose table it
// destroys), whatever length a device panel forces now.
inline bool changesConfiguredLength(const Globals& g, Integer length) { return length != g.ConfiguredSPIWordLength; }
// Ask before destroying quick commands: the configured length changes, the
// configuration was changed and at least one quick command is named.
bool quickCommandWarningNeeded(const Globals& g, Integer length, int quickCommandNames);

// The word-length step on the program-wide state: the length in force, and
// when it differs from the configured one, the configured length, a fresh
// single word (length + 1 elements) and an empty quick-command table.
// WordToSend keeps exactly the length in force. Returns whether the
// configured length changed (the caller then clears the command lists and
// the session logs).
bool applyWordLength(Globals& g, Integer length);

// txtMessageLimit's value: read and rounded as the word length, held to 0
// to the log's capacity. A continuous run counts its steps only up to the
// limit + 1, and no run logs more lines than the lists can hold.
Integer messageLimitValue(const std::string& text, Integer logCapacity);

// Names of the extra-pin rows over the adapter: "Data 0" to "Data 4" for the
// checked boxes 0 to 4, then "Control 0" to "Control 3" for boxes 5 to 8.
std::vector<std::string> adapterExtraPinNames(const std::array<bool, 9>& checked);

// The three notes shown under each SPI type's picture.
struct SpiTypeNotes {
  const char* read;
  const char* toggle;
  const char* polarity;
  bool nonStandard;
};
const SpiTypeNotes& spiTypeNotes(int type);  // 1..8

}  // namespace quillet
