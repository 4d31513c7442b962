#pragma once
// The simulated programming device's 64 KiB of memory. Backed by a file that
// is mapped shared, so what one process programs is in the file at once and
// the next process starts from it; without a file it lives in memory only.
#include <cstdint>
#include <span>
#include <string>

namespace sim {

inline constexpr std::size_t kProgAddressSpace = 0x10000;

class SimFlash {
 public:
  // An empty path keeps the memory in this process. A missing file is
  // created erased (0xFF); a short one is filled up with 0xFF. When the file
  // cannot be used the memory stays in this process and stderr says why.
  explicit SimFlash(const std::string& path);
  ~SimFlash();
  SimFlash(const SimFlash&) = delete;
  SimFlash& operator=(const SimFlash&) = delete;

  std::span<std::uint8_t, kProgAddressSpace> bytes() { return std::span<std::uint8_t, kProgAddressSpace>(data_, kProgAddressSpace); }
  std::span<const std::uint8_t, kProgAddressSpace> bytes() const {
    return std::span<const std::uint8_t, kProgAddressSpace>(data_, kProgAddressSpace);
  }

 private:
  std::uint8_t* data_ = nullptr;
};

}  // namespace sim
