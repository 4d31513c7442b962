/*
 * Answers each ioControl exchange by checking the handle, the header size and any injected
 * exchange failure, then splitting the header into a command byte and two little-endian 16-bit
 * fields and handing it to writeCommand or readCommand. A write command changes the memory through
 * SimFlash and only records a pass or fail status in finishOperation. The caller learns that
 * status through later STATUS reads, which pollStatus answers with busy for the configured number
 * of polls, or forever when the operation is stuck. Reads and verifies go through readFlash so the
 * injected corrupt byte shows; program and erase work on the stored bytes.
 */
#include "sim/progdevice/SimProgDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sim/common/SimState.h"

namespace sim {

using platform::ProgHandle;

namespace {

// Upper-case two-digit hex with single spaces between bytes, the form the log lines are compared
// against: {0x82, 0xFF} gives "82 FF", and an empty span gives an empty string.
std::string hexBytes(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  // Three characters per byte covers both digits and a separator, with one to spare.
  out.reserve(bytes.size() * 3);
  for (std::uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
  return out;
}

}  // namespace

// config_ is declared before status_, so it is built first and status_ reads the moved-in
// configuration's idle value.
SimProgDevice::SimProgDevice(ProgDeviceConfig config) : config_(std::move(config)), status_(config_.statusIdle) {}

SimFlash& SimProgDevice::flash() {
  if (!flash_) {
    std::string path = config_.flashPath;
    // The default file lives in the state directory, which is made or
    // checked only now; when it cannot be trusted nothing is shared.
    if (config_.flashInStateDir) {
      const auto dir = simStateDir(MakeStateDir::Yes);
      if (!dir) std::fprintf(stderr, "KELVOLINK_SIM_FLASH: the flash is kept in memory and nothing persists\n");
      // An empty path makes SimFlash keep the memory in this process.
      path = dir ? *dir + "/flash.bin" : std::string();
    }
    // Made once; every later call returns the same object for the rest of this device's life.
    flash_ = std::make_unique<SimFlash>(path);
  }
  return *flash_;
}

std::vector<std::uint8_t> SimProgDevice::flashContents() {
  std::vector<std::uint8_t> bytes(kProgAddressSpace);
  flash().read(0, bytes);
  return bytes;
}

void SimProgDevice::storeFlash(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  // The write's result is not checked here.
  flash().write(address, bytes);
}

// An explicit Present or Absent setting wins. FromEnvironment falls through to the check below:
// KELVOLINK_DEVICE must be exactly "sim", or the adapter must be in its update mode.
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
  // The wrong interface class, any member index but 0, or an absent device logs OPEN FAIL and
  // returns no handle, and the flash is not touched.
  if (interfaceClass != platform::kProgInterfaceClass || memberIndex != 0 || !present()) {
    log("OPEN FAIL");
    return platform::kNoProgHandle;
  }
  // Takes up the flash here, so the file is only made once a device has been found.
  flash();
  // Handles count up from 1 and are never reused, so a closed handle stays invalid.
  const ProgHandle handle = nextHandle_++;
  openHandles_.insert(handle);
  log("OPEN");
  return handle;
}

bool SimProgDevice::close(ProgHandle handle) {
  // An unknown or already closed handle returns false and logs nothing.
  if (openHandles_.erase(handle) == 0) return false;
  log("CLOSE");
  return true;
}

bool SimProgDevice::ioControl(ProgHandle handle, std::uint32_t code, std::span<const std::uint8_t> input,
                              std::span<std::uint8_t> output, std::size_t& returned) {
  // Counted before any check, so rejected calls are included.
  ++exchanges_;
  returned = 0;
  // The size test comes before input[0] is read, and && short-circuits, so a short input is never
  // indexed.
  const bool reaches = openHandles_.count(handle) != 0 && input.size() >= platform::kLinkHeaderSize &&
                       !anyHits(config_.failExchange, input[0]);
  const bool ok = reaches && execute(code, input, output, returned);
  // Zeroed on any failure, so the caller sees no reply bytes even if execute wrote some.
  if (!ok) returned = 0;
  if (!config_.logPath.empty()) {
    // Any code other than IOCTL_LINK_READ is logged as WRITE.
    std::string line = (code == platform::IOCTL_LINK_READ ? "READ " : "WRITE ") + hexBytes(input);
    if (!ok)
      line += " -> FAIL";
    else if (code == platform::IOCTL_LINK_READ)
      line += " -> " + hexBytes(output.first(returned));
    log(line);
  }
  return ok;
}

bool SimProgDevice::execute(std::uint32_t code, std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                            std::size_t& returned) {
  const std::uint8_t command = input[0];
  // Low byte first: a header of "82 FF 80 80 80" gives first 0x80FF and second 0x8080.
  const std::uint32_t first = input[1] | input[2] << 8;
  const std::uint32_t second = input[3] | input[4] << 8;
  // WRITE carries its data after the header. READ must be the bare header; any other code or size
  // is rejected.
  if (code == platform::IOCTL_LINK_WRITE)
    return writeCommand(command, first, second, input.subspan(platform::kLinkHeaderSize));
  if (code == platform::IOCTL_LINK_READ && input.size() == platform::kLinkHeaderSize)
    return readCommand(command, first, second, output, returned);
  return false;
}

bool SimProgDevice::writeCommand(std::uint8_t command, std::uint32_t first, std::uint32_t second,
                                 std::span<const std::uint8_t> data) {
  switch (command) {
    case platform::LINK_CMD_PROGRAM:
    case platform::LINK_CMD_VERIFY: {
      // The data must cover the inclusive range exactly: first 0x8000 and second 0x807F need 128
      // bytes.
      if (first > second || data.size() != second - first + 1) return false;
      std::vector<std::uint8_t> held(data.size());
      if (command == platform::LINK_CMD_VERIFY) {
        readFlash(first, second, held);
        // A mismatch still returns true; it shows only in the status that later polls report.
        finishOperation(command, std::ranges::equal(held, data));
        return true;
      }
      // Programming works on the cells themselves: the corrupt byte is a
      // fault of what reads and verifies see, not of what is stored.
      flash().read(first, held);
      // A range that does not lie inside one configured region fails, and nothing is written.
      bool passed = inOneRegion(first, second);
      if (passed) {
        // Programming only takes cells from 1 to 0: a byte that needs a 0
        // to become 1 keeps what it can of the data and fails the operation.
        bool holds = true;
        for (std::size_t i = 0; i < held.size(); ++i) {
          // A bit that is 1 in data but 0 in the cell cannot be set. With held 0x00 and data 0x12,
          // 0x12 & 0xFF is nonzero, so the operation fails, and the cell stays 0x12 & 0x00 = 0x00.
          holds = holds && (data[i] & ~held[i]) == 0;
          held[i] &= data[i];
        }
        // The AND of old and new is written even when the operation fails, as partly programmed
        // cells.
        passed = flash().write(first, held) && holds;
      }
      finishOperation(command, passed);
      return true;
    }
    case platform::LINK_CMD_ERASE_BLOCK: {
      if (!data.empty()) return false;
      // first is the block's high end, second its low start
      const bool allowed = second <= first && inOneRegion(second, first);
      // The fill runs only when allowed is true, because of the && short-circuit.
      finishOperation(command, allowed && flash().fill(second, first, 0xFF));
      return true;
    }
    case platform::LINK_CMD_ERASE_ALL: {
      if (!data.empty()) return false;
      bool erased = true;
      // fill is called before && reads erased, so every region is erased even after an earlier one
      // fails.
      for (const FlashRegion& r : config_.flash) erased = flash().fill(r.first, r.last, 0xFF) && erased;
      finishOperation(command, erased);
      return true;
    }
    default: return false;
  }
}

bool SimProgDevice::readCommand(std::uint8_t command, std::uint32_t first, std::uint32_t second,
                                std::span<std::uint8_t> output, std::size_t& returned) {
  // With no shortRead configured, the cut is the whole output, which means no cut.
  const std::size_t cut = config_.shortRead.value_or(output.size());
  if (command == platform::LINK_CMD_STATUS) {
    if (output.empty()) return false;
    output[0] = pollStatus();
    // One status byte is returned, or none when the cut is 0.
    returned = std::min<std::size_t>(1, cut);
    return true;
  }
  // READ needs output room for the whole inclusive range; any other command here is rejected.
  if (command != platform::LINK_CMD_READ || first > second || output.size() < second - first + 1) return false;
  readFlash(first, second, output.first(second - first + 1));
  // The range length, capped by the cut. Output bytes past the range are left as they were.
  returned = std::min<std::size_t>(second - first + 1, cut);
  return true;
}

void SimProgDevice::finishOperation(std::uint8_t command, bool passed) {
  // An injected status failure turns a passing operation into a failing one.
  if (anyHits(config_.failStatus, command)) passed = false;
  // Set again at every operation, so neverFinish affects only the operations it hits.
  stuck_ = anyHits(config_.neverFinish, command);
  status_ = passed ? config_.statusPass : config_.statusFail;
  // The busy countdown starts over at each operation.
  busyLeft_ = config_.busyPolls;
}

// Each poll inside the busy count returns busy and uses one count. After that the recorded status
// comes back on every poll until the next operation.
std::uint8_t SimProgDevice::pollStatus() {
  if (stuck_) return config_.statusBusy;
  if (busyLeft_ > 0) {
    --busyLeft_;
    return config_.statusBusy;
  }
  return status_;
}

bool SimProgDevice::inOneRegion(std::uint32_t first, std::uint32_t last) const {
  // Both ends are inclusive, and the whole range must fit one region: a range across two adjacent
  // regions fails.
  return std::ranges::any_of(config_.flash, [&](const FlashRegion& r) { return r.first <= first && last <= r.last; });
}

void SimProgDevice::readFlash(std::uint32_t first, std::uint32_t last, std::span<std::uint8_t> out) {
  flash().read(first, out.first(last - first + 1));
  // Only the lowest bit is flipped, and only when the byte is in range: with corruptByte 0x8001
  // and first 0x8000, out[1] changes.
  if (config_.corruptByte && first <= *config_.corruptByte && *config_.corruptByte <= last)
    out[*config_.corruptByte - first] ^= 0x01;
}

void SimProgDevice::log(const std::string& line) const { appendLine(config_.logPath, line); }

}  // namespace sim
