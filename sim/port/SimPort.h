#pragma once
// The simulated PC parallel port behind platform::PortIo: the data, status and
// control registers of one port, a device on its connector, a log of every
// call and an optional VCD trace of the connector's pins.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/PortIo.h"
#include "sim/common/SimState.h"
#include "sim/port/Connector.h"
#include "sim/port/PortDevices.h"
#include "sim/port/VcdWriter.h"

namespace sim {

// What the simulated port looks like; QUILLET_LPT_CONFIG may change it.
struct SimPortConfig {
  std::array<std::int16_t, 3> lptAddress{0x378, 0, 0};  // LPT1..LPT3, 0 = absent
  int lptInUse = 1;       // the port whose registers are simulated
  bool isWinNT = false;   // answer of IsWinNT
  std::int32_t fastMode = 0;
  enum class Device { Spi, Wire, Halder, None } device = Device::Spi;
  SpiWiring wiring;       // the SPI device's pins; the wire runs dataIn -> dataOut
  int spiType = 1;
  bool keepCallLog = true;
  std::string vcdPath;
};

// Reads the keys of a QUILLET_LPT_CONFIG file into `config`; unknown keys and
// bad values are reported on stderr and leave the setting as it was.
void applySimPortKeys(const std::vector<KeyValue>& keys, SimPortConfig& config);

// One call on the port, as the log keeps it.
struct PortCall {
  enum class Op { Outp, Inp, EnablePorts, DisablePorts, IsWinNT, GetFastMode, SetFastMode, GetLPTPortAddress };
  Op op;
  int a = 0;       // port, first port, mode or LPT number
  int b = 0;       // value written, last port
  int result = 0;  // value returned (Inp, IsWinNT, GetFastMode, GetLPTPortAddress)
  bool operator==(const PortCall&) const = default;
};

class SimPort final : public platform::PortIo {
 public:
  explicit SimPort(SimPortConfig config = {});
  // QUILLET_LPT_CONFIG and QUILLET_LPT_VCD; the call log is not kept.
  static std::unique_ptr<SimPort> fromEnvironment();

  void Outp(int port, int value) override;
  std::int16_t Inp(int port) override;
  void EnablePorts(int first, int last) override;
  void DisablePorts(int first, int last) override;
  bool IsWinNT() override;
  std::int32_t GetFastMode() override;
  void SetFastMode(int mode) override;
  std::int16_t GetLPTPortAddress(int lptNumber) override;

  // Replaces the device on the connector (null: nothing connected).
  void attach(std::unique_ptr<PortDevice> device);
  PortDevice* device() const { return device_.get(); }

  const std::vector<PortCall>& log() const { return log_; }
  void clearLog() { log_.clear(); }
  const Connector& pins() const { return pins_; }
  std::uint8_t dataRegister() const { return data_; }
  std::uint8_t controlRegister() const { return control_; }
  std::uint8_t statusRegister() const;
  int base() const { return base_; }

 private:
  void record(PortCall call);
  // 0, 1, 2 for the data, status and control registers; anything else is
  // another address.
  int registerOf(int port) const;
  void updatePins();

  SimPortConfig config_;
  int base_ = 0;
  std::uint8_t data_ = 0;
  std::uint8_t control_ = 0;
  std::int32_t fastMode_ = 0;
  std::unique_ptr<PortDevice> device_;
  Connector pins_{};
  std::vector<PortCall> log_;
  std::uint64_t timeUs_ = 0;
  std::unique_ptr<VcdWriter> vcd_;
};

}  // namespace sim
