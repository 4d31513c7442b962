#pragma once
// Parallel ports behind /dev/parportN as the kernel's ppdev driver answers
// them, for the ppdev backend's tests: the registers, the registration and
// claim rules, and other users of a port. Every call is recorded. A call the
// kernel would sleep in (a plain claim of a port someone else has) fails the
// test instead of blocking, so a test that passes shows the backend never
// makes it.
#include <gtest/gtest.h>
#include <linux/ioctl.h>
#include <linux/ppdev.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/ppdev/PpdevSystem.h"

namespace testing_support {

class FakePpdev final : public platform::PpdevSystem {
 public:
  struct Port {
    bool othersRegistered = false;  // the printer driver or another program has it
    std::uint8_t data = 0, status = 0x7F, control = 0x0C;
    bool reverse = false;
    int registeredFd = -1;  // our descriptor registered on the port
    bool exclusive = false;
    bool claimed = false;
  };

  // A port answering at `devDir`/parportN.
  Port& addPort(const std::string& path) { return ports_[path]; }
  Port& port(const std::string& path) { return ports_.at(path); }
  // Whether one of our descriptors has the port claimed.
  bool held(const std::string& path) const { return ports_.at(path).claimed; }
  std::vector<std::string> takeCalls() { return std::exchange(calls_, {}); }

  int open(const std::string& path) override {
    if (!ports_.count(path)) return -ENOENT;
    const int fd = nextFd_++;
    open_[fd] = {path, false};
    calls_.push_back("open " + path.substr(path.rfind('/') + 1));
    return fd;
  }

  int ioctl(int fd, unsigned long request, void* arg) override {
    if (!open_.count(fd)) {
      ADD_FAILURE() << "ioctl on descriptor " << fd << ", which is not open";
      return -EBADF;
    }
    Descriptor& d = open_[fd];
    Port& p = ports_[d.path];
    const auto byte = [arg] { return *static_cast<unsigned char*>(arg); };
    switch (request) {
      case PPEXCL: d.exclusive = true; return record("PPEXCL");
      case PPCLAIM: {
        const bool othersThere = p.othersRegistered || (p.registeredFd >= 0 && p.registeredFd != fd);
        if (othersThere && (d.exclusive || p.exclusive)) return record("PPCLAIM", -ENXIO);
        if (othersThere) {
          ADD_FAILURE() << "a plain claim of a port someone else has sleeps until it is free";
          return record("PPCLAIM", -EINTR);
        }
        p.registeredFd = fd;
        p.exclusive = d.exclusive;
        p.claimed = true;
        return record("PPCLAIM");
      }
      case PPRELEASE:
        if (!claimedBy(p, fd)) return -EINVAL;
        p.claimed = false;
        return record("PPRELEASE");
      default: break;
    }
    if (!claimedBy(p, fd)) {
      ADD_FAILURE() << "register access before the port is claimed";
      return -EINVAL;
    }
    switch (request) {
      case PPWDATA: p.data = byte(); return record("PPWDATA " + hex(p.data));
      case PPRDATA: *static_cast<unsigned char*>(arg) = p.data; return record("PPRDATA");
      case PPRSTATUS: *static_cast<unsigned char*>(arg) = p.status; return record("PPRSTATUS");
      case PPWCONTROL:
        p.control = byte() & 0x0F;  // the driver keeps the four control lines
        return record("PPWCONTROL " + hex(byte()));
      case PPRCONTROL: *static_cast<unsigned char*>(arg) = p.control; return record("PPRCONTROL");
      case PPDATADIR:
        p.reverse = *static_cast<int*>(arg) != 0;
        return record(p.reverse ? "PPDATADIR 1" : "PPDATADIR 0");
      default: ADD_FAILURE() << "unexpected ppdev request " << request; return -ENOTTY;
    }
  }

  void close(int fd) override {
    const auto it = open_.find(fd);
    if (it == open_.end()) {
      ADD_FAILURE() << "close of descriptor " << fd << ", which is not open";
      return;
    }
    Port& p = ports_[it->second.path];
    // Closing gives back the claim and the registration.
    if (p.registeredFd == fd) p.registeredFd = -1, p.claimed = false, p.exclusive = false;
    open_.erase(it);
    calls_.push_back("close");
  }

 private:
  struct Descriptor {
    std::string path;
    bool exclusive = false;
  };
  static bool claimedBy(const Port& p, int fd) { return p.claimed && p.registeredFd == fd; }
  static std::string hex(unsigned value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
  }
  int record(const std::string& call, int result = 0) {
    calls_.push_back(result == 0 ? call : call + " fail");
    return result;
  }

  std::map<std::string, Port> ports_;
  std::map<int, Descriptor> open_;
  std::vector<std::string> calls_;
  int nextFd_ = 100;
};

}  // namespace testing_support
