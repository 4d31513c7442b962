#pragma once
// Devices that can sit on the simulated port's connector. A device watches
// the pins the host drives and drives status pins of its own.
#include <cstddef>
#include <vector>

#include "sim/port/Connector.h"

namespace sim {

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  // The host has just written a register; `pins` holds the new levels.
  virtual void outputsChanged(const Connector& pins) = 0;
  // Sets the status pins the device drives; the others keep their pull-up
  // (high).
  virtual void driveInputs(Connector& pins) const = 0;
};

// A plain wire from one connector pin to a status pin.
class WireDevice final : public PortDevice {
 public:
  WireDevice(int fromPin, int toStatusPin) : from_(fromPin), to_(toStatusPin) {}
  void outputsChanged(const Connector& pins) override { level_ = pins[from_]; }
  void driveInputs(Connector& pins) const override { pins[to_] = level_; }

 private:
  int from_, to_;
  bool level_ = false;
};

// Where an SPI device is wired: connector pins of chip select, clock, the
// device's data input (the host's DI line) and its data output (a status pin).
struct SpiWiring {
  int cs = 2;
  int clk = 4;
  int dataIn = 3;
  int dataOut = 12;
  bool csActiveLow = true;
};

// A loopback SPI device: a shift register that sends back, during each
// selection, the bits it took in during the previous one (in the order it took
// them; all low the first time). SPI type t fixes its clock edges as the
// configuration dialog's notes for that type describe them: it takes a bit on
// the edge at which DI is valid (rising for types 1, 4, 6 and 7, falling for
// 2, 3, 5 and 8) and puts out its next bit on the edge at which DO toggles
// (falling for 1 and 4, rising for 2 and 3, the same edge as it takes for
// types 5 to 8, right after taking), once it has taken at least one bit. It
// sees the levels a register write leaves, so a data bit written together with
// its clock edge is the bit taken there. Its first bit is out as soon as it is
// selected; while deselected it releases its output.
class ClockedSpiDevice final : public PortDevice {
 public:
  explicit ClockedSpiDevice(SpiWiring wiring = {}, int spiType = 1) : w_(wiring) { setSpiType(spiType); }
  void setSpiType(int type);
  int spiType() const { return type_; }

  void outputsChanged(const Connector& pins) override;
  void driveInputs(Connector& pins) const override;

  // The bits taken in during the current or last selection.
  const std::vector<bool>& received() const { return received_; }

 private:
  bool outputBit() const;

  SpiWiring w_;
  int type_ = 1;
  bool takesOnRising_ = true;
  bool togglesOnRising_ = false;
  bool selected_ = false;
  bool clk_ = false;
  std::vector<bool> received_;
  std::vector<bool> reply_;
  std::size_t outIndex_ = 0;
};

}  // namespace sim
