#pragma once
// A simulated Corvin system basis chip behind the adapter. It takes 16-bit
// words, command byte first (see quillet/panels/corvin/CorvinWord.h), and
// answers each word in the same transfer:
//
//  - registers 0-20, each with a low half (what writes set) and a high half
//    (read with data 0x80; set by tests or the config file);
//  - flag registers 0-20 (low and high halves), read with 0xC0 + 2a + 1;
//    the Mode register's high flag half (0xDD 0x80) answers the mode code;
//  - the Mode register's high half (0x1D 0x80) answers the mode too, with
//    the mode in bits 3-7 (the same code, but in Low Power Vdd On the Mode
//    value written to enter it, bit 7 set); the Interrupts register's high
//    half, the device identification, starts as 0xE9 (5 V CorvinCD v2.0);
//  - the general flags, answered to 0xBF and to every write;
//  - the status byte in the reply's high byte of every word;
//  - the Special Mode register: a read (0x13) offers a random word in bits
//    0-5 (bits 6-7 read 3 in Normal mode); the next secured write (0x52)
//    must carry its inverse in bits 0-5 and selects the mode in bits 6-7
//    (0 reset, which leaves the device in Normal Request, 1 Init, 2 Flash,
//    3 no change); inverted bits 0-3 with bits 4-5 as offered and 01 in bits
//    6-7 activate the SAFE pin in Init mode. Any other value changes nothing;
//  - mode changes: a watchdog refresh (0x5A) takes Init and Normal Request to
//    Normal; a Mode register write with bit 7 enters Low Power Vdd On, with
//    bits 5-6 Low Power Vdd Off, with bit 4 alone wakes a low-power device to
//    Normal Request. In Low Power Vdd Off the device answers zeros;
//  - parity: once Init MISC (register 8) bit 6 is set, a write whose data
//    byte and bit 0 hold an even number of ones is ignored (counted in
//    parityErrors); the secured write 0x52 carries no parity bit.
//
// Words of another length are answered with zeros. Scripted replies, when
// queued, are answered in place of the model's (the word still acts).
#include <array>
#include <cstdint>
#include <deque>

#include "sim/adapter/SpiDevice.h"

namespace sim {

class CorvinDevice final : public SpiDevice {
 public:
  enum class Mode : std::uint8_t {
    LowPowerVddOff = 0,
    Init = 3,
    Flash = 11,
    NormalRequest = 19,
    Normal = 27,
    LowPowerVddOn = 28
  };
  struct Halves {
    std::uint8_t low = 0;
    std::uint8_t high = 0;
  };
  static constexpr int kRegisters = 21;
  static constexpr std::uint8_t kDeviceId = 0xE9;

  CorvinDevice();

  DataBytes exchange(int bits, const DataBytes& sent) override;
  // One 16-bit word: command byte high, data byte low; the reply likewise.
  std::uint16_t transfer(std::uint16_t word);

  std::array<Halves, kRegisters> registers{};
  std::array<Halves, kRegisters> flags{};
  std::uint8_t generalFlags = 0;
  std::uint8_t status = 0;
  Mode mode = Mode::Init;
  // Random words offered by the next reads of the Special Mode register, in
  // turn; when none is queued a generator makes them.
  std::deque<std::uint8_t> randomWords;
  // Replies (status byte high, data byte low) given in place of the model's.
  std::deque<std::uint16_t> scriptedReplies;

  int parityErrors = 0;
  int securedWriteErrors = 0;
  bool safePinActive = false;

 private:
  std::uint16_t answer(std::uint8_t command, std::uint8_t data);
  std::uint8_t nextRandom();
  std::uint8_t modeWord() const;
  bool parityOn() const { return (registers[8].low & 0x40) != 0; }
  void write(int address, std::uint8_t data);
  void securedWrite(std::uint8_t data);

  bool randomOffered_ = false;
  std::uint8_t offered_ = 0;
  std::uint32_t generator_ = 0x2F6B1A3Du;
};

}  // namespace sim
