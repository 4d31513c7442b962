#pragma once
// The dialog layer on Qt widgets, for the running programs.
#include <QString>

#include "platform/base/Dialogs.h"

class QWidget;

namespace platform {

class QtDialogs final : public Dialogs {
 public:
  explicit QtDialogs(QString programTitle) : title_(std::move(programTitle)) {}
  MsgAnswer messageBox(const std::string& text, const std::string& title, MsgButtons buttons,
                       MsgIcon icon) override;
  std::optional<std::string> openFile(const FileDialogRequest& request) override;
  std::optional<std::string> saveFile(const FileDialogRequest& request) override;
  std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                      const std::string& initial) override;
  void beep() override;
  void help(const std::string& helpFile, int context) override;

  // "Text (*.txt)|*.txt|All (*.*)|*.*" -> "Text (*.txt);;All (*.*)"
  static QString toQtFilter(const std::string& filter);

 private:
  QString titleOr(const std::string& title) const;
  QString title_;
};

// One pass of the Qt event loop, for SystemClock's yield.
void processQtEvents();

}  // namespace platform
