#pragma once
// The simulated Halder device behind the simulated adapter: each 32-bit
// transfer is one word of the device (see sim/halder/HalderModel.h). A
// transfer of another length is not a Halder word: it is answered with
// zeros and changes nothing. Scripted replies, when queued, answer the next
// transfers in turn as given (the words still take effect); then the model
// answers again.
#include <deque>

#include "sim/adapter/SpiDevice.h"
#include "sim/halder/HalderModel.h"

namespace sim {

class HalderSpiDevice final : public SpiDevice {
 public:
  DataBytes exchange(int bits, const DataBytes& sent) override;

  HalderModel model;
  std::deque<DataBytes> replies;
};

}  // namespace sim
