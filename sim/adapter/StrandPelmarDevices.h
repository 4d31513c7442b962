#pragma once
// Register models of the Strand and PelmarC devices behind the simulated
// adapter. Both speak 8-bit words (address in the high bits, a data nibble
// in the low ones) and answer each word with a status byte; a transfer of
// any other length is not a word of theirs and is answered with zeros.
// Tests (or `reply` lines) can queue replies that answer the next words in
// place of the model, which still takes each word.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "sim/adapter/SpiDevice.h"

namespace sim {

class ByteWordDevice : public SpiDevice {
 public:
  DataBytes exchange(int bits, const DataBytes& sent) final;
  std::deque<std::uint8_t> scripted;
  // The status nibble answered for register `address`; false when the
  // device has no such register.
  virtual bool setStatus(int address, std::uint8_t nibble) = 0;

 protected:
  virtual std::uint8_t answer(std::uint8_t word) = 0;
};

// Strand: bits 7-5 the register address, bit 4 set for a write, bits 3-0
// the data. Each register keeps the data last written to it; every word
// is answered with the flag nibble of the register it addresses.
class StrandDevice final : public ByteWordDevice {
 public:
  std::array<std::uint8_t, 8> registers{};  // data last written, by address
  std::array<std::uint8_t, 8> flags{};      // flag nibble answered, by address
  bool setStatus(int address, std::uint8_t nibble) override;

 private:
  std::uint8_t answer(std::uint8_t word) override;
};

// PelmarC: bits 7-4 the register address (even ones are written, odd ones
// read), bits 3-0 the data of a write. The reply carries the system status
// in bits 7-4 and, in bits 3-0, the status of the register group: a write
// register answers with the status register that follows it (MCR with VSR,
// WUCR with WUSR, ... IMR with ISR); AMUXCR and CFR have none.
class PelmarCDevice final : public ByteWordDevice {
 public:
  std::array<std::uint8_t, 16> registers{};  // data last written, by address
  std::array<std::uint8_t, 16> status{};     // status nibble of the read registers, by address
  std::uint8_t systemStatus = 0;             // VMS, LINS, HSS, LSS as bits 3..0
  bool setStatus(int address, std::uint8_t nibble) override;

 private:
  std::uint8_t answer(std::uint8_t word) override;
};

// The register model a config file names ("strand" or "pelmarc"); null for any other name.
std::shared_ptr<ByteWordDevice> makeRegisterDevice(const std::string& name);

}  // namespace sim
