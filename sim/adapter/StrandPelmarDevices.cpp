/*
 * The byte-word register models. ByteWordDevice handles the 8-bit framing and the scripted
 * override, and each model's answer decodes the word, stores any write and builds the status
 * reply.
 */
#include "sim/adapter/StrandPelmarDevices.h"

namespace sim {

DataBytes ByteWordDevice::exchange(int bits, const DataBytes& sent) {
  if (bits != 8) return {};
  // The model answers before the queue is checked, so a write takes effect even when a scripted
  // reply is sent in its place.
  std::uint8_t reply = answer(sent[0]);
  if (!scripted.empty()) {
    reply = scripted.front();
    scripted.pop_front();
  }
  return {reply, 0, 0, 0, 0};
}

bool StrandDevice::setStatus(int address, std::uint8_t nibble) {
  if (address < 0 || address > 7) return false;
  flags[address] = nibble & 0x0F;
  return true;
}

std::uint8_t StrandDevice::answer(std::uint8_t word) {
  // A shift of 5 leaves 0..7, which always indexes the 8-entry arrays.
  const int address = word >> 5;
  if (word & 0x10) registers[address] = word & 0x0F;
  return flags[address];
}

bool PelmarCDevice::setStatus(int address, std::uint8_t nibble) {
  // Only the read registers hold a status.
  if (address < 0 || address > 15 || address % 2 == 0) return false;
  status[address] = nibble & 0x0F;
  return true;
}

std::uint8_t PelmarCDevice::answer(std::uint8_t word) {
  const int address = word >> 4;
  const bool write = address % 2 == 0;
  if (write) registers[address] = word & 0x0F;
  // For example, word 0x25 writes 5 to register 2 and answers with status[3] in the low nibble;
  // with systemStatus 9, the reply is 0x90 | status[3]. Addresses 0xC and 0xD answer a low nibble
  // of 0.
  const bool grouped = address != 0xC && address != 0xD;
  const std::uint8_t nibble = grouped ? status[address | 1] : 0;
  return static_cast<std::uint8_t>((systemStatus & 0x0F) << 4 | nibble);
}

// The devices are returned as shared pointers to the ByteWordDevice base.
std::shared_ptr<ByteWordDevice> makeRegisterDevice(const std::string& name) {
  if (name == "strand") return std::make_shared<StrandDevice>();
  if (name == "pelmarc") return std::make_shared<PelmarCDevice>();
  return nullptr;
}

}  // namespace sim
