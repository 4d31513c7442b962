#pragma once
// The personality file (*.imp): the target's memory sections, checksum byte
// and the parameters the programming link needs.
#include <cstdint>
#include <string>

#include "platform/base/Dialogs.h"

namespace kelvo {

// Fields keep their values until a file sets them again; a file that passes
// the first-line test clears the four flags first.
struct Personality {
  std::string name;  // shown after the file path in the personality list
  std::string mask;  // kept; unused
  std::uint32_t product = 0;
  bool lowflash = false;   // FLASH #2 exists; also picks the lowest flash start
  bool masserase = false;  // Erase FLASH uses the mass erase
  std::uint32_t flashStart = 0, flashEnd = 0, flashPageSize = 0;
  bool vectorProgramable = false;
  std::uint32_t vectorStart = 0, vectorEnd = 0, vectorPageSize = 0;  // last 8 bytes: security key
  bool lowflashProgramable = false;
  std::uint32_t lowflashStart = 0, lowflashEnd = 0, lowflashPageSize = 0;
  std::uint32_t checksumStart = 0, checksumEnd = 0;
  std::uint32_t checksumLocation = 0;  // 0: no checksum byte
  std::uint32_t erasesize = 0, progsize = 0, readsize = 0;
  std::uint8_t progdelay = 0, berasedelay = 0, merasedelay = 0;  // kept; unused
  std::uint8_t ackpass = 0, ackfail = 0;
};

// Result 0 read, 1 refused ("Can not open personal file" or "Invalid personal
// file"; the record is then untouched). A bad number shows "Invalid Hex
// Number!", stores 0 and reading goes on.
int ReadPersonalityFile(const std::string& path, Personality& personality, platform::Dialogs& dialogs);

}  // namespace kelvo
