#pragma once
// A whole Quillet on the simulators, for window tests: scripted dialogs, a
// fake clock, the simulated adapter and port, a temporary C root and
// simulator directory, and a recorder for the program's end.
#include <gtest/gtest.h>

#include <QtWidgets>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>

#include "platform/base/Platform.h"
#include "quillet/config/frmConfigureSPI.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/core/frmMain.h"
#include "sim/adapter/SimAdapter.h"
#include "sim/port/SimPort.h"
#include "tests/support/OffscreenApplication.h"
#include "tests/support/ScriptedDialogs.h"

namespace testing_support {

// A file's bytes, empty when it cannot be read.
inline std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A temporary directory removed with the fixture.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    path = std::filesystem::temp_directory_path() /
           ("quillet-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
  static int& counter() {
    static int n = 0;
    return n;
  }
};

// The ways a word fails to go out; SendSPI says each in its own box.
enum class WordFailure {
  NoDevice,     // neither the adapter nor a parallel port
  PortRefusal,  // no adapter; the simulated port set up, which takes only 0 and 1 elements
  NoReply,      // the adapter drops every transfer's reply
  UpdateMode,   // the adapter left in its firmware-update mode, answering no frame
};
inline constexpr WordFailure kWordFailures[] = {WordFailure::NoDevice, WordFailure::PortRefusal, WordFailure::NoReply,
                                                WordFailure::UpdateMode};
// The failures of words whose elements are 0 and 1, which the port takes.
inline constexpr WordFailure kBitWordFailures[] = {WordFailure::NoDevice, WordFailure::NoReply,
                                                   WordFailure::UpdateMode};

inline const char* nameOf(WordFailure kind) {
  switch (kind) {
    case WordFailure::NoDevice: return "NoDevice";
    case WordFailure::PortRefusal: return "PortRefusal";
    case WordFailure::NoReply: return "NoReply";
    case WordFailure::UpdateMode: return "UpdateMode";
  }
  return "?";
}
inline std::ostream& operator<<(std::ostream& out, WordFailure kind) { return out << nameOf(kind); }

// The box that says it.
inline std::string messageOf(WordFailure kind) {
  switch (kind) {
    case WordFailure::NoDevice: return "No device available to send SPI Data.";
    case WordFailure::PortRefusal:
      return "WordToSend(i) is neither a 1 or a 0!!!\nCheck the USB cable and restart program";
    case WordFailure::NoReply:
    case WordFailure::UpdateMode: return "Check the USB cable and restart program";
  }
  return {};
}

// Whether the failing word's frame still reaches the adapter.
inline bool reachesTheAdapter(WordFailure kind) {
  return kind == WordFailure::NoReply || kind == WordFailure::UpdateMode;
}

class QuilletFixture : public ::testing::Test {
 protected:
  QuilletFixture() {
    offscreenApplication();
    simDir = std::make_unique<TempDir>();
    ::setenv("QUILLET_SIM_DIR", simDir->path.c_str(), 1);
    adapter = std::make_shared<sim::SimAdapter>(clock);
    usb = std::make_unique<sim::SimUsbBackend>(adapter);
    port = std::make_unique<sim::SimPort>();
    platform.dialogs = &dialogs;
    platform.clock = &clock;
    platform.settings = &settings;
    platform.usb = usb.get();
    platform.port = port.get();
    platform.cRoot = cRoot.path.string();
    platform.endProgram = [this] { ++programEnds; };
  }

  ~QuilletFixture() override {
    configHost.reset();
    app.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Creates the program and runs its start-up with the command line.
  void start(const std::string& commandLine = {}) {
    app = std::make_unique<quillet::QuilletApp>(platform);
    configHost = std::make_unique<quillet::ConfigDialogHost>(*app);
    app->configDialog = configHost.get();
    app->Main(commandLine);
  }

  quillet::frmMain& main() { return app->mainForm.get(); }
  // A list's entries, top to bottom.
  static std::vector<std::string> texts(const QListWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
  }
  // Runs `tick` as `timer` would fire it, `times` times at most: a timer
  // that a tick stopped fires no more.
  static void tickWhileRunning(const QTimer* timer, const std::function<void()>& tick, int times = 3) {
    for (int n = 0; n < times && timer->isActive(); ++n) tick();
  }
  quillet::frmConfigureSPI& config() { return configHost->form(); }
  quillet::Globals& g() { return app->g; }
  // Neither the adapter nor a parallel port: every transfer finds no device.
  void withoutDevice() {
    g().USBConnected = false;
    g().ParallelPortFound = false;
  }
  // From now on every word fails as `kind` says (the program started).
  void failWords(WordFailure kind) {
    switch (kind) {
      case WordFailure::NoDevice: withoutDevice(); return;
      case WordFailure::PortRefusal:
        g().USBConnected = false;
        config().Btn_ParallelPort_Click();
        config().cmdApply_Click();
        EXPECT_TRUE(g().ParallelPortFound);
        EXPECT_TRUE(dialogs.nothingShown());
        return;
      case WordFailure::NoReply: adapter->behaviour.dropTransfers = true; return;
      case WordFailure::UpdateMode:
        // As the File menu's item asks for it.
        dialogs.answer(platform::MsgAnswer::Yes);
        main().itemUpdateDongle_Click();
        EXPECT_EQ(dialogs.take().size(), 2u) << "the question and the confirmation";
        return;
    }
  }

  ScriptedDialogs dialogs;
  platform::FakeClock clock{1};
  platform::MemorySettings settings;
  TempDir cRoot;
  std::unique_ptr<TempDir> simDir;
  std::shared_ptr<sim::SimAdapter> adapter;
  std::unique_ptr<sim::SimUsbBackend> usb;
  std::unique_ptr<sim::SimPort> port;
  platform::Platform platform;
  int programEnds = 0;
  std::unique_ptr<quillet::QuilletApp> app;
  std::unique_ptr<quillet::ConfigDialogHost> configHost;
};

}  // namespace testing_support
