#pragma once
// The Halder panel's "Sequencial Mode" page on the simulated adapter and
// Halder device, with the fake clock.
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "quillet/panels/halder/HalderSequence.h"
#include "tests/quillet/panels/halder/HalderFixture.h"

namespace testing_support {

class HalderSequenceFixture : public HalderFixture {
 protected:
  using Rows = std::vector<std::pair<std::string, std::string>>;
  using Texts = std::vector<std::string>;

  quillet::HalderSequence& seq() { return *panel().SequencePage; }

  // The sequence rows, heading row 0 included.
  Rows rows() {
    Rows out;
    const Texts commands = texts(seq().List_Commands), values = texts(seq().List_Value);
    EXPECT_EQ(commands.size(), values.size()) << "the two lists in step";
    for (std::size_t i = 0; i < commands.size() && i < values.size(); ++i) out.push_back({commands[i], values[i]});
    return out;
  }
  // The lists hold the heading row and `rows`.
  void setRows(const Rows& rows) {
    quillet::HalderSequence& s = seq();
    s.List_Commands->clear();
    s.List_Value->clear();
    s.appendRow("Commands", "Value in Hex (data only)");
    for (const auto& [command, value] : rows) s.appendRow(command, value);
  }
  // Presses RUN; `duringRun` runs at every pass of the event loop the run
  // yields to.
  void run(std::function<void()> duringRun = {}) {
    takeTransfers();
    clock.onYield = std::move(duringRun);
    seq().Cm_Run_Seq->click();
    clock.onYield = nullptr;
  }
};

}  // namespace testing_support
