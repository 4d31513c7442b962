#pragma once
// The real adapter over libusb: bulk pipes 0x81 (replies) and 0x02 (frames)
// on interface 0 of the device whose vendor and product id come from
// QUILLET_USB_ID, else the setting "usb/id"; with neither there is no
// adapter. Both endpoint objects of one start share one device handle
// (counted): the first open claims the interface, the last close gives it
// back. A device that cannot be opened or claimed (no permission, taken by
// another program) is a failed open. Nothing here throws or prints.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Settings.h"
#include "platform/base/UsbEndpoint.h"

namespace platform {

struct UsbId {
  std::uint16_t vendor = 0;
  std::uint16_t product = 0;
  bool operator==(const UsbId&) const = default;
};

// "vvvv:pppp", one to four hex digits each side, blanks around allowed.
std::optional<UsbId> parseUsbId(const std::string& text);
// QUILLET_USB_ID when set and not empty (an invalid one names no device),
// else the setting kSettingUsbId.
std::optional<UsbId> adapterUsbId(const Settings& settings);

class LibusbLink;

class LibusbBackend final : public UsbBackend {
 public:
  // The settings are read at every enumerate and open, and must outlive
  // the backend and its endpoints.
  explicit LibusbBackend(const Settings& settings);
  ~LibusbBackend() override;
  std::unique_ptr<UsbEndpoint> createEndpoint() override;

 private:
  std::shared_ptr<LibusbLink> link_;
};

}  // namespace platform
