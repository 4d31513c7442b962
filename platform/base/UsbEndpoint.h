#pragma once
// One pipe object of the USB SPI adapter link. The main window holds two:
// the reader on pipe 0x81 and the writer on pipe 0x02. Every call that can
// fail returns a status, 0 for success; the caller hands it to ShowError.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

using Frame8 = std::array<std::uint8_t, 8>;

// The device-interface string by which adapters are enumerated.
inline constexpr const char* kAdapterInterfaceId = "{4B322AC1-ECA3-46d6-8783-4640FE49B4B3}";
inline constexpr std::uint8_t kReplyPipe = 0x81;
inline constexpr std::uint8_t kFramePipe = 0x02;

class UsbEndpoint {
 public:
  virtual ~UsbEndpoint() = default;
  // Number of adapters that offer the interface; less than 1 means none.
  virtual std::int32_t enumerate(const std::string& interfaceId) = 0;
  virtual std::int32_t open(int deviceIndex) = 0;
  // Set-up, in the order the pipe set-up calls them.
  virtual std::int32_t setConfiguration(int configIndex, int interfaceIndex, int maxTransferSize) = 0;
  virtual std::int32_t setInterface(int alternateSetting) = 0;
  virtual std::int32_t bind(std::uint8_t pipe) = 0;
  virtual std::int32_t resetPipe() = 0;
  virtual std::int32_t startReading(int bufferSize, int bufferCount, int maxErrors) = 0;
  virtual std::int32_t startWriting(int bufferSize, int bufferCount, int maxErrors, int writeStatus) = 0;
  virtual std::int32_t write(const Frame8& frame, int userValue) = 0;
  // Non-blocking: 0 once a whole 8-byte reply is in `reply`, non-zero when
  // none is waiting.
  virtual std::int32_t read(Frame8& reply) = 0;
  virtual void stopWriting() = 0;
  virtual void stopReading() = 0;
  virtual void unbind() = 0;
  virtual std::int32_t releaseDevice() = 0;
  virtual void close() = 0;
};

// Makes a fresh endpoint object, as creating a new COM object did.
class UsbBackend {
 public:
  virtual ~UsbBackend() = default;
  virtual std::unique_ptr<UsbEndpoint> createEndpoint() = 0;
};

// Status values the backends use beyond 0.
inline constexpr std::int32_t kStatusNoData = 1;
inline constexpr std::int32_t kStatusNotOpen = 2;
inline constexpr std::int32_t kStatusFailed = 3;
// The adapter is gone (unplugged): nothing will answer until it is opened
// again, so a caller waiting for a reply can stop at once.
inline constexpr std::int32_t kStatusNoDevice = 4;

// What every endpoint backend keeps alike: whether it is open, the pipe it
// is bound to, and whether reading or writing has started on it. A write
// needs the frame pipe started, a read the reply pipe.
struct UsbPipeState {
  bool open = false;
  std::uint8_t pipe = 0;  // 0: not bound
  bool started = false;

  std::int32_t openStatus() const { return open ? 0 : kStatusNotOpen; }
  std::int32_t bind(std::uint8_t p) {
    if (!open) return kStatusNotOpen;
    if (p != kReplyPipe && p != kFramePipe) return kStatusFailed;
    pipe = p;
    return 0;
  }
  std::int32_t boundStatus() const { return !open ? kStatusNotOpen : pipe == 0 ? kStatusFailed : 0; }
  std::int32_t start(std::uint8_t p) {
    if (!open) return kStatusNotOpen;
    if (pipe != p) return kStatusFailed;
    started = true;
    return 0;
  }
  std::int32_t readyFor(std::uint8_t p) const {
    if (!open) return kStatusNotOpen;
    return pipe == p && started ? 0 : kStatusFailed;
  }
  void unbind() { pipe = 0, started = false; }
};

}  // namespace platform
