#pragma once
// Guards a panel's timer handler: the tick runs only when no other tick of
// the same timer is running (a message box it raised spins a nested event
// loop in which the timer fires again) and no program message box is open.
namespace quillet {

class TickGuard {
 public:
  explicit TickGuard(bool& running);
  ~TickGuard();
  TickGuard(const TickGuard&) = delete;
  TickGuard& operator=(const TickGuard&) = delete;
  bool mayRun() const { return mayRun_; }

 private:
  bool& running_;
  bool mayRun_;
};

}  // namespace quillet
