#pragma once
// Writes a whole file through a temporary one (QSaveFile): the old file is
// replaced only once every byte is written, so a failed write keeps it.
#include <string>
#include <string_view>

namespace platform {

// False on any failure (the path not writable, a short write, the commit).
bool replaceFile(const std::string& path, std::string_view bytes);

}  // namespace platform
