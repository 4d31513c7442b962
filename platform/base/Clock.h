#pragma once
// Time and event-loop passes. Every wait in the programs is a poll on this
// monotonic clock, so that tests can run time-outs on a fake clock.
#include <cstdint>
#include <functional>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t nowMs() = 0;  // monotonic milliseconds
  virtual void yield() = 0;          // one pass of the event loop
  // Gives the processor up for about this long (a poll that need not spin);
  // the event loop does not run meanwhile.
  virtual void sleepMs(std::int64_t ms);
};

// steady_clock; yield runs a hook (the Qt backend installs one pass of the
// event loop), and does nothing without one.
class SystemClock final : public Clock {
 public:
  using YieldHook = void (*)();
  explicit SystemClock(YieldHook hook = nullptr) : hook_(hook) {}
  std::int64_t nowMs() override;
  void yield() override {
    if (hook_) hook_();
  }

 private:
  YieldHook hook_;
};

// A clock that moves only when told to, plus a fixed step on every reading,
// so that a poll loop on it always comes to its end.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(std::int64_t stepPerReadingMs = 1) : step_(stepPerReadingMs) {}
  std::int64_t nowMs() override {
    now_ += step_;
    return now_;
  }
  void yield() override { ++yields_; if (onYield) onYield(); }
  void sleepMs(std::int64_t ms) override {
    ++sleeps_;
    now_ += ms;
  }
  void advance(std::int64_t ms) { now_ += ms; }
  std::int64_t peek() const { return now_; }
  int yields() const { return yields_; }
  int sleeps() const { return sleeps_; }
  std::function<void()> onYield;  // runs on every yield, e.g. to press Stop

 private:
  std::int64_t now_ = 0;
  std::int64_t step_;
  int yields_ = 0;
  int sleeps_ = 0;
};

}  // namespace platform
