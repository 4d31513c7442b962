/*
 * Reads QUILLET_ADAPTER at each call and builds the USB backend it names: libusb when unset, empty
 * or "usb", the simulator wrapped in its USB backend for "sim", otherwise nullptr.
 */
#include "platform/select/AdapterBackend.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/libusb/LibusbBackend.h"
#include "sim/adapter/SimAdapter.h"

namespace platform {

std::unique_ptr<UsbBackend> makeAdapterBackend(Clock& clock, const Settings& settings) {
  const char* env = std::getenv("QUILLET_ADAPTER");
  const std::string choice = env ? env : "";
  if (choice.empty() || choice == "usb") return std::make_unique<LibusbBackend>(settings);
  if (choice == "sim") {
    auto adapter = std::make_shared<sim::SimAdapter>(clock);
    adapter->record = false;
    adapter->configureFromEnvironment();
    return std::make_unique<sim::SimUsbBackend>(adapter);
  }
  // The choice is not empty here, so env is not null and can be printed.
  if (choice != "none") std::fprintf(stderr, "QUILLET_ADAPTER: unknown value \"%s\"; no adapter\n", env);
  return nullptr;
}

}  // namespace platform
