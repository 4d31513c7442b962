/*
 * Turns the program-wide log flags and the current continuous count into one LogPolicy value, and
 * answers every logging question from that value alone. Callers build the policy with logPolicy
 * and pass it to statusLineLogged, transferLogging and continuousCountAdvances.
 */
#include "quillet/core/ContinuousLog.h"

namespace quillet {

LogPolicy logPolicy(const Globals& g, bool continuous, bool logForever) {
  LogPolicy p;
  p.enableLog = g.EnableLog == g.FlagOn;
  p.continuous = continuous;
  p.continuousLogOn = g.ContinuousLogOn == g.FlagOn;
  p.count = g.ContinuousCount;
  p.messageLimit = g.MessageLimit;
  p.logForever = logForever;
  return p;
}

namespace {
bool withinLimit(const LogPolicy& p) { return p.count <= p.messageLimit || p.logForever; }
}  // namespace

bool statusLineLogged(const LogPolicy& p) {
  return p.enableLog && (!p.continuous || (p.continuousLogOn && withinLimit(p)));
}

TransferLogging transferLogging(const LogPolicy& p, bool mayNoteDisabled, bool mayNoteSuspended) {
  TransferLogging t;
  if (!p.enableLog) return t;
  if (!p.continuous) {
    t.entry = true;
    return t;
  }
  t.disabledNotice = mayNoteDisabled && p.count == 1 && !p.continuousLogOn;
  if (p.continuousLogOn && withinLimit(p)) {
    t.entry = true;
    // With a MessageLimit of 5, steps 1 to 5 log their entries, step 5 also gets the Suspended
    // notice, and step 6 logs nothing.
    t.suspendedNotice = mayNoteSuspended && p.count == p.messageLimit && !p.logForever;
  }
  return t;
}

// logForever is not consulted, so the count stops at MessageLimit + 1 and withinLimit then stays
// true only through logForever.
bool continuousCountAdvances(const LogPolicy& p) { return p.enableLog && p.count <= p.messageLimit; }

}  // namespace quillet
