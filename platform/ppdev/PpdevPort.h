#pragma once
// platform::PortIo on Linux ppdev. LPTn is /dev/parport(n-1); its base
// address comes from /proc/sys/dev/parport/parport(n-1)/base-addr. A port
// that cannot be opened and claimed is not found (address 0). Register
// access goes through the ppdev ioctls: base = data, base + 1 = status,
// base + 2 = control. Nothing throws; accesses to other addresses write
// nothing and read 0xFF.
#include <array>
#include <cstdint>
#include <string>

#include "platform/base/PortIo.h"

namespace platform {

class PpdevPort final : public PortIo {
 public:
  // The directories are parameters so that tests can point them elsewhere.
  explicit PpdevPort(std::string devDir = "/dev", std::string procDir = "/proc/sys/dev/parport");
  ~PpdevPort() override;
  PpdevPort(const PpdevPort&) = delete;
  PpdevPort& operator=(const PpdevPort&) = delete;

  void Outp(int port, int value) override;
  std::int16_t Inp(int port) override;
  // Access is granted by the open device file: nothing to do.
  void EnablePorts(int first, int last) override {}
  void DisablePorts(int first, int last) override {}
  // User space never reaches the ports directly here.
  bool IsWinNT() override { return true; }
  std::int32_t GetFastMode() override { return fastMode_; }
  void SetFastMode(int mode) override { fastMode_ = mode; }
  std::int16_t GetLPTPortAddress(int lptNumber) override;

 private:
  struct Port {
    int fd = -1;
    int base = 0;
  };
  // The open port whose registers include `address`, with the register's
  // offset; null when none does.
  const Port* find(int address, int& offset) const;

  std::string devDir_, procDir_;
  std::array<Port, 3> ports_{};
  std::int32_t fastMode_ = 0;
};

}  // namespace platform
