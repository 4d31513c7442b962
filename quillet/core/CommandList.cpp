/*
 * Parses command-list lines and wait lengths. splitCommandLine cuts a line at its first three
 * blanks and readCommandLine classifies it by the first two fields. waitLength turns a count and
 * unit into milliseconds, which addWaitLine checks before building its line.
 */
#include "quillet/core/CommandList.h"

#include <cmath>

#include "quillet/core/NumberText.h"

namespace quillet {

std::array<std::string, 4> splitCommandLine(const std::string& line) {
  std::array<std::string, 4> fields;
  size_t start = 0;
  // Each blank ends one field, so two blanks in a row give an empty field; e.g. "* Set HIGH: Pin
  // A" gives "*", "Set", "HIGH:", "Pin A".
  for (int f = 0; f < 3; ++f) {
    const size_t blank = line.find(' ', start);
    if (blank == std::string::npos) {
      fields[f] = line.substr(start);
      return fields;
    }
    fields[f] = line.substr(start, blank - start);
    start = blank + 1;
  }
  fields[3] = line.substr(start);
  return fields;
}

ListCommand readCommandLine(const std::string& line) {
  const auto f = splitCommandLine(line);
  ListCommand c;
  if (f[0] != "*") {
    c.name = line;
    return c;
  }
  if (f[1] == "Pause") {
    c.kind = ListCommand::Kind::Pause;
  } else if (f[1] == "Wait") {
    c.kind = ListCommand::Kind::Wait;
    c.count = f[2];
    c.unit = f[3];
  } else if (f[1] == "Set") {
    c.kind = ListCommand::Kind::Set;
    c.level = f[2];
    c.label = f[3];
  } else {
    c.kind = ListCommand::Kind::UnknownStar;
  }
  return c;
}

std::optional<std::int64_t> unitFactorMs(const std::string& unit) {
  if (unit == "ms") return 1;
  if (unit == "s") return 1000;
  if (unit == "min") return 60000;
  if (unit == "hrs") return 3600000;
  if (unit == "days") return 86400000;
  return std::nullopt;
}

namespace {
// Ties go to the even neighbour: 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4;
// other values round normally.
double roundHalfEven(double v) {
  const double r = std::round(v);
  if (std::fabs(v - std::trunc(v)) == 0.5) return 2.0 * std::round(v / 2.0);
  return r;
}
}  // namespace

WaitLength waitLength(const std::string& count, const std::string& unit) {
  const auto factor = unitFactorMs(unit);
  if (!factor) return {WaitRefusal::Units, 0};
  const double ms = roundHalfEven(leadingNumber(count) * static_cast<double>(*factor));
  // The test is written negated so that a NaN product is refused too. For example, 1.5 s gives
  // 1500, while 23.2 days gives 2004480000, which is above the limit and refused.
  if (!(ms <= static_cast<double>(kMaxWaitMs))) return {WaitRefusal::TooLong, 0};
  return {std::nullopt, ms < 0 ? 0 : static_cast<std::int64_t>(ms)};
}

const char* waitRefusalMessage(WaitRefusal refusal) {
  return refusal == WaitRefusal::Units ? kUnitsMessage : kWaitTooLongMessage;
}

AddWaitLine addWaitLine(const std::string& timeText, const std::string& unit) {
  const WaitLength length = waitLength(timeText, unit);
  if (length.refusal) return {length.refusal, {}};
  std::string count;
  for (char c : timeText)
    if (c != ' ' && c != '\t') count += c;
  return {std::nullopt, kWaitLinePrefix + count + " " + unit};
}

std::string waitingLine(const std::string& count, const std::string& unit) {
  return "Waiting " + count + " " + unit + " ...";
}

}  // namespace quillet
