/*
 * Checks that QUILLET_ADAPTER chooses the backend. Unset or usb gives libusb, sim gives the
 * simulator with recording off, none gives no backend, and any other value gives no backend plus a
 * message on stderr.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/base/Clock.h"
#include "platform/base/Settings.h"
#include "platform/libusb/LibusbBackend.h"
#include "platform/select/AdapterBackend.h"
#include "sim/adapter/SimAdapter.h"

TEST(AdapterBackend, QuilletAdapterChoosesTheBackend) {
  platform::FakeClock clock;
  platform::MemorySettings settings;
  // Sets or unsets the variable on each call before makeAdapterBackend reads it; nullptr unsets
  // it.
  const auto make = [&](const char* choice) {
    if (choice) ::setenv("QUILLET_ADAPTER", choice, 1);
    else ::unsetenv("QUILLET_ADAPTER");
    return platform::makeAdapterBackend(clock, settings);
  };
  EXPECT_NE(dynamic_cast<platform::LibusbBackend*>(make(nullptr).get()), nullptr);
  EXPECT_NE(dynamic_cast<platform::LibusbBackend*>(make("usb").get()), nullptr);
  const auto simulated = make("sim");
  auto* simulator = dynamic_cast<sim::SimUsbBackend*>(simulated.get());
  ASSERT_NE(simulator, nullptr);
  EXPECT_FALSE(simulator->adapter().record);
  EXPECT_EQ(make("none"), nullptr);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(make("serial"), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "QUILLET_ADAPTER: unknown value \"serial\"; no adapter\n");
  ::unsetenv("QUILLET_ADAPTER");
}
