#pragma once
// Kelvo's flows against the simulated programming device: the device behind
// Kelvolink's exports on a fake clock, scripted dialogs, Kelvo's data with a
// small personality, and a view that records every change a flow makes.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "kelvo/core/Flows.h"
#include "kelvolink/LinkInternal.h"
#include "platform/base/Clock.h"
#include "tests/kelvolink/SimDeviceFixture.h"
#include "tests/support/ScriptedDialogs.h"

namespace kelvo_test {

using Lines = std::vector<std::string>;

// Every change a flow makes to the window, in order, as short texts.
class RecordingView final : public kelvo::FlowView {
 public:
  Lines events;
  void setProgress(unsigned percent) override { add("progress " + std::to_string(percent)); }
  void setActionText(const std::string& text) override { add("action " + text); }
  void setResultText(const std::string& text) override { add("result " + text); }
  void setAddressText(const std::string& text) override { add("address " + text); }
  void drawMemoryMap() override { add("draw map"); }
  void setMapOperation(kelvo::MapOperation operation) override {
    add("operation " + std::to_string(static_cast<int>(operation)));
  }
  void setRedrawOnPaint(bool on) override { add(on ? "redraw on paint" : "no redraw on paint"); }
  void fillMapRange(std::uint32_t start, std::uint32_t end) override {
    char text[32];
    std::snprintf(text, sizeof text, "fill %04X-%04X", start, end);
    add(text);
  }
  void setWaitCursor(bool on) override { add(on ? "wait cursor" : "cursor back"); }
  Lines take() {
    Lines out;
    out.swap(events);
    return out;
  }

 private:
  void add(std::string e) { events.push_back(std::move(e)); }
};

// "<caption>|<text>|<icon>" of every message box shown, and forget them
// and any file dialog shown with them.
inline Lines boxes(testing_support::ScriptedDialogs& dialogs) {
  Lines out;
  for (const auto& box : dialogs.take()) {
    if (box.kind != testing_support::ShownBox::Message) continue;
    const char* icon = box.icon == platform::MsgIcon::Critical      ? "stop"
                       : box.icon == platform::MsgIcon::Exclamation ? "exclamation"
                       : box.icon == platform::MsgIcon::Information ? "information"
                                                                    : "none";
    out.push_back(box.title + "|" + box.text + "|" + icon);
  }
  return out;
}

// "WRITE <code> <first> <last> <bytes>" as the device logs a program or
// verify piece, with every data byte `value`.
inline std::string pieceLine(const char* code, std::uint32_t first, std::uint32_t last, std::uint8_t value) {
  char text[64];
  std::snprintf(text, sizeof text, "WRITE %s %02X %02X %02X %02X", code, first & 0xFF, first >> 8, last & 0xFF,
                last >> 8);
  std::string line = text;
  for (std::uint32_t a = first; a <= last; ++a) {
    std::snprintf(text, sizeof text, " %02X", value);
    line += text;
  }
  return line;
}

inline const std::string kPassPoll = "READ 8F 00 00 00 00 -> 02";
inline const std::string kFailPoll = "READ 8F 00 00 00 00 -> 10";

class KelvoDeviceFixture : public kelvolink_test::SimDeviceFixture {
 protected:
  KelvoDeviceFixture() {
    kelvo::Personality& p = data->personality;
    p.name = "Test target";
    p.flashStart = 0x8000, p.flashEnd = 0x80FF, p.flashPageSize = 0x80;
    p.vectorStart = 0xFFC0, p.vectorEnd = 0xFFFF, p.vectorPageSize = 0x40, p.vectorProgramable = true;
    p.lowflashStart = 0x1000, p.lowflashEnd = 0x103F, p.lowflashPageSize = 0x40;
    p.checksumStart = 0x8000, p.checksumEnd = 0x80FF;
    p.erasesize = 0x80, p.progsize = 0x80, p.readsize = 0x40;
    p.ackpass = 0x02, p.ackfail = 0x10;
    data->personalityChosen = true;
  }
  void SetUp() override { kelvolink::processLink() = kelvolink::Link(device(), clock, 50); }

  kelvo::FlowContext context() { return {*data, dialogs, view}; }

  platform::FakeClock clock{1};
  testing_support::ScriptedDialogs dialogs;
  RecordingView view;
  std::unique_ptr<kelvo::KelvoData> data = std::make_unique<kelvo::KelvoData>();
};

}  // namespace kelvo_test
