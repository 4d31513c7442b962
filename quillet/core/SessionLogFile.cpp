/*
 * Prepares the session log's save dialog, writes the log's lines through the platform's file
 * replacement using the text logFileText builds, and words the message for a failed write.
 */
#include "quillet/core/SessionLogFile.h"

#include "platform/qt/ReplaceFile.h"

namespace quillet {

platform::FileDialogRequest sessionLogFileDialog(const std::string& name) {
  platform::FileDialogRequest r;
  r.title = "Save Session Log";
  r.filter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*";
  r.defaultName = name;
  r.defaultExt = "txt";
  return r;
}

bool writeSessionLogFile(const std::string& path, const std::vector<std::string>& lines) {
  return platform::replaceFile(path, logFileText(lines));
}

std::string sessionLogWriteFailedMessage(const std::string& path) {
  return "The Session Log could not be written to " + path + ".";
}

}  // namespace quillet
