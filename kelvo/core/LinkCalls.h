#pragma once
// The one place where the personality becomes an Open_Device call, and the
// box that names a device status byte.
#include <cstdint>
#include <string>

#include "kelvo/formats/Personality.h"
#include "platform/base/Dialogs.h"

namespace kelvo {

// Open_Device(readsize, progsize, erasesize, lowflashStart when lowflash is
// on else flashStart, flashEnd, vectorStart, product, ackpass, ackfail,
// masserase). 0 opened, nonzero not opened.
int OpenLink(const Personality& personality);

// Closes the device when it goes out of scope, on every path; its result is
// not used (Kelvo also closes after a failed open).
class LinkSession {
 public:
  explicit LinkSession(const Personality& personality) : result_(OpenLink(personality)) {}
  ~LinkSession();
  LinkSession(const LinkSession&) = delete;
  LinkSession& operator=(const LinkSession&) = delete;
  bool opened() const { return result_ == 0; }

 private:
  int result_;
};

// "%02X\n\t<meaning>" for the status values Kelvo knows; empty for others.
std::string DeviceStatusText(std::uint8_t status);

// The status text in a message box without caption (an empty box for a
// status Kelvo does not know).
void ShowDeviceStatus(std::uint8_t status, platform::Dialogs& dialogs);

}  // namespace kelvo
