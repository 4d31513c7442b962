#include "sim/progdevice/SimProgDevice.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "sim/common/SimState.h"

namespace sim {

using platform::ProgHandle;

namespace {

std::string hexBytes(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (std::uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
  return out;
}

}  // namespace

SimProgDevice::SimProgDevice(ProgDeviceConfig config)
    : config_(std::move(config)), flash_(config_.flashPath), status_(config_.statusIdle) {}

bool SimProgDevice::present() const {
  switch (config_.presence) {
    case Presence::Present: return true;
    case Presence::Absent: return false;
    case Presence::FromEnvironment: break;
  }
  const char* device = std::getenv("KELVOLINK_DEVICE");
  return (device && std::strcmp(device, "sim") == 0) || adapterInUpdateMode();
}

ProgHandle SimProgDevice::open(const std::string& interfaceClass, int memberIndex) {
  if (interfaceClass != platform::kProgInterfaceClass || memberIndex != 0 || !present()) {
    log("OPEN FAIL");
    return platform::kNoProgHandle;
  }
  const ProgHandle handle = nextHandle_++;
  openHandles_.insert(handle);
  log("OPEN");
  return handle;
}

bool SimProgDevice::close(ProgHandle handle) {
  if (openHandles_.erase(handle) == 0) return false;
  log("CLOSE");
  return true;
}

bool SimProgDevice::ioControl(ProgHandle handle, std::uint32_t code, std::span<const std::uint8_t> input,
                              std::span<std::uint8_t> output, std::size_t& returned) {
  ++exchanges_;
  returned = 0;
  const bool reaches = openHandles_.count(handle) != 0 && input.size() >= platform::kLinkHeaderSize &&
                       !anyHits(config_.failExchange, input[0]);
  const bool ok = reaches && execute(code, input, output, returned);
  if (!ok) returned = 0;
  if (!config_.logPath.empty()) {
    std::string line = (code == platform::IOCTL_LINK_READ ? "READ " : "WRITE ") + hexBytes(input);
    if (!ok)
      line += " -> FAIL";
    else if (code == platform::IOCTL_LINK_READ)
      line += " -> " + hexBytes(output.first(returned));
    log(line);
  }
  return ok;
}

bool SimProgDevice::execute(std::uint32_t code, std::span<const std::uint8_t> input,
                            std::span<std::uint8_t> output, std::size_t& returned) {
  const std::uint8_t command = input[0];
  const std::uint32_t first = input[1] | input[2] << 8;
  const std::uint32_t second = input[3] | input[4] << 8;
  if (code == platform::IOCTL_LINK_WRITE)
    return writeCommand(command, first, second, input.subspan(platform::kLinkHeaderSize));
  if (code == platform::IOCTL_LINK_READ && input.size() == platform::kLinkHeaderSize)
    return readCommand(command, first, second, output, returned);
  return false;
}

bool SimProgDevice::writeCommand(std::uint8_t command, std::uint32_t first, std::uint32_t second,
                                 std::span<const std::uint8_t> data) {
  auto bytes = flash_.bytes();
  switch (command) {
    case platform::LINK_CMD_PROGRAM:
    case platform::LINK_CMD_VERIFY: {
      if (first > second || data.size() != second - first + 1) return false;
      if (command == platform::LINK_CMD_VERIFY) {
        bool same = true;
        for (std::uint32_t a = first; a <= second && same; ++a) same = readByte(a) == data[a - first];
        finishOperation(command, same);
        return true;
      }
      const bool allowed = inOneRegion(first, second);
      if (allowed)  // flash cells only go from 1 to 0 when programmed
        for (std::uint32_t a = first; a <= second; ++a) bytes[a] &= data[a - first];
      finishOperation(command, allowed);
      return true;
    }
    case platform::LINK_CMD_ERASE_BLOCK: {
      if (!data.empty()) return false;
      // first is the block's high end, second its low start
      const bool allowed = second <= first && inOneRegion(second, first);
      if (allowed) std::fill(bytes.begin() + second, bytes.begin() + first + 1, 0xFF);
      finishOperation(command, allowed);
      return true;
    }
    case platform::LINK_CMD_ERASE_ALL:
      if (!data.empty()) return false;
      for (const FlashRegion& r : config_.flash) std::fill(bytes.begin() + r.first, bytes.begin() + r.last + 1, 0xFF);
      finishOperation(command, true);
      return true;
    default:
      return false;
  }
}

bool SimProgDevice::readCommand(std::uint8_t command, std::uint32_t first, std::uint32_t second,
                                std::span<std::uint8_t> output, std::size_t& returned) {
  const std::size_t cut = config_.shortRead.value_or(output.size());
  if (command == platform::LINK_CMD_STATUS) {
    if (output.empty()) return false;
    output[0] = pollStatus();
    returned = std::min<std::size_t>(1, cut);
    return true;
  }
  if (command != platform::LINK_CMD_READ || first > second || output.size() < second - first + 1) return false;
  returned = std::min<std::size_t>(second - first + 1, cut);
  for (std::size_t i = 0; i < returned; ++i) output[i] = readByte(first + i);
  return true;
}

void SimProgDevice::finishOperation(std::uint8_t command, bool passed) {
  if (anyHits(config_.failStatus, command)) passed = false;
  stuck_ = anyHits(config_.neverFinish, command);
  status_ = passed ? config_.statusPass : config_.statusFail;
  busyLeft_ = config_.busyPolls;
}

std::uint8_t SimProgDevice::pollStatus() {
  if (stuck_) return config_.statusBusy;
  if (busyLeft_ > 0) {
    --busyLeft_;
    return config_.statusBusy;
  }
  return status_;
}

bool SimProgDevice::inOneRegion(std::uint32_t first, std::uint32_t last) const {
  return std::ranges::any_of(config_.flash, [&](const FlashRegion& r) { return r.first <= first && last <= r.last; });
}

std::uint8_t SimProgDevice::readByte(std::uint32_t address) const {
  const std::uint8_t stored = flash_.bytes()[address];
  return config_.corruptByte && *config_.corruptByte == address ? stored ^ 0x01 : stored;
}

void SimProgDevice::log(const std::string& line) const { appendLine(config_.logPath, line); }

}  // namespace sim
