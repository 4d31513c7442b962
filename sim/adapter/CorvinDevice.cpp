/*
 * Simulates the Corvin device behind 16-bit SPI words. exchange unpacks the word, and answer
 * decodes its command byte (kind bits, a five-bit register address, a parity bit) against the
 * register, flag and mode state. transfer then lets queued scripted replies stand in for the
 * computed answer. Modes change through writes to the mode and watchdog refresh registers, and
 * through a secured write that must carry the inverse of the last random word read.
 */
#include "sim/adapter/CorvinDevice.h"

#include <bit>

namespace sim {

namespace {
constexpr int kWordBits = 16;
constexpr int kModeRegister = 14;
constexpr int kSpecialModeRegister = 9;
constexpr std::uint8_t kSecuredWrite = 0x52;
constexpr int kWatchdogRefreshRegister = 13;
constexpr std::uint8_t kGeneralFlagsRead = 0xBF;
constexpr int kInterruptsRegister = 18;
constexpr std::uint8_t kStopBit = 0x80;
}  // namespace

// Register 18's high half reads kDeviceId unless a corvin_register line overwrites it.
CorvinDevice::CorvinDevice() { registers[kInterruptsRegister].high = kDeviceId; }

std::uint8_t CorvinDevice::modeWord() const {
  // In LowPowerVddOn the read-back is the last mode-register byte with bit 7 forced on; other
  // modes answer their enum value.
  if (mode == Mode::LowPowerVddOn) return registers[kModeRegister].low | kStopBit;
  return static_cast<std::uint8_t>(mode);
}

DataBytes CorvinDevice::exchange(int bits, const DataBytes& sent) {
  // Any other word length gets an empty reply and leaves the state unchanged.
  if (bits != kWordBits) return {};
  const auto word = static_cast<std::uint16_t>(wordFromData(bits, sent));
  return dataFromWord(bits, transfer(word));
}

std::uint16_t CorvinDevice::transfer(std::uint16_t word) {
  // The model always answers first, so a command still changes state even when a scripted reply is
  // returned instead.
  const std::uint16_t reply = answer(static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word));
  if (scriptedReplies.empty()) return reply;
  const std::uint16_t scripted = scriptedReplies.front();
  scriptedReplies.pop_front();
  return scripted;
}

std::uint8_t CorvinDevice::nextRandom() {
  if (!randomWords.empty()) {
    const std::uint8_t r = randomWords.front();
    randomWords.pop_front();
    // Scripted words are cut to six bits, e.g. 0xFF is offered as 0x3F.
    return r & 0x3F;
  }
  generator_ = generator_ * 1664525u + 1013904223u;
  return static_cast<std::uint8_t>(generator_ >> 26);
}

std::uint16_t CorvinDevice::answer(std::uint8_t command, std::uint8_t data) {
  if (mode == Mode::LowPowerVddOff) {
    // No SPI while Vdd is off, but chip select still wakes it.
    if ((command & 0xFE) == 0x40 + 2 * kModeRegister && data == 0x10) mode = Mode::NormalRequest;
    return 0;
  }
  // Bits 5 to 1 of the command are the address, e.g. 0x5C gives 14; data bit 7 selects the high
  // half.
  const int address = (command >> 1) & 0x1F;
  const bool high = (data & 0x80) != 0;
  std::uint8_t low = 0;
  switch (command >> 6) {
    case 1:  // write
      if (command == kSecuredWrite) {
        securedWrite(data);
      } else if (parityOn() && std::popcount(static_cast<unsigned>(data)) % 2 == (command & 1)) {
        ++parityErrors;  // data and parity bit hold an even number of ones
      } else if (address < kRegisters) {
        write(address, data);
      }
      low = generalFlags;
      break;
    case 0:  // read
      if (address == kSpecialModeRegister && !high) {
        offered_ = nextRandom();
        randomOffered_ = true;
        // Outside Normal the top two bits are clear, e.g. random 0x15 reads 0x15 in Init and 0xD5
        // in Normal.
        low = static_cast<std::uint8_t>(offered_ | (mode == Mode::Normal ? 0xC0 : 0));
      } else if (address == kModeRegister && high) {
        low = modeWord();
      } else if (address < kRegisters) {
        low = high ? registers[address].high : registers[address].low;
      }
      break;
    case 3:  // flag read
      if (address == kModeRegister && high)
        low = static_cast<std::uint8_t>(mode);
      else if (address < kRegisters)
        low = high ? flags[address].high : flags[address].low;
      break;
    default:  // 10: only the general flags
      if (command == kGeneralFlagsRead) low = generalFlags;
      break;
  }
  // Status is always the reply's high byte, e.g. status 0x02 and low 0xAB give 0x02AB.
  return static_cast<std::uint16_t>(status << 8 | low);
}

void CorvinDevice::write(int address, std::uint8_t data) {
  registers[address].low = data;
  if (address == kWatchdogRefreshRegister) {
    if (mode == Mode::Init || mode == Mode::NormalRequest) mode = Mode::Normal;
  } else if (address == kModeRegister) {
    // Bit 7 is tested first, so 0xE0 selects LowPowerVddOn rather than LowPowerVddOff.
    if (data & 0x80)
      mode = Mode::LowPowerVddOn;
    else if ((data & 0x60) == 0x60)
      mode = Mode::LowPowerVddOff;
    else if (data == 0x10 && mode == Mode::LowPowerVddOn)
      mode = Mode::NormalRequest;
  }
}

void CorvinDevice::securedWrite(std::uint8_t data) {
  const bool offered = randomOffered_;
  // Cleared before the checks, so a failed attempt also uses up the random word.
  randomOffered_ = false;  // one secured write per random word
  const std::uint8_t inverse = ~offered_ & 0x3F;
  // E.g. offered 0x15 needs low six bits 0x2A; data 0x6A then selects Init through its top bits
  // 01.
  if (offered && (data & 0x3F) == inverse) {
    registers[kSpecialModeRegister].low = data;
    switch (data >> 6) {
      case 0: mode = Mode::NormalRequest; break;
      case 1: mode = Mode::Init; break;
      case 2: mode = Mode::Flash; break;
      default: break;
    }
    return;
  }
  // For offered 0x15 this is 0x40 | 0x10 | 0x0A = 0x5A, which cannot pass the inverse check above.
  const std::uint8_t safe = static_cast<std::uint8_t>(0x40 | (offered_ & 0x30) | (inverse & 0x0F));
  if (offered && data == safe && mode == Mode::Init) {
    safePinActive = true;
    return;
  }
  ++securedWriteErrors;
}

}  // namespace sim
