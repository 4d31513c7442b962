#pragma once
// The Corvin panel on a whole Quillet with the simulated adapter and the
// simulated Corvin device; the words sent since mark() are read back from
// the adapter's frames.
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "quillet/panels/corvin/CorvinPanelHost.h"
#include "sim/adapter/CorvinDevice.h"
#include "sim/adapter/FrameClass.h"
#include "tests/quillet/support/QuilletFixture.h"

namespace testing_support {

// One Corvin word as a transfer frame carried it.
struct CorvinWord {
  int command, data;
  bool operator==(const CorvinWord&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const CorvinWord& w) {
  return out << std::hex << "(" << w.command << "," << w.data << ")" << std::dec;
}

// Sequence rows: command name and value.
using SequenceRows = std::vector<std::pair<std::string, std::string>>;

class CorvinFixture : public QuilletFixture {
 protected:
  void SetUp() override {
    adapter->behaviour.device = device;
    start();
    host = std::make_unique<quillet::CorvinPanelHost>(*app);
    mark();
  }
  void TearDown() override {
    host.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  quillet::CorvinC& panel() { return host->form.get(); }

  void mark() { marked = adapter->frames().size(); }
  std::vector<platform::Frame8> framesSinceMark() const {
    const auto& all = adapter->frames();
    return {all.begin() + static_cast<long>(marked), all.end()};
  }
  // The transfers since mark() as Corvin words; each must be a 16-bit
  // transfer of SPI type 2.
  std::vector<CorvinWord> words() const {
    std::vector<CorvinWord> out;
    for (const auto& f : framesSinceMark()) {
      if (sim::classifyFrame(f).kind != sim::FrameKind::Transfer) continue;
      EXPECT_EQ(sim::frameLength(f), 16);
      EXPECT_EQ((f[1] & 7) + 1, 2) << "SPI type";
      out.push_back({f[3], f[4]});
    }
    return out;
  }
  std::vector<platform::Frame8> commands() const {
    std::vector<platform::Frame8> out;
    for (const auto& f : framesSinceMark())
      if (sim::classifyFrame(f).kind == sim::FrameKind::Command) out.push_back(f);
    return out;
  }
  // The sequence lists hold the header row and `rows`.
  void setRows(const SequenceRows& rows) {
    quillet::CorvinC& w = panel();
    w.List_Commands->clear();
    w.List_Value->clear();
    w.appendRow("Commands", "Value in Hexa");
    for (const auto& [name, value] : rows) w.appendRow(name, value);
  }
  // Runs the sequence from mark(); `duringRun` runs at every pass of the
  // event loop the run yields to.
  void run(std::function<void()> duringRun = {}) {
    clock.onYield = std::move(duringRun);
    mark();
    panel().Cm_Run_Seq->click();
    clock.onYield = nullptr;
  }
  // Switches the recording of executed commands on, into `recording`.
  void startRecording() {
    dialogs.file(recording);
    panel().read_auto[39]->setChecked(true);
    dialogs.take();
  }
  // What the recording holds after its two header lines.
  std::string recorded() const {
    return readAll(recording).substr(std::string("Command\tValue\r\nCommands\tValue in Hexa\t\r\n").size());
  }

  std::shared_ptr<sim::CorvinDevice> device = std::make_shared<sim::CorvinDevice>();
  std::unique_ptr<quillet::CorvinPanelHost> host;
  std::size_t marked = 0;
  TempDir files;
  std::string recording = files.file("recording.txt");
};

}  // namespace testing_support
