/*
 * Writes all bytes through QSaveFile and returns false, leaving the old file as it was, when the
 * open, a short write or the commit fails.
 */
#include "platform/qt/ReplaceFile.h"

#include <QSaveFile>

namespace platform {

bool replaceFile(const std::string& path, std::string_view bytes) {
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace platform
