/*
 * Builds Frame8 adapter command frames. commandFrame sets the trigger bit and the command code,
 * then fill writes each command's fields and refuses the whole frame when any field falls outside
 * 0 to 255. The public builders differ only in which bytes they fill and with what offsets, so
 * each derived value (8 + mode, 0xB0 + bits, 2 x on) is range-checked after its offset is added.
 */
#include "quillet/core/CommandFrames.h"

namespace quillet {

namespace {

std::optional<std::uint8_t> byteField(int value) {
  if (value < 0 || value > 0xFF) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

Frame8 commandFrame(AdapterCommand code, bool trigger = false) {
  Frame8 f{};
  f[0] = trigger ? 0x80 : 0x00;
  f[1] = static_cast<std::uint8_t>(code);
  return f;
}

// Fills the given bytes, or gives nothing when one of them does not fit.
std::optional<Frame8> fill(Frame8 f, std::initializer_list<std::pair<int, int>> bytes) {
  for (const auto& [index, value] : bytes) {
    const auto b = byteField(value);
    if (!b) return std::nullopt;
    f[index] = *b;
  }
  return f;
}

std::optional<Frame8> watchdogFrame(AdapterCommand code, bool trigger, const std::optional<WatchdogStart>& start) {
  const Frame8 f = commandFrame(code, trigger);
  if (!start) return f;
  // Negatives are refused before the offset, since 8 + mode would land in range for mode -1 to -8.
  // For example, mode 2 and period 5 give byte 3 = 10 and byte 4 = 5.
  if (start->mode < 0 || start->period < 0) return std::nullopt;
  return fill(f, {{3, 8 + start->mode}, {4, start->period}});
}

}  // namespace

std::optional<Frame8> corvinWatchdogFrame(bool trigger, const std::optional<WatchdogStart>& start) {
  return watchdogFrame(AdapterCommand::CorvinWatchdog, trigger, start);
}

std::optional<Frame8> halderWatchdogFrame(const std::optional<WatchdogStart>& start) {
  return watchdogFrame(AdapterCommand::HalderWatchdog, false, start);
}

std::optional<Frame8> watchdogCurrentFrame(bool trigger, const std::optional<WatchdogCurrentOn>& on) {
  const Frame8 f = commandFrame(AdapterCommand::WatchdogCurrent, trigger);
  if (!on) return f;
  return fill(f, {{3, 0x10}, {5, on->thMs}, {6, on->tlCode}});
}

std::optional<Frame8> strandWatchdogFrame(int on, int dataBits, int period) {
  // A negative dataBits is refused for the same reason; fill then caps it at 0x4F, e.g. 5 gives
  // byte 4 = 0xB5.
  if (dataBits < 0) return std::nullopt;
  return fill(commandFrame(AdapterCommand::DeviceWatchdog), {{3, on}, {4, 0xB0 + dataBits}, {5, period}, {6, 1}});
}

std::optional<Frame8> pelmarcWatchdogFrame(int on, int period) {
  if (on < 0) return std::nullopt;
  return fill(commandFrame(AdapterCommand::DeviceWatchdog), {{3, 2 * on}, {4, 0x03}, {5, period}, {6, 2}});
}

Frame8 readRstIntFrame() { return commandFrame(AdapterCommand::ReadRstInt); }

Frame8 testModeFrame(std::uint8_t guard) {
  Frame8 f = commandFrame(AdapterCommand::TestModeEntry);
  f[2] = guard;
  return f;
}

std::optional<Frame8> trimmingFrame(int first, int second, int txdLow) {
  return fill(commandFrame(AdapterCommand::Trimming), {{3, first}, {4, second}, {5, txdLow}});
}

std::optional<Frame8> pspiFrame(bool control3, int modeByte, int dataByte) {
  Frame8 f = commandFrame(AdapterCommand::Pspi, control3);
  // Set after the trigger bit, so byte 0 is 0x08, or 0x88 with Control3.
  f[0] |= 0x08;
  return fill(f, {{2, modeByte}, {3, dataByte}});
}

// Bit 1 is active low, so the interrupt reads as detected when that bit is clear: 0x01 gives both
// true, 0x02 gives both false.
RstIntLines decodeRstInt(std::uint8_t status) { return {(status & 0x01) != 0, (status & 0x02) == 0}; }

}  // namespace quillet
