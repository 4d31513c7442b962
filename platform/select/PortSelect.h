#pragma once
// Chooses the parallel-port backend the program's main hands to the Platform.
#include <memory>

#include "platform/base/PortIo.h"

namespace platform {

// By QUILLET_LPT: "sim" the simulated port (configured from
// QUILLET_LPT_CONFIG, tracing to QUILLET_LPT_VCD); "ppdev", empty or unset
// Linux ppdev; "none" no port, returned as nullptr (Platform::port's "no
// parallel-port access"). Any other value is reported on stderr and gives no
// port.
std::unique_ptr<PortIo> makePortIo();

}  // namespace platform
