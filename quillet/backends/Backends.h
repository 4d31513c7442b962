#pragma once
// The choice of Quillet's USB adapter and parallel-port backends, made where
// the program starts. It sees the simulators and the real backends alike,
// which know nothing of each other, so it lives beside the program rather
// than in platform/.
#include <memory>

#include "platform/base/Clock.h"
#include "platform/base/PortIo.h"
#include "platform/base/Settings.h"
#include "platform/base/UsbEndpoint.h"

namespace quillet {

// By QUILLET_ADAPTER: "sim" the simulated adapter, configured from
// QUILLET_SIM_TRACE and QUILLET_SIM_CONFIG and keeping no frame records
// (the trace is the record of a running program); "usb", empty or unset libusb
// (which reads the settings at each enumerate and open); "none" no adapter,
// returned as nullptr (Platform::usb's "no adapter link at all"). Any other
// value is reported on stderr and gives no adapter. The clock and settings
// must outlive the backend.
std::unique_ptr<platform::UsbBackend> makeAdapterBackend(platform::Clock& clock, const platform::Settings& settings);

// By QUILLET_LPT: "sim" the simulated port (configured from
// QUILLET_LPT_CONFIG, tracing to QUILLET_LPT_VCD); "ppdev", empty or unset
// Linux ppdev; "none" no port, returned as nullptr (Platform::port's "no
// parallel-port access"). Any other value is reported on stderr and gives no
// port.
std::unique_ptr<platform::PortIo> makePortIo();

}  // namespace quillet
