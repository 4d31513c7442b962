#include "sim/progdevice/SimFlash.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace sim {

namespace {

// Maps the file shared after making it at least 64 KiB, padding with 0xFF;
// null on any failure.
std::uint8_t* mapFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  void* mapped = MAP_FAILED;
  struct stat st {};
  if (::fstat(fd, &st) == 0) {
    bool sized = true;
    if (static_cast<std::size_t>(st.st_size) < kProgAddressSpace) {
      const std::vector<std::uint8_t> erased(kProgAddressSpace - st.st_size, 0xFF);
      sized = ::pwrite(fd, erased.data(), erased.size(), st.st_size) == static_cast<ssize_t>(erased.size());
    }
    if (sized) mapped = ::mmap(nullptr, kProgAddressSpace, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  const int error = errno;
  ::close(fd);  // the mapping keeps the file
  errno = error;
  return mapped == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(mapped);
}

std::uint8_t* mapMemory() {
  void* mapped = ::mmap(nullptr, kProgAddressSpace, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  std::memset(mapped, 0xFF, kProgAddressSpace);
  return static_cast<std::uint8_t*>(mapped);
}

}  // namespace

SimFlash::SimFlash(const std::string& path) {
  if (!path.empty()) {
    data_ = mapFile(path);
    if (!data_)
      std::fprintf(stderr, "KELVOLINK_SIM_FLASH: cannot use %s (%s); flash kept in memory\n", path.c_str(),
                   std::strerror(errno));
  }
  if (!data_) data_ = mapMemory();
  if (!data_) throw std::bad_alloc();
}

SimFlash::~SimFlash() { ::munmap(data_, kProgAddressSpace); }

}  // namespace sim
