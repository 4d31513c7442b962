#pragma once
// The wait of a panel's sequence run: on the program's clock, yielding to
// the event loop throughout so the panel stays usable, and over as soon as
// the run must end.
#include <algorithm>
#include <cstdint>
#include <functional>

#include "platform/base/Clock.h"

namespace quillet {

// Waits `ms` milliseconds (not at all for 0 or less). False when `ended`
// said, at one of its looks, that the run must end.
inline bool waitWhileRunning(platform::Clock& clock, std::int64_t ms, const std::function<bool()>& ended) {
  // The processor is given back between two passes of the event loop for at
  // most this long, so a long wait neither spins nor keeps the panel waiting.
  constexpr std::int64_t kSliceMs = 5;
  if (ms <= 0) return true;
  const std::int64_t end = clock.nowMs() + ms;
  while (true) {
    clock.yield();
    if (ended()) return false;
    const std::int64_t now = clock.nowMs();
    if (now >= end) return true;
    clock.sleepMs(std::min(end - now, kSliceMs));
  }
}

}  // namespace quillet
