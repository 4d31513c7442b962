/*
 * Reads QUILLET_LPT at each call and builds the parallel-port backend it names: ppdev when unset,
 * empty or "ppdev", the simulated port for "sim", otherwise nullptr.
 */
#include "platform/select/PortSelect.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ppdev/PpdevPort.h"
#include "sim/port/SimPort.h"

namespace platform {

std::unique_ptr<PortIo> makePortIo() {
  const char* env = std::getenv("QUILLET_LPT");
  const std::string choice = env ? env : "";
  if (choice.empty() || choice == "ppdev") return std::make_unique<PpdevPort>();
  if (choice == "sim") return sim::SimPort::fromEnvironment();
  // "none" returns nullptr without a message.
  if (choice != "none") std::fprintf(stderr, "QUILLET_LPT: unknown value \"%s\"; no parallel port\n", env);
  return nullptr;
}

}  // namespace platform
