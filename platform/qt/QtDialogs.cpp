/*
 * Implements the Dialogs interface with modal Qt widgets. Each dialog is parented to the
 * application's active window and titled with the caller's title, or with the program title given
 * at construction when the caller's title is empty. Message boxes map the interface's icons and
 * button sets onto QMessageBox, then map the pressed button back onto MsgAnswer. File dialogs take
 * a pipe-separated filter converted by toQtFilter. A cancelled file or input dialog yields an
 * empty optional, and help reports a missing or unopenable file through messageBox.
 */
#include "platform/qt/QtDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>
#include <QUrl>

namespace platform {

// An empty title stands for "not given", so the program title is used instead.
QString QtDialogs::titleOr(const std::string& title) const {
  return title.empty() ? title_ : QString::fromStdString(title);
}

MsgAnswer QtDialogs::messageBox(const std::string& text, const std::string& title, MsgButtons buttons,
                                MsgIcon icon) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(titleOr(title));
  box.setText(QString::fromStdString(text));
  switch (icon) {
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::None: break;
  }
  QMessageBox::StandardButtons set;
  switch (buttons) {
    case MsgButtons::OK: set = QMessageBox::Ok; break;
    case MsgButtons::OKCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MsgButtons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
    case MsgButtons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case MsgButtons::RetryCancel: set = QMessageBox::Retry | QMessageBox::Cancel; break;
    case MsgButtons::AbortRetryIgnore: set = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
  }
  box.setStandardButtons(set);
  // exec blocks until the box is closed and returns the standard button that closed it.
  switch (box.exec()) {
    case QMessageBox::Ok: return MsgAnswer::OK;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Retry: return MsgAnswer::Retry;
    case QMessageBox::Abort: return MsgAnswer::Abort;
    case QMessageBox::Ignore: return MsgAnswer::Ignore;
    // Cancel lands here, and so does a box closed by Escape or its window button without a listed
    // button. A box offering only OK cannot be declined, so it answers OK; any other box answers
    // Cancel.
    default: return buttons == MsgButtons::OK ? MsgAnswer::OK : MsgAnswer::Cancel;
  }
}

QString QtDialogs::toQtFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList out;
  // Parts are taken in name/pattern pairs, so "Text (*.txt)|*.txt|All (*.*)|*.*" gives the pairs
  // (0,1) and (2,3). A trailing name without patterns is dropped.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    // A filter ending in "||" splits into empty parts; the first empty name ends the list.
    if (parts[i].isEmpty()) break;  // the filter's closing "||"
    QString name = parts[i];
    // Qt separates patterns with spaces, so "*.bmp;*.gif" becomes "*.bmp *.gif".
    const QString patterns = QString(parts[i + 1]).replace(';', ' ');
    // Qt reads the patterns from the parentheses of the name, so a bare name gets them appended:
    // "Images|*.bmp;*.gif" becomes "Images (*.bmp *.gif)".
    if (!name.contains('(')) name += " (" + patterns + ")";
    out << name;
  }
  return out.join(";;");
}

std::optional<std::string> QtDialogs::openFile(const FileDialogRequest& request) {
  const QString name = QFileDialog::getOpenFileName(QApplication::activeWindow(), titleOr(request.title),
                                                    QString::fromStdString(request.defaultName),
                                                    toQtFilter(request.filter));
  // getOpenFileName returns an empty string when the user cancels.
  if (name.isEmpty()) return std::nullopt;
  return name.toStdString();
}

std::optional<std::string> QtDialogs::saveFile(const FileDialogRequest& request) {
  // A dialog object is used instead of the static getter so that a default suffix can be set.
  QFileDialog dialog(QApplication::activeWindow(), titleOr(request.title),
                     QString::fromStdString(request.defaultName), toQtFilter(request.filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The suffix is added to a typed name that has no suffix of its own.
  if (!request.defaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(request.defaultExt));
  // Both a rejected dialog and an accepted one with no selection count as cancelled.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString name = dialog.selectedFiles().first();
  if (name.isEmpty()) return std::nullopt;
  return name.toStdString();
}

std::optional<std::string> QtDialogs::inputBox(const std::string& prompt, const std::string& title,
                                               const std::string& initial) {
  bool ok = false;
  const QString text = QInputDialog::getText(QApplication::activeWindow(), titleOr(title),
                                             QString::fromStdString(prompt), QLineEdit::Normal,
                                             QString::fromStdString(initial), &ok);
  // ok is false only on cancel; an accepted empty text returns an empty string, which differs from
  // nullopt.
  if (!ok) return std::nullopt;
  return text.toStdString();
}

void QtDialogs::beep() { QApplication::beep(); }

void QtDialogs::help(const std::string& helpFile, int context) {
  // Standing in for the help viewer: a bare file name is looked for beside
  // the program; the file is a document of its own, handed to the desktop.
  const QString name = QString::fromStdString(helpFile);
  // A relative name is resolved against the executable's directory, not the working directory.
  const QString path = QFileInfo(name).isAbsolute() ? name : QDir(QCoreApplication::applicationDirPath()).filePath(name);
  if (!QFileInfo(path).isFile()) {
    messageBox("The help file " + path.toStdString() + " could not be found.", {}, MsgButtons::OK,
               MsgIcon::Exclamation);
    return;
  }
  // openUrl returns false when the desktop finds no handler for the file.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
    messageBox("The help file " + path.toStdString() + " could not be opened.", {}, MsgButtons::OK,
               MsgIcon::Exclamation);
}

// Handles the events already pending and returns; it does not wait for new ones.
void processQtEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace platform
