// The engine's bit sequences over the ppdev backend: for every SPI type and
// bit order, the port sees, as ppdev calls, exactly the register writes and
// status samples that the simulated port records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ParallelFixture.h"
#include "platform/ppdev/PpdevPort.h"
#include "tests/support/FakePpdev.h"

namespace fs = std::filesystem;

namespace {

// Data writes as "W<value>" and status samples as "S", in order.
std::string simulatedAccesses(const sim::SimPort& port) {
  // Keeps only data writes at kBase and status reads at kBase + 1, in log order; control writes
  // and other calls are left out, so both logs reduce to the same two kinds of access.
  std::string out;
  for (const auto& c : port.log()) {
    if (c.op == sim::PortCall::Op::Outp && c.a == parallel_test::kBase)
      out += " W" + std::to_string(c.b);
    else if (c.op == sim::PortCall::Op::Inp && c.a == parallel_test::kBase + 1)
      out += " S";
  }
  return out;
}

// Reduces ppdev calls to the same form: a PPWDATA call carries its byte as hex after the
// 8-character prefix, so "PPWDATA A5" becomes " W165", and each PPRSTATUS counts as one sample.
std::string ppdevAccesses(const std::vector<std::string>& calls) {
  std::string out;
  for (const auto& c : calls) {
    if (c.rfind("PPWDATA ", 0) == 0)
      out += " W" + std::to_string(std::stoi(c.substr(8), nullptr, 16));
    else if (c == "PPRSTATUS")
      out += " S";
  }
  return out;
}

TEST(PpdevTransfer, EveryTypeGoesOutAsTheSimulatedPortSeesIt) {
  const fs::path root = fs::temp_directory_path() / ("quillet_ppdev_transfer_" + std::to_string(::getpid()));
  fs::create_directories(root / "proc/parport0");
  std::ofstream(root / "proc/parport0/base-addr") << "888\t1912\n";
  testing_support::FakePpdev kernel;
  kernel.addPort((root / "dev/parport0").string());
  platform::PpdevPort ppdev((root / "dev").string(), (root / "proc").string(), kernel);

  for (int type = 1; type <= 8; ++type) {
    for (bool msbFirst : {true, false}) {
      SCOPED_TRACE("type " + std::to_string(type) + (msbFirst ? " MSB first" : " LSB first"));
      const std::vector<quillet::Integer> word{1, 0, 1, 0, 0, 1, 0, 1, 1, 1};
      quillet::Globals simulated, real;
      // Both runs get the same settings and word, so any difference between them comes from the
      // port alone.
      for (quillet::Globals* g : {&simulated, &real}) {
        parallel_test::applyDefaults(*g, type, msbFirst, static_cast<int>(word.size()));
        g->WordToSend = word;
      }
      sim::SimPortConfig config;
      // No device answers on the simulated port; the test compares only the order of writes and
      // samples.
      config.device = sim::SimPortConfig::Device::None;
      sim::SimPort port(config);
      ASSERT_TRUE(quillet::ParallelTransfer(simulated, port).clocked());
      // Clears calls left over from earlier iterations so the comparison sees only this transfer.
      kernel.takeCalls();
      ASSERT_TRUE(quillet::ParallelTransfer(real, ppdev).clocked());
      const std::string expected = simulatedAccesses(port);
      EXPECT_EQ(ppdevAccesses(kernel.takeCalls()), expected);
      // Requires at least one status sample, so two empty or write-only strings cannot pass as a
      // match.
      EXPECT_NE(expected.find(" S"), std::string::npos);
    }
  }
  fs::remove_all(root);
}

}  // namespace
