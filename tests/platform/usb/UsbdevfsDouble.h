#pragma once
// An emulated USB device node for the libusb backend's tests. Loaded ahead of
// the C library (LD_PRELOAD, before umockdev's own preload library, which
// provides the device in sysfs), it takes over open, ioctl and close for one
// device node and answers the usbdevfs calls as a full-speed vendor-class
// device with bulk endpoints 0x02 (OUT) and 0x81 (IN) would: an OUT transfer
// completes at once, an IN transfer completes when the device has a reply
// for it, and a cancelled IN transfer is reaped as cancelled, in whatever
// order the calls come. Tests link the library and steer it through these
// functions; every other path and descriptor goes on to the next library.
#include <cstdint>
#include <string>
#include <vector>

namespace usbdevfs_double {

using Bytes = std::vector<std::uint8_t>;

// Answers calls on `node` (e.g. "/dev/bus/usb/001/002") from now on, with a
// fresh device: no answers, nothing recorded, plugged in.
void attach(const std::string& node);
// Opens of the node fail with this errno (0: they succeed).
void failOpen(int error);
// Claiming an interface fails with this errno (0: it succeeds).
void failClaim(int error);
// The device answers an OUT transfer holding exactly `frame` with `reply`
// on its IN endpoint; frames without an answer get none.
void answer(const Bytes& frame, const Bytes& reply);
// The device is gone: the node no longer opens, every call on an open
// descriptor fails with ENODEV, and polling it reports an error, as the
// kernel does after an unplug.
void unplug();

// What the device received on endpoint 0x02, one entry per transfer.
std::vector<Bytes> written();
// The calls that change the device's state, in order: "open", "claim 0",
// "set_interface 0 0", "clear_halt 81", "submit 02", "submit 81",
// "discard 81", "release 0", "close"; a call that failed ends with " fail"
// (after an unplug only transfers are recorded, all as failed).
std::vector<std::string> calls();
// Whether the node is open now.
bool isOpen();

}  // namespace usbdevfs_double
