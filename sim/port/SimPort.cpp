/*
 * Simulates one parallel port for platform::PortIo: writes to the data and control registers set
 * connector pins, the attached device sees the new levels and drives status pins, and status reads
 * decode those pins. Every call advances a microsecond clock and is logged when the configuration
 * keeps the log, and pin changes from writes go to the VCD trace. Configuration keys are checked
 * one by one, and a bad value leaves the previous setting.
 */
#include "sim/port/SimPort.h"

#include "sim/port/ClockedHalderDevice.h"

#include <cstdio>
#include <cstdlib>

namespace sim {

namespace {

// Control bits 0, 1 and 3 drive pins 1, 14 and 17 inverted; bit 2 drives pin 16.
constexpr std::array<int, 4> kControlPins{1, 14, 16, 17};
// A pin's level is its control bit XOR this flag, so control 0 leaves pins 1, 14 and 17 high and
// pin 16 low.
constexpr std::array<bool, 4> kControlInverted{true, true, false, true};
// Status bits 3 to 7 read pins 15, 13, 12, 10 and 11; bit 7 reads inverted.
constexpr int kFirstStatusBit = 3;
constexpr int kInvertedStatusBit = 7;

// Accepts a decimal pin from 1 to 17 with nothing after the digits; on failure pin is left
// unchanged.
bool parsePin(const std::string& text, int& pin) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end || v < kFirstPin || v > kLastPin) return false;
  pin = static_cast<int>(v);
  return true;
}

void bad(const KeyValue& kv) {
  std::fprintf(stderr, "QUILLET_LPT_CONFIG line %d: bad value for %s: %s\n", kv.line, kv.key.c_str(),
               kv.value.c_str());
}

}  // namespace

void applySimPortKeys(const std::vector<KeyValue>& keys, SimPortConfig& c) {
  for (const auto& kv : keys) {
    unsigned long hex = 0;
    int pin = 0;
    // Key "lpt2" gives index 1; addresses above 0x7FFF are stored as negative 16-bit values.
    if (kv.key == "lpt1" || kv.key == "lpt2" || kv.key == "lpt3") {
      if (parseHexNumber(kv.value, hex) && hex <= 0xFFFF)
        c.lptAddress[kv.key[3] - '1'] = static_cast<std::int16_t>(hex);
      else
        bad(kv);
    } else if (kv.key == "port") {
      if (kv.value == "1" || kv.value == "2" || kv.value == "3")
        c.lptInUse = kv.value[0] - '0';
      else
        bad(kv);
    } else if (kv.key == "winnt" || kv.key == "fast_mode") {
      if (kv.value != "0" && kv.value != "1") {
        bad(kv);
      } else if (kv.key == "winnt") {
        c.isWinNT = kv.value == "1";
      } else {
        c.fastMode = kv.value == "1";
      }
    } else if (kv.key == "device") {
      if (kv.value == "spi") c.device = SimPortConfig::Device::Spi;
      else if (kv.value == "wire") c.device = SimPortConfig::Device::Wire;
      else if (kv.value == "halder") c.device = SimPortConfig::Device::Halder;
      else if (kv.value == "none") c.device = SimPortConfig::Device::None;
      else bad(kv);
    } else if (kv.key == "spi_type") {
      // Exactly one digit from 1 to 8, so "10" or " 1" are rejected.
      if (kv.value.size() == 1 && kv.value[0] >= '1' && kv.value[0] <= '8')
        c.spiType = kv.value[0] - '0';
      else
        bad(kv);
    } else if (kv.key == "cs_pin" || kv.key == "clk_pin" || kv.key == "di_pin") {
      if (!parsePin(kv.value, pin)) bad(kv);
      else if (kv.key == "cs_pin") c.wiring.cs = pin;
      else if (kv.key == "clk_pin") c.wiring.clk = pin;
      else c.wiring.dataIn = pin;
    } else if (kv.key == "do_pin") {
      // The data output must be a status pin, the only kind a device can drive.
      if (parsePin(kv.value, pin) && isStatusPin(pin))
        c.wiring.dataOut = pin;
      else
        bad(kv);
    } else if (kv.key == "cs_active") {
      if (kv.value == "low" || kv.value == "high")
        c.wiring.csActiveLow = kv.value == "low";
      else
        bad(kv);
    } else {
      std::fprintf(stderr, "QUILLET_LPT_CONFIG line %d: unknown key %s\n", kv.line, kv.key.c_str());
    }
  }
}

// fastMode_ is declared after config_, so it reads the moved-in configuration. A zero address for
// the chosen LPT leaves base_ at 0, which makes every register access miss.
SimPort::SimPort(SimPortConfig config) : config_(std::move(config)), fastMode_(config_.fastMode) {
  base_ = config_.lptAddress[config_.lptInUse - 1];
  switch (config_.device) {
    case SimPortConfig::Device::Spi:
      device_ = std::make_unique<ClockedSpiDevice>(config_.wiring, config_.spiType);
      break;
    case SimPortConfig::Device::Halder:
      device_ = std::make_unique<ClockedHalderDevice>(config_.wiring, config_.spiType);
      break;
    case SimPortConfig::Device::Wire:
      device_ = std::make_unique<WireDevice>(config_.wiring.dataIn, config_.wiring.dataOut);
      break;
    case SimPortConfig::Device::None:
      break;
  }
  // Pins are set and the device is consulted before the trace exists, so the trace's time-0 levels
  // already include what the device drives.
  updatePins();
  vcd_ = std::make_unique<VcdWriter>(config_.vcdPath, pins_);
}

std::unique_ptr<SimPort> SimPort::fromEnvironment() {
  SimPortConfig config;
  config.keepCallLog = false;
  applySimPortKeys(readKeyValueFileFromEnv("QUILLET_LPT_CONFIG"), config);
  if (const char* vcd = std::getenv("QUILLET_LPT_VCD")) config.vcdPath = vcd;
  return std::make_unique<SimPort>(std::move(config));
}

// The new device gets the current levels at once, and any pin it drives is traced at the present
// time.
void SimPort::attach(std::unique_ptr<PortDevice> device) {
  device_ = std::move(device);
  updatePins();
  vcd_->change(timeUs_, pins_);
}

void SimPort::record(PortCall call) {
  if (config_.keepCallLog) log_.push_back(call);
}

// Status pins go back to their pull-up before the device drives them, so a pin it releases reads
// high again; the device sees the new outputs before it drives.
void SimPort::updatePins() {
  for (int bit = 0; bit < 8; ++bit) pins_[2 + bit] = (data_ >> bit) & 1;
  for (int bit = 0; bit < 4; ++bit) pins_[kControlPins[bit]] = (((control_ >> bit) & 1) != 0) != kControlInverted[bit];
  for (int pin : kStatusPins) pins_[pin] = true;  // pull-ups
  if (device_) {
    device_->outputsChanged(pins_);
    device_->driveInputs(pins_);
  }
}

std::uint8_t SimPort::statusRegister() const {
  std::uint8_t status = 0;
  for (int i = 0; i < static_cast<int>(kStatusPins.size()); ++i) {
    const int bit = kFirstStatusBit + i;
    // Each bit is the pin level XOR its inversion: with every status pin high, bits 3 to 6 are set
    // and bit 7 is clear, giving 0x78.
    if (pins_[kStatusPins[i]] != (bit == kInvertedStatusBit)) status |= 1u << bit;
  }
  return status;
}

// The 16-bit mask makes a negative base and a positive port agree: base 0xBC00 (stored as -0x4400)
// and port 0xBC01 give 1. A port below the base wraps to a large value and matches no register.
int SimPort::registerOf(int port) const {
  // Addresses above 0x7FFF arrive as negative 16-bit values.
  return (port - base_) & 0xFFFF;
}

void SimPort::Outp(int port, int value) {
  record({PortCall::Op::Outp, port, value & 0xFF});
  ++timeUs_;
  if (base_ == 0) return;
  const int reg = registerOf(port);
  // Only data (0) and control (2) take writes; status and other addresses return before the pins
  // or the trace change.
  if (reg == 0) {
    data_ = static_cast<std::uint8_t>(value);
  } else if (reg == 2) {
    control_ = static_cast<std::uint8_t>(value & 0x0F);  // bits 4 to 7 are not pins
  } else {
    return;
  }
  updatePins();
  vcd_->change(timeUs_, pins_);
}

std::int16_t SimPort::Inp(int port) {
  ++timeUs_;
  std::int16_t value = 0xFF;  // nothing answers at other addresses
  // With no port configured, reg is -1, so every read answers 0xFF.
  const int reg = base_ != 0 ? registerOf(port) : -1;
  if (reg == 0) value = data_;
  else if (reg == 1) value = statusRegister();
  else if (reg == 2) value = control_;
  record({PortCall::Op::Inp, port, 0, value});
  return value;
}

void SimPort::EnablePorts(int first, int last) { record({PortCall::Op::EnablePorts, first, last}); }
void SimPort::DisablePorts(int first, int last) { record({PortCall::Op::DisablePorts, first, last}); }

bool SimPort::IsWinNT() {
  record({PortCall::Op::IsWinNT, 0, 0, config_.isWinNT});
  return config_.isWinNT;
}

std::int32_t SimPort::GetFastMode() {
  record({PortCall::Op::GetFastMode, 0, 0, fastMode_});
  return fastMode_;
}

void SimPort::SetFastMode(int mode) {
  record({PortCall::Op::SetFastMode, mode});
  fastMode_ = mode;
}

std::int16_t SimPort::GetLPTPortAddress(int lptNumber) {
  // LPT numbers outside 1 to 3 answer 0, the same as an absent port.
  const std::int16_t address = lptNumber >= 1 && lptNumber <= 3 ? config_.lptAddress[lptNumber - 1] : 0;
  record({PortCall::Op::GetLPTPortAddress, lptNumber, 0, address});
  return address;
}

}  // namespace sim
