/*
 * Checks that makePortIo picks its backend from QUILLET_LPT: unset or "ppdev" gives the ppdev
 * port, "sim" the simulated one, and anything else no port.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ppdev/PpdevPort.h"
#include "platform/select/PortSelect.h"
#include "sim/port/SimPort.h"

namespace {

class PortSelect : public ::testing::Test {
 protected:
  // Clears the variable so that a value set here never chooses the backend for later tests.
  void TearDown() override { ::unsetenv("QUILLET_LPT"); }
};

TEST_F(PortSelect, ChoosesTheBackendByQuilletLpt) {
  ::unsetenv("QUILLET_LPT");
  EXPECT_NE(dynamic_cast<platform::PpdevPort*>(platform::makePortIo().get()), nullptr);
  ::setenv("QUILLET_LPT", "ppdev", 1);
  EXPECT_NE(dynamic_cast<platform::PpdevPort*>(platform::makePortIo().get()), nullptr);
  ::setenv("QUILLET_LPT", "sim", 1);
  auto sim = platform::makePortIo();
  ASSERT_NE(dynamic_cast<sim::SimPort*>(sim.get()), nullptr);
  EXPECT_EQ(sim->GetLPTPortAddress(1), 0x378);
  ::setenv("QUILLET_LPT", "none", 1);
  EXPECT_EQ(platform::makePortIo(), nullptr);
  ::setenv("QUILLET_LPT", "lpt9", 1);
  EXPECT_EQ(platform::makePortIo(), nullptr);
}

}  // namespace
