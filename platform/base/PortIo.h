#pragma once
// Direct I/O port access for the PC parallel port, with the operations the
// port library offered. Backends: the simulated port (sim/) and Linux ppdev.
#include <cstdint>

namespace platform {

class PortIo {
 public:
  virtual ~PortIo() = default;
  virtual void Outp(int port, int value) = 0;        // low 8 bits written
  virtual std::int16_t Inp(int port) = 0;            // low 8 bits read
  virtual void EnablePorts(int first, int last) = 0;
  virtual void DisablePorts(int first, int last) = 0;
  virtual bool IsWinNT() = 0;
  virtual std::int32_t GetFastMode() = 0;
  virtual void SetFastMode(int mode) = 0;
  virtual std::int16_t GetLPTPortAddress(int lptNumber) = 0;  // 1..3; 0 when absent
  // The program no longer uses the ports it found: a backend that holds a
  // port for the program (a claim other programs wait for) gives it back.
  // The next access takes it again.
  virtual void releaseClaims() {}
};

}  // namespace platform
