/*
 * Implements the run logic the header declares. A vocabulary built on first use maps each row's
 * command text to an action. decodeRow looks texts up in it, and rowWord turns read and write
 * actions into the word that is sent. The number helpers read row values as decimal only, round
 * them and keep waits within the timer's range, and the text helpers format the read-back and
 * index columns. RowRun steps from row to row, and after each row it checks the loop controls to
 * choose the next step.
 */
#include "quillet/panels/halder/HalderRun.h"

#include <algorithm>

#include "quillet/core/NumberText.h"
#include "quillet/panels/halder/HalderRegisters.h"
#include "quillet/panels/halder/HalderWord.h"

namespace quillet::halder {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

RowAction button(ButtonRow b) { return {RowAction::Kind::Button, 0, b}; }

}  // namespace

// ---------------------------------------------------------------- vocabulary

const std::vector<VocabularyEntry>& Vocabulary() {
  // Built once and then shared by every caller. The order is the fixed buttons, then each pattern
  // tab's read line, then each write line, then "Wait". A tab whose seqRead or seqWrite is empty
  // adds no entry for it.
  static const std::vector<VocabularyEntry> vocabulary = [] {
    std::vector<VocabularyEntry> v = {
        {"Ack Safe Condition", button(ButtonRow::AckSafeCondition)},
        {"INT Request", button(ButtonRow::IntRequest)},
        {"Simple Watchdog Refresh", button(ButtonRow::SimpleRefresh)},
        {"Out of Watchdog Inhibit", button(ButtonRow::OutOfWdInhibit)},
        {"Wakeup Via SPI Write", button(ButtonRow::WakeupViaSpiWrite)},
        {"Goto Flash Mode", button(ButtonRow::GotoFlashMode)},
        {"Goto Init Mode", button(ButtonRow::GotoInitMode)},
        {"Goto Init with WD Refresh ", button(ButtonRow::GotoInitWithWdRefresh)},
        {"Goto Reset Mode", button(ButtonRow::GotoResetMode)},
        {"Reset SG Inputs", button(ButtonRow::ResetSgInputs)},
    };
    // The register rows are the "> Seq" lines of the register tabs.
    for (int address : PatternTabAddresses()) {
      const RegisterRow& row = RegisterTabOf(address).row;
      if (!row.seqRead.empty()) v.push_back({row.seqRead, {RowAction::Kind::Read, address}});
    }
    // A second pass over the same addresses, so every read line is listed before any write line.
    for (int address : PatternTabAddresses()) {
      const RegisterRow& row = RegisterTabOf(address).row;
      if (!row.seqWrite.empty()) v.push_back({row.seqWrite, {RowAction::Kind::Write, address}});
    }
    v.push_back({kWaitRow, {RowAction::Kind::Wait}});
    return v;
  }();
  return vocabulary;
}

RowAction decodeRow(std::string_view command) {
  // The first entry whose text matches wins. A text that matches no entry gets a default RowAction
  // (Kind::Unknown), for which rowWord gives 0.
  for (const VocabularyEntry& e : Vocabulary())
    if (e.command == command) return e.action;
  return {};
}

// ---------------------------------------------------------------- values

std::uint32_t rowWord(const RowAction& action, std::string_view value) {
  switch (action.kind) {
    case RowAction::Kind::Read: return wordOf(Command::Read, action.address);
    case RowAction::Kind::Write:
      // The mask keeps bits 0-23: "430001FF" reads as 0x430001FF and sends data 0x0001FF, the same
      // as "1FF".
      return wordOf(Command::Write, action.address, LeadingHex(std::string(value)) & kDataMask);
    default: return 0;
  }
}

double decimalValue(std::string_view text) {
  const auto first = std::find_if_not(text.begin(), text.end(), [](char c) { return isBlank(c); });
  // A leading '&' after blanks gives 0 before leadingNumber sees the text, so radix-prefixed
  // values never count as numbers here.
  if (first != text.end() && *first == '&') return 0;  // no radix prefixes: decimal only
  return leadingNumber(std::string(text));
}

std::int64_t wholeDecimal(std::string_view text) { return roundToWhole(decimalValue(text)); }

// For example, "-5" waits 0 ms, "2.5" rounds to 2, and "3000000000" is cut to 2147483647.
std::int64_t waitMs(std::string_view value) { return std::clamp<std::int64_t>(wholeDecimal(value), 0, kLongestWaitMs); }

bool isDecimalNumber(std::string_view text) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    return i > from;
  };
  // Blanks only, never a TAB: the value goes into a sequence file as it is.
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool mantissa = digits();
  // The mantissa needs digits on at least one side of the point: "5." and ".5" pass, while "." and
  // "+" alone fail.
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa = digits() || mantissa;
  }
  if (!mantissa) return false;
  // An exponent needs at least one digit after its optional sign, so "1e" and "1e+" are rejected.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (!digits()) return false;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  // Anything left after the trailing blanks, such as a second number in "1 2", rejects the text.
  return i == text.size();
}

std::string readBackText(std::uint32_t reply) { return HexPadded(reply & kDataMask, 8); }

// ---------------------------------------------------------------- index column

std::string indexText(std::int64_t row) { return row < 10 ? "  " + std::to_string(row) : std::to_string(row); }

// ---------------------------------------------------------------- runs

RowRun::RowRun(std::int64_t first, std::int64_t last)
    : first_(std::max<std::int64_t>(first, 1)), last_(last), row_(first_) {}

RowRun::Step RowRun::advance(const Loop& loop) {
  using Kind = Step::Kind;
  // The loop only counts while the run has not ended and the block fits inside the run. For
  // example, with a run of rows 1-10, a block of 3-12 never repeats.
  const bool looping = loop.enabled && loop.start >= first_ && loop.stop <= last_ && loop.start <= loop.stop && !ended_;
  if (looping && loop.stopped) {
    ended_ = true;
    return {Kind::End};
  }
  if (looping && loop.stop == row_) {
    // row_ goes back to the start row without being incremented, so the start row runs again next.
    // With a block of 3-5, row 5 is followed by row 3.
    row_ = loop.start;
    return {Kind::Repeat, loop.start, loop.stop};
  }
  ++row_;
  return {Kind::Next};
}

}  // namespace quillet::halder
