#pragma once
// The two pipe objects of the USB SPI adapter: Endpoint1 reads replies on
// pipe 0x81, Endpoint2 writes frames on pipe 0x02. Opening, the pipe set-up,
// the shutdown, and the exchange of one frame with a bounded reply wait.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/base/Platform.h"
#include "platform/base/UsbEndpoint.h"
#include "quillet/core/Globals.h"

namespace quillet {

using platform::Frame8;

inline constexpr std::int64_t kReplyTimeoutMs = 500;
// The message of every adapter time-out.
inline constexpr const char* kCheckCableMessage = "Check the USB cable and restart program";

class AdapterLink {
 public:
  enum class OpenResult { NoAdapter, OpenFailed, Opened };

  AdapterLink(Globals& g, platform::Platform& p) : g_(g), p_(p) {}
  ~AdapterLink();

  // Fresh endpoint objects (the previous ones are stopped, released and
  // closed first, so that the new ones can open the adapter at once), then
  // enumerate and open device 0 on both. Sets USBConnected.
  OpenResult open();
  // Endpoint1's set-up and start of reading (the first half of the pipe set-up).
  void setUpReader();
  // Endpoint2's bind and start of writing (the second half).
  void setUpWriter();
  // Stop writing and reading, release and close both endpoints.
  void shutDown();

  // Writes a frame and waits, without yielding, up to timeoutMs for its
  // reply. USBAckReceived is cleared and replies left over from earlier
  // exchanges are drained first, so a late reply is never taken for this
  // one's. The reply is also left in RxBuf with USBAckReceived set.
  std::optional<Frame8> exchange(const Frame8& frame, std::int64_t timeoutMs = kReplyTimeoutMs);

  // The one report of an adapter time-out: sets USBFailed, then shows
  // kCheckCableMessage, unless such a box is open already (a timer that
  // fires under it and times out too only sets USBFailed).
  void reportTimeout();

  Frame8 RxBuf{};
  platform::UsbEndpoint* Endpoint1() { return endpoint1_.get(); }
  platform::UsbEndpoint* Endpoint2() { return endpoint2_.get(); }

  // Receives the status of every adapter call; reports nothing.
  static void ShowError(std::int32_t) {}

 private:
  void closeEndpoints();

  Globals& g_;
  platform::Platform& p_;
  std::unique_ptr<platform::UsbEndpoint> endpoint1_, endpoint2_;
  bool opened_ = false;
  bool timeoutBoxOpen_ = false;
};

}  // namespace quillet
