/*
 * Implements each adapter command as build-then-exchange: a sender returns early while
 * USBConnected is false, reads panel values through the hooks, builds its frame, and consumes the
 * program-wide requests only once a frame exists. A successful exchange leaves USBAckReceived set,
 * which every sender except SendPSPI clears itself. By device, a time-out goes either to
 * AdapterFailureReset or straight to the link's single time-out report.
 */
#include "quillet/core/AdapterSenders.h"

#include <utility>

#include "quillet/core/CommandFrames.h"

namespace quillet {

namespace {
constexpr std::uint32_t kRed = 0x0000FF;
constexpr int kCorvinMasterReadBox = 34;
constexpr int kCorvinLastReadBox = 33;
}  // namespace

// Only whether a reply came matters here; the reply itself stays in link_.RxBuf.
bool AdapterSenders::exchange(const Frame8& frame, std::int64_t timeoutMs) {
  return link_.exchange(frame, timeoutMs).has_value();
}

bool AdapterSenders::send_wd() {
  if (!g_.USBConnected) return false;
  std::optional<WatchdogStart> start;
  if (g_.WatchdogStartRequest) {
    // An unset hook reads as kNoValue, the same as a control with nothing chosen.
    const auto wdConfig = [this](int index) { return hooks_.corvinWdConfig ? hooks_.corvinWdConfig(index) : kNoValue; };
    start = WatchdogStart{wdConfig(0), wdConfig(1)};
  }
  // A sequence request wins over a button request pending at the same time.
  if (g_.SeqWatchdogRequest) start = WatchdogStart{g_.SeqWatchdogMode, g_.SeqWatchdogPeriodCode};
  const auto frame = corvinWatchdogFrame(g_.TriggerNextFrame, start);
  if (!frame) return false;
  // The requests are cleared only after a frame was built, so a missing value leaves them pending;
  // they are cleared even if the exchange then times out.
  g_.TriggerNextFrame = false;
  g_.WatchdogStartRequest = false;
  // The sequence flag is read as it is cleared, so the panel message below can still be shown for
  // a sequence start.
  const bool sequenceStart = std::exchange(g_.SeqWatchdogRequest, false);
  if (!exchange(*frame)) {
    AdapterFailureReset();
    return false;
  }
  // The exchange set USBAckReceived on the reply; clearing it marks the reply as consumed.
  g_.USBAckReceived = false;
  // The panel shows the refresh on only once the adapter has taken the start.
  if (sequenceStart && hooks_.corvinWdAff1) hooks_.corvinWdAff1("Watch Dog is ON", kRed);
  return true;
}

bool AdapterSenders::send_wd_current() {
  if (!g_.USBConnected) return false;
  std::optional<WatchdogCurrentOn> on;
  if (g_.WatchdogCurrentOn)
    on = WatchdogCurrentOn{read(hooks_.corvinWdCurrentTime),
                           hooks_.corvinWdConfig ? hooks_.corvinWdConfig(2) : kNoValue};
  const auto frame = watchdogCurrentFrame(g_.TriggerNextFrame, on);
  if (!frame) return false;
  g_.TriggerNextFrame = false;
  if (!exchange(*frame)) {
    AdapterFailureReset();
    return false;
  }
  g_.USBAckReceived = false;
  return true;
}

bool AdapterSenders::SendHalderWatchdogCmd() {
  if (!g_.USBConnected) return false;
  std::optional<WatchdogStart> start;
  if (g_.WatchdogStartRequest)
    start = WatchdogStart{read(hooks_.halderWatchdogMode), read(hooks_.halderWatchdogTiming)};
  const auto frame = halderWatchdogFrame(start);
  if (!frame) return false;
  g_.WatchdogStartRequest = false;
  if (!exchange(*frame)) {
    AdapterFailureReset();
    return false;
  }
  g_.USBAckReceived = false;
  return true;
}

void AdapterSenders::send_wd_Strand(Integer on) {
  if (!g_.USBConnected) return;
  const auto frame = strandWatchdogFrame(on, g_.StrandDataBits, read(hooks_.strandHscWd));
  if (!frame) return;
  // A Strand time-out only reports; unlike the Corvin and Halder senders, it hides no panel and
  // stops no reads.
  if (!exchange(*frame)) return link_.reportTimeout();
  g_.USBAckReceived = false;
}

void AdapterSenders::send_wd_PelmarC(Integer on) {
  if (!g_.USBConnected) return;
  const auto frame = pelmarcWatchdogFrame(on, read(hooks_.pelmarcWdTime));
  if (!frame) return;
  if (!exchange(*frame)) {
    // The panel's reads and the panel itself stop before the message, so
    // nothing of it runs on behind the box.
    g_.USBFailed = true;
    if (hooks_.pelmarcStopTimerAutoRead) hooks_.pelmarcStopTimerAutoRead();
    if (hooks_.pelmarcHide) hooks_.pelmarcHide();
    return link_.reportTimeout();
  }
  g_.USBAckReceived = false;
}

void AdapterSenders::read_rstint() {
  std::uint8_t status = 0;  // without an adapter both lines read as a zero byte
  if (g_.USBConnected) {
    if (!exchange(readRstIntFrame(), kRstIntTimeoutMs)) {
      // Neither line is reported after a query that got no answer.
      g_.RstDetected = false;
      g_.IntDetected = false;
      return link_.reportTimeout();
    }
    // The query's answer is the first data byte, kept in PspiReply before both lines are decoded
    // from it.
    g_.PspiReply = link_.RxBuf[3];
    g_.USBAckReceived = false;
    status = g_.PspiReply;
  }
  const RstIntLines lines = decodeRstInt(status);
  g_.RstDetected = lines.rstDetected;
  g_.IntDetected = lines.intDetected;
}

void AdapterSenders::test_mode() {
  if (!g_.USBConnected || !p_.settings) return;
  const auto guard = platform::testModeKey(*p_.settings);
  if (!guard) return;
  // Silent whether or not the adapter answers.
  if (exchange(testModeFrame(*guard))) g_.USBAckReceived = false;
}

void AdapterSenders::send_trimming() {
  if (!g_.USBConnected) return;
  const auto frame =
      trimmingFrame(Globals::bitAt(g_.WordToSend, 8), Globals::bitAt(g_.WordToSend, 0), read(hooks_.trimmingTxd));
  if (!frame) return;
  if (!exchange(*frame, kTrimmingTimeoutMs)) return link_.reportTimeout();
  g_.USBAckReceived = false;
}

bool AdapterSenders::SendPSPI(int modeByte, int dataByte) {
  if (!g_.USBConnected) return false;
  const auto frame = pspiFrame((g_.ExtraPinBits[1] & 1) != 0, modeByte, dataByte);
  if (!frame) return false;
  if (!exchange(*frame)) {
    AdapterFailureReset();
    return false;
  }
  return true;
}

void AdapterSenders::AdapterFailureReset() {
  g_.USBFailed = true;
  if (hooks_.tesselRefreshOff) hooks_.tesselRefreshOff();
  // The Corvin steps run only while that panel is loaded, so hiding and clearing touch only a
  // panel that exists.
  if (hooks_.corvinLoaded && hooks_.corvinLoaded()) {
    if (hooks_.corvinHide) hooks_.corvinHide();
    // The master read box, 34, is cleared first, then the auto-read timer stops, then boxes 0 to
    // 33 are cleared.
    if (hooks_.corvinClearReadAuto) hooks_.corvinClearReadAuto(kCorvinMasterReadBox);
    if (hooks_.corvinStopTimerAuto) hooks_.corvinStopTimerAuto();
    if (hooks_.corvinClearReadAuto)
      for (int i = 0; i <= kCorvinLastReadBox; ++i) hooks_.corvinClearReadAuto(i);
  }
  link_.reportTimeout();
}

}  // namespace quillet
