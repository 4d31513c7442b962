#pragma once
// The simulated Halder device on the simulated port's connector: each
// selection carries one 32-bit word of the device (sim/halder/HalderModel.h),
// clocked in and out on the edges of its SPI type. Its reply goes out while
// the word comes in: every bit put out is the reply's bit for what the device
// has taken so far, so a read answers its register in the same word. A
// selection that ends after exactly 32 bits takes effect; any other is
// ignored.
#include <cstdint>

#include "sim/halder/HalderModel.h"
#include "sim/port/PortDevices.h"

namespace sim {

class ClockedHalderDevice final : public ClockedDevice {
 public:
  explicit ClockedHalderDevice(SpiWiring wiring = {}, int spiType = 1) : ClockedDevice(wiring, spiType) {}

  HalderModel model;

 protected:
  void selectionEnds() override;
  bool bitOut(std::size_t index) const override;

 private:
  // The bits taken so far, the first in bit 31.
  std::uint32_t wordSoFar() const;
};

}  // namespace sim
