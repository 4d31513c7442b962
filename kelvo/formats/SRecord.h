#pragma once
// S1 records (16-bit addresses), as Kelvo reads firmware and key files and
// writes its memory save files.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Dialogs.h"

namespace kelvo {

inline constexpr std::uint32_t kAddressSpace = 0x10000;

struct S1Record {
  std::uint32_t address = 0;        // of data[0]
  std::vector<std::uint8_t> data;   // only bytes that lie at or below 0xFFFF
};

// Decodes one line. False for lines that are not read as S1 records: the
// second character is not "1", or the count is below 3 (too short to hold a
// count counts as below 3). Only the data characters present on the line are
// decoded; the record checksum is not read. Count and data characters are
// read case-blind and unchecked ("0"-"9" as digits, anything else as its code
// minus 55); a bad address shows "Invalid Hex Number!" and reads as 0.
// `record.data` is reused, so a caller decoding many lines allocates once.
bool ParseS1Line(std::string_view line, S1Record& record, platform::Dialogs& dialogs);

// Reads every S1 record of a file in order. False when the file cannot be
// opened or read, after "Can not open file <path>\n".
bool ForEachS1Record(const std::string& path, platform::Dialogs& dialogs,
                     const std::function<void(const S1Record&)>& fn);

// "S113", the address, the 16 bytes and the record checksum (one's complement
// of the low byte of the sum of count, address and data bytes), upper-case.
std::string FormatS1Record(std::uint16_t address, std::span<const std::uint8_t, 16> bytes);

}  // namespace kelvo
