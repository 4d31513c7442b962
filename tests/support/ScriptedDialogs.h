#pragma once
// Dialog double for tests: every box is recorded; boxes that need an answer
// (anything but a plain OK box, file dialogs, input boxes) take the next
// scripted answer and fail the test when none was scripted. A box that the
// test never looked at (take() or expectOnly()) fails the test at the end.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Dialogs.h"

namespace testing_support {

struct ShownBox {
  enum Kind { Message, OpenFile, SaveFile, Input, Beep, Help } kind;
  std::string text;   // message or prompt; file dialogs: the filter
  std::string title;
  platform::MsgButtons buttons = platform::MsgButtons::OK;
  platform::MsgIcon icon = platform::MsgIcon::None;
};

class ScriptedDialogs final : public platform::Dialogs {
 public:
  ~ScriptedDialogs() override;

  void answer(platform::MsgAnswer a) { answers_.push_back(a); }
  void file(std::optional<std::string> name) { files_.push_back(std::move(name)); }
  void input(std::optional<std::string> text) { inputs_.push_back(std::move(text)); }

  // Everything shown since the last take(), and forget it.
  std::vector<ShownBox> take();
  // Texts of the message boxes shown since the last take(), and forget them.
  std::vector<std::string> takeMessages();
  bool nothingShown() const { return shown_.empty(); }
  // Runs while each message box is "open", e.g. as a timer firing in the
  // box's event loop would.
  std::function<void()> onBox;

  platform::MsgAnswer messageBox(const std::string& text, const std::string& title,
                                 platform::MsgButtons buttons, platform::MsgIcon icon) override;
  std::optional<std::string> openFile(const platform::FileDialogRequest& request) override;
  std::optional<std::string> saveFile(const platform::FileDialogRequest& request) override;
  std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                      const std::string& initial) override;
  void beep() override;
  void help(const std::string& helpFile, int context) override;

 private:
  std::vector<ShownBox> shown_;
  std::deque<platform::MsgAnswer> answers_;
  std::deque<std::optional<std::string>> files_;
  std::deque<std::optional<std::string>> inputs_;
};

}  // namespace testing_support
