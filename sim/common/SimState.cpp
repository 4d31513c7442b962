/*
 * Keeps the simulators' cross-process state in a per-user directory and reads their key-value
 * config files. The update-mode marker lives in that directory; when the directory or the marker
 * cannot be used, an in-process atomic flag holds the mode instead, and adapterInUpdateMode checks
 * that flag first. Paths are inspected with lstat, or opened with O_NOFOLLOW, and must belong to
 * the effective user, so a symlink or another user's file is refused.
 */
#include "sim/common/SimState.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/base/Text.h"
#include "platform/base/TextFile.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

// Each distrusted path is reported once per process.
void reportOnce(const std::string& what) {
  // The mutex lets several threads report. The set is keyed by the full message text, so the same
  // path with different wording is reported separately.
  static std::mutex guard;
  static std::set<std::string> reported;
  const std::lock_guard lock(guard);
  if (reported.insert(what).second) std::fprintf(stderr, "%s\n", what.c_str());
}

// The user's own regular file or directory, the name itself not a symlink.
bool ownedByUser(const struct stat& st) { return st.st_uid == ::geteuid(); }

// The update mode of this process when the state directory cannot hold it.
std::atomic<bool> updateModeInProcess{false};

}  // namespace

std::string simStateDirPath() {
  // An empty variable counts as unset, so the next choice is used.
  if (const char* d = std::getenv("QUILLET_SIM_DIR"); d && *d) return d;
  if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && *r) return std::string(r) + "/quillet-sim";
  return (fs::temp_directory_path() / ("quillet-sim-" + std::to_string(::getuid()))).string();
}

std::optional<std::string> simStateDir(MakeStateDir make) {
  const std::string dir = simStateDirPath();
  struct stat st {};
  // lstat looks at a symlink itself rather than its target, so the S_ISDIR test below rejects a
  // link even when it points to a directory.
  if (::lstat(dir.c_str(), &st) != 0) {
    if (errno != ENOENT || make == MakeStateDir::No) return std::nullopt;
    std::error_code ec;
    // The parent is made on a best-effort basis and its error is ignored; a failure shows up in
    // the mkdir that follows.
    if (const fs::path parent = fs::path(dir).parent_path(); !parent.empty()) fs::create_directories(parent, ec);
    // EEXIST is accepted because another process may create the directory between lstat and mkdir.
    // The second lstat then checks whatever is actually there.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
      reportOnce("simulator state directory: cannot create " + dir + " (" + std::strerror(errno) +
                 "); the simulators keep no shared state");
      return std::nullopt;
    }
    if (::lstat(dir.c_str(), &st) != 0) return std::nullopt;
  }
  if (!S_ISDIR(st.st_mode) || !ownedByUser(st)) {
    reportOnce("simulator state directory: " + dir +
               " is not a directory of this user (a symlink, a file or another user's); the simulators keep no "
               "shared state");
    return std::nullopt;
  }
  return dir;
}

std::string updateModeFile() { return simStateDirPath() + "/update-mode"; }

bool adapterInUpdateMode() {
  // The in-process flag comes first, so a process that could not write the marker still sees its
  // own update mode.
  if (updateModeInProcess) return true;
  const auto dir = simStateDir(MakeStateDir::No);
  if (!dir) return false;
  struct stat st {};
  return ::lstat((*dir + "/update-mode").c_str(), &st) == 0 && S_ISREG(st.st_mode) && ownedByUser(st);
}

void setAdapterUpdateMode(bool on) {
  // Turning the mode off clears both the flag and any marker. A failing unlink, such as one for a
  // missing file, is ignored.
  if (!on) {
    updateModeInProcess = false;
    if (const auto dir = simStateDir(MakeStateDir::No)) ::unlink((*dir + "/update-mode").c_str());
    return;
  }
  bool shared = false;
  if (const auto dir = simStateDir(MakeStateDir::Yes)) {
    const std::string marker = *dir + "/update-mode";
    // O_NOFOLLOW refuses a symlink at the marker's path, and O_NONBLOCK makes opening a FIFO
    // placed there fail instead of waiting for a reader. The fstat then checks the object actually
    // opened.
    const int fd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ownedByUser(st)) {
      shared = true;
      // The file's presence is what counts; its text only tells a reader what it is.
      static constexpr char kText[] = "firmware update mode\n";
      // Text is written only into an empty file, so repeated calls do not append to it.
      if (st.st_size == 0) {
        const ssize_t written = ::write(fd, kText, sizeof kText - 1);
        (void)written;
      }
    } else {
      reportOnce("simulator state directory: cannot use " + marker +
                 " as the update-mode marker; the mode is kept in this "
                 "process only");
    }
    if (fd >= 0) ::close(fd);
  }
  // The flag is set only when no marker could be used. A usable marker clears any earlier
  // in-process setting.
  updateModeInProcess = !shared;
}

// Line numbers count every line, blank and comment lines included. A '#' cuts the line wherever it
// appears, even inside a value.
std::vector<KeyValue> parseKeyValueText(const std::string& text) {
  std::vector<KeyValue> out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    line = platform::trimBlanks(line);
    if (line.empty()) continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos) {
      // A line without '=' is kept whole as a key with an empty value, which leaves the reporting
      // to the caller.
      out.push_back({line, {}, number});
      continue;
    }
    out.push_back({platform::trimBlanks(line.substr(0, eq)), platform::trimBlanks(line.substr(eq + 1)), number});
  }
  return out;
}

std::vector<KeyValue> readKeyValueFileFromEnv(const char* variable) {
  const char* path = std::getenv(variable);
  // An unset or empty variable gives an empty list silently; only an unreadable file is reported.
  if (!path || !*path) return {};
  const auto text = platform::readTextFile(path);
  if (!text) {
    std::fprintf(stderr, "%s: cannot read %s\n", variable, path);
    return {};
  }
  return parseKeyValueText(*text);
}

void appendLine(const std::string& path, const std::string& line) {
  if (path.empty()) return;
  // The file is opened in append mode for each line and closed on return, so each line is written
  // out before the next call.
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << line << '\n';
}

bool parseDecimalNumber(const std::string& text, unsigned long& out) {
  const std::string t = platform::trimBlanks(text);
  // At most 9 digits keeps the value below 1,000,000,000, so it fits even a 32-bit unsigned long.
  // Signs and inner blanks are refused.
  if (t.empty() || t.size() > 9) return false;
  unsigned long v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<unsigned long>(c - '0');
  }
  out = v;
  return true;
}

bool parseHexNumber(const std::string& text, unsigned long& out) {
  std::string t = platform::trimBlanks(text);
  // The prefix is removed only when something follows it; then up to 8 digits are accepted, so
  // 0xFFFFFFFF is the largest value.
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) t = t.substr(2);
  if (t.empty() || t.size() > 8) return false;
  unsigned long v = 0;
  for (char c : t) {
    const int d = platform::hexDigitValue(c);
    if (d < 0) return false;
    v = v * 16 + static_cast<unsigned long>(d);
  }
  out = v;
  return true;
}

}  // namespace sim
