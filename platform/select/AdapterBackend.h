#pragma once
// Chooses the USB adapter backend the program's main hands to the Platform.
// A library of its own because it sees both the simulator and libusb, which
// know nothing of each other.
#include <memory>

#include "platform/base/Clock.h"
#include "platform/base/Settings.h"
#include "platform/base/UsbEndpoint.h"

namespace platform {

// By QUILLET_ADAPTER: "sim" the simulated adapter, configured from
// QUILLET_SIM_TRACE and QUILLET_SIM_CONFIG and keeping no frame records
// (the trace is the record of a running program); "usb", empty or unset libusb
// (which reads the settings at each enumerate and open); "none" no adapter,
// returned as nullptr (Platform::usb's "no adapter link at all"). Any other
// value is reported on stderr and gives no adapter. The clock and settings
// must outlive the backend.
std::unique_ptr<UsbBackend> makeAdapterBackend(Clock& clock, const Settings& settings);

}  // namespace platform
