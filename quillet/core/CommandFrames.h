#pragma once
// The adapter's command frames: the code in byte 1 and each command's
// bytes, as the adapter firmware accepts them. Pure functions; a frame whose
// field would not fit its byte (a list with no entry chosen, index -1, or a
// value past 255) is not built, so no wrapped value ever reaches the adapter.
#include <cstdint>
#include <optional>

#include "platform/base/UsbEndpoint.h"

namespace quillet {

using platform::Frame8;

// Byte 1 of a command frame. DeviceWatchdog and Pspi share code 4: a PSPI
// frame carries 0x08 (or 0x88) in byte 0 and 0 in byte 6, a device watchdog
// frame 0 in byte 0 and its device (1 Strand, 2 PelmarC) in byte 6.
enum class AdapterCommand : std::uint8_t {
  DeviceWatchdog = 4,
  Pspi = 4,
  ReadRstInt = 5,
  TestModeEntry = 13,
  CorvinWatchdog = 21,
  HalderWatchdog = 22,
  Trimming = 37,
  WatchdogCurrent = 69,
};

// A watchdog start: the list indexes of the panel's mode (sent as 8 + mode)
// and period lists.
struct WatchdogStart {
  int mode;
  int period;
};

// A watchdog-current start: TH in ms and the list index of TL.
struct WatchdogCurrentOn {
  int thMs;
  int tlCode;
};

// Corvin watchdog (21): a start when `start` is given, else a stop (bytes 3
// and 4 zero). `trigger` puts 0x80 into byte 0.
std::optional<Frame8> corvinWatchdogFrame(bool trigger, const std::optional<WatchdogStart>& start);
// Halder watchdog (22), the same without the trigger.
std::optional<Frame8> halderWatchdogFrame(const std::optional<WatchdogStart>& start);
// Corvin watchdog current (69): on when `on` is given (byte 3 = 0x10, byte 5
// TH, byte 6 TL), else off.
std::optional<Frame8> watchdogCurrentFrame(bool trigger, const std::optional<WatchdogCurrentOn>& on);
// Strand watchdog refresh (4, device 1): byte 3 the on flag, byte 4 the
// refresh word 0xB0 + the data nibble, byte 5 the period in 2 ms units.
std::optional<Frame8> strandWatchdogFrame(int on, int dataBits, int period);
// PelmarC watchdog refresh (4, device 2): byte 3 = 2 x on, byte 4 the word
// 0x03 ("Normal Mode + Watch-Dog Clear"), byte 5 the period in 2 ms units.
std::optional<Frame8> pelmarcWatchdogFrame(int on, int period);
// Reset/interrupt query (5).
Frame8 readRstIntFrame();
// Test-mode entry (13) with the guard byte in byte 2.
Frame8 testModeFrame(std::uint8_t guard);
// Trimming (37): the two trimming bytes and the TXD-low time setting.
std::optional<Frame8> trimmingFrame(int first, int second, int txdLow);
// PSPI exchange (4): byte 0 = 0x08, 0x88 while the extra pin Control3 is
// high; byte 2 the mode byte, byte 3 the data byte.
std::optional<Frame8> pspiFrame(bool control3, int modeByte, int dataByte);

// Byte 3 of the reset/interrupt reply: bit 0 = reset seen, bit 1 = the
// interrupt line's level (active low).
struct RstIntLines {
  bool rstDetected;
  bool intDetected;
};
RstIntLines decodeRstInt(std::uint8_t status);

}  // namespace quillet
