/*
 * Takes over open, ioctl and close through the dynamic linker so that one node path, set by
 * attach, is served from a single process-wide Device record, while every other path or descriptor
 * goes on to the next definition found with RTLD_NEXT. An open of the node hands out the write end
 * of a pipe, and ioctls on that descriptor go to answerIoctl, which records calls, queues bulk
 * URBs and hands back completed ones. After each answered ioctl, showReadiness fills or drains the
 * pipe so that polling shows whether a URB can be reaped. The test-facing functions change or copy
 * out the same record, always under its mutex.
 */
#include "tests/platform/usb/UsbdevfsDouble.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/ioctl.h>
#include <linux/usbdevice_fs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <utility>

namespace usbdevfs_double {
namespace {

// Bulk endpoint addresses the double serves; 0x81 has the direction bit set, marking IN. A URB for
// any other endpoint fails with ENOENT.
constexpr unsigned char kOutEndpoint = 0x02;
constexpr unsigned char kInEndpoint = 0x81;

template <typename F>
F next(const char* name) {
  // Finds the definition of `name` that comes after this library in lookup order, so the wrappers
  // reach the C library's call rather than themselves.
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}
using OpenFn = int (*)(const char*, int, ...);
using IoctlFn = int (*)(int, unsigned long, ...);
using CloseFn = int (*)(int);

int realClose(int fd) {
  // Closing the node's descriptors through ::close would re-enter the close below, which takes the
  // non-recursive mutex that closeNode's callers already hold.
  static const auto fn = next<CloseFn>("close");
  return fn(fd);
}

// The descriptor handed out is the write end of a one-page pipe. It polls
// writable (POLLOUT, as a usbfs node does when a transfer can be reaped) while
// the pipe is empty, not while it holds a byte, and reports POLLERR once the
// read end is closed, which is how an unplug shows.
struct Device {
  // Guards every field; each entry point and each test-facing function takes it.
  std::mutex mutex;
  // Empty until attach, and while empty openNode passes every path on.
  std::string node;
  // errno values from failOpen and failClaim; zero lets the call succeed.
  int openError = 0, claimError = 0;
  // Cleared only by attach; while set, opens fail with ENOENT and every ioctl on an open
  // descriptor fails with ENODEV.
  bool unplugged = false;
  // fd is the write end handed to the caller, readEnd the end kept here, -1 when closed. unplug
  // closes readEnd but leaves fd open until the caller closes it.
  int fd = -1, readEnd = -1;
  // Set only when the byte was actually written or not read back, so a failed attempt is retried
  // on the next call.
  bool blocked = false;
  // Checked in full for each OUT frame: every matching pair queues its reply, so a duplicated pair
  // queues it twice.
  std::vector<std::pair<Bytes, Bytes>> answers;
  std::deque<Bytes> outbox;
  // Both in arrival order; the URBs belong to the caller and are only pointed to here.
  std::deque<usbdevfs_urb*> pendingIn, completed;
  std::vector<Bytes> written;
  std::vector<std::string> calls;

  // Makes the pipe polls writable exactly when completed is non-empty: one byte is written when
  // nothing can be reaped and read back when something can.
  void showReadiness() {
    if (fd < 0 || readEnd < 0) return;
    if (completed.empty() && !blocked) {
      const char byte = 0;
      blocked = ::write(fd, &byte, 1) == 1;
    } else if (!completed.empty() && blocked) {
      char byte;
      blocked = ::read(readEnd, &byte, 1) != 1;
    }
  }
  void deliver() {
    while (!pendingIn.empty() && !outbox.empty()) {
      usbdevfs_urb* urb = pendingIn.front();
      pendingIn.pop_front();
      const Bytes& reply = outbox.front();
      // A reply longer than the buffer is cut: an 8-byte reply into a 4-byte buffer gives
      // actual_length 4 and the rest is dropped.
      const int n = std::min<int>(urb->buffer_length, static_cast<int>(reply.size()));
      std::memcpy(urb->buffer, reply.data(), n);
      urb->actual_length = n;
      urb->status = 0;
      outbox.pop_front();
      completed.push_back(urb);
    }
  }
  // Queued URBs and replies are dropped uncompleted, so nothing from before a close or unplug is
  // reaped afterwards.
  void forgetTransfers() {
    pendingIn.clear();
    completed.clear();
    outbox.clear();
  }
  void closeNode() {
    // readEnd may already be closed by unplug; fd is open whenever this runs.
    if (readEnd >= 0) realClose(readEnd);
    realClose(fd);
    fd = readEnd = -1;
    blocked = false;
    forgetTransfers();
  }
};

// Never destroyed: the C library's calls come through here until the process
// is gone, after static destructors have run too.
Device& device() {
  static Device* d = new Device;
  return *d;
}

// Two lowercase hex digits of the low byte: 0x81 gives "81", 2 gives "02".
std::string hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02x", value & 0xFF);
  return text;
}

// -1 with errno set, or 0, for a usbdevfs call on the emulated node.
int failWith(Device& d, const std::string& call, int error) {
  d.calls.push_back(call + " fail");
  errno = error;
  return -1;
}

// An OUT URB is recorded, completes at once with its full length and queues its replies; an IN URB
// waits. deliver then pairs whatever can be paired, so replies and IN URBs may come in either
// order.
int submit(Device& d, usbdevfs_urb* urb) {
  const std::string call = "submit " + hex(urb->endpoint);
  // Control, interrupt and isochronous URBs are refused and recorded as failed.
  if (urb->type != USBDEVFS_URB_TYPE_BULK) return failWith(d, call, EINVAL);
  if (urb->endpoint == kOutEndpoint) {
    const auto* data = static_cast<const std::uint8_t*>(urb->buffer);
    Bytes frame(data, data + urb->buffer_length);
    d.written.push_back(frame);
    for (const auto& [expected, reply] : d.answers)
      if (expected == frame) d.outbox.push_back(reply);
    urb->actual_length = urb->buffer_length;
    urb->status = 0;
    d.completed.push_back(urb);
  } else if (urb->endpoint == kInEndpoint) {
    d.pendingIn.push_back(urb);
  } else {
    return failWith(d, call, ENOENT);
  }
  d.calls.push_back(call);
  d.deliver();
  return 0;
}

// Only a still-pending IN URB can be cancelled; it is then completed with status -ENOENT and
// reaped as cancelled. An unknown or already completed URB fails with EINVAL.
int discard(Device& d, usbdevfs_urb* urb) {
  const std::string call = "discard " + hex(urb->endpoint);
  const auto it = std::find(d.pendingIn.begin(), d.pendingIn.end(), urb);
  if (it == d.pendingIn.end()) return failWith(d, call, EINVAL);
  d.pendingIn.erase(it);
  urb->status = -ENOENT;
  urb->actual_length = 0;
  d.completed.push_back(urb);
  d.calls.push_back(call);
  return 0;
}

int answerIoctl(Device& d, unsigned long request, void* arg) {
  // Only submissions are recorded here, so calls() shows the failed transfer attempts after an
  // unplug.
  if (d.unplugged) {
    if (request == USBDEVFS_SUBMITURB)
      d.calls.push_back("submit " + hex(static_cast<usbdevfs_urb*>(arg)->endpoint) + " fail");
    errno = ENODEV;
    return -1;
  }
  switch (request) {
    case USBDEVFS_GET_CAPABILITIES:
      *static_cast<__u32*>(arg) =
          USBDEVFS_CAP_ZERO_PACKET | USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM;
      return 0;
    case USBDEVFS_DISCONNECT_CLAIM:
    // Both claim forms are treated alike: only interface 0 exists, and failClaim's errno applies
    // to it.
    case USBDEVFS_CLAIMINTERFACE: {
      const unsigned interface = request == USBDEVFS_CLAIMINTERFACE
                                     ? *static_cast<unsigned*>(arg)
                                     : static_cast<usbdevfs_disconnect_claim*>(arg)->interface;
      const std::string call = "claim " + std::to_string(interface);
      if (interface != 0) return failWith(d, call, ENOENT);
      if (d.claimError) return failWith(d, call, d.claimError);
      d.calls.push_back(call);
      return 0;
    }
    case USBDEVFS_RELEASEINTERFACE:
      d.calls.push_back("release " + std::to_string(*static_cast<unsigned*>(arg)));
      return 0;
    case USBDEVFS_GETDRIVER:
    case USBDEVFS_IOCTL:  // no kernel driver to detach or attach
      errno = ENODATA;
      return -1;
    case USBDEVFS_SETINTERFACE: {
      const auto* s = static_cast<usbdevfs_setinterface*>(arg);
      const std::string call = "set_interface " + std::to_string(s->interface) + " " + std::to_string(s->altsetting);
      if (s->interface != 0 || s->altsetting != 0) return failWith(d, call, EINVAL);
      d.calls.push_back(call);
      return 0;
    }
    case USBDEVFS_CLEAR_HALT: {
      const unsigned endpoint = *static_cast<unsigned*>(arg);
      const std::string call = "clear_halt " + hex(endpoint);
      if (endpoint != kInEndpoint && endpoint != kOutEndpoint) return failWith(d, call, ENOENT);
      d.calls.push_back(call);
      return 0;
    }
    case USBDEVFS_SUBMITURB: return submit(d, static_cast<usbdevfs_urb*>(arg));
    case USBDEVFS_DISCARDURB: return discard(d, static_cast<usbdevfs_urb*>(arg));
    // Neither form blocks: with nothing completed both fail with EAGAIN; otherwise the oldest
    // completed URB's address is stored through arg.
    case USBDEVFS_REAPURB:
    case USBDEVFS_REAPURBNDELAY:
      if (d.completed.empty()) {
        errno = EAGAIN;
        return -1;
      }
      *static_cast<void**>(arg) = d.completed.front();
      d.completed.pop_front();
      return 0;
    default: errno = ENOTTY; return -1;
  }
}

// The descriptor of a fresh open of the node, -1 with errno, or -2 when the
// path is not the node.
int openNode(const char* path) {
  Device& d = device();
  std::lock_guard lock(d.mutex);
  // -2 tells the wrapper to pass the call on; the record is touched only for the node's path.
  if (d.node.empty() || !path || d.node != path) return -2;
  d.calls.push_back("open");
  // Causes are checked in order: unplugged gives ENOENT, then a set openError, then an open node
  // gives EBUSY, so the node is open at most once.
  if (d.unplugged || d.openError || d.fd >= 0) {
    d.calls.back() += " fail";
    errno = d.unplugged ? ENOENT : d.openError ? d.openError : EBUSY;
    return -1;
  }
  int ends[2];
  // Non-blocking so showReadiness never waits; close-on-exec keeps the ends out of child
  // processes.
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  ::fcntl(ends[1], F_SETPIPE_SZ, 4096);
  d.readEnd = ends[0];
  d.fd = ends[1];
  // Nothing is completed yet, so the new descriptor starts out not writable.
  d.showReadiness();
  return d.fd;
}

// The mode argument, which the caller passes only when the flags create a file.
mode_t modeOf(int flags, va_list args) { return (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0; }

// Opens the emulated node, or `path` through the next library's `name`.
int openOrPassOn(const char* name, const char* path, int flags, mode_t mode) {
  // Any result but -2, failures included, belongs to the node.
  if (const int fd = openNode(path); fd != -2) return fd;
  return next<OpenFn>(name)(path, flags, mode);
}

}  // namespace

// Closes a node left open by an earlier fixture and resets every setting and record, so failures
// and answers never carry over between tests.
void attach(const std::string& node) {
  Device& d = device();
  std::lock_guard lock(d.mutex);
  if (d.fd >= 0) d.closeNode();
  d.node = node;
  d.openError = d.claimError = 0;
  d.unplugged = false;
  d.answers.clear();
  d.written.clear();
  d.calls.clear();
}

void failOpen(int error) {
  std::lock_guard lock(device().mutex);
  device().openError = error;
}

void failClaim(int error) {
  std::lock_guard lock(device().mutex);
  device().claimError = error;
}

void answer(const Bytes& frame, const Bytes& reply) {
  std::lock_guard lock(device().mutex);
  device().answers.emplace_back(frame, reply);
}

void unplug() {
  Device& d = device();
  std::lock_guard lock(d.mutex);
  d.unplugged = true;
  d.forgetTransfers();
  // Closing the kept read end is what makes the caller's descriptor poll with an error; fd stays
  // valid until the caller closes it.
  if (d.readEnd >= 0) realClose(d.readEnd);
  d.readEnd = -1;
}

std::vector<Bytes> written() {
  std::lock_guard lock(device().mutex);
  return device().written;
}

std::vector<std::string> calls() {
  std::lock_guard lock(device().mutex);
  return device().calls;
}

bool isOpen() {
  std::lock_guard lock(device().mutex);
  return device().fd >= 0;
}

}  // namespace usbdevfs_double

// The C library's entry points, taken over for the emulated node.
using namespace usbdevfs_double;

extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  // The mode is read only when the flags say one was passed.
  const mode_t mode = modeOf(flags, args);
  va_end(args);
  return openOrPassOn("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = modeOf(flags, args);
  va_end(args);
  return openOrPassOn("open64", path, flags, mode);
}

int __open_2(const char* path, int flags) { return openOrPassOn("__open_2", path, flags, 0); }

int __open64_2(const char* path, int flags) { return openOrPassOn("__open64_2", path, flags, 0); }

// Each usbdevfs request takes one pointer argument, which is read once and passed on unchanged to
// the real ioctl for other descriptors.
int ioctl(int fd, unsigned long request, ...) noexcept {
  va_list args;
  va_start(args, request);
  void* arg = va_arg(args, void*);
  va_end(args);
  {
    Device& d = device();
    std::lock_guard lock(d.mutex);
    // fd >= 0 keeps a -1 from matching the record while the node is closed.
    if (fd >= 0 && fd == d.fd) {
      const int result = answerIoctl(d, request, arg);
      // Runs after failed requests too, since a submit or discard can change what can be reaped.
      d.showReadiness();
      return result;
    }
  }
  static const auto fn = next<IoctlFn>("ioctl");
  return fn(fd, request, arg);
}

int close(int fd) {
  {
    Device& d = device();
    std::lock_guard lock(d.mutex);
    // Closing the node closes both pipe ends, drops queued transfers and always reports success.
    if (fd >= 0 && fd == d.fd) {
      d.calls.push_back("close");
      d.closeNode();
      return 0;
    }
  }
  return realClose(fd);
}

}  // extern "C"
