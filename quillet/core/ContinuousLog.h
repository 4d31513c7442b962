#pragma once
// What reaches the session log while sending: every transfer and status
// line when sending once; during continuous sending the first MessageLimit
// steps (all of them with "forever"), or nothing but a notice when the log
// is off in continuous mode. Pure.
#include <cstdint>

#include "quillet/core/Globals.h"

namespace quillet {

inline constexpr const char* kLogDisabledLine = "Continuous Send Log Disabled";
inline constexpr const char* kLogSuspendedLine = "Continuous Send Log Suspended";

struct LogPolicy {
  bool enableLog = true;        // EnableLog = FlagOn
  bool continuous = false;      // continuous sending is running
  bool continuousLogOn = true;  // ContinuousLogOn = FlagOn
  std::int32_t count = 1;       // ContinuousCount, 1 for a run's first step
  std::int32_t messageLimit = 5;
  bool logForever = false;  // the configuration dialog's "forever" option
};
LogPolicy logPolicy(const Globals& g, bool continuous, bool logForever);

// Wait lines, "already high/low" lines and the parallel port's pin lines.
bool statusLineLogged(const LogPolicy& p);

// After a transfer: the "Disabled" notice (first step of a run with the log
// off in continuous mode), the transfer's entry, and the "Suspended" notice
// (the step that reaches the limit). A command list may add the first
// notice only for its first line and the second only after its last.
struct TransferLogging {
  bool disabledNotice = false;
  bool entry = false;
  bool suspendedNotice = false;
};
TransferLogging transferLogging(const LogPolicy& p, bool mayNoteDisabled = true, bool mayNoteSuspended = true);

// Whether a continuous step counts on: only while logging is on and the
// count has not passed the limit, so it stops at MessageLimit + 1.
bool continuousCountAdvances(const LogPolicy& p);

}  // namespace quillet
