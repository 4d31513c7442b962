/*
 * Maps paths on drive C: into the cRoot directory and tests whether a path names an existing
 * non-directory, both without throwing.
 */
#include "platform/base/Platform.h"

#include <filesystem>

namespace platform {

std::string mapDrivePath(const std::string& path, const std::string& cRoot) {
  if (path.size() >= 3 && (path[0] == 'C' || path[0] == 'c') && path[1] == ':' &&
      (path[2] == '\\' || path[2] == '/')) {
    std::string rest = path.substr(3);
    for (char& ch : rest)
      if (ch == '\\') ch = '/';
    // "C:\a\b.txt" with cRoot "/r" gives "/r/a/b.txt"; an empty cRoot gives "./a/b.txt".
    return (cRoot.empty() ? std::string(".") : cRoot) + "/" + rest;
  }
  return path;
}

bool fileExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  const auto st = std::filesystem::status(path, ec);
  // A status error, such as a missing path or denied access, counts as no file.
  if (ec) return false;
  return std::filesystem::exists(st) && !std::filesystem::is_directory(st);
}

}  // namespace platform
