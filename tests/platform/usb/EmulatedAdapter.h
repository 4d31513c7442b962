#pragma once
// The USB SPI adapter as an emulated device: umockdev provides it in sysfs
// (a full-speed vendor-class device with one interface and bulk endpoints
// 0x02 OUT and 0x81 IN, with the ids below), and the usbdevfs double answers
// its device node. Each fixture has a testbed of its own, so test runs that
// share the machine never see each other's devices, nor the machine's own.
// glib names a struct member "signals", which Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
#include <umockdev.h>
#pragma pop_macro("signals")

#include <array>
#include <cstdint>
#include <string>

#include "tests/platform/usb/UsbdevfsDouble.h"

namespace testing_support {

class EmulatedAdapter {
 public:
  static constexpr const char* kUsbId = "1234:abcd";
  static constexpr const char* kNode = "/dev/bus/usb/001/002";

  EmulatedAdapter() : testbed_(umockdev_testbed_new()) { usbdevfs_double::attach(kNode); }
  ~EmulatedAdapter() {
    g_free(syspath_);
    g_object_unref(testbed_);
  }
  EmulatedAdapter(const EmulatedAdapter&) = delete;
  EmulatedAdapter& operator=(const EmulatedAdapter&) = delete;

  void plugIn() {
    syspath_ = umockdev_testbed_add_device(testbed_, "usb", "1-1", nullptr,
                                           // sysfs attributes
                                           "busnum", "1\n", "devnum", "2\n", "speed", "12\n", "bConfigurationValue",
                                           "1\n", "idVendor", "1234\n", "idProduct", "abcd\n", nullptr,
                                           // udev properties
                                           "DEVTYPE", "usb_device", "DEVNAME", kNode, "BUSNUM", "001", "DEVNUM", "002",
                                           nullptr);
    std::array<guint8, 50> descriptors{
        // device: USB 2.0, vendor class, 64-byte control endpoint, ids, one configuration
        18, 1, 0x00, 0x02, 0xFF, 0, 0, 64, 0x34, 0x12, 0xCD, 0xAB, 0x00, 0x01, 0, 0, 0, 1,
        // configuration 1: one interface, bus powered
        9, 2, 32, 0, 1, 1, 0, 0x80, 50,
        // interface 0: two endpoints, vendor class
        9, 4, 0, 0, 2, 0xFF, 0, 0, 0,
        // bulk IN 0x81 and bulk OUT 0x02, 64 bytes each
        7, 5, 0x81, 2, 64, 0, 0, 7, 5, 0x02, 2, 64, 0, 0};
    umockdev_testbed_set_attribute_binary(testbed_, syspath_, "descriptors", descriptors.data(), descriptors.size());
  }

  // The cable is pulled: the node's calls fail as after an unplug, udev
  // reports the removal and the device leaves sysfs.
  void unplug() {
    usbdevfs_double::unplug();
    umockdev_testbed_uevent(testbed_, syspath_, "remove");
    umockdev_testbed_remove_device(testbed_, syspath_);
  }

 private:
  UMockdevTestbed* testbed_;
  gchar* syspath_ = nullptr;
};

}  // namespace testing_support
