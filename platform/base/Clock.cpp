/*
 * Reads steady_clock for SystemClock and gives the base sleep, which blocks the calling thread.
 */
#include "platform/base/Clock.h"

#include <chrono>
#include <thread>

namespace platform {

std::int64_t SystemClock::nowMs() {
  using namespace std::chrono;
  // The epoch is arbitrary, so only differences between readings count.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Clock::sleepMs(std::int64_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace platform
