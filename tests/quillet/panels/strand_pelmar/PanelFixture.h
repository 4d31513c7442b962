#pragma once
// The Strand and PelmarC windows on a whole Quillet with the simulated
// adapter; the frames written since mark() are read back as transfers.
#include <memory>
#include <vector>

#include "quillet/panels/strand_pelmar/StrandPelmarPanels.h"
#include "sim/adapter/FrameClass.h"
#include "tests/quillet/support/QuilletFixture.h"

namespace testing_support {

// What a transfer frame says about one 8-bit word.
struct Transfer {
  int length, spiType, word, byte7;
  bool operator==(const Transfer&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Transfer& t) {
  return out << "{" << t.length << " bits, type " << t.spiType << ", word 0x" << std::hex << t.word << ", byte 7 "
             << t.byte7 << std::dec << "}";
}

class StrandPelmarFixture : public QuilletFixture {
 protected:
  void SetUp() override {
    start();
    panels = std::make_unique<quillet::StrandPelmarPanels>(*app);
    mark();
  }
  void TearDown() override { panels.reset(); }

  void mark() { marked = adapter->frames().size(); }
  std::vector<platform::Frame8> framesSinceMark() const {
    const auto& all = adapter->frames();
    return {all.begin() + static_cast<long>(marked), all.end()};
  }
  std::vector<Transfer> transfers() const {
    std::vector<Transfer> out;
    for (const auto& f : framesSinceMark())
      if (sim::classifyFrame(f).kind == sim::FrameKind::Transfer)
        out.push_back({sim::frameLength(f), (f[1] & 7) + 1, f[3], f[7]});
    return out;
  }
  std::vector<int> words() const {
    std::vector<int> out;
    for (const auto& t : transfers()) out.push_back(t.word);
    return out;
  }
  // The adapter's device-watchdog command frames (code 4) since mark().
  std::vector<platform::Frame8> watchdogCommands() const {
    std::vector<platform::Frame8> out;
    for (const auto& f : commands())
      if (f[1] == 4) out.push_back(f);
    return out;
  }
  std::vector<platform::Frame8> commands() const {
    std::vector<platform::Frame8> out;
    for (const auto& f : framesSinceMark())
      if (sim::classifyFrame(f).kind == sim::FrameKind::Command) out.push_back(f);
    return out;
  }

  std::unique_ptr<quillet::StrandPelmarPanels> panels;
  std::size_t marked = 0;
};

}  // namespace testing_support
