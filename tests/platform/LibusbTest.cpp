/*
 * Checks how the libusb backend picks its adapter: parseUsbId reads hex "vendor:product" text,
 * adapterUsbId lets the QUILLET_USB_ID environment variable win over the usb id setting, and an
 * endpoint that finds no device refuses every call. The fixture clears the variable before and
 * after each test, so a setenv in one test cannot reach the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/base/Settings.h"
#include "platform/libusb/LibusbBackend.h"

using platform::UsbId;

namespace {
// No real adapter is plugged in where the tests run; these ids match nothing.
constexpr const char* kNoSuchDevice = "fffe:fffd";

class LibusbTest : public ::testing::Test {
 protected:
  void SetUp() override { ::unsetenv("QUILLET_USB_ID"); }
  void TearDown() override { ::unsetenv("QUILLET_USB_ID"); }
  platform::MemorySettings settings_;
};
}  // namespace

// From the cases: blanks at the ends are dropped and hex of either case is read. Each half needs
// one to four digits, so a missing half, a 0x prefix, a fifth digit, a non-hex letter or an inner
// blank gives nullopt.
TEST(UsbId, ParsesVendorColonProductInHex) {
  struct Case {
    const char* text;
    std::optional<UsbId> want;
  } cases[] = {
      {"1234:abcd", UsbId{0x1234, 0xABCD}},
      {" 04D8:000A ", UsbId{0x04D8, 0x000A}},
      {"1:2", UsbId{1, 2}},
      {"", std::nullopt},
      {"1234", std::nullopt},
      {"1234:", std::nullopt},
      {":abcd", std::nullopt},
      {"12345:abcd", std::nullopt},
      {"0x12:34", std::nullopt},
      {"12g4:abcd", std::nullopt},
      {"12 4:abcd", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::parseUsbId(c.text), c.want) << c.text;
}

// Traced: nothing set gives nullopt, and the setting alone gives 1111:2222. A set variable wins
// with 3333:4444. A malformed variable gives nullopt rather than the setting, and an empty one
// counts as unset, so the setting is used again.
TEST_F(LibusbTest, TheEnvironmentOverridesTheSetting) {
  EXPECT_EQ(platform::adapterUsbId(settings_), std::nullopt);
  settings_.setValue(platform::kSettingUsbId, "1111:2222");
  EXPECT_EQ(platform::adapterUsbId(settings_), (UsbId{0x1111, 0x2222}));
  ::setenv("QUILLET_USB_ID", "3333:4444", 1);
  EXPECT_EQ(platform::adapterUsbId(settings_), (UsbId{0x3333, 0x4444}));
  ::setenv("QUILLET_USB_ID", "bad", 1);
  EXPECT_EQ(platform::adapterUsbId(settings_), std::nullopt);
  ::setenv("QUILLET_USB_ID", "", 1);
  EXPECT_EQ(platform::adapterUsbId(settings_), (UsbId{0x1111, 0x2222}));
}

TEST_F(LibusbTest, WithoutAnIdOrAMatchingDeviceThereIsNoAdapterAndOpenFails) {
  platform::LibusbBackend backend(settings_);
  auto e = backend.createEndpoint();
  EXPECT_EQ(e->enumerate(platform::kAdapterInterfaceId), 0);
  EXPECT_NE(e->open(0), 0);
  settings_.setValue(platform::kSettingUsbId, kNoSuchDevice);
  EXPECT_EQ(e->enumerate(platform::kAdapterInterfaceId), 0);
  EXPECT_NE(e->open(0), 0);
}

// A non-zero return is a failure here. read must leave the reply all zero, and the void calls and
// a second close must simply return.
TEST_F(LibusbTest, EveryCallOnAnUnopenedEndpointFailsQuietly) {
  settings_.setValue(platform::kSettingUsbId, kNoSuchDevice);
  platform::LibusbBackend backend(settings_);
  auto e = backend.createEndpoint();
  platform::Frame8 reply{};
  EXPECT_NE(e->setConfiguration(0, 0, 4096), 0);
  EXPECT_NE(e->setInterface(0), 0);
  EXPECT_NE(e->bind(platform::kReplyPipe), 0);
  EXPECT_NE(e->resetPipe(), 0);
  EXPECT_NE(e->startReading(8, 3, 5), 0);
  EXPECT_NE(e->startWriting(8, 3, 5, 0), 0);
  EXPECT_NE(e->write({0x08, 0x70, 0, 5, 0, 0, 0, 0}, 0), 0);
  EXPECT_NE(e->read(reply), 0);
  EXPECT_EQ(reply, platform::Frame8{});
  e->stopWriting();
  e->stopReading();
  e->unbind();
  EXPECT_NE(e->releaseDevice(), 0);
  e->close();
  e->close();
}
