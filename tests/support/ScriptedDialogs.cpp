/*
 * Acts as a test double for the program's dialogs. Each call appends a ShownBox to shown_, and
 * calls that return a value pop the next scripted answer from their FIFO queue. The destructor
 * turns any box the test never collected, and any answer it never used, into a test failure.
 */
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace testing_support {

using platform::MsgAnswer;
using platform::MsgButtons;

ScriptedDialogs::~ScriptedDialogs() {
  // Both checks run at destruction, so a test must take() what it expects and script no more
  // answers than the code asks for.
  for (const auto& box : shown_)
    ADD_FAILURE() << "box shown and never checked: \"" << box.text << "\" (" << box.title << ")";
  if (!answers_.empty() || !files_.empty() || !inputs_.empty())
    ADD_FAILURE() << "scripted answers left unused: " << answers_.size() << " boxes, " << files_.size()
                  << " file dialogs, " << inputs_.size() << " input boxes";
}

std::vector<ShownBox> ScriptedDialogs::take() {
  std::vector<ShownBox> out;
  // Swapping the vector hands back everything recorded and leaves shown_ empty in one step.
  out.swap(shown_);
  return out;
}

std::vector<std::string> ScriptedDialogs::takeMessages() {
  std::vector<std::string> out;
  // take() forgets every kind of box, so beeps, file dialogs and help calls shown since the last
  // take are dropped here unseen.
  for (const auto& box : take())
    if (box.kind == ShownBox::Message) out.push_back(box.text);
  return out;
}

MsgAnswer ScriptedDialogs::messageBox(const std::string& text, const std::string& title, MsgButtons buttons,
                                      platform::MsgIcon icon) {
  shown_.push_back({ShownBox::Message, text, title, buttons, icon});
  // onBox runs after the box is recorded and before an answer is taken, so it sees this box in
  // shown_ and can still queue the answer.
  if (onBox) onBox();
  // A queued answer is consumed even by a plain OK box. Only when the queue is empty does OK get
  // its answer for free. Any other button set then fails and gets Cancel.
  if (answers_.empty()) {
    if (buttons == MsgButtons::OK) return MsgAnswer::OK;
    ADD_FAILURE() << "unexpected question: \"" << text << "\"";
    return MsgAnswer::Cancel;
  }
  const MsgAnswer a = answers_.front();
  answers_.pop_front();
  return a;
}

std::optional<std::string> ScriptedDialogs::openFile(const platform::FileDialogRequest& request) {
  // Open and save dialogs share files_, so answers must be scripted in the order the two kinds are
  // shown.
  shown_.push_back({ShownBox::OpenFile, request.filter, request.title});
  if (files_.empty()) {
    ADD_FAILURE() << "unexpected open dialog: " << request.title;
    return std::nullopt;
  }
  auto f = files_.front();
  files_.pop_front();
  return f;
}

std::optional<std::string> ScriptedDialogs::saveFile(const platform::FileDialogRequest& request) {
  shown_.push_back({ShownBox::SaveFile, request.filter, request.title});
  if (files_.empty()) {
    ADD_FAILURE() << "unexpected save dialog: " << request.title;
    return std::nullopt;
  }
  auto f = files_.front();
  files_.pop_front();
  return f;
}

std::optional<std::string> ScriptedDialogs::inputBox(const std::string& prompt, const std::string& title,
                                                     const std::string&) {
  // The initial text is ignored. The answer is exactly the scripted value, and nullopt stands for
  // a cancelled box.
  shown_.push_back({ShownBox::Input, prompt, title});
  if (inputs_.empty()) {
    ADD_FAILURE() << "unexpected input box: " << prompt;
    return std::nullopt;
  }
  auto t = inputs_.front();
  inputs_.pop_front();
  return t;
}

void ScriptedDialogs::beep() { shown_.push_back({ShownBox::Beep, "(beep)", {}}); }

void ScriptedDialogs::help(const std::string& helpFile, int context) {
  // Help has no message, so the file goes in `text` and the context number in `title`.
  shown_.push_back({ShownBox::Help, helpFile, std::to_string(context)});
}

}  // namespace testing_support
