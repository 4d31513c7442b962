#pragma once
// The DB-25 connector of a PC parallel port as the devices behind it see it:
// the level of pins 1 to 17 (true = high). Pins 18 to 25 are ground.
#include <array>

namespace sim {

constexpr int kFirstPin = 1;
constexpr int kLastPin = 17;

// Index = pin number; element 0 is unused.
using Connector = std::array<bool, kLastPin + 1>;

// The status pins, the only ones a device can drive (register bits 3 to 7).
constexpr std::array<int, 5> kStatusPins{15, 13, 12, 10, 11};

inline bool isStatusPin(int pin) {
  for (int p : kStatusPins)
    if (p == pin) return true;
  return false;
}

}  // namespace sim
