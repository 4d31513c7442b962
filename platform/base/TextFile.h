#pragma once
// Whole-file input and output of the programs' text files.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The file's bytes; nullopt when it cannot be opened or read, or is not a
// regular file (a folder, a FIFO, a device), which is never waited on.
std::optional<std::string> readTextFile(const std::string& path);

// Calls fn(line) for each line of the file in order, its line end (LF, or
// CR LF) removed, reading through one small buffer: a large file costs no
// large allocation (and, in a fresh process, no run of page faults). False
// when the file cannot be opened or read, or is not a regular file; lines delivered
// before a read error stay delivered.
bool forEachFileLine(const std::string& path, const std::function<void(std::string_view line)>& fn);

// Writes through a freshly created temporary file beside it and a rename, so
// a failed write keeps the old file and no planted name is followed; the file
// keeps its permissions. False on any failure.
bool writeTextFile(const std::string& path, std::string_view text);

}  // namespace platform
