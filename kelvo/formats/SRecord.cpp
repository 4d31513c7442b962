/*
 * Decodes S1 lines into an address and data bytes, walks a file's lines through that decoder, and
 * builds the S113 lines of a memory save file. The decoder keeps the fewest of the bytes the count
 * promises, the bytes the line holds and the bytes that fit below 0x10000.
 */
#include "kelvo/formats/SRecord.h"

#include <algorithm>

#include "kelvo/formats/HexText.h"
#include "platform/base/TextFile.h"

namespace kelvo {
namespace {

// Lower case is read as upper case; nothing else is checked.
int looseDigit(char c) {
  const auto u = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  // 'A' gives 65 - 55 = 10, and 'f', read as 'F', gives 15.
  return u >= '0' && u <= '9' ? u - '0' : u - 55;
}

int looseByte(std::string_view two) { return looseDigit(two[0]) * 16 + looseDigit(two[1]); }

}  // namespace

bool ParseS1Line(std::string_view line, S1Record& record, platform::Dialogs& dialogs) {
  if (line.size() < 2 || line[1] != '1') return false;
  const int count = line.size() < 4 ? 0 : looseByte(line.substr(2, 2));
  if (count < 3) return false;
  record.address = HexField4(line, 4, dialogs);
  // Character pairs after the eight of type, count and address; the checksum pair counts too, but
  // the count's limit drops it: a full 42-character line has 17 pairs and count 0x13 allows 16.
  const std::size_t present = line.size() > 8 ? (line.size() - 8) / 2 : 0;
  // The address has four hex digits, so it is at most 0xFFFF and at least one byte fits; at 0xFFF8
  // only eight do.
  const std::size_t inSpace = kAddressSpace - record.address;
  const std::size_t n = std::min({static_cast<std::size_t>(count - 3), present, inSpace});
  record.data.resize(n);
  for (std::size_t i = 0; i < n; ++i)
    record.data[i] = static_cast<std::uint8_t>(looseByte(line.substr(8 + 2 * i, 2)));
  return true;
}

bool ForEachS1Record(const std::string& path, platform::Dialogs& dialogs,
                     const std::function<void(const S1Record&)>& fn) {
  // Line by line through a small buffer: a firmware file is read once, in
  // a process that has just started.
  S1Record record;
  const bool read = platform::forEachFileLine(path, [&](std::string_view line) {
    if (ParseS1Line(line, record, dialogs)) fn(record);
  });
  if (!read)
    dialogs.messageBox("Can not open file " + path + "\n", "", platform::MsgButtons::OK, platform::MsgIcon::None);
  return read;
}

std::string FormatS1Record(std::uint16_t address, std::span<const std::uint8_t, 16> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "S113";
  unsigned sum = 0x13;
  auto put = [&](std::uint8_t b) {
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
  };
  for (std::uint8_t b : {static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF)}) {
    put(b);
    sum += b;
  }
  for (std::uint8_t b : bytes) {
    put(b);
    sum += b;
  }
  // All-zero data at address 0000 sums to 0x13, giving the checksum 0xEC.
  put(static_cast<std::uint8_t>(~sum & 0xFF));
  return out;
}

}  // namespace kelvo
