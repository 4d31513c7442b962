#pragma once
// The SPI devices behind the simulated adapter. A device sees one transfer
// at a time as the frame's data bytes 3 to 7 and answers with the reply's
// data bytes, in the same layout: the first bit on the wire is bit 7 of the
// first data byte, and a word of `bits` bits fills ceil(bits/8) bytes.
// Register models work on whole words through wordFromData/dataFromWord.
#include <array>
#include <cstdint>
#include <deque>

namespace sim {

using DataBytes = std::array<std::uint8_t, 5>;  // frame bytes 3..7
inline constexpr int kMaxWordBits = 40;

class SpiDevice {
 public:
  virtual ~SpiDevice() = default;
  // `bits` is 1 to 40.
  virtual DataBytes exchange(int bits, const DataBytes& sent) = 0;
};

// The word as a number whose most significant of `bits` bits is the first
// one on the wire; bits past the word are ignored.
std::uint64_t wordFromData(int bits, const DataBytes& data);
// The inverse: bytes past the word, and bits past it in its last byte, are 0.
DataBytes dataFromWord(int bits, std::uint64_t word);

// The default device: every bit sent comes back in its own position.
class LoopbackDevice final : public SpiDevice {
 public:
  DataBytes exchange(int bits, const DataBytes& sent) override {
    return dataFromWord(bits, wordFromData(bits, sent));
  }
};

// Answers with queued data bytes, exactly as given (bits past the word
// included), one entry per transfer; with the queue empty it answers zeros.
class ScriptedDevice final : public SpiDevice {
 public:
  DataBytes exchange(int bits, const DataBytes& sent) override;
  std::deque<DataBytes> replies;
};

}  // namespace sim
