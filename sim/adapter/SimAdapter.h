#pragma once
// The simulated USB SPI adapter. It answers synchronously: a frame written
// on pipe 0x02 queues its reply at once (or after a delay on the clock), and
// the reader endpoint's read on pipe 0x81 takes it. Every frame gets a reply
// unless told to drop it: a transfer is answered by the SPI device behind the
// adapter (reply bytes 3..7 in the frame's data layout), a command by its
// status in byte 3, a PSPI exchange by its scripted byte 3, and the
// firmware-update request once, after which the adapter leaves SPI mode: it
// writes the update-mode file (see SimState.h), stops enumerating and
// answers no frame.
//
// Tests set `behaviour` and read back the frames written, the endpoint calls
// made and the open handles. Each endpoint is named E1, E2, ... in creation
// order; calls() holds "E1 create", "E1 enumerate", "E1 open 0",
// "E1 setConfiguration 0 0 4096", "E1 setInterface 0", "E1 bind 0x81",
// "E1 resetPipe", "E1 startReading 8 3 5", "E2 startWriting 8 3 5 0",
// "E2 stopWriting", "E1 stopReading", "E1 unbind", "E1 releaseDevice",
// "E1 close"; writes and reads are not listed (see frames()).
//
// A write needs an open endpoint bound to pipe 0x02 that has started
// writing; a read one bound to 0x81 that has started reading; otherwise they
// return kStatusNotOpen or kStatusFailed.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/UsbEndpoint.h"
#include "sim/adapter/AdapterBehaviour.h"
#include "sim/adapter/CommandModel.h"

namespace sim {

class SimAdapter {
 public:
  explicit SimAdapter(platform::Clock& clock) : clock_(clock) {}

  AdapterBehaviour behaviour;
  std::string tracePath;  // the trace file; empty writes none
  // Keep frames() and calls(); a long run of the program keeps none.
  bool record = true;

  // Takes the trace file from QUILLET_SIM_TRACE and applies the file named
  // by QUILLET_SIM_CONFIG over `behaviour`, reporting what it cannot use on
  // stderr.
  void configureFromEnvironment();

  const std::vector<platform::Frame8>& frames() const { return frames_; }
  // Frames written so far, counted also when they are not recorded.
  std::uint64_t framesWritten() const { return framesWritten_; }
  const std::vector<std::string>& calls() const { return calls_; }
  int openHandles() const { return openHandles_; }
  // Replies queued and not yet read (delayed ones included).
  std::size_t pendingReplies() const { return pending_.size(); }

  // What the command frames have set: the watchdog refresh of each device,
  // the test mode (entered with the right guard byte) and the last
  // trimming bytes (first, second, TXD-low time). A command whose reply is
  // dropped has still been carried out.
  const AdapterWatchdogs& watchdogs() const { return watchdogs_; }
  bool inTestMode() const { return testMode_; }
  const std::optional<std::array<std::uint8_t, 3>>& trimming() const { return trimming_; }

 private:
  friend class SimEndpoint;
  struct Pending {
    platform::Frame8 reply;
    std::int64_t readyAtMs;  // 0: readable at once
  };

  bool present() const;
  void log(int endpoint, const std::string& call) {
    if (record) calls_.push_back("E" + std::to_string(endpoint) + " " + call);
  }
  void accept(const platform::Frame8& frame);
  // Carries out a command frame; false when the adapter ignores it.
  bool command(const platform::Frame8& frame, std::uint8_t& status);
  bool takeReply(platform::Frame8& reply);

  platform::Clock& clock_;
  std::vector<platform::Frame8> frames_;
  std::uint64_t framesWritten_ = 0;
  std::vector<std::string> calls_;
  std::deque<Pending> pending_;
  int openHandles_ = 0;
  int endpointsCreated_ = 0;
  bool leftSpiMode_ = false;  // after the firmware-update request, until the next open
  AdapterWatchdogs watchdogs_;
  bool testMode_ = false;
  std::optional<std::array<std::uint8_t, 3>> trimming_;
};

class SimUsbBackend final : public platform::UsbBackend {
 public:
  explicit SimUsbBackend(std::shared_ptr<SimAdapter> adapter) : adapter_(std::move(adapter)) {}
  std::unique_ptr<platform::UsbEndpoint> createEndpoint() override;
  SimAdapter& adapter() { return *adapter_; }

 private:
  std::shared_ptr<SimAdapter> adapter_;
};

// "W 08 70 00 05 00 00 00 00": a tag and the 8 bytes in upper-case hex.
std::string traceLine(char tag, const platform::Frame8& bytes);

}  // namespace sim
