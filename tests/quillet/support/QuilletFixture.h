#pragma once
// A whole Quillet on the simulators, for window tests: scripted dialogs, a
// fake clock, the simulated adapter and port, a temporary C root and
// simulator directory, and a recorder for the program's end.
#include <gtest/gtest.h>

#include <QtWidgets>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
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
  quillet::frmConfigureSPI& config() { return configHost->form(); }
  quillet::Globals& g() { return app->g; }
  // Neither the adapter nor a parallel port: every transfer finds no device.
  void withoutDevice() {
    g().USBConnected = false;
    g().ParallelPortFound = false;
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
