#pragma once
// The session log's line formats and its file. Pure functions.
#include <string>
#include <vector>

#include "quillet/core/Globals.h"

namespace quillet {

// A word as the log shows it. Binary: bits from length-1 down to 0, a blank
// after every bit whose number is a non-zero multiple of 8, elements other
// than 0 or 1 as "x". Hex: one digit per group of four bits, bits 0-3 last.
std::string logWordText(const std::vector<Integer>& word, int length, bool hex);

// The five lines UpdateLog adds for one transfer.
std::vector<std::string> transferLogLines(const std::vector<Integer>& sent, const std::vector<Integer>& received,
                                          int length, bool hex);

// The received word in the single-word tab's hex display: one digit per
// four bits, a partial top digit when the length is not a multiple of 4.
std::string hexWordText(const std::vector<Integer>& word, int length);

// The log file's bytes: every line followed by CR LF.
std::string logFileText(const std::vector<std::string>& lines);

inline constexpr const char* kLogWordSent = "SPI Word Sent:";
inline constexpr const char* kLogWordReceived = "SPI Word Received:";
inline constexpr const char* kLogBlankLine = " ";

}  // namespace quillet
