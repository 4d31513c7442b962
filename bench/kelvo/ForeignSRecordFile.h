#pragma once
// A 64 KiB firmware file written the way a common S-record tool writes one,
// independently of Kelvo's own writer: LF line ends, an S0 header, S1
// records of 32 data bytes, an S5 record count and an S9 end record.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace bench_kelvo {

inline std::uint8_t patternByte(std::uint32_t address) {
  return static_cast<std::uint8_t>(address * 31 + (address >> 8));
}

// One record: type, count, address (2 bytes), data, checksum.
inline std::string record(char type, std::uint32_t address, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(data.size() + 3), static_cast<std::uint8_t>(address >> 8),
                                  static_cast<std::uint8_t>(address)};
  bytes.insert(bytes.end(), data.begin(), data.end());
  unsigned sum = 0;
  std::string line{'S', type};
  char hex[3];
  for (std::uint8_t b : bytes) {
    sum += b;
    std::snprintf(hex, sizeof hex, "%02X", b);
    line += hex;
  }
  std::snprintf(hex, sizeof hex, "%02X", ~sum & 0xFF);
  return line + hex + "\n";
}

inline void writeForeignFile(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << record('0', 0, {'f', 'i', 'r', 'm', 'w', 'a', 'r', 'e'});
  std::uint32_t records = 0;
  for (std::uint32_t address = 0; address < 0x10000; address += 32, ++records) {
    std::vector<std::uint8_t> data(32);
    for (std::uint32_t i = 0; i < 32; ++i) data[i] = patternByte(address + i);
    out << record('1', address, data);
  }
  out << record('5', records, {});
  out << record('9', 0, {});
}

}  // namespace bench_kelvo
