/*
 * Sorts a frame into a PSPI exchange, a command, a firmware-update request or a transfer; the
 * first rule that matches wins.
 */
#include "sim/adapter/FrameClass.h"

namespace sim {

FrameClass classifyFrame(const platform::Frame8& f) {
  if (f[1] == 4 && (f[0] & 0x7F) == 0x08 && f[6] == 0) return {FrameKind::Pspi};
  if (frameLength(f) == 0) return {FrameKind::Command, f[1]};
  if ((f[1] & 0x07) == 7) return {FrameKind::FirmwareUpdate};
  return {FrameKind::Transfer};
}

}  // namespace sim
