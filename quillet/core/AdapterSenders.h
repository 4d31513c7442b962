#pragma once
// The adapter command senders: one procedure per command of the USB SPI
// adapter (watchdog refreshes, the reset/interrupt query, test mode,
// trimming and the PSPI exchange). Each sends nothing while the adapter is
// not open, builds its frame from the program-wide requests and the panel
// controls it reads through SenderHooks, exchanges it over the AdapterLink
// with a bounded wait, and on a time-out does what its device needs.
//
// A sender whose control has no value to send (a list with no entry chosen,
// a hook not set, a value past a byte) sends nothing and changes nothing:
// the requests it would have consumed stay pending.
#include <cstdint>

#include "platform/base/Platform.h"
#include "quillet/core/AdapterLink.h"
#include "quillet/core/Globals.h"
#include "quillet/core/SenderHooks.h"

namespace quillet {

// Reply waits of the two commands whose waits the adapter firmware does not
// bound: the reset/interrupt query and the trimming command.
inline constexpr std::int64_t kRstIntTimeoutMs = 500;
inline constexpr std::int64_t kTrimmingTimeoutMs = 5000;

class AdapterSenders {
 public:
  AdapterSenders(Globals& g, platform::Platform& p, AdapterLink& link, SenderHooks& hooks)
      : g_(g), p_(p), link_(link), hooks_(hooks) {}

  // Corvin watchdog: a start while WatchdogStartRequest or SeqWatchdogRequest
  // is pending (the sequence's wins), else a stop. True when the adapter
  // acknowledged the command.
  bool send_wd();
  // Corvin watchdog current: on or off after WatchdogCurrentOn. True when
  // the adapter acknowledged the command.
  bool send_wd_current();
  // Halder watchdog: a start while WatchdogStartRequest is pending, else a
  // stop. True when the adapter acknowledged the command.
  bool SendHalderWatchdogCmd();
  // Strand and PelmarC watchdog refresh on (1) or off (0).
  void send_wd_Strand(Integer on);
  void send_wd_PelmarC(Integer on);
  // Reset and interrupt lines into RstDetected, IntDetected (and PspiReply).
  void read_rstint();
  // Test-mode entry with the guard byte of the setting adapter/test_mode_key;
  // sends nothing while the setting is unset. Silent on a time-out.
  void test_mode();
  // Trimming bytes from WordToSend elements 8 and 0.
  void send_trimming();
  // One PSPI exchange; true when its reply is in RxBuf with USBAckReceived
  // set, for the caller to take and clear.
  bool SendPSPI(int modeByte, int dataByte);

  // The time-out action of the Corvin, Halder, watchdog-current and PSPI
  // senders: USBFailed, the Tessel refresh off, the Corvin panel hidden with
  // its automatic reads stopped, and only then the message.
  void AdapterFailureReset();

 private:
  // Exchanges a frame; true when its reply came within timeoutMs.
  bool exchange(const Frame8& frame, std::int64_t timeoutMs = kReplyTimeoutMs);
  int read(const std::function<int()>& hook) const { return hook ? hook() : kNoValue; }

  Globals& g_;
  platform::Platform& p_;
  AdapterLink& link_;
  SenderHooks& hooks_;
};

}  // namespace quillet
