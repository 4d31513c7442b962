/*
 * Drives the real adapter over libusb. LibusbLink holds the lazily made context and the one
 * claimed device handle, counted by the endpoints that opened it. Each LibusbEndpoint tracks its
 * own open, bound and started state in UsbPipeState and refuses transfers until that state fits.
 * The expected order is enumerate, open, setInterface, bind, resetPipe, startReading or
 * startWriting, then read or write, and finally close.
 */
#include "platform/libusb/LibusbBackend.h"

#include <libusb.h>

#include <cstdlib>

namespace platform {

namespace {
// A frame not taken within 100 ms counts as a failed write.
constexpr unsigned kWriteTimeoutMs = 100;
// A read only looks whether a reply is there; the callers poll.
constexpr unsigned kReadTimeoutMs = 1;
constexpr int kInterface = 0;

// At most four digits, so the value fits 16 bits. For example, "0a1" gives 10*16+1 = 161. Letters
// of either case are taken.
std::optional<std::uint16_t> parseHex16(const std::string& text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  std::uint16_t v = 0;
  for (char c : text) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return std::nullopt;
    v = static_cast<std::uint16_t>(v * 16 + d);
  }
  return v;
}
}  // namespace

// Only blanks and tabs around the whole text are trimmed. Text such as "1:2:3" fails because the
// product side "2:3" holds a colon, and an empty side fails as well.
std::optional<UsbId> parseUsbId(const std::string& text) {
  const auto b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return std::nullopt;
  const std::string t = text.substr(b, text.find_last_not_of(" \t") - b + 1);
  const auto colon = t.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const auto vendor = parseHex16(t.substr(0, colon));
  const auto product = parseHex16(t.substr(colon + 1));
  if (!vendor || !product) return std::nullopt;
  return UsbId{*vendor, *product};
}

std::optional<UsbId> adapterUsbId(const Settings& settings) {
  // A set but invalid variable gives nullopt and does not fall back to the setting.
  if (const char* env = std::getenv("QUILLET_USB_ID"); env && *env) return parseUsbId(env);
  return parseUsbId(settings.value(kSettingUsbId));
}

// The libusb context and the one device handle the endpoints share.
class LibusbLink {
 public:
  explicit LibusbLink(const Settings& settings) : settings_(settings) {}
  ~LibusbLink() {
    if (handle_) closeHandle();
    if (ctx_) libusb_exit(ctx_);
  }

  // Rescans the bus and rereads the id on every call. It gives 0 when there is no id or libusb
  // could not start.
  int count() {
    int n = 0;
    forEachMatch([&](libusb_device*) { ++n; return false; });
    return n;
  }

  // While a handle is held, only the same index shares it, adding a user. Otherwise it opens the
  // index-th match. Returning true stops the scan even when that device fails to open or claim, so
  // the next match is never tried. An index past the matches, or a negative one, leaves no handle
  // and gives false.
  bool acquire(int index) {
    if (handle_) {
      if (index != openIndex_) return false;
      ++users_;
      return true;
    }
    int seen = 0;
    forEachMatch([&](libusb_device* dev) {
      if (seen++ != index) return false;
      libusb_device_handle* h = nullptr;
      if (libusb_open(dev, &h) != 0) return true;
      libusb_set_auto_detach_kernel_driver(h, 1);
      if (libusb_claim_interface(h, kInterface) != 0) {
        libusb_close(h);
        return true;
      }
      handle_ = h;
      return true;
    });
    if (!handle_) return false;
    openIndex_ = index;
    users_ = 1;
    return true;
  }

  void release() {
    // Once the count reaches zero the handle is gone, so further calls do nothing.
    if (handle_ && --users_ == 0) closeHandle();
  }

  libusb_device_handle* handle() const { return handle_; }

 private:
  // Calls `visit` on each device with the adapter's id until it returns true.
  template <typename Visit>
  void forEachMatch(Visit visit) {
    // The id is read at each scan, so a changed environment or setting applies at the next
    // enumerate or open.
    const auto id = adapterUsbId(settings_);
    if (!id || !context()) return;
    libusb_device** list = nullptr;
    const ssize_t n = libusb_get_device_list(ctx_, &list);
    for (ssize_t i = 0; i < n; ++i) {
      libusb_device_descriptor d{};
      if (libusb_get_device_descriptor(list[i], &d) != 0) continue;
      if (d.idVendor == id->vendor && d.idProduct == id->product && visit(list[i])) break;
    }
    // The list's references are dropped, and an opened handle keeps its own reference to its
    // device.
    if (list) libusb_free_device_list(list, 1);
  }

  libusb_context* context() {
    // libusb_init is tried only once. After a failure every scan finds nothing.
    if (!ctx_ && !initFailed_ && libusb_init(&ctx_) != 0) {
      ctx_ = nullptr;
      initFailed_ = true;
    }
    return ctx_;
  }

  void closeHandle() {
    // The interface is given back before the handle closes.
    libusb_release_interface(handle_, kInterface);
    libusb_close(handle_);
    handle_ = nullptr;
  }

  const Settings& settings_;
  libusb_context* ctx_ = nullptr;
  bool initFailed_ = false;
  libusb_device_handle* handle_ = nullptr;
  int openIndex_ = 0;
  // The number of endpoints that opened through this link.
  int users_ = 0;
};

namespace {

class LibusbEndpoint final : public UsbEndpoint {
 public:
  explicit LibusbEndpoint(std::shared_ptr<LibusbLink> link) : link_(std::move(link)) {}
  ~LibusbEndpoint() override { close(); }

  std::int32_t enumerate(const std::string& interfaceId) override {
    // Any other interface id reports no adapters.
    return interfaceId == kAdapterInterfaceId ? link_->count() : 0;
  }
  std::int32_t open(int deviceIndex) override {
    // A second open of the same endpoint takes no extra user count, so one close balances it.
    if (state_.open) return 0;
    state_.open = link_->acquire(deviceIndex);
    return state_.open ? 0 : kStatusFailed;
  }
  // The device has one configuration, in force once the interface is claimed.
  std::int32_t setConfiguration(int, int, int) override { return state_.openStatus(); }
  std::int32_t setInterface(int alternateSetting) override {
    if (const auto s = state_.openStatus(); s != 0) return s;
    return libusb_set_interface_alt_setting(link_->handle(), kInterface, alternateSetting) == 0 ? 0 : kStatusFailed;
  }
  std::int32_t bind(std::uint8_t pipe) override { return state_.bind(pipe); }
  std::int32_t resetPipe() override {
    if (const auto s = state_.boundStatus(); s != 0) return s;
    // Clears a halt on whichever pipe is bound, 0x81 or 0x02.
    return libusb_clear_halt(link_->handle(), state_.pipe) == 0 ? 0 : kStatusFailed;
  }
  // The sizes are ignored. The call only checks that the reply pipe is bound, so calling it on the
  // writer endpoint gives kStatusFailed.
  std::int32_t startReading(int, int, int) override { return state_.start(kReplyPipe); }
  std::int32_t startWriting(int, int, int, int) override { return state_.start(kFramePipe); }
  std::int32_t write(const Frame8& frame, int) override {
    if (const auto s = state_.readyFor(kFramePipe); s != 0) return s;
    // A copy is made because libusb takes a writable buffer.
    Frame8 out = frame;
    int sent = 0;
    const int r = libusb_bulk_transfer(link_->handle(), kFramePipe, out.data(), static_cast<int>(out.size()), &sent,
                                       kWriteTimeoutMs);
    if (r == LIBUSB_ERROR_NO_DEVICE) return kStatusNoDevice;
    // A short send counts as a failure.
    return r == 0 && sent == static_cast<int>(out.size()) ? 0 : kStatusFailed;
  }
  std::int32_t read(Frame8& reply) override {
    if (const auto s = state_.readyFor(kReplyPipe); s != 0) return s;
    Frame8 in{};
    int got = 0;
    const int r = libusb_bulk_transfer(link_->handle(), kReplyPipe, in.data(), static_cast<int>(in.size()), &got,
                                       kReadTimeoutMs);
    // A reply that completes just as the time-out strikes still counts.
    if (got == static_cast<int>(in.size())) {
      reply = in;
      return 0;
    }
    if (r == LIBUSB_ERROR_NO_DEVICE) return kStatusNoDevice;
    // Only a time-out with nothing received means no reply. Bytes of a partial reply are dropped
    // and reported as a failure.
    return r == LIBUSB_ERROR_TIMEOUT && got == 0 ? kStatusNoData : kStatusFailed;
  }
  // Both stops clear the same flag, and the pipe stays bound.
  void stopWriting() override { state_.started = false; }
  void stopReading() override { state_.started = false; }
  void unbind() override { state_.unbind(); }
  // The handle is given back by close.
  std::int32_t releaseDevice() override { return state_.openStatus(); }
  // Gives back the link's user only if this endpoint held one, then resets to closed and unbound.
  // A repeated close, including the one from the destructor, does nothing more.
  void close() override {
    if (state_.open) link_->release();
    state_ = {};
  }

 private:
  std::shared_ptr<LibusbLink> link_;
  UsbPipeState state_;
};

}  // namespace

// Every endpoint shares this link through shared_ptr, so the link lives until the backend and all
// its endpoints are gone.
LibusbBackend::LibusbBackend(const Settings& settings) : link_(std::make_shared<LibusbLink>(settings)) {}
LibusbBackend::~LibusbBackend() = default;

std::unique_ptr<UsbEndpoint> LibusbBackend::createEndpoint() { return std::make_unique<LibusbEndpoint>(link_); }

}  // namespace platform
