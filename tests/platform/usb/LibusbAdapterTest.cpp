// Quillet over the libusb backend with the adapter emulated: the device in a
// umockdev testbed, its usbdevfs calls answered by the double, everything
// between (libusb's enumeration through udev and sysfs, its transfers,
// time-outs and cancellations, the backend and the main window) real.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/libusb/LibusbBackend.h"
#include "quillet/core/SessionLogList.h"
#include "tests/platform/usb/EmulatedAdapter.h"
#include "tests/quillet/support/QuilletFixture.h"

using testing_support::EmulatedAdapter;
using Bytes = usbdevfs_double::Bytes;
using Calls = std::vector<std::string>;

namespace {

// The transfer frame of the 8-bit word 0x05 at the start-up configuration
// (SPI type 1, data-in and data-out high for 1, "1 MHz"), and a reply.
const Bytes kTransferFrame{0x08, 0x70, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00};
const Bytes kTransferReply{0x00, 0x00, 0x00, 0xA5, 0x00, 0x00, 0x00, 0x00};
// The reset and interrupt query (command 05) and its status reply.
const Bytes kCommandFrame{0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
const Bytes kCommandReply{0x00, 0x05, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00};

class LibusbAdapter : public testing_support::QuilletFixture {
 protected:
  LibusbAdapter() {
    ::unsetenv("QUILLET_USB_ID");
    settings.setValue(platform::kSettingUsbId, EmulatedAdapter::kUsbId);
    libusb = std::make_unique<platform::LibusbBackend>(settings);
    platform.usb = libusb.get();
  }
  ~LibusbAdapter() override {
    // The program closes its endpoints while the device and backend are there.
    configHost.reset();
    app.reset();
  }

  // The 8-bit word 0x05 composed on the single-word tab.
  void composeFive() {
    main().cmdAll0Single_Click();
    main().cmdSI_single_Click(0);
    main().cmdSI_single_Click(2);
  }
  // The device's calls without the reads that found no reply.
  static Calls setUpAndShutDown(const Calls& calls) {
    Calls kept;
    for (const auto& c : calls)
      if (c.rfind("submit", 0) != 0 && c.rfind("discard", 0) != 0) kept.push_back(c);
    return kept;
  }
  void expectUsbChoiceCleared() {
    EXPECT_FALSE(g().USBConnected);
    EXPECT_FALSE(config().ChkSerialPort->isChecked());
    EXPECT_FALSE(config().ChkSerialPort->isEnabled());
  }

  EmulatedAdapter device;
  std::unique_ptr<platform::LibusbBackend> libusb;
};

TEST_F(LibusbAdapter, WithoutTheAdapterTheUsbChoiceIsClearedSilently) {
  start();
  EXPECT_TRUE(dialogs.nothingShown());
  expectUsbChoiceCleared();
  EXPECT_TRUE(config().frameUSBExtraPins->isHidden());
  EXPECT_TRUE(usbdevfs_double::calls().empty());
}

TEST_F(LibusbAdapter, AnotherDeviceIsNoAdapter) {
  device.plugIn();
  settings.setValue(platform::kSettingUsbId, "1234:abce");
  start();
  EXPECT_TRUE(dialogs.nothingShown());
  expectUsbChoiceCleared();
  EXPECT_TRUE(usbdevfs_double::calls().empty());
}

TEST_F(LibusbAdapter, AnAdapterThatCannotBeOpenedGetsTheParallelLayoutSilently) {
  struct Case {
    const char* what;
    int openError, claimError;
  } cases[] = {{"no permission on the node", EACCES, 0}, {"another program has it", 0, EBUSY}};
  device.plugIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    usbdevfs_double::failOpen(c.openError);
    usbdevfs_double::failClaim(c.claimError);
    if (!app)
      start();
    else
      main().Start_USB();
    EXPECT_TRUE(dialogs.nothingShown());
    expectUsbChoiceCleared();
    EXPECT_FALSE(config().framePortPins->isHidden());
    EXPECT_TRUE(config().cmbPortsAvailable->isEnabled());
    EXPECT_FALSE(usbdevfs_double::isOpen()) << "nothing keeps the device";
  }
}

TEST_F(LibusbAdapter, FramesGoOutAndRepliesComeBackByteForByte) {
  device.plugIn();
  usbdevfs_double::answer(kTransferFrame, kTransferReply);
  usbdevfs_double::answer(kCommandFrame, kCommandReply);
  start();
  EXPECT_TRUE(dialogs.nothingShown());
  EXPECT_TRUE(g().USBConnected);
  EXPECT_TRUE(config().ChkSerialPort->isChecked());
  EXPECT_EQ(setUpAndShutDown(usbdevfs_double::calls()),
            (Calls{"open", "claim 0", "set_interface 0 0", "clear_halt 81"}));

  composeFive();
  main().cmdSendOnce_Click();
  EXPECT_TRUE(dialogs.nothingShown());
  EXPECT_EQ(usbdevfs_double::written(), std::vector<Bytes>{kTransferFrame});
  const auto lines = main().lstSessionLogSingle->lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "  00000101");
  EXPECT_EQ(lines[3], "  10100101") << "the reply's data byte, received";

  const auto reply = app->adapter.exchange({0x00, 0x05, 0, 0, 0, 0, 0, 0});
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(Bytes(reply->begin(), reply->end()), kCommandReply);
  EXPECT_EQ(usbdevfs_double::written(), (std::vector<Bytes>{kTransferFrame, kCommandFrame}));

  main().itemExit_Click();
  EXPECT_EQ(programEnds, 1);
  EXPECT_FALSE(usbdevfs_double::isOpen());
  const Calls calls = setUpAndShutDown(usbdevfs_double::calls());
  EXPECT_EQ(Calls(calls.end() - 2, calls.end()), (Calls{"release 0", "close"}));
}

TEST_F(LibusbAdapter, AReplyThatNeverComesEndsTheTransferWithinItsBound) {
  device.plugIn();
  start();
  composeFive();
  const auto before = clock.peek();
  main().cmdSendOnce_Click();
  EXPECT_GE(clock.peek() - before, quillet::kReplyTimeoutMs);
  EXPECT_EQ(dialogs.takeMessages(), Calls{"Check the USB cable and restart program"});
  EXPECT_TRUE(g().USBFailed);
  EXPECT_EQ(usbdevfs_double::written(), std::vector<Bytes>{kTransferFrame});
  // Every read that found nothing was cancelled again.
  const Calls calls = usbdevfs_double::calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "submit 81"), std::count(calls.begin(), calls.end(), "discard 81"));
}

TEST_F(LibusbAdapter, AnAdapterUnpluggedBetweenTwoTransfersEndsTheSecondAtOnce) {
  device.plugIn();
  usbdevfs_double::answer(kTransferFrame, kTransferReply);
  start();
  composeFive();
  main().cmdSendOnce_Click();
  ASSERT_TRUE(dialogs.nothingShown());

  device.unplug();
  const std::size_t callsBefore = usbdevfs_double::calls().size();
  const auto before = clock.peek();
  main().cmdSendOnce_Click();
  EXPECT_EQ(dialogs.takeMessages(), Calls{"Check the USB cable and restart program"});
  EXPECT_TRUE(g().USBFailed);
  EXPECT_LT(clock.peek() - before, quillet::kReplyTimeoutMs) << "no waiting for a device that is gone";
  const Calls calls = usbdevfs_double::calls();
  // One call reaches the gone device, and fails; nothing is tried again.
  ASSERT_EQ(calls.size(), callsBefore + 1);
  EXPECT_TRUE(calls.back().ends_with(" fail")) << calls.back();
  EXPECT_EQ(usbdevfs_double::written().size(), 1u);

  // The next attempt to open finds no adapter.
  main().Start_USB();
  EXPECT_TRUE(dialogs.nothingShown());
  expectUsbChoiceCleared();
  EXPECT_FALSE(usbdevfs_double::isOpen());
}

}  // namespace
