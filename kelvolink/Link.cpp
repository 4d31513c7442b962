/*
 * Turns each exported operation into exchanges on the bus, using the handle and parameters stored
 * by openDevice. A write carries a 5-byte header (command byte, then two 16-bit addresses, low
 * byte first) and sometimes data; a read sends a header and collects the reply. Program, verify
 * and erase each write a command and then call getStatus, and its ackpass or ackfail answer
 * decides whether the loop moves on, sends again or fails. Retries are counted with kTries, and
 * the count resets whenever the loop moves on. Reads and sends walk the inclusive range upward in
 * pieces, while erase walks blocks downward from the end.
 */
#include "kelvolink/Link.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "kelvolink/kelvolink.h"

namespace kelvolink {

using platform::kLinkHeaderSize;

namespace {

// Pieces never exceed the address space, whatever size the caller asks for.
constexpr std::uint64_t kAddressSpace = 0x10000;

// Only the low 16 bits of each value are sent. For example, a first value of 0x1234 becomes bytes
// 0x34, 0x12.
void putHeader(std::uint8_t* out, std::uint8_t command, std::uint64_t first, std::uint64_t second) {
  out[0] = command;
  out[1] = static_cast<std::uint8_t>(first);
  out[2] = static_cast<std::uint8_t>(first >> 8);
  out[3] = static_cast<std::uint8_t>(second);
  out[4] = static_cast<std::uint8_t>(second >> 8);
}

std::array<std::uint8_t, kLinkHeaderSize> header(std::uint8_t command, std::uint64_t first, std::uint64_t second) {
  std::array<std::uint8_t, kLinkHeaderSize> out;
  putHeader(out.data(), command, first, second);
  return out;
}

// Pages are 64 bytes long. A piece from 0x0040 to 0x00BF checks pages 1 and 2, and one nonzero
// flag is enough to send the whole piece.
bool anyPageFlagged(const std::uint8_t* pageFlags, std::uint64_t first, std::uint64_t last) {
  for (std::uint64_t page = first / 64; page <= last / 64; ++page)
    if (pageFlags[page]) return true;
  return false;
}

// The end of the piece that starts at `cur`, at most `size` bytes long.
std::uint64_t pieceEnd(std::uint64_t cur, std::uint32_t size, std::uint64_t end) {
  // With cur 0x100, size 0x80 and end 0x1FF, the piece ends at 0x17F; with end 0x120, it ends at
  // 0x120. The arithmetic is 64-bit, so cur + size cannot wrap.
  return std::min(cur + size - 1, end);
}

}  // namespace

std::uint32_t linkAddress(std::int32_t low, std::int32_t high) {
  return (static_cast<std::uint32_t>(low) & 0xFF) | (static_cast<std::uint32_t>(high) & 0xFF) << 8;
}

bool Link::write(std::span<const std::uint8_t> input) {
  std::size_t returned = 0;
  // A write supplies no reply buffer, and the byte count that comes back is discarded.
  return bus_->ioControl(handle_, platform::IOCTL_LINK_WRITE, input, {}, returned);
}

bool Link::read(std::span<const std::uint8_t> input, std::span<std::uint8_t> reply, std::size_t& returned) {
  return bus_->ioControl(handle_, platform::IOCTL_LINK_READ, input, reply, returned);
}

int Link::openDevice(const LinkParameters& parameters) {
  // The parameters are stored before the open, so they are replaced even when the open fails.
  parameters_ = parameters;
  // One handle per process: a handle still open is not left behind (a
  // closed one simply fails to close again).
  if (handle_ != platform::kNoProgHandle) bus_->close(handle_);
  handle_ = bus_->open(platform::kProgInterfaceClass, 0);
  return handle_ == platform::kNoProgHandle ? KELVOLINK_FAILED : KELVOLINK_OK;
}

// The handle is closed but keeps its value, so later exchanges go to the closed handle and fail
// until the next openDevice.
int Link::closeDevice() { return bus_->close(handle_) ? KELVOLINK_OK : KELVOLINK_FAILED; }

int Link::getStatus(std::uint8_t& status) {
  const auto command = header(platform::LINK_CMD_STATUS, 0, 0);
  // A device that answers neither value would keep the poll going for ever.
  const std::int64_t deadline = clock_->nowMs() + statusPollLimitMs_;
  // Failures are counted over the whole poll and are not reset by a busy answer. The sixth failed
  // exchange ends the poll with status untouched.
  int failures = 0;
  for (int polls = 1;; ++polls) {
    std::uint8_t reply = 0;
    std::size_t returned = 0;
    if (!read(command, {&reply, 1}, returned) || returned < 1) {
      if (++failures > kTolerated) return KELVOLINK_FAILED;
    } else if (reply == parameters_.ackpass || reply == parameters_.ackfail) {
      status = reply;
      return KELVOLINK_OK;
    }
    // The deadline is checked after every poll, including failed ones, so a device that keeps
    // giving other answers is dropped about statusPollLimitMs_ after the first poll.
    if (clock_->nowMs() >= deadline) return KELVOLINK_FAILED;
    // An operation that takes long is waited for, not spun on.
    if (polls >= kBusyPollsAtFullSpeed) clock_->sleepMs(kBusyPollPauseMs);
  }
}

int Link::readBlock(std::uint32_t start, std::uint32_t end, std::uint8_t* destination) {
  const std::uint32_t size = parameters_.readsize;
  if (size == 0) return KELVOLINK_FAILED;
  // One reply buffer serves every piece, sized to a single piece. When start is above end, the
  // loop never runs and the call succeeds.
  std::vector<std::uint8_t> reply(std::min<std::uint64_t>(size, kAddressSpace));
  for (std::uint64_t cur = start; cur <= end;) {
    const std::uint64_t last = pieceEnd(cur, size, end);
    const std::size_t length = last - cur + 1;
    std::size_t returned = 0;
    // A short reply would leave part of the piece unread.
    if (!read(header(platform::LINK_CMD_READ, cur, last), reply, returned) || returned < length)
      return KELVOLINK_FAILED;
    // Bytes land at their offset from start, so the byte at address A goes to destination[A -
    // start].
    std::memcpy(destination + (cur - start), reply.data(), length);
    cur = last + 1;
  }
  return KELVOLINK_OK;
}

int Link::sendPieces(std::uint8_t command, std::uint32_t start, std::uint32_t end, const std::uint8_t* image,
                     const std::uint8_t* pageFlags, std::uint8_t& status) {
  const std::uint32_t size = parameters_.progsize;
  if (size == 0) return KELVOLINK_FAILED;
  std::vector<std::uint8_t> buffer(kLinkHeaderSize + std::min<std::uint64_t>(size, kAddressSpace));
  std::uint64_t cur = start;
  int tries = kTries;
  while (cur <= end && tries > 0) {
    const std::uint64_t last = pieceEnd(cur, size, end);
    // A piece with no flagged page is skipped with no exchange, and that still counts as progress
    // and resets the retries.
    if (!anyPageFlagged(pageFlags, cur, last)) {
      cur = last + 1;
      tries = kTries;
      continue;
    }
    const std::size_t length = last - cur + 1;
    putHeader(buffer.data(), command, cur, last);
    // The image is indexed by target address, so the piece's bytes are copied from image + cur.
    std::memcpy(buffer.data() + kLinkHeaderSize, image + cur, length);
    if (!write({buffer.data(), kLinkHeaderSize + length})) return KELVOLINK_FAILED;
    // A failed status poll ends the call at once, without a retry.
    if (getStatus(status) != KELVOLINK_OK) return KELVOLINK_FAILED;
    if (status == parameters_.ackpass) {
      cur = last + 1;
      tries = kTries;
    } else {
      // getStatus returns only ackpass or ackfail, so this branch means ackfail. The same piece is
      // sent again on the next pass.
      --tries;
    }
  }
  // The loop stops when the range is done or the retries run out. In the second case, status holds
  // the last ackfail.
  return cur > end ? KELVOLINK_OK : KELVOLINK_FAILED;
}

int Link::progBlock(std::uint32_t start, std::uint32_t end, const std::uint8_t* image, const std::uint8_t* pageFlags,
                    std::uint8_t& status) {
  return sendPieces(platform::LINK_CMD_PROGRAM, start, end, image, pageFlags, status);
}

int Link::verifyBlock(std::uint32_t start, std::uint32_t end, const std::uint8_t* image,
                      const std::uint8_t* pageFlags, std::uint8_t& status) {
  return sendPieces(platform::LINK_CMD_VERIFY, start, end, image, pageFlags, status);
}

int Link::eraseBlock(std::uint32_t start, std::uint32_t end, std::uint32_t blockSize, std::uint8_t& status) {
  if (blockSize == 0) return KELVOLINK_FAILED;
  // Signed and wide: the block below address 0 or a block size above the
  // range must clamp to the range start, not wrap.
  std::int64_t cur = end;
  int tries = kTries;
  while (cur >= start && tries > 0) {
    // With start 0x100, end 0x1FF and blockSize 0x80, the first block is 0x180..0x1FF and the
    // second is 0x100..0x17F; cur then drops to 0xFF, which ends the loop. The header carries the
    // block's high address first and its low address second.
    const std::int64_t blockStart = std::max<std::int64_t>(cur - blockSize + 1, start);
    if (!write(header(platform::LINK_CMD_ERASE_BLOCK, cur, blockStart))) return KELVOLINK_FAILED;
    // A failed poll sends the same block's erase again; five failed polls in a row end the loop,
    // and the call then fails.
    if (getStatus(status) != KELVOLINK_OK) {
      --tries;
      continue;
    }
    if (status == parameters_.ackfail) return KELVOLINK_FAILED;
    cur = blockStart - 1;
    tries = kTries;
  }
  // Success only when the walk has gone below start. Running out of retries leaves cur at the
  // block that was still being erased.
  return cur < static_cast<std::int64_t>(start) ? KELVOLINK_OK : KELVOLINK_FAILED;
}

int Link::eraseAll(std::uint8_t argument1, std::uint8_t argument2, std::uint8_t& status) {
  // argument1 goes in header byte 1 and argument2 in byte 2; the second address is 0.
  const auto command = header(platform::LINK_CMD_ERASE_ALL, argument1 | argument2 << 8, 0);
  for (int attempt = 0; attempt < kTries; ++attempt) {
    if (!write(command)) return KELVOLINK_FAILED;
    if (getStatus(status) != KELVOLINK_OK) return KELVOLINK_FAILED;
    // An ackfail answer leads to another attempt, while a failed status poll ends the call at
    // once.
    if (status == parameters_.ackpass) return KELVOLINK_OK;
  }
  return KELVOLINK_FAILED;
}

int Link::writeFFFF(std::uint8_t& status) {
  // The header names 0xFFFF as both the first and the last address, followed by one data byte
  // 0xFF. This is the same shape sendPieces builds for a one-byte piece at that address.
  static constexpr std::array<std::uint8_t, kLinkHeaderSize + 1> kCommand{platform::LINK_CMD_PROGRAM, 0xFF, 0xFF,
                                                                          0xFF, 0xFF, 0xFF};
  if (!write(kCommand)) return KELVOLINK_FAILED;
  if (getStatus(status) != KELVOLINK_OK) return KELVOLINK_FAILED;
  // Reaching this line means getStatus succeeded, so the status is ackpass or ackfail, and only
  // ackfail fails the call.
  return status == parameters_.ackfail ? KELVOLINK_FAILED : KELVOLINK_OK;
}

}  // namespace kelvolink
