/*
 * Serves legacy port reads and writes through Linux ppdev. An address is matched against the base
 * addresses that procDir lists for parport0 to parport2, and the matching port is claimed
 * exclusively. At most one port is held at a time: reaching another drops the current claim. A
 * base that could not be claimed is remembered in refused_ and not retried until GetLPTPortAddress
 * clears it. All kernel calls go through PpdevSystem.
 */
#include "platform/ppdev/PpdevPort.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

namespace platform {

namespace {

class KernelPpdev final : public PpdevSystem {
 public:
  // Failures come back as negative errno values.
  int open(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    return fd >= 0 ? fd : -errno;
  }
  int ioctl(int fd, unsigned long request, void* arg) override { return ::ioctl(fd, request, arg) == 0 ? 0 : -errno; }
  void close(int fd) override { ::close(fd); }
};

// The control register's low four bits, and the bit that the caller uses to ask for reading data
// lines.
constexpr int kControlBits = 0x0F;
constexpr int kDirectionBit = 0x20;

}  // namespace

PpdevSystem& kernelPpdev() {
  static KernelPpdev kernel;
  return kernel;
}

PpdevPort::PpdevPort(std::string devDir, std::string procDir, PpdevSystem& system)
    : devDir_(std::move(devDir)), procDir_(std::move(procDir)), system_(system) {}

PpdevPort::~PpdevPort() { releaseClaims(); }

// First number of base-addr (the file holds the base and the ECP address).
int PpdevPort::baseAddress(int number) const {
  std::ifstream in(procDir_ + "/parport" + std::to_string(number) + "/base-addr");
  long base = 0;
  if (!(in >> base) || base <= 0 || base > 0xFFFF) return 0;
  return static_cast<int>(base);
}

int PpdevPort::claim(int number) {
  const int fd = system_.open(devDir_ + "/parport" + std::to_string(number));
  if (fd < 0) return -1;
  // Exclusive first: a plain claim of a port someone else has sleeps in the
  // kernel until they let it go, which would freeze the window.
  if (system_.ioctl(fd, PPEXCL, nullptr) != 0 || system_.ioctl(fd, PPCLAIM, nullptr) != 0) {
    system_.close(fd);
    return -1;
  }
  return fd;
}

// Unclaims the port before closing its descriptor.
void PpdevPort::release(int fd) {
  system_.ioctl(fd, PPRELEASE, nullptr);
  system_.close(fd);
}

void PpdevPort::dropClaim() {
  if (claim_) release(claim_->fd);
  claim_.reset();
}

void PpdevPort::releaseClaims() {
  dropClaim();
  refused_.clear();
}

// LPT1 to LPT3 map to parport0 to parport2. For example, LPT2 checks parport1 by claiming and
// releasing it at once. It gives 0 when the port is absent or held elsewhere, and clears any
// refusal so the next access may try again.
std::int16_t PpdevPort::GetLPTPortAddress(int lptNumber) {
  if (lptNumber < 1 || lptNumber > 3) return 0;
  const int number = lptNumber - 1;
  const int base = baseAddress(number);
  if (base == 0) return 0;
  refused_.erase(base);
  if (claim_ && claim_->number == number) return static_cast<std::int16_t>(base);
  const int fd = claim(number);
  if (fd < 0) return 0;
  release(fd);
  return static_cast<std::int16_t>(base);
}

PpdevPort::Claim* PpdevPort::portFor(int address, int& offset) {
  // Addresses above 0x7FFF reach us as negative 16-bit values: compare them
  // as 16-bit quantities.
  const auto distance = [address](int base) { return (address - base) & 0xFFFF; };
  // A distance of 0 to 2 selects the data, status or control register. For example, 0x379 against
  // base 0x378 gives 1. An address below the base wraps to a large distance and is passed over.
  if (claim_ && distance(claim_->base) <= 2) {
    offset = distance(claim_->base);
    return &*claim_;
  }
  for (int number = 0; number < 3; ++number) {
    const int base = baseAddress(number);
    if (base == 0 || distance(base) > 2) continue;
    // A refused base gives no port without retrying the claim.
    if (refused_.count(base)) return nullptr;
    dropClaim();
    const int fd = claim(number);
    if (fd < 0) {
      refused_.insert(base);
      return nullptr;
    }
    // Data lines as outputs, whatever the last user left.
    int forward = 0;
    system_.ioctl(fd, PPDATADIR, &forward);
    claim_ = Claim{number, fd, base};
    offset = distance(base);
    return &*claim_;
  }
  return nullptr;
}

void PpdevPort::Outp(int port, int value) {
  int offset = 0;
  Claim* p = portFor(port, offset);
  if (!p) return;
  unsigned char byte = static_cast<unsigned char>(value);
  // Status writes at offset 1 are ignored.
  if (offset == 0) {
    system_.ioctl(p->fd, PPWDATA, &byte);
  } else if (offset == 2) {
    const bool reverse = (byte & kDirectionBit) != 0;
    // Direction changes only when bit 0x20 flips. A failed change keeps the old flag.
    if (reverse != p->reverse) {
      int direction = reverse ? 1 : 0;
      if (system_.ioctl(p->fd, PPDATADIR, &direction) == 0) p->reverse = reverse;
    }
    unsigned char control = byte & kControlBits;
    system_.ioctl(p->fd, PPWCONTROL, &control);
  }
}

std::int16_t PpdevPort::Inp(int port) {
  int offset = 0;
  Claim* p = portFor(port, offset);
  // With no port, or a failed read, every line reads high, 0xFF.
  if (!p) return 0xFF;
  unsigned char byte = 0xFF;
  const unsigned long request = offset == 0 ? PPRDATA : offset == 1 ? PPRSTATUS : PPRCONTROL;
  if (system_.ioctl(p->fd, request, &byte) != 0) return 0xFF;
  // The direction bit comes from the remembered flag, not from the read.
  if (offset == 2) byte = (byte & kControlBits) | (p->reverse ? kDirectionBit : 0);
  return byte;
}

}  // namespace platform
