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

// An SPI device on the connector, clocked by the host. SPI type t fixes its
// clock edges as the configuration dialog's notes for that type describe
// them: it takes a bit on the edge at which DI is valid (rising for types 1,
// 4, 6 and 7, falling for 2, 3, 5 and 8) and puts out its next bit on the
// edge at which DO toggles (falling for 1 and 4, rising for 2 and 3, the same
// edge as it takes for types 5 to 8, right after taking), once it has taken
// at least one bit. It sees the levels a register write leaves, so a data bit
// written together with its clock edge is the bit taken there. Its first bit
// is out as soon as it is selected; while deselected it releases its output.
// Which bits it puts out is the kind of device's matter.
class ClockedDevice : public PortDevice {
 public:
  void setSpiType(int type);
  int spiType() const { return type_; }

  void outputsChanged(const Connector& pins) final;
  void driveInputs(Connector& pins) const final;

  // The bits taken in during the current or last selection.
  const std::vector<bool>& received() const { return received_; }

 protected:
  ClockedDevice(SpiWiring wiring, int spiType) : w_(wiring) { setSpiType(spiType); }
  // A selection begins (received() still holds the last one's bits) or ends.
  virtual void selectionBegins() {}
  virtual void selectionEnds() {}
  // The bit put out as the index-th of the current selection.
  virtual bool bitOut(std::size_t index) const = 0;

 private:
  SpiWiring w_;
  int type_ = 1;
  bool takesOnRising_ = true;
  bool togglesOnRising_ = false;
  bool selected_ = false;
  bool clk_ = false;
  std::vector<bool> received_;
  std::size_t outIndex_ = 0;
};

// A loopback SPI device: a shift register that sends back, during each
// selection, the bits it took in during the previous one (in the order it took
// them; all low the first time).
class ClockedSpiDevice final : public ClockedDevice {
 public:
  explicit ClockedSpiDevice(SpiWiring wiring = {}, int spiType = 1) : ClockedDevice(wiring, spiType) {}

 protected:
  void selectionBegins() override { reply_ = received(); }
  bool bitOut(std::size_t index) const override { return index < reply_.size() && reply_[index]; }

 private:
  std::vector<bool> reply_;
};

}  // namespace sim
