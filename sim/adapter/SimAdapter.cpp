/*
 * Frame handling of the simulated adapter and the USB endpoint that drives it. SimEndpoint checks
 * its own pipe state, then hands each written frame to SimAdapter::accept, which classifies the
 * frame, carries out a command or asks the SPI device, and queues a Pending reply; a read takes
 * replies from that queue through takeReply. Every endpoint made by one SimUsbBackend shares one
 * SimAdapter, so the call log, the open-handle count and the pending replies span all its
 * endpoints.
 */
#include "sim/adapter/SimAdapter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sim/adapter/FrameClass.h"
#include "sim/common/SimState.h"

namespace sim {

using platform::Frame8;
using platform::kStatusFailed;
using platform::kStatusNoData;

// Each byte is split into its two nibbles, and each nibble is looked up in kHex, so 0x7A becomes "
// 7A".
std::string traceLine(char tag, const Frame8& bytes) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string line(1, tag);
  for (std::uint8_t b : bytes) {
    line += ' ';
    line += kHex[b >> 4];
    line += kHex[b & 0x0F];
  }
  return line;
}

// An unset QUILLET_SIM_TRACE leaves tracePath empty, which writes no trace. Each problem returned
// by applyAdapterConfig is printed on its own line.
void SimAdapter::configureFromEnvironment() {
  const char* trace = std::getenv("QUILLET_SIM_TRACE");
  tracePath = trace ? trace : "";
  for (const auto& problem : applyAdapterConfig(readKeyValueFileFromEnv("QUILLET_SIM_CONFIG"), behaviour))
    std::fprintf(stderr, "QUILLET_SIM_CONFIG: %s\n", problem.c_str());
}

// Update mode is read through adapterInUpdateMode on each call, so a firmware-update request made
// by another process also hides the adapter.
bool SimAdapter::present() const { return !behaviour.absent && !adapterInUpdateMode(); }

void SimAdapter::accept(const Frame8& frame) {
  // Counting, recording and tracing come before the leftSpiMode_ check, so frames written after
  // the firmware-update request are still seen but get no reply.
  ++framesWritten_;
  if (record) frames_.push_back(frame);
  if (!tracePath.empty()) appendLine(tracePath, traceLine('W', frame));
  if (leftSpiMode_) return;

  const FrameClass kind = classifyFrame(frame);
  Frame8 reply{};
  bool drop = false;
  std::int64_t delayMs = 0;
  // Drop is OR-ed in, so a command already refused by command() stays dropped. The delay is set
  // only when the code has an entry.
  const auto byCode = [&](std::uint8_t code) {
    drop = drop || behaviour.dropCommands.count(code) != 0;
    if (const auto it = behaviour.commandDelayMs.find(code); it != behaviour.commandDelayMs.end()) delayMs = it->second;
  };
  switch (kind.kind) {
    case FrameKind::Pspi:
      // With a tessel model, bytes 2 and 3 go to it; otherwise the fixed pspiReply answers. Byte 1
      // of a PSPI frame is always 4, so byCode applies command code 4's drop and delay settings
      // here.
      reply[3] = behaviour.tessel ? behaviour.tessel->exchange(frame[2], frame[3]) : behaviour.pspiReply;
      byCode(frame[1]);
      break;
    case FrameKind::Command:
      // The configured status is placed first so that command() can still replace it; for code 5,
      // a queued rstIntReplies entry replaces it.
      if (const auto it = behaviour.commandStatus.find(kind.code); it != behaviour.commandStatus.end())
        reply[3] = it->second;
      drop = !command(frame, reply[3]);
      byCode(kind.code);
      break;
    case FrameKind::Transfer: {
      // Byte 0 can give up to 63 bits, but the device sees at most 40. A length of 0 never reaches
      // this case, because such a frame is a Command.
      const int bits = std::min(frameLength(frame), kMaxWordBits);
      DataBytes sent;
      // Frame bytes 3..7 become the device's five data bytes, and the device's answer goes back
      // into the same positions of the reply.
      std::memcpy(sent.data(), &frame[3], sent.size());
      const DataBytes got = behaviour.device->exchange(bits, sent);
      std::memcpy(&reply[3], got.data(), got.size());
      drop = behaviour.dropTransfers;
      delayMs = behaviour.transferDelayMs;
      break;
    }
    case FrameKind::FirmwareUpdate:
      // The reply is the adapter's last word in SPI mode.
      leftSpiMode_ = true;
      // Writing the update-mode marker makes present() false for every endpoint, including those
      // in other processes that share the state directory.
      setAdapterUpdateMode(true);
      drop = behaviour.dropTransfers;
      delayMs = behaviour.transferDelayMs;
      break;
  }
  // A readyAtMs of 0 means readable at once. For example, a 50 ms delay at clock 1000 stores 1050.
  if (!drop) pending_.push_back({reply, delayMs > 0 ? clock_.nowMs() + delayMs : 0});
}

// Returns false only for code 13 without a configured key or with a different byte 2; accept then
// drops the reply. Every other code, known or not, is acknowledged.
bool SimAdapter::command(const Frame8& f, std::uint8_t& status) {
  switch (f[1]) {
    case 4:  // a device watchdog: byte 6 names the device
      // Byte 6 selects the device: 1 is strand and 2 is pelmarc. Any other value changes no
      // watchdog.
      if (f[6] == 1) watchdogs_.strand = {f[3] != 0, 0, f[5], f[4]};
      if (f[6] == 2) watchdogs_.pelmarc = {f[3] != 0, 0, f[5], f[4]};
      break;
    case 5:
      if (!behaviour.rstIntReplies.empty()) {
        status = behaviour.rstIntReplies.front();
        behaviour.rstIntReplies.pop_front();
      }
      break;
    case 13:
      if (!behaviour.testModeKey || f[2] != *behaviour.testModeKey) return false;
      testMode_ = true;
      break;
    case 21:
      watchdogs_.corvin = {f[3] != 0, f[3], f[4], 0};
      break;
    case 22:
      watchdogs_.halder = {f[3] != 0, f[3], f[4], 0};
      break;
    case 37:
      trimming_ = std::array<std::uint8_t, 3>{f[3], f[4], f[5]};
      break;
    case 69:
      watchdogs_.current = {f[3] != 0, f[5], f[6]};
      break;
    default:
      break;
  }
  return true;
}

// Replies leave strictly in order: a delayed reply at the front holds back the replies behind it,
// even those already due.
bool SimAdapter::takeReply(Frame8& reply) {
  if (pending_.empty()) return false;
  // Only a delayed reply reads the clock, so undelayed exchanges leave a
  // fake clock's readings to the code under test.
  if (const std::int64_t at = pending_.front().readyAtMs; at > 0 && clock_.nowMs() < at) return false;
  reply = pending_.front().reply;
  pending_.pop_front();
  if (!tracePath.empty()) appendLine(tracePath, traceLine('R', reply));
  return true;
}

// The id comes from the adapter's shared counter, so the log names endpoints E1, E2, ... in
// creation order. Pipe state belongs to each endpoint, while the open-handle count lives on the
// adapter.
class SimEndpoint final : public platform::UsbEndpoint {
 public:
  explicit SimEndpoint(std::shared_ptr<SimAdapter> adapter)
      : a_(std::move(adapter)), id_(++a_->endpointsCreated_) {
    a_->log(id_, "create");
  }
  ~SimEndpoint() override {
    // Only a still-open endpoint gives back its handle, so close followed by destruction counts
    // once.
    if (state_.open) --a_->openHandles_;
  }

  std::int32_t enumerate(const std::string& interfaceId) override {
    a_->log(id_, "enumerate");
    // Reports one device, and only for the adapter's interface id while the adapter is present.
    return interfaceId == platform::kAdapterInterfaceId && a_->present() ? 1 : 0;
  }
  std::int32_t open(int deviceIndex) override {
    a_->log(id_, "open " + std::to_string(deviceIndex));
    // Opening an endpoint that is already open succeeds without counting another handle.
    if (state_.open) return 0;
    if (deviceIndex != 0 || !a_->present() || a_->behaviour.openFails) return kStatusFailed;
    state_.open = true;
    ++a_->openHandles_;
    // Open succeeds only when present() holds, meaning update mode has been cleared; the adapter
    // then answers frames again.
    a_->leftSpiMode_ = false;
    return 0;
  }
  std::int32_t setConfiguration(int configIndex, int interfaceIndex, int maxTransferSize) override {
    a_->log(id_, "setConfiguration " + numbers({configIndex, interfaceIndex, maxTransferSize}));
    return state_.openStatus();
  }
  std::int32_t setInterface(int alternateSetting) override {
    a_->log(id_, "setInterface " + numbers({alternateSetting}));
    return state_.openStatus();
  }
  std::int32_t bind(std::uint8_t pipe) override {
    char text[16];
    std::snprintf(text, sizeof text, "bind 0x%02x", pipe);
    a_->log(id_, text);
    return state_.bind(pipe);
  }
  std::int32_t resetPipe() override {
    a_->log(id_, "resetPipe");
    return state_.boundStatus();
  }
  std::int32_t startReading(int bufferSize, int bufferCount, int maxErrors) override {
    a_->log(id_, "startReading " + numbers({bufferSize, bufferCount, maxErrors}));
    return state_.start(platform::kReplyPipe);
  }
  std::int32_t startWriting(int bufferSize, int bufferCount, int maxErrors, int writeStatus) override {
    a_->log(id_, "startWriting " + numbers({bufferSize, bufferCount, maxErrors, writeStatus}));
    return state_.start(platform::kFramePipe);
  }
  // The int argument is ignored. A frame is accepted only once the frame pipe is bound and
  // started.
  std::int32_t write(const Frame8& frame, int) override {
    if (const auto s = state_.readyFor(platform::kFramePipe); s != 0) return s;
    a_->accept(frame);
    return 0;
  }
  std::int32_t read(Frame8& reply) override {
    if (const auto s = state_.readyFor(platform::kReplyPipe); s != 0) return s;
    // An empty queue, or a front reply whose delay has not yet run out, gives kStatusNoData.
    return a_->takeReply(reply) ? 0 : kStatusNoData;
  }
  void stopWriting() override {
    a_->log(id_, "stopWriting");
    // Stopping either direction clears the same started flag.
    state_.started = false;
  }
  void stopReading() override {
    a_->log(id_, "stopReading");
    state_.started = false;
  }
  void unbind() override {
    a_->log(id_, "unbind");
    state_.unbind();
  }
  std::int32_t releaseDevice() override {
    a_->log(id_, "releaseDevice");
    return state_.openStatus();
  }
  void close() override {
    a_->log(id_, "close");
    if (state_.open) --a_->openHandles_;
    // All pipe state is reset, so reuse needs open, bind and start again.
    state_ = {};
  }

 private:
  // Joins the values with single spaces; for example, {0, 0, 4096} gives "0 0 4096".
  static std::string numbers(std::initializer_list<int> values) {
    std::string text;
    for (int v : values) text += (text.empty() ? "" : " ") + std::to_string(v);
    return text;
  }

  std::shared_ptr<SimAdapter> a_;
  int id_;
  platform::UsbPipeState state_;
};

std::unique_ptr<platform::UsbEndpoint> SimUsbBackend::createEndpoint() {
  return std::make_unique<SimEndpoint>(adapter_);
}

}  // namespace sim
