#pragma once
// The adapter command senders over the simulated adapter on a fake clock,
// with stand-in panels: every hook answers from a field of the fixture and
// writes what it does into `events`, as does every message box, so a test
// sees the order of what a sender did.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Platform.h"
#include "quillet/core/AdapterLink.h"
#include "quillet/core/AdapterSenders.h"
#include "sim/adapter/SimAdapter.h"

namespace testing_support {

// Message boxes noted into the shared event list, with USBFailed as it was
// when the box came up; `duringBox` runs while the first box is open.
class EventDialogs final : public platform::Dialogs {
 public:
  EventDialogs(std::vector<std::string>& events, const quillet::Globals& g) : events_(events), g_(g) {}
  platform::MsgAnswer messageBox(const std::string& text, const std::string&, platform::MsgButtons,
                                 platform::MsgIcon) override {
    events_.push_back("box " + text + (g_.USBFailed ? " (failed set)" : " (failed clear)"));
    if (auto run = std::exchange(duringBox, nullptr)) run();
    return platform::MsgAnswer::OK;
  }
  std::optional<std::string> openFile(const platform::FileDialogRequest&) override { return unexpected(); }
  std::optional<std::string> saveFile(const platform::FileDialogRequest&) override { return unexpected(); }
  std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override {
    return unexpected();
  }
  void beep() override { unexpected(); }
  void help(const std::string&, int) override { unexpected(); }
  std::function<void()> duringBox;

 private:
  std::optional<std::string> unexpected() {
    ADD_FAILURE() << "unexpected dialog";
    return std::nullopt;
  }
  std::vector<std::string>& events_;
  const quillet::Globals& g_;
};

// Public throughout, so that tables of cases can arrange the stand-ins.
class SenderFixture : public ::testing::Test {
 public:
  SenderFixture() {
    ::setenv("QUILLET_SIM_DIR", dir_.c_str(), 1);
    platform_.dialogs = &dialogs;
    platform_.clock = &clock;
    platform_.settings = &settings;
    platform_.usb = &usb;
    fillHooks();
  }
  ~SenderFixture() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Opens the adapter and sets its pipes up, as Start_USB does.
  void openAdapter() {
    ASSERT_EQ(link.open(), quillet::AdapterLink::OpenResult::Opened);
    link.setUpReader();
    link.setUpWriter();
  }

  platform::Frame8 lastFrame() const {
    EXPECT_FALSE(adapter->frames().empty());
    return adapter->frames().empty() ? platform::Frame8{} : adapter->frames().back();
  }
  std::size_t framesSent() const { return adapter->frames().size(); }

  // Stand-in panel controls.
  int corvinWdConfig[3] = {-1, -1, -1};
  int corvinWdCurrentTime = 5;
  bool corvinLoaded = true;
  int trimmingTxd = 133;
  int halderMode = -1, halderTiming = -1;
  int strandHscWd = 3;
  int pelmarcWdTime = 6;

  std::vector<std::string> events;
  platform::FakeClock clock{1};
  std::shared_ptr<sim::SimAdapter> adapter = std::make_shared<sim::SimAdapter>(clock);
  sim::SimUsbBackend usb{adapter};
  quillet::Globals g;
  EventDialogs dialogs{events, g};
  platform::MemorySettings settings;
  quillet::SenderHooks hooks;
  std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("quillet-senders-" + std::to_string(::getpid()));
  platform::Platform platform_;
  quillet::AdapterLink link{g, platform_};
  quillet::AdapterSenders senders{g, platform_, link, hooks};

 private:
  void fillHooks() {
    hooks.corvinLoaded = [this] { return corvinLoaded; };
    hooks.corvinWdConfig = [this](int i) { return corvinWdConfig[i]; };
    hooks.corvinWdCurrentTime = [this] { return corvinWdCurrentTime; };
    hooks.corvinWdAff1 = [this](const std::string& caption, std::uint32_t colour) {
      events.push_back("corvin wd_aff(1) " + caption + " " + std::to_string(colour));
    };
    hooks.corvinHide = [this] { events.push_back("corvin hide"); };
    hooks.corvinClearReadAuto = [this](int i) { events.push_back("corvin read_auto " + std::to_string(i) + " off"); };
    hooks.corvinStopTimerAuto = [this] { events.push_back("corvin timer_auto off"); };
    hooks.trimmingTxd = [this] { return trimmingTxd; };
    hooks.halderWatchdogMode = [this] { return halderMode; };
    hooks.halderWatchdogTiming = [this] { return halderTiming; };
    hooks.strandHscWd = [this] { return strandHscWd; };
    hooks.pelmarcWdTime = [this] { return pelmarcWdTime; };
    hooks.pelmarcStopTimerAutoRead = [this] { events.push_back("pelmarc timer_auto_read off"); };
    hooks.pelmarcHide = [this] { events.push_back("pelmarc hide"); };
    hooks.tesselRefreshOff = [this] { events.push_back("tessel refresh off"); };
  }
};

}  // namespace testing_support
