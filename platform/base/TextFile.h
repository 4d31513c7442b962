#pragma once
// Whole-file input and output of the programs' text files.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The file's bytes; nullopt when it cannot be opened or read (a folder too).
std::optional<std::string> readTextFile(const std::string& path);

// Writes through a temporary file and a rename, so a failed write keeps the
// old file. False on any failure.
bool writeTextFile(const std::string& path, std::string_view text);

}  // namespace platform
