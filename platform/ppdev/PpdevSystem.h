#pragma once
// The system calls the ppdev backend makes on /dev/parportN, behind a small
// interface so that tests can record and answer them. Results follow the
// kernel's convention turned inside out: a descriptor or 0 for success, the
// negated errno for a failure.
#include <string>

namespace platform {

class PpdevSystem {
 public:
  virtual ~PpdevSystem() = default;
  virtual int open(const std::string& path) = 0;  // read and write, close-on-exec
  virtual int ioctl(int fd, unsigned long request, void* arg) = 0;
  virtual void close(int fd) = 0;
};

// The kernel's calls.
PpdevSystem& kernelPpdev();

}  // namespace platform
