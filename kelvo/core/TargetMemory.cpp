/*
 * Moves target memory between the device and per-section read-back buffers, checks the security
 * key, and edits buffer bytes. SectionBuffer ties a personality range to its buffer, so reading,
 * writing, row edits and block fill share one address-to-byte rule. ReadSections sizes the buffers
 * with SizeReadBack before reading. KeyedSession opens a link and passes only when the eight bytes
 * ending at VECTOR's end equal the held key. Read and write failures show a box, and the work goes
 * on with the next piece.
 */
#include "kelvo/core/TargetMemory.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "kelvo/core/LinkCalls.h"
#include "kelvo/formats/HexText.h"
#include "kelvo/formats/MemoryDump.h"
#include "kelvolink/kelvolink.h"

namespace kelvo {
namespace {

using platform::MsgButtons;
using platform::MsgIcon;

void say(platform::Dialogs& dialogs, const char* text, const char* caption = "") {
  dialogs.messageBox(text, caption, MsgButtons::OK, MsgIcon::None);
}

constexpr const char* kReadFailed = "Error in calling Read_Block()";

// Calls fn(pieceStart, pieceEnd) for each piece of start..end; nothing for
// a section whose end is below its start.
template <class Fn>
void forEachPiece(std::uint32_t start, std::uint32_t end, std::uint32_t size, Fn&& fn) {
  for (std::uint32_t cur = start; cur <= end;) {
    // Start 0x8000, end 0x80FF, size 0x80 gives two calls: 0x8000–0x807F and 0x8080–0x80FF.
    const std::uint32_t pieceEnd = end - cur >= size ? cur + size - 1 : end;
    fn(cur, pieceEnd);
    // Stopping once a piece reaches end keeps cur from wrapping past 0xFFFFFFFF back to 0.
    if (pieceEnd == end) break;
    cur = pieceEnd + 1;
  }
}

// A read-back section: its range and buffer.
struct SectionBuffer {
  std::uint32_t start, end;
  std::vector<std::uint8_t>& bytes;
  // The number of rows the list shows for this section.
  std::uint32_t rows;
  bool contains(std::uint32_t address) const { return start <= address && address <= end; }
  // The buffer byte of an address inside the section, if the buffer holds it.
  std::uint8_t* at(std::uint32_t address) const {
    const std::size_t offset = address - start;
    return offset < bytes.size() ? &bytes[offset] : nullptr;
  }
};

SectionBuffer flash1Of(KelvoData& d) {
  return {d.personality.flashStart, d.personality.flashEnd, d.readBack.flash1, d.readBack.flash1Rows};
}
SectionBuffer vectorOf(KelvoData& d) {
  return {d.personality.vectorStart, d.personality.vectorEnd, d.readBack.vector, d.readBack.vectorRows};
}
SectionBuffer flash2Of(KelvoData& d) {
  return {d.personality.lowflashStart, d.personality.lowflashEnd, d.readBack.flash2, d.readBack.flash2Rows};
}

void readSection(const SectionBuffer& section, std::uint32_t readsize, platform::Dialogs& dialogs) {
  // A reversed range means the section holds nothing to read.
  if (section.end < section.start) return;
  if (readsize == 0) {  // no piece would ever reach the section's end
    say(dialogs, kReadFailed, "Error");
    return;
  }
  forEachPiece(section.start, section.end, readsize, [&](std::uint32_t first, std::uint32_t last) {
    const std::uint32_t length = last - first + 1;
    // A failed piece shows its own box, and the pieces after it are still read.
    if (Read_Block(first, first >> 8, last, last >> 8, length, length >> 8, section.at(first)) != KELVOLINK_OK)
      say(dialogs, kReadFailed, "Error");
  });
}

}  // namespace

KeyCheck CheckSecurityKey(KelvoData& data, platform::Dialogs& dialogs) {
  const std::uint32_t end = data.personality.vectorEnd;
  // end must leave eight addresses and stay within 16 bits. vectorEnd 0xFFFF reads 0xFFF8–0xFFFF;
  // the length's high byte is 0 because 8 >> 8 is 0.
  if (end < 7 || end > 0xFFFF) return KeyCheck::Differs;  // no eight bytes to read
  const std::uint32_t start = end - 7;
  SecurityKey held{};
  if (Read_Block(start, start >> 8, end, end >> 8, 8, 0, held.data()) != KELVOLINK_OK) {
    say(dialogs, kReadFailed, "Error");
    return KeyCheck::NotRead;
  }
  // With no key held, the result is Differs even when the read worked.
  return data.securityKey && *data.securityKey == held ? KeyCheck::Matches : KeyCheck::Differs;
}

KeyedSession::KeyedSession(KelvoData& data, platform::Dialogs& dialogs) {
  // Without a key, no device is opened and the session never passes.
  if (!data.securityKey) {
    say(dialogs, kKeyNotSet);
    return;
  }
  // The link is opened before the key check so the read goes to the open device, and link_ keeps
  // it for the session's life.
  link_.emplace(data.personality);
  switch (CheckSecurityKey(data, dialogs)) {
    case KeyCheck::Matches: passed_ = true; break;
    case KeyCheck::Differs: say(dialogs, kKeyCheckFailed); break;
    case KeyCheck::NotRead: break;  // the read's own box said why
  }
}

void ReadSections(KelvoData& data, platform::Dialogs& dialogs) {
  // Buffers are sized first so that at() finds room for each piece.
  SizeReadBack(data);
  const std::uint32_t readsize = data.personality.readsize;
  readSection(flash1Of(data), readsize, dialogs);
  readSection(vectorOf(data), readsize, dialogs);
  // FLASH #2 is read whenever lowflash is on; writing it also needs lowflashProgramable.
  if (data.personality.lowflash) readSection(flash2Of(data), readsize, dialogs);
}

void WriteBackMemory(KelvoData& data, platform::Dialogs& dialogs, const std::function<void(unsigned)>& progress) {
  const Personality& p = data.personality;
  // Each address of a piece gets its byte from the section's buffer; every
  // page counts as holding data.
  auto image = std::make_unique<Image>();
  // Addresses no buffer covers stay 0xFF in the image that Prog_Block reads.
  image->fill(0xFF);
  auto flags = std::make_unique<PageFlags>();
  flags->fill(0xFF);
  auto writeSection = [&](const SectionBuffer& section, std::uint32_t pieceSize, const std::function<void()>& failed,
                          const std::function<void(std::uint32_t)>& stepped) {
    if (section.end < section.start) return;
    if (pieceSize == 0) {  // no piece would ever reach the section's end
      failed();
      return;
    }
    // Copies at most the buffer's length, so a buffer shorter than its section leaves the rest
    // 0xFF.
    const std::size_t held = std::min<std::size_t>(section.end - section.start + 1, section.bytes.size());
    // The image is indexed by address, so each section's bytes land at its own start.
    std::copy_n(section.bytes.begin(), held, image->begin() + section.start);
    forEachPiece(section.start, section.end, pieceSize, [&](std::uint32_t first, std::uint32_t last) {
      const std::uint32_t length = last - first + 1;
      // A failed piece calls the caller's failure action and the loop goes on. stepped runs after
      // every piece, failed or not.
      if (Prog_Block(first, first >> 8, last, last >> 8, length, length >> 8, pieceSize, image->data(), flags->data(),
                     &data.status) != KELVOLINK_OK)
        failed();
      if (stepped) stepped(last);
    });
  };
  auto deviceStatus = [&] { ShowDeviceStatus(data.status, dialogs); };
  // The part of a section done once its piece ending at `last` is written,
  // counted in addresses: the whole share with the last piece, never more
  // (the span end - start is one address short of the section, which would
  // carry the last piece of a small section past its share).
  auto part = [](std::uint32_t last, std::uint32_t start, std::uint32_t end, unsigned scale) {
    // flashStart 0x8000, flashEnd 0x80FF, scale 90: last 0x807F gives 90 × 0x80 / 0x100 = 45, and
    // last 0x80FF gives 90.
    return static_cast<unsigned>(std::uint64_t{scale} * (last + 1 - start) / (std::uint64_t{end} - start + 1));
  };

  // FLASH #1 fills 0–90% and VECTOR 90–100%. FLASH #2 reports no progress, and VECTOR is written
  // in FLASH #1's page size.
  writeSection(flash1Of(data), p.flashPageSize, deviceStatus,
               [&](std::uint32_t last) { progress(part(last, p.flashStart, p.flashEnd, 90)); });
  if (p.vectorProgramable)
    writeSection(
        vectorOf(data), p.flashPageSize, [&] { say(dialogs, "Error in calling Prog_Block()", "Error"); },
        [&](std::uint32_t last) { progress(90 + part(last, p.vectorStart, p.vectorEnd, 10)); });
  if (p.lowflash && p.lowflashProgramable) writeSection(flash2Of(data), p.lowflashPageSize, deviceStatus, nullptr);
}

std::string PercentText(unsigned percent) { return std::to_string(percent) + "%"; }

ModifyResult ModifyRow(KelvoData& data, const std::string& addressText, const std::array<std::string, 16>& byteTexts,
                       platform::Dialogs& dialogs) {
  // Fewer than four characters are refused before any parsing.
  if (addressText.size() < 4) {
    say(dialogs, "Invalid row address!");
    return {ModifyResult::Refused};
  }
  const std::uint32_t address = HexToUInt(addressText, dialogs);
  const Personality& p = data.personality;
  const ReadBack& r = data.readBack;
  const SectionBuffer flash1 = flash1Of(data), vector = vectorOf(data), flash2 = flash2Of(data);
  const SectionBuffer* section = nullptr;
  std::size_t rowsBefore = 0;  // the list holds FLASH #2, FLASH #1, then VECTOR rows
  if (flash1.contains(address)) {
    // FLASH #1 rows follow the FLASH #2 rows in the list, so they are offset by flash2Rows even
    // when lowflash is off.
    section = &flash1, rowsBefore = r.flash2Rows;
  } else if (vector.contains(address)) {
    section = &vector, rowsBefore = std::size_t{r.flash2Rows} + r.flash1Rows;
  } else if (p.lowflash && flash2.contains(address)) {
    section = &flash2;
  } else {
    say(dialogs, "Invalid row data!");
    return {ModifyResult::Refused};
  }
  // The row number inside the section: the offset from its start divided by kRowBytes, rounded
  // down.
  const std::uint32_t row = (address - section->start) / kRowBytes;
  // A row past the shown count or past the buffer changes nothing and shows no box.
  if (row >= section->rows || (row + 1) * kRowBytes > section->bytes.size()) return {ModifyResult::Nothing};
  // Checked after the row bounds, so an out-of-range row in a locked VECTOR returns Nothing rather
  // than VectorLocked.
  if (section == &vector && !p.vectorProgramable) {
    say(dialogs, "The FLASH Vector Can Not Be Modified!", "Sorry!");
    return {ModifyResult::VectorLocked};
  }
  for (std::size_t i = 0; i < kRowBytes; ++i) section->bytes[row * kRowBytes + i] = HexToByte(byteTexts[i], dialogs);
  // The changed row's index in the whole list: rowsBefore plus its row in the section.
  return {ModifyResult::Changed, rowsBefore + row};
}

void BlockFill(KelvoData& data, std::uint32_t start, std::uint32_t end, std::uint8_t value) {
  const Personality& p = data.personality;
  const SectionBuffer flash1 = flash1Of(data), vector = vectorOf(data), flash2 = flash2Of(data);
  // The 64-bit counter lets an end of 0xFFFFFFFF finish instead of wrapping back to 0.
  for (std::uint64_t a = start; a <= end; ++a) {
    const auto address = static_cast<std::uint32_t>(a);
    std::uint8_t* byte = nullptr;
    if (flash1.contains(address))
      byte = flash1.at(address);
    else if (p.vectorProgramable && vector.contains(address))
      byte = vector.at(address);
    else if (p.lowflash && p.lowflashProgramable && flash2.contains(address))
      byte = flash2.at(address);
    // Uses the same section order as ModifyRow. VECTOR and FLASH #2 change only when programmable,
    // and addresses outside every section or past a buffer are left alone.
    if (byte) *byte = value;
  }
}

}  // namespace kelvo
