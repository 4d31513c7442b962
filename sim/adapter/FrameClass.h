#pragma once
// How the simulated adapter tells the frames it receives apart. The PC side
// fixes only the bytes; the rule below is the adapter's, applied in order:
//  1. byte 1 = 4, byte 0 AND 0x7F = 0x08 and byte 6 = 0: a PSPI exchange
//     (byte 0 may carry 0x80, the level of the extra pin Control3);
//  2. byte 0 bits 0-5 (the transfer length) = 0: a command, its code in byte 1;
//  3. anything else is an SPI transfer; a transfer whose mode (byte 1 bits
//     0-2) is 7 is the firmware-update request.
// Rule 1 is ambiguous: an 8-bit transfer of SPI type 5 (mode 4) at "4 MHz"
// with every polarity bit 0 and byte 6 = 0 has the same bytes, and the
// adapter takes it for a PSPI exchange.
#include <cstdint>

#include "platform/base/UsbEndpoint.h"

namespace sim {

enum class FrameKind { Pspi, Command, Transfer, FirmwareUpdate };

struct FrameClass {
  FrameKind kind;
  std::uint8_t code = 0;  // the command code (byte 1) of a Command; else 0

  bool operator==(const FrameClass&) const = default;
};

FrameClass classifyFrame(const platform::Frame8& frame);

// The transfer length carried in byte 0 bits 0-5.
inline int frameLength(const platform::Frame8& frame) { return frame[0] & 0x3F; }

}  // namespace sim
