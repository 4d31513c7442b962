#include "quillet/core/SessionLogFile.h"

#include <QSaveFile>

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
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return false;
  const std::string text = logFileText(lines);
  if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

std::string sessionLogWriteFailedMessage(const std::string& path) {
  return "The Session Log could not be written to " + path + ".";
}

}  // namespace quillet
