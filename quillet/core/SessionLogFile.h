#pragma once
// Writing the session log to its text file.
#include <string>
#include <vector>

#include "platform/base/Dialogs.h"
#include "quillet/core/LogText.h"

namespace quillet {

// The save dialog of the session log, proposing `name`.
platform::FileDialogRequest sessionLogFileDialog(const std::string& name);

// Writes every line followed by CR LF, replacing the file only once the
// whole text is written: a failed write keeps the old file.
bool writeSessionLogFile(const std::string& path, const std::vector<std::string>& lines);

std::string sessionLogWriteFailedMessage(const std::string& path);

}  // namespace quillet
