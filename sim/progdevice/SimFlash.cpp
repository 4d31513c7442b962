#include "sim/progdevice/SimFlash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sim {

namespace {

// The file as the flash, or -1 with errno (EINVAL for a file that is not a
// regular file of this user). Nothing is written to a file that is refused.
int openFlashFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

bool writeAll(int fd, const std::uint8_t* bytes, std::size_t size, off_t at) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, bytes, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n, size -= static_cast<std::size_t>(n), at += n;
  }
  return true;
}

}  // namespace

SimFlash::SimFlash(const std::string& path) {
  if (!path.empty()) {
    fd_ = openFlashFile(path);
    if (fd_ < 0)
      std::fprintf(stderr,
                   "KELVOLINK_SIM_FLASH: cannot use %s (%s; it must be a regular file of this user, not a "
                   "symlink); the flash is kept in memory and nothing persists\n",
                   path.c_str(), std::strerror(errno));
  }
  if (fd_ >= 0)
    fillUp();
  else
    memory_.assign(kProgAddressSpace, 0xFF);
}

SimFlash::~SimFlash() {
  if (fd_ >= 0) ::close(fd_);
}

void SimFlash::fillUp() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || static_cast<std::size_t>(st.st_size) >= kProgAddressSpace) return;
  const std::vector<std::uint8_t> erased(kProgAddressSpace - st.st_size, 0xFF);
  writeAll(fd_, erased.data(), erased.size(), st.st_size);
}

void SimFlash::read(std::uint32_t first, std::span<std::uint8_t> out) {
  if (fd_ < 0) {
    std::copy_n(memory_.begin() + first, out.size(), out.begin());
    return;
  }
  fillUp();
  std::size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = ::pread(fd_, out.data() + got, out.size() - got, first + got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  // Cut short again since the fill: erased, as the fill will make it.
  std::fill(out.begin() + got, out.end(), 0xFF);
}

bool SimFlash::write(std::uint32_t first, std::span<const std::uint8_t> in) {
  if (fd_ < 0) {
    std::copy(in.begin(), in.end(), memory_.begin() + first);
    return true;
  }
  fillUp();  // so that a write past a cut end leaves no zero-filled gap
  return writeAll(fd_, in.data(), in.size(), first);
}

bool SimFlash::fill(std::uint32_t first, std::uint32_t last, std::uint8_t value) {
  const std::vector<std::uint8_t> bytes(last - first + 1, value);
  return write(first, bytes);
}

}  // namespace sim
