#pragma once
// The simulated programming device: the adapter's microcontroller in its
// firmware-update mode, reached over the programming-device bus. It answers
// the link's commands on a 64 KiB address space (program, block erase, mass
// erase, read, verify, status), shows busy replies and injected failures as
// its configuration says, and logs every exchange:
//   OPEN | OPEN FAIL | CLOSE
//   WRITE <input bytes>            (" -> FAIL" appended when the call fails)
//   READ <input bytes> -> <reply>  (" -> FAIL" when the call fails)
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/base/ProgBus.h"
#include "sim/progdevice/ProgDeviceConfig.h"
#include "sim/progdevice/SimFlash.h"

namespace sim {

class SimProgDevice final : public platform::ProgBus {
 public:
  explicit SimProgDevice(ProgDeviceConfig config);

  platform::ProgHandle open(const std::string& interfaceClass, int memberIndex) override;
  bool ioControl(platform::ProgHandle handle, std::uint32_t code, std::span<const std::uint8_t> input,
                 std::span<std::uint8_t> output, std::size_t& returned) override;
  bool close(platform::ProgHandle handle) override;

  // Behaviour may be changed between calls, as a test goes.
  ProgDeviceConfig& config() { return config_; }
  // The memory as stored (without the injected corrupt byte), and storing
  // into it directly, as a test sets the device up.
  std::vector<std::uint8_t> flashContents();
  void storeFlash(std::uint32_t address, std::span<const std::uint8_t> bytes);
  // I/O control calls so far, failed ones included.
  std::uint64_t exchanges() const { return exchanges_; }

 private:
  bool present() const;
  // The memory, taken up at the first open that finds the device present,
  // so that no file is touched while there is no device.
  SimFlash& flash();
  bool inOneRegion(std::uint32_t first, std::uint32_t last) const;
  // Reads first..last (inclusive) as reads and verifies see it: with the
  // corrupt byte. Program and erase work on the stored bytes.
  void readFlash(std::uint32_t first, std::uint32_t last, std::span<std::uint8_t> out);
  // The device's side of one well-formed exchange; false rejects the call.
  bool execute(std::uint32_t code, std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
               std::size_t& returned);
  bool writeCommand(std::uint8_t command, std::uint32_t first, std::uint32_t second,
                    std::span<const std::uint8_t> data);
  bool readCommand(std::uint8_t command, std::uint32_t first, std::uint32_t second, std::span<std::uint8_t> output,
                   std::size_t& returned);
  void finishOperation(std::uint8_t command, bool passed);
  std::uint8_t pollStatus();
  void log(const std::string& line) const;

  ProgDeviceConfig config_;
  std::unique_ptr<SimFlash> flash_;
  std::set<platform::ProgHandle> openHandles_;
  platform::ProgHandle nextHandle_ = 1;
  std::uint8_t status_;
  unsigned long busyLeft_ = 0;
  bool stuck_ = false;  // the last operation never finishes
  std::uint64_t exchanges_ = 0;
};

}  // namespace sim
