#pragma once
// The modal boxes a window may raise. Windows never call a toolkit dialog
// directly: they go through this interface so that tests can script the
// answers and see every box that was shown.
#include <optional>
#include <string>

namespace platform {

enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgAnswer { OK, Cancel, Yes, No, Retry, Abort, Ignore };

struct FileDialogRequest {
  std::string title;
  std::string filter;       // "Text (*.txt)|*.txt|All (*.*)|*.*"
  std::string defaultName;  // proposed file name or path
  std::string defaultExt;   // without the dot
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // An empty title means the program's own title.
  virtual MsgAnswer messageBox(const std::string& text, const std::string& title,
                               MsgButtons buttons, MsgIcon icon) = 0;
  // nullopt: the user cancelled. A chosen name is never empty.
  virtual std::optional<std::string> openFile(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> saveFile(const FileDialogRequest& request) = 0;
  // nullopt: cancelled; otherwise the text typed (possibly empty).
  virtual std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                              const std::string& initial) = 0;
  virtual void beep() = 0;
  virtual void help(const std::string& helpFile, int context) = 0;

  // Shorthand for the most common box: text, OK only, no icon.
  void message(const std::string& text, const std::string& title = {}) {
    messageBox(text, title, MsgButtons::OK, MsgIcon::None);
  }
};

}  // namespace platform
