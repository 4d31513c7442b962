#pragma once
// The programming-device bus: how Kelvolink reaches the adapter while the
// adapter is in its firmware-update mode. It offers what the link needs of a
// device driver and nothing more: open a member of a device-interface class,
// one I/O control call with an input and an output buffer, close.
//
// Handles are plain identifiers handed out by the bus. A handle stays invalid
// once closed and is never given out again, so a stale handle can only fail,
// never reach a device opened later.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

using ProgHandle = std::uint32_t;
inline constexpr ProgHandle kNoProgHandle = 0;  // "no device"; never a valid handle

class ProgBus {
 public:
  virtual ~ProgBus() = default;
  // Opens the member with the given index of the device-interface class;
  // kNoProgHandle when there is no such member or it cannot be opened.
  virtual ProgHandle open(const std::string& interfaceClass, int memberIndex) = 0;
  // One I/O control call. On success `returned` is the number of bytes the
  // device placed at the start of `output`; false means the call failed and
  // `output` holds nothing of use.
  virtual bool ioControl(ProgHandle handle, std::uint32_t code, std::span<const std::uint8_t> input,
                         std::span<std::uint8_t> output, std::size_t& returned) = 0;
  // False when the handle is not open (never opened, or closed already).
  virtual bool close(ProgHandle handle) = 0;
};

// What the programming device understands. Every exchange carries a 5-byte
// command header: code, first address (low, high), second address (low,
// high); program and verify append the piece's bytes.
inline constexpr const char* kProgInterfaceClass = "{00B846C1-5966-11D4-B42F-00E04C673590}";
inline constexpr std::uint32_t IOCTL_LINK_WRITE = 0x22201C;  // input only
inline constexpr std::uint32_t IOCTL_LINK_READ = 0x222020;   // input, then a reply
inline constexpr std::size_t kLinkHeaderSize = 5;

inline constexpr std::uint8_t LINK_CMD_PROGRAM = 0x81;      // start, end, bytes
inline constexpr std::uint8_t LINK_CMD_ERASE_BLOCK = 0x82;  // high end, low start
inline constexpr std::uint8_t LINK_CMD_ERASE_ALL = 0x83;    // two argument bytes, 0, 0
inline constexpr std::uint8_t LINK_CMD_READ = 0x84;         // start, end; reply: the bytes
inline constexpr std::uint8_t LINK_CMD_VERIFY = 0x87;       // start, end, bytes to compare
inline constexpr std::uint8_t LINK_CMD_STATUS = 0x8F;       // 0, 0; reply: one status byte

}  // namespace platform
