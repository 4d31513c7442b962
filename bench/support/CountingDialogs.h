#pragma once
// A dialog layer for benchmarks: nothing is shown, every box is counted and
// answered OK (or cancelled), so a run that raises a box can report it.
#include <string>

#include "platform/base/Dialogs.h"

namespace bench_support {

class CountingDialogs final : public platform::Dialogs {
 public:
  int shown = 0;
  std::string last;

  platform::MsgAnswer messageBox(const std::string& text, const std::string&, platform::MsgButtons,
                                 platform::MsgIcon) override {
    ++shown;
    last = text;
    return platform::MsgAnswer::OK;
  }
  std::optional<std::string> openFile(const platform::FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> saveFile(const platform::FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  void beep() override {}
  void help(const std::string&, int) override {}
};

}  // namespace bench_support
