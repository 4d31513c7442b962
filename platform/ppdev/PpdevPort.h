#pragma once
// platform::PortIo on Linux ppdev. LPTn is /dev/parport(n-1); its base
// address comes from /proc/sys/dev/parport/parport(n-1)/base-addr.
//
// Claims never wait: a port is registered exclusively (PPEXCL) before it is
// claimed, so while another program or the printer driver has the port the
// claim fails at once, where a plain claim would sleep until the port is
// free. Such a port is not found. Finding the ports only tries each claim
// and gives it back; the port is claimed for the program at its first
// register access and kept, one port at a time, until releaseClaims, an
// access to another port, or the end of the backend. A port whose claim
// failed is not tried again until the next search or release.
//
// Registers: base = data (PPWDATA, PPRDATA), base + 1 = status (PPRSTATUS,
// read only), base + 2 = control: bits 0 to 3 go to PPWCONTROL as they are
// (the port's own pins invert bits 0, 1 and 3, as on any PC port), bit 5
// sets the data lines' direction (PPDATADIR), bits 4, 6 and 7 are not
// written. Values pass unchanged: ppdev, like the port library, works on
// register bits. Nothing throws; accesses to addresses of no port write
// nothing and read 0xFF.
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "platform/base/PortIo.h"
#include "platform/ppdev/PpdevSystem.h"

namespace platform {

class PpdevPort final : public PortIo {
 public:
  // The directories and the system calls are parameters so that tests can
  // replace them.
  explicit PpdevPort(std::string devDir = "/dev", std::string procDir = "/proc/sys/dev/parport",
                     PpdevSystem& system = kernelPpdev());
  ~PpdevPort() override;
  PpdevPort(const PpdevPort&) = delete;
  PpdevPort& operator=(const PpdevPort&) = delete;

  void Outp(int port, int value) override;
  std::int16_t Inp(int port) override;
  // Access is granted by the claimed device file: nothing to do.
  void EnablePorts(int first, int last) override {}
  void DisablePorts(int first, int last) override {}
  // User space never reaches the ports directly here.
  bool IsWinNT() override { return true; }
  std::int32_t GetFastMode() override { return fastMode_; }
  void SetFastMode(int mode) override { fastMode_ = mode; }
  std::int16_t GetLPTPortAddress(int lptNumber) override;
  void releaseClaims() override;

 private:
  struct Claim {
    int number = 0;  // N of /dev/parportN
    int fd = -1;
    int base = 0;
    bool reverse = false;  // data lines are inputs
  };
  int baseAddress(int number) const;
  // The descriptor of the port, claimed at once, or -1.
  int claim(int number);
  void release(int fd);
  void dropClaim();
  // The claimed port whose registers include `address`, claiming it first
  // when it is not; null when no port has them or the claim fails.
  Claim* portFor(int address, int& offset);

  std::string devDir_, procDir_;
  PpdevSystem& system_;
  std::optional<Claim> claim_;
  std::set<int> refused_;  // base addresses whose claim failed
  std::int32_t fastMode_ = 0;
};

}  // namespace platform
