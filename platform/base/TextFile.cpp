#include "platform/base/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

// Opens a regular file for reading, or returns -1. The names come from the
// user and from files, so a FIFO or a device could stand there: opening
// without blocking and refusing anything but a regular file keeps a read
// from waiting for a writer that never comes (or reading a device forever).
int openRegularFile(const std::string& path, struct stat& st) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::optional<std::string> readTextFile(const std::string& path) {
  struct stat st {};
  const int fd = openRegularFile(path, st);
  if (fd < 0) return std::nullopt;
  // Sized once from the file's length, so a large file costs no regrowing;
  // a file that grows meanwhile, or one that shows no length (/proc), is
  // read on.
  std::string text(static_cast<std::size_t>(st.st_size) + 1, '\0');
  std::size_t got = 0;
  for (;;) {
    if (got == text.size()) text.resize(text.size() * 2);
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  text.resize(got);
  return text;
}

bool forEachFileLine(const std::string& path, const std::function<void(std::string_view line)>& fn) {
  struct stat st {};
  const int fd = openRegularFile(path, st);
  if (fd < 0) return false;
  auto deliver = [&fn](std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    fn(line);
  };
  char buffer[16384];
  std::string carried;  // the start of a line that continues in the next read
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    std::string_view chunk(buffer, static_cast<std::size_t>(n));
    for (std::size_t lf; (lf = chunk.find('\n')) != std::string_view::npos; chunk.remove_prefix(lf + 1)) {
      if (carried.empty()) {
        deliver(chunk.substr(0, lf));
      } else {
        carried.append(chunk.substr(0, lf));
        deliver(carried);
        carried.clear();
      }
    }
    carried.append(chunk);
  }
  ::close(fd);
  if (ok && !carried.empty()) deliver(carried);
  return ok;
}

bool writeTextFile(const std::string& path, std::string_view text) {
  // A fresh, exclusively created temporary name beside the file: a fixed
  // name could be a planted symlink or another writer's file.
  std::string tmp = path + ".XXXXXX";
  const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
  std::size_t done = 0;
  bool ok = true;
  while (ok && done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

}  // namespace platform
