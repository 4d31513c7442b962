/*
 * Builds the device open call from the personality and names the device's status byte for a
 * message box. LinkSession pairs each OpenLink with one Close_Device at the end of its scope.
 */
#include "kelvo/core/LinkCalls.h"

#include <cstdio>

#include "kelvolink/kelvolink.h"

namespace kelvo {

int OpenLink(const Personality& p) {
  // With lowflash on, FLASH #2's start is passed as the low address instead of FLASH #1's.
  return Open_Device(p.readsize, p.progsize, p.erasesize, p.lowflash ? p.lowflashStart : p.flashStart, p.flashEnd,
                     p.vectorStart, p.product, p.ackpass, p.ackfail, p.masserase);
}

// Runs whether or not the open succeeded.
LinkSession::~LinkSession() { Close_Device(); }

std::string DeviceStatusText(std::uint8_t status) {
  const char* meaning = nullptr;
  switch (status) {
    case 0x00: meaning = "Device Idle"; break;
    case 0x01: meaning = "In program progress"; break;
    case 0x02: meaning = "Successfully programed"; break;
    case 0x04: meaning = "In erase progress"; break;
    case 0x08: meaning = "Successfully erased"; break;
    case 0x10: meaning = "Error in program"; break;
    case 0x20: meaning = "Error in Erase"; break;
    default: return {};
  }
  char text[64];
  // 0x08 gives "08", a newline, a tab, then "Successfully erased". Combined bits such as 0x03 give
  // an empty text.
  std::snprintf(text, sizeof text, "%02X\n\t%s", status, meaning);
  return text;
}

void ShowDeviceStatus(std::uint8_t status, platform::Dialogs& dialogs) {
  dialogs.messageBox(DeviceStatusText(status), "", platform::MsgButtons::OK, platform::MsgIcon::None);
}

}  // namespace kelvo
