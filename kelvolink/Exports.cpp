// The nine exported functions: argument unpacking over the process's link.
#include "kelvolink/kelvolink.h"

#include "kelvolink/LinkInternal.h"
#include "sim/progdevice/SimProgDevice.h"

namespace kelvolink {

namespace {

// Made on first use, so that a process that never touches the device does
// not read the simulator configuration; the device itself touches its flash
// file only once it is found present.
class SimulatedBus final : public platform::ProgBus {
 public:
  // Every call forwards to the single simulated device, so the handles returned here are that
  // device's handles.
  platform::ProgHandle open(const std::string& interfaceClass, int memberIndex) override {
    return device().open(interfaceClass, memberIndex);
  }
  bool ioControl(platform::ProgHandle handle, std::uint32_t code, std::span<const std::uint8_t> input,
                 std::span<std::uint8_t> output, std::size_t& returned) override {
    return device().ioControl(handle, code, input, output, returned);
  }
  bool close(platform::ProgHandle handle) override { return device().close(handle); }

 private:
  // This function-local static is constructed on the first call, from the configuration the
  // environment gives, and it then lives for the rest of the process. The language guarantees that
  // the construction happens only once.
  static sim::SimProgDevice& device() {
    static sim::SimProgDevice simulated(sim::progDeviceConfigFromEnvironment());
    return simulated;
  }
};

}  // namespace

// The bus and clock are declared before the link. They therefore exist when the link stores their
// addresses, and they are destroyed after the link.
Link& processLink() {
  static SimulatedBus bus;
  static platform::SystemClock clock;
  static Link link(bus, clock);
  return link;
}

}  // namespace kelvolink

using kelvolink::linkAddress;
using kelvolink::processLink;

extern "C" {

// The product argument is dropped. ackpass, ackfail and masserase keep only their low byte; for
// example, an ackpass of 0x1A5 is stored as 0xA5 and compared against the device's one-byte
// status.
int32_t Open_Device(uint32_t readsize, uint32_t progsize, uint32_t erasesize, uint32_t lowestFlashStart,
                    uint32_t flashEnd, uint32_t vectorStart, uint32_t /*product*/, uint32_t ackpass, uint32_t ackfail,
                    uint32_t masserase) {
  return processLink().openDevice({readsize, progsize, erasesize, lowestFlashStart, flashEnd, vectorStart,
                                   static_cast<uint8_t>(ackpass), static_cast<uint8_t>(ackfail),
                                   static_cast<uint8_t>(masserase)});
}

int32_t Close_Device(void) { return processLink().closeDevice(); }

// A missing buffer fails the call before any exchange.

int32_t Get_Status(uint8_t* status) { return status ? processLink().getStatus(*status) : KELVOLINK_FAILED; }

// The three unnamed arguments are ignored. Each address keeps the low 8 bits of each of its
// halves, so a start of 0x1234 passed as (0x1234, 0x12) becomes 0x34 | 0x12 << 8 = 0x1234.
int32_t Prog_Block(int32_t startLow, int32_t startHigh, int32_t endLow, int32_t endHigh, int32_t, int32_t, int32_t,
                   const uint8_t* image, const uint8_t* pageFlags, uint8_t* status) {
  if (!image || !pageFlags || !status) return KELVOLINK_FAILED;
  return processLink().progBlock(linkAddress(startLow, startHigh), linkAddress(endLow, endHigh), image, pageFlags,
                                 *status);
}

int32_t Read_Block(int32_t startLow, int32_t startHigh, int32_t endLow, int32_t endHigh, int32_t, int32_t,
                   uint8_t* destination) {
  // The null check comes before any call on the link, so a missing buffer costs no device
  // exchange.
  if (!destination) return KELVOLINK_FAILED;
  return processLink().readBlock(linkAddress(startLow, startHigh), linkAddress(endLow, endHigh), destination);
}

int32_t Erase_Block(int32_t startLow, int32_t startHigh, int32_t endLow, int32_t endHigh, uint32_t blockSize,
                    uint8_t* status) {
  if (!status) return KELVOLINK_FAILED;
  // blockSize is passed through unchanged; a size of 0 is rejected inside eraseBlock.
  return processLink().eraseBlock(linkAddress(startLow, startHigh), linkAddress(endLow, endHigh), blockSize, *status);
}

int32_t Erase_All(int32_t argument1, int32_t argument2, uint8_t* status) {
  if (!status) return KELVOLINK_FAILED;
  // Each argument is cut to its low byte before it reaches the command header.
  return processLink().eraseAll(static_cast<uint8_t>(argument1), static_cast<uint8_t>(argument2), *status);
}

int32_t Write_FFFF(uint8_t* status) { return status ? processLink().writeFFFF(*status) : KELVOLINK_FAILED; }

// Same unpacking and checks as Prog_Block; only the command sent for each piece differs.
int32_t Verify_Block(int32_t startLow, int32_t startHigh, int32_t endLow, int32_t endHigh, int32_t, int32_t, int32_t,
                     const uint8_t* image, const uint8_t* pageFlags, uint8_t* status) {
  if (!image || !pageFlags || !status) return KELVOLINK_FAILED;
  return processLink().verifyBlock(linkAddress(startLow, startHigh), linkAddress(endLow, endHigh), image, pageFlags,
                                   *status);
}

}  // extern "C"
