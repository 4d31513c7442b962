// Commands To Send lines, wait lengths and the continuous-log policy.
#include <gtest/gtest.h>

#include "quillet/core/CommandList.h"
#include "quillet/core/ContinuousLog.h"

using namespace quillet;
using Kind = ListCommand::Kind;

// Fields break at the first three single blanks. The fourth field takes the rest unchanged, double
// and trailing blanks included. A doubled blank yields an empty field, as in "*  Pause", and
// missing fields come back empty.
TEST(CommandLines, SplitAtSingleBlanksIntoAtMostFourFields) {
  struct Case {
    const char* line;
    std::array<std::string, 4> fields;
  } cases[] = {
      {"* Wait 2 s", {"*", "Wait", "2", "s"}},
      {"* Set HIGH: Data 3", {"*", "Set", "HIGH:", "Data 3"}},
      {"* Set LOW: my  pin ", {"*", "Set", "LOW:", "my  pin "}},
      {"*  Pause", {"*", "", "Pause", ""}},
      {"*", {"*", "", "", ""}},
      {"", {"", "", "", ""}},
      {"Reset all", {"Reset", "all", "", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitCommandLine(c.line), c.fields) << c.line;
}

// A line is a pseudo-command only when it starts with "* " and the second field is exactly Pause,
// Wait or Set. "*Pause" without the blank, "+ Init" and plain names are quick commands sent by
// name. A lowercase keyword or a lone star is UnknownStar, and words after Pause are ignored.
TEST(CommandLines, ReadAsQuickCommandsOrPseudoCommands) {
  struct Case {
    const char* line;
    Kind kind;
    std::string a, b;  // name / count+unit / level+label
  } cases[] = {
      {"Reset all", Kind::QuickCommand, "Reset all", ""},
      {"*Pause", Kind::QuickCommand, "*Pause", ""},
      {"+ Init", Kind::QuickCommand, "+ Init", ""},
      {"* Pause", Kind::Pause, "", ""},
      {"* Pause now", Kind::Pause, "", ""},
      {"* Wait 2 s", Kind::Wait, "2", "s"},
      {"* Wait 2", Kind::Wait, "2", ""},
      {"* Wait", Kind::Wait, "", ""},
      {"* Set HIGH: Data 0", Kind::Set, "HIGH:", "Data 0"},
      {"* Set", Kind::Set, "", ""},
      {"* pause", Kind::UnknownStar, "", ""},
      {"*", Kind::UnknownStar, "", ""},
  };
  for (const auto& c : cases) {
    const ListCommand cmd = readCommandLine(c.line);
    EXPECT_EQ(cmd.kind, c.kind) << c.line;
    // Only the members that belong to the expected kind are compared.
    if (c.kind == Kind::QuickCommand) { EXPECT_EQ(cmd.name, c.a) << c.line; }
    if (c.kind == Kind::Wait) {
      EXPECT_EQ(cmd.count, c.a) << c.line;
      EXPECT_EQ(cmd.unit, c.b) << c.line;
    }
    if (c.kind == Kind::Set) {
      EXPECT_EQ(cmd.level, c.a) << c.line;
      EXPECT_EQ(cmd.label, c.b) << c.line;
    }
  }
}

// The length is the count times the unit in milliseconds, rounded half to even (0.5→0, 1.5→2,
// 2.5→2). The cap is 2,000,000,000 ms, so 23 days (1,987,200,000 ms) passes and 24 days
// (2,073,600,000 ms) is refused. Negative or unparsable counts give 0 without a refusal, blanks
// inside the count are dropped, and unit names are case-sensitive, so "S" and "sec" are refused.
TEST(Waits, LengthIsCountTimesUnitRoundedHalfToEvenWithinTheLimit) {
  struct Case {
    const char* count;
    const char* unit;
    std::optional<WaitRefusal> refusal;
    std::int64_t ms;
  } cases[] = {
      {"2", "s", std::nullopt, 2000},
      {"250", "ms", std::nullopt, 250},
      {"1.5", "min", std::nullopt, 90000},
      {"2", "hrs", std::nullopt, 7200000},
      {"23", "days", std::nullopt, 1987200000},
      {"24", "days", WaitRefusal::TooLong, 0},
      {"2000000000", "ms", std::nullopt, 2000000000},
      {"2000000001", "ms", WaitRefusal::TooLong, 0},
      {"1e300", "days", WaitRefusal::TooLong, 0},
      {"0.5", "ms", std::nullopt, 0},
      {"1.5", "ms", std::nullopt, 2},
      {"2.5", "ms", std::nullopt, 2},
      {"0", "s", std::nullopt, 0},
      {"-5", "s", std::nullopt, 0},
      {"-1e300", "days", std::nullopt, 0},
      {"x", "s", std::nullopt, 0},
      {"1 000", "ms", std::nullopt, 1000},
      {"2", "S", WaitRefusal::Units, 0},
      {"2", "", WaitRefusal::Units, 0},
      {"2", "sec", WaitRefusal::Units, 0},
  };
  for (const auto& c : cases) {
    const WaitLength w = waitLength(c.count, c.unit);
    EXPECT_EQ(w.refusal, c.refusal) << c.count << " " << c.unit;
    EXPECT_EQ(w.ms, c.ms) << c.count << " " << c.unit;
  }
  // The refusal texts are compared exactly, line break included.
  EXPECT_STREQ(waitRefusalMessage(WaitRefusal::Units), "There was a problem converting the units.");
  EXPECT_STREQ(waitRefusalMessage(WaitRefusal::TooLong),
               "Wait time cannot be greater than 2 billion milliseconds,\n"
               "2 million seconds, 33333 minutes, 555 hours, or 23 days.");
}

// addWaitLine drops blanks from the time (" 23 " gives "23", "1 000" gives "1000") and keeps
// negative counts. It refuses whatever waitLength refuses, here 24 days and an unknown unit.
TEST(Waits, AddWaitLinesRunAsTheyWereRead) {
  struct Case {
    const char* time;
    const char* unit;
    const char* line;  // nullptr: refused
  } cases[] = {
      {"2", "s", "* Wait 2 s"},       {"1 000", "ms", "* Wait 1000 ms"}, {" 23 ", "days", "* Wait 23 days"},
      {"-3", "min", "* Wait -3 min"}, {"24", "days", nullptr},           {"5", "weeks", nullptr},
  };
  for (const auto& c : cases) {
    const AddWaitLine added = addWaitLine(c.time, c.unit);
    if (!c.line) {
      EXPECT_TRUE(added.refusal) << c.time;
      continue;
    }
    ASSERT_FALSE(added.refusal) << c.time;
    EXPECT_EQ(added.line, c.line);
    // What the dialog appends is a wait the runner reads back at the same length.
    const ListCommand cmd = readCommandLine(added.line);
    ASSERT_EQ(cmd.kind, Kind::Wait);
    // Lengths are compared rather than text, so the normalised line must give the same
    // milliseconds as the raw input.
    EXPECT_EQ(waitLength(cmd.count, cmd.unit).ms, waitLength(c.time, c.unit).ms) << c.time;
    EXPECT_FALSE(waitLength(cmd.count, cmd.unit).refusal) << c.time;
  }
  EXPECT_EQ(waitingLine("2", "s"), "Waiting 2 s ...");
}

namespace {
// Builds the policy for step `count` of a continuous run that suspends after `limit` messages;
// every other flag keeps its LogPolicy default.
LogPolicy continuousStep(std::int32_t count, std::int32_t limit = 5) {
  LogPolicy p;
  p.continuous = true;
  p.count = count;
  p.messageLimit = limit;
  return p;
}
}  // namespace

// With limit 5, steps 1 to 5 log their entry and status line and advance the count. Step 5, the
// last one logged, also carries the suspended notice, and steps 6 and 7 log nothing.
TEST(ContinuousLog, AFixedNumberLogsThatManyStepsThenSuspends) {
  for (std::int32_t step = 1; step <= 7; ++step) {
    const LogPolicy p = continuousStep(step);
    const TransferLogging t = transferLogging(p);
    EXPECT_EQ(t.entry, step <= 5) << step;
    EXPECT_EQ(t.suspendedNotice, step == 5) << step;
    EXPECT_FALSE(t.disabledNotice) << step;
    EXPECT_EQ(statusLineLogged(p), step <= 5) << step;
    EXPECT_EQ(continuousCountAdvances(p), step <= 5) << step;
  }
  // A list notes the suspension only after its last line.
  EXPECT_FALSE(transferLogging(continuousStep(5), true, false).suspendedNotice);
  // A limit of 0 logs nothing and never suspends.
  EXPECT_EQ(transferLogging(continuousStep(1, 0)).entry, false);
  EXPECT_EQ(transferLogging(continuousStep(1, 0)).suspendedNotice, false);
}

// logForever keeps logging past the limit, as at step 20001 of 20000, and reaching the limit gives
// no suspended notice.
TEST(ContinuousLog, ForeverLogsEveryStepOffLogsOneNotice) {
  LogPolicy forever = continuousStep(20001, 20000);
  forever.logForever = true;
  EXPECT_TRUE(transferLogging(forever).entry);
  EXPECT_TRUE(statusLineLogged(forever));
  forever.count = 20000;
  EXPECT_FALSE(transferLogging(forever).suspendedNotice);

  // With continuous logging off, only step 1 gets the disabled notice and no step logs its entry
  // or status line.
  for (std::int32_t step : {1, 2}) {
    LogPolicy off = continuousStep(step);
    off.continuousLogOn = false;
    const TransferLogging t = transferLogging(off);
    EXPECT_EQ(t.disabledNotice, step == 1);
    EXPECT_FALSE(t.entry);
    EXPECT_FALSE(statusLineLogged(off));
    // Only a list's first line notes it.
    EXPECT_FALSE(transferLogging(off, false, true).disabledNotice);
  }
}

// A single send (continuous false) logs whatever the leftover count or continuousLogOn. With
// enableLog false every notice is silenced and the count stops advancing.
TEST(ContinuousLog, SendingOnceLogsEverythingAndLoggingOffNothing) {
  LogPolicy once;
  once.count = 9;  // the count of an earlier run does not matter
  once.continuousLogOn = false;
  EXPECT_TRUE(transferLogging(once).entry);
  EXPECT_FALSE(transferLogging(once).disabledNotice);
  EXPECT_TRUE(statusLineLogged(once));
  LogPolicy off = continuousStep(1);
  off.enableLog = false;
  const TransferLogging t = transferLogging(off);
  EXPECT_FALSE(t.entry || t.disabledNotice || t.suspendedNotice);
  EXPECT_FALSE(statusLineLogged(off));
  EXPECT_FALSE(continuousCountAdvances(off));
}

// logPolicy maps FlagOn and FlagOff to booleans and copies the count and limit as they are. With
// both trailing arguments true, the policy comes out continuous and forever.
TEST(ContinuousLog, ThePolicyIsReadFromTheProgramState) {
  Globals g;
  g.EnableLog = g.FlagOn;
  g.ContinuousLogOn = g.FlagOff;
  g.ContinuousCount = 40000;  // beyond 16 bits: a forever run past a raised limit
  g.MessageLimit = 20000;
  const LogPolicy p = logPolicy(g, true, true);
  EXPECT_TRUE(p.enableLog);
  EXPECT_FALSE(p.continuousLogOn);
  EXPECT_EQ(p.count, 40000);
  EXPECT_EQ(p.messageLimit, 20000);
  EXPECT_TRUE(p.continuous && p.logForever);
}
