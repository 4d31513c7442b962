#pragma once
// Writes the connector's pins as an IEEE 1364 value-change dump: timescale
// 1 us, one wire per pin (pin1 to pin17) at connector levels.
#include <cstdint>
#include <fstream>
#include <string>

#include "sim/port/Connector.h"

namespace sim {

class VcdWriter {
 public:
  // Creates (or empties) the file and writes the header and the initial levels
  // at time 0. An empty path, or a file that cannot be created, writes nothing.
  VcdWriter(const std::string& path, const Connector& initial);
  // Ends the dump one step after the last change, so the last levels show.
  ~VcdWriter();
  VcdWriter(const VcdWriter&) = delete;
  VcdWriter& operator=(const VcdWriter&) = delete;

  // Records the pins that differ from the last levels written, at `timeUs`.
  void change(std::uint64_t timeUs, const Connector& pins);

 private:
  std::ofstream out_;
  Connector last_{};
  std::uint64_t lastTime_ = 0;
};

}  // namespace sim
