#pragma once
// A Quillet on the simulated adapter with the simulated Halder device behind
// it, and the Halder panel's host. The words the adapter carried are read
// back from its frames.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "quillet/panels/common/BitCellRow.h"
#include "quillet/panels/halder/HalderHost.h"
#include "sim/adapter/FrameClass.h"
#include "sim/adapter/HalderSpiDevice.h"
#include "tests/quillet/support/QuilletFixture.h"

namespace testing_support {

class HalderFixture : public QuilletFixture {
 protected:
  void SetUp() override {
    device = std::make_shared<sim::HalderSpiDevice>();
    adapter->behaviour.device = device;
    start();
    // Settle what the window system has queued for the main window.
    QApplication::processEvents();
    host = std::make_unique<quillet::HalderHost>(*app);
    takeCommands();
  }

  quillet::Halder& panel() { return host->form(); }
  void click(const std::string& button) { panel().button(button)->click(); }
  std::uint32_t cellsValue(const std::string& row) { return panel().cells(row)->cells().value(); }
  std::string sentCaption() { return panel().SPIWordSent->text().toStdString(); }
  std::string rcvdCaption() { return panel().SPIWordRcvd->text().toStdString(); }

  // The 32-bit transfers since the last call, as words (most significant
  // bit first on the wire), with the SPI type each carried.
  struct Sent {
    std::uint32_t word;
    int spiType;
    bool operator==(const Sent&) const = default;
  };
  std::vector<Sent> takeTransfers() {
    std::vector<Sent> out;
    const auto& frames = adapter->frames();
    for (; seen_ < frames.size(); ++seen_) {
      const auto& f = frames[seen_];
      if (sim::classifyFrame(f).kind != sim::FrameKind::Transfer) continue;
      EXPECT_EQ(sim::frameLength(f), 32);
      out.push_back(
          {std::uint32_t{f[3]} << 24 | std::uint32_t{f[4]} << 16 | std::uint32_t{f[5]} << 8 | f[6], (f[1] & 7) + 1});
    }
    return out;
  }
  // The command frames since the last call.
  std::vector<platform::Frame8> takeCommands() {
    std::vector<platform::Frame8> out;
    const auto& frames = adapter->frames();
    for (; seenCommands_ < frames.size(); ++seenCommands_)
      if (sim::classifyFrame(frames[seenCommands_]).kind == sim::FrameKind::Command)
        out.push_back(frames[seenCommands_]);
    return out;
  }
  std::vector<std::uint32_t> takeWords() {
    std::vector<std::uint32_t> words;
    for (const auto& s : takeTransfers()) words.push_back(s.word);
    return words;
  }

  std::shared_ptr<sim::HalderSpiDevice> device;
  std::unique_ptr<quillet::HalderHost> host;

 private:
  std::size_t seen_ = 0;
  std::size_t seenCommands_ = 0;
};

}  // namespace testing_support
