/*
 * Checks that QUILLET_ADAPTER and QUILLET_LPT choose the backend the factories build. The fixture
 * sets or clears one variable through choose() and removes it in TearDown, and each test's make
 * lambda sets the variable and then calls the factory. Unset, empty (for the adapter) or the
 * usb/ppdev name gives the real backend, "sim" a simulator, and "none" no backend. An unknown
 * value gives no backend and one line on stderr.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/base/Clock.h"
#include "platform/base/Settings.h"
#include "platform/libusb/LibusbBackend.h"
#include "platform/ppdev/PpdevPort.h"
#include "quillet/backends/Backends.h"
#include "sim/adapter/SimAdapter.h"
#include "sim/port/SimPort.h"

namespace {

// Sets one variable for the test and takes it away again.
class Backends : public ::testing::Test {
 protected:
  // A null value unsets the variable. The name is kept so TearDown can remove it.
  void choose(const char* variable, const char* value) {
    variable_ = variable;
    if (value)
      ::setenv(variable, value, 1);
    else
      ::unsetenv(variable);
  }
  // Unsets the last chosen name, so no test sees a value left by another.
  void TearDown() override {
    if (variable_) ::unsetenv(variable_);
  }
  const char* variable_ = nullptr;
};

TEST_F(Backends, QuilletAdapterChoosesTheAdapterBackend) {
  platform::FakeClock clock;
  platform::MemorySettings settings;
  const auto make = [&](const char* choice) {
    choose("QUILLET_ADAPTER", choice);
    return quillet::makeAdapterBackend(clock, settings);
  };
  EXPECT_NE(dynamic_cast<platform::LibusbBackend*>(make(nullptr).get()), nullptr);
  EXPECT_NE(dynamic_cast<platform::LibusbBackend*>(make("").get()), nullptr);
  EXPECT_NE(dynamic_cast<platform::LibusbBackend*>(make("usb").get()), nullptr);
  const auto simulated = make("sim");
  auto* simulator = dynamic_cast<sim::SimUsbBackend*>(simulated.get());
  ASSERT_NE(simulator, nullptr);
  EXPECT_FALSE(simulator->adapter().record);
  EXPECT_FALSE(simulator->adapter().behaviour.testModeKey.has_value()) << "the guard byte has no default";
  // The sim adapter takes its guard byte from the settings, reading the "0x3c" text as 0x3C; with
  // no setting it has none.
  settings.setValue(platform::kSettingTestModeKey, "0x3c");
  const auto guarded = make("sim");
  EXPECT_EQ(dynamic_cast<sim::SimUsbBackend&>(*guarded).adapter().behaviour.testModeKey, 0x3C);
  EXPECT_EQ(make("none"), nullptr);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(make("serial"), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "QUILLET_ADAPTER: unknown value \"serial\"; no adapter\n");
}

TEST_F(Backends, QuilletLptChoosesThePortBackend) {
  const auto make = [&](const char* choice) {
    choose("QUILLET_LPT", choice);
    return quillet::makePortIo();
  };
  EXPECT_NE(dynamic_cast<platform::PpdevPort*>(make(nullptr).get()), nullptr);
  EXPECT_NE(dynamic_cast<platform::PpdevPort*>(make("ppdev").get()), nullptr);
  const auto simulated = make("sim");
  ASSERT_NE(dynamic_cast<sim::SimPort*>(simulated.get()), nullptr);
  EXPECT_EQ(simulated->GetLPTPortAddress(1), 0x378);
  EXPECT_EQ(make("none"), nullptr);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(make("lpt9"), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "QUILLET_LPT: unknown value \"lpt9\"; no parallel port\n");
}

}  // namespace
