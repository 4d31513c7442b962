#pragma once
// A personality file and a firmware file of our own for the window tests.
namespace kelvo_test {

// FLASH #1 8000-FDFF, VECTOR FE00-FFFF, no FLASH #2.
inline const char* const kPersonalityText =
    "#Vantrel PERSONAL FILE#\n~INFO~\nname=Test target\nlowflash=0\nmasserase=0\n^\n"
    "~FLASH~\nstart=0x8000\nend=0xFDFF\npagesize=0x0200\n^\n"
    "~VECTOR~\nstart=0xFE00\nend=0xFFFF\nprogramable=1\npagesize=0x0200\n^\n"
    "~CHECKSUM~\nstart=0x8000\nend=0x8003\nlocation=0x0000\n^\n"
    "~DLLBUFFER~\nerasesize=0x0200\nprogsize=0x0040\nreadsize=0x0080\n^\n"
    "~STATUS~\nackpass=0x0002\nackfail=0x0010\n^\n";

// Four bytes at 0x8000 and the reset vector 0x8000 at 0xFFFE.
inline const char* const kFirmwareText =
    "S00600004844521B\nS10780001234567864\nS105FFFE80007D\nS5030002FA\nS9030000FC\n";

}  // namespace kelvo_test
