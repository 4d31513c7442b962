#pragma once
// The simulated programming device's 64 KiB of memory, kept in a file so
// that what one process programs the next one reads, or in this process
// alone. The file is read and written in place at every access, never
// mapped: a file cut short by another process reads as erased beyond its
// end and is filled up again, and no access can fault.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sim {

inline constexpr std::size_t kProgAddressSpace = 0x10000;

class SimFlash {
 public:
  // An empty path keeps the memory in this process. Otherwise the file is
  // opened without following a symlink and used only when it is a regular
  // file of this user; a missing one is created erased (0xFF), a short one
  // is filled up with 0xFF. A file that cannot be used is left exactly as it
  // is, stderr says why, and the memory stays in this process.
  explicit SimFlash(const std::string& path);
  ~SimFlash();
  SimFlash(const SimFlash&) = delete;
  SimFlash& operator=(const SimFlash&) = delete;

  // Bytes first .. first + size - 1; the range must lie inside 64 KiB.
  void read(std::uint32_t first, std::span<std::uint8_t> out);
  // False when the file did not take the bytes (the device then fails the operation).
  bool write(std::uint32_t first, std::span<const std::uint8_t> in);
  bool fill(std::uint32_t first, std::uint32_t last, std::uint8_t value);  // last inclusive

  bool inFile() const { return fd_ >= 0; }

 private:
  void fillUp();  // the file back to 64 KiB, the missing bytes 0xFF

  int fd_ = -1;
  std::vector<std::uint8_t> memory_;  // used without a file
};

}  // namespace sim
