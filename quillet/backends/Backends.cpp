/*
 * Reads QUILLET_ADAPTER and QUILLET_LPT at each call and builds the backends they name: the real
 * libusb or ppdev backend by default, a simulator for "sim", and nullptr for "none" or any unknown
 * value. Unknown values are also reported on stderr.
 */
#include "quillet/backends/Backends.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/libusb/LibusbBackend.h"
#include "platform/ppdev/PpdevPort.h"
#include "sim/adapter/SimAdapter.h"
#include "sim/port/SimPort.h"

namespace quillet {

namespace {
// An unset variable reads as the empty string, so unset and empty choose alike.
std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}
}  // namespace

std::unique_ptr<platform::UsbBackend> makeAdapterBackend(platform::Clock& clock, const platform::Settings& settings) {
  const std::string choice = variable("QUILLET_ADAPTER");
  if (choice.empty() || choice == "usb") return std::make_unique<platform::LibusbBackend>(settings);
  if (choice == "sim") {
    auto adapter = std::make_shared<sim::SimAdapter>(clock);
    adapter->record = false;
    // The test-mode key comes from the settings and is set before configureFromEnvironment runs,
    // as is record.
    adapter->behaviour.testModeKey = platform::testModeKey(settings);
    adapter->configureFromEnvironment();
    return std::make_unique<sim::SimUsbBackend>(adapter);
  }
  // The message prints the copied string, so it never depends on the raw getenv pointer.
  if (choice != "none") std::fprintf(stderr, "QUILLET_ADAPTER: unknown value \"%s\"; no adapter\n", choice.c_str());
  return nullptr;
}

std::unique_ptr<platform::PortIo> makePortIo() {
  const std::string choice = variable("QUILLET_LPT");
  if (choice.empty() || choice == "ppdev") return std::make_unique<platform::PpdevPort>();
  if (choice == "sim") return sim::SimPort::fromEnvironment();
  if (choice != "none") std::fprintf(stderr, "QUILLET_LPT: unknown value \"%s\"; no parallel port\n", choice.c_str());
  return nullptr;
}

}  // namespace quillet
