#include "platform/ppdev/PpdevPort.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fstream>

namespace platform {

namespace {

// First number of base-addr (the file holds the base and the ECP address).
int readBaseAddress(const std::string& path) {
  std::ifstream in(path);
  long base = 0;
  if (!(in >> base) || base <= 0 || base > 0xFFFF) return 0;
  return static_cast<int>(base);
}

}  // namespace

PpdevPort::PpdevPort(std::string devDir, std::string procDir)
    : devDir_(std::move(devDir)), procDir_(std::move(procDir)) {}

PpdevPort::~PpdevPort() {
  for (auto& p : ports_) {
    if (p.fd < 0) continue;
    ::ioctl(p.fd, PPRELEASE);
    ::close(p.fd);
  }
}

std::int16_t PpdevPort::GetLPTPortAddress(int lptNumber) {
  if (lptNumber < 1 || lptNumber > 3) return 0;
  Port& p = ports_[lptNumber - 1];
  if (p.fd >= 0) return static_cast<std::int16_t>(p.base);
  const std::string name = "parport" + std::to_string(lptNumber - 1);
  const int base = readBaseAddress(procDir_ + "/" + name + "/base-addr");
  if (base == 0) return 0;
  const int fd = ::open((devDir_ + "/" + name).c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return 0;
  if (::ioctl(fd, PPCLAIM) != 0) {
    ::close(fd);
    return 0;
  }
  p = {fd, base};
  return static_cast<std::int16_t>(base);
}

const PpdevPort::Port* PpdevPort::find(int address, int& offset) const {
  for (const auto& p : ports_) {
    // Addresses above 0x7FFF reach us as negative 16-bit values: compare
    // them as 16-bit quantities.
    const int distance = (address - p.base) & 0xFFFF;
    if (p.fd >= 0 && distance <= 2) {
      offset = distance;
      return &p;
    }
  }
  return nullptr;
}

void PpdevPort::Outp(int port, int value) {
  int offset = 0;
  const Port* p = find(port, offset);
  if (!p) return;
  unsigned char byte = static_cast<unsigned char>(value);
  if (offset == 0) ::ioctl(p->fd, PPWDATA, &byte);
  else if (offset == 2) ::ioctl(p->fd, PPWCONTROL, &byte);
}

std::int16_t PpdevPort::Inp(int port) {
  int offset = 0;
  const Port* p = find(port, offset);
  if (!p) return 0xFF;
  unsigned char byte = 0xFF;
  const unsigned long request = offset == 0 ? PPRDATA : offset == 1 ? PPRSTATUS : PPRCONTROL;
  if (::ioctl(p->fd, request, &byte) != 0) return 0xFF;
  return byte;
}

}  // namespace platform
