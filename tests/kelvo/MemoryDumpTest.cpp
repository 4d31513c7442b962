/*
 * Tests the read-back memory dump. SizeReadBack sizes one buffer per section in whole 16-byte
 * rows, and ListRowCount and ListRow lay the rows out as FLASH #2, FLASH #1, then VECTOR.
 * MemoryRowText formats one row, and MemoryFileText writes all rows as S113 records that
 * LoadSRecordFile reads back into the same image. dataWithSections fills each buffer with a
 * pattern of its own, so a row read from the wrong buffer shows up.
 */
#include <gtest/gtest.h>

#include <memory>

#include "kelvo/formats/MemoryDump.h"
#include "kelvo/formats/Personality.h"
#include "kelvo/formats/SRecord.h"
#include "kelvo/formats/SourceImage.h"
#include "kelvo/formats/TextFile.h"
#include "tests/kelvo/TempFiles.h"
#include "tests/support/ScriptedDialogs.h"

using kelvo::KelvoData;
using kelvo::SectionRowCount;

namespace {

// FLASH #2 0x1000-0x101F, FLASH #1 0x8000-0x803F, VECTOR 0xFFC0-0xFFFF, each
// buffer holding a pattern of its own.
std::unique_ptr<KelvoData> dataWithSections(bool lowflash) {
  auto data = std::make_unique<KelvoData>();
  kelvo::Personality& p = data->personality;
  // lowflash alone decides whether FLASH #2 gets rows; its bounds are set either way.
  p.lowflash = lowflash;
  p.lowflashStart = 0x1000, p.lowflashEnd = 0x101F;
  p.flashStart = 0x8000, p.flashEnd = 0x803F;
  p.vectorStart = 0xFFC0, p.vectorEnd = 0xFFFF;
  kelvo::SizeReadBack(*data);
  // The patterns differ at every offset checked below, e.g. flash1 offset 0x11 holds 0x11 * 7 =
  // 0x77.
  for (std::size_t i = 0; i < data->readBack.flash1.size(); ++i) data->readBack.flash1[i] = static_cast<std::uint8_t>(i * 7);
  for (std::size_t i = 0; i < data->readBack.flash2.size(); ++i) data->readBack.flash2[i] = static_cast<std::uint8_t>(0xA0 + i);
  for (std::size_t i = 0; i < data->readBack.vector.size(); ++i) data->readBack.vector[i] = static_cast<std::uint8_t>(~i);
  return data;
}

}  // namespace

TEST(MemoryDump, RowCountCoversTheWholeSection) {
  // Rows are the section's (end - start + 1) bytes at 16 per row, rounded up. So 0x8000-0x8010
  // needs two, 0xFFF9-0xFFFF needs one, and 0x0000-0xFFFF needs 4096. An end below the start gives
  // 0.
  struct Case { std::uint32_t start, end; std::uint32_t rows; } cases[] = {
      {0x8000, 0x800F, 1},    {0x8000, 0x8010, 2}, {0x8005, 0x8005, 1}, {0x0000, 0xFFFF, 4096},
      {0xFFC0, 0xFFFF, 4},    {0xFE00, 0xFFFF, 32}, {0xFFF8, 0xFFFF, 1}, {0xFFF9, 0xFFFF, 1},
      {0x8010, 0x800F, 0},  // end below start
      {0xFFFF, 0x0000, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(SectionRowCount(c.start, c.end), c.rows) << std::hex << c.start << ".." << c.end;
}

TEST(MemoryDump, EachBufferHoldsItsSectionsRowsStartingErased) {
  auto data = std::make_unique<KelvoData>();
  kelvo::Personality& p = data->personality;
  p.flashStart = 0x8000, p.flashEnd = 0x8012;  // a partial last row
  p.vectorStart = 0xFE00, p.vectorEnd = 0xFFFF;
  p.lowflash = false, p.lowflashStart = 0x1000, p.lowflashEnd = 0x1FFF;
  kelvo::SizeReadBack(*data);
  const kelvo::ReadBack& r = data->readBack;
  // The 0x13 bytes of flash round up to two rows, 0x20 bytes. With lowflash off, FLASH #2 gets
  // nothing.
  EXPECT_EQ(r.flash1.size(), 0x20u);
  EXPECT_EQ(r.vector.size(), 0x200u);
  EXPECT_EQ(r.flash2.size(), 0u);
  // Every byte starts at 0xFF, the erased value.
  EXPECT_EQ(std::count(r.flash1.begin(), r.flash1.end(), 0xFF), 0x20);
  // Kept while the sections stay as they are; started over when one changes.
  data->readBack.flash1[0] = 0x12;
  data->readBack.vector[0] = 0x34;
  // Only the vector section changes, to 0x100 bytes, so only its buffer is started over.
  p.vectorEnd = 0xFEFF;
  kelvo::SizeReadBack(*data);
  EXPECT_EQ(r.flash1[0], 0x12);
  EXPECT_EQ(r.vector.size(), 0x100u);
  EXPECT_EQ(r.vector[0], 0xFF);
}

TEST(MemoryDump, ListHoldsFlash2ThenFlash1ThenVectorRows) {
  for (bool lowflash : {false, true}) {
    const auto data = dataWithSections(lowflash);
    EXPECT_EQ(data->readBack.flash2Rows, lowflash ? 2u : 0u);
    EXPECT_EQ(data->readBack.flash1Rows, 4u);
    EXPECT_EQ(data->readBack.vectorRows, 4u);
    std::vector<std::uint32_t> addresses;
    // With lowflash off, FLASH #2's two rows are left out of the list.
    for (std::size_t i = 0; i < kelvo::ListRowCount(data->readBack); ++i)
      addresses.push_back(kelvo::ListRow(*data, i).address);
    std::vector<std::uint32_t> want = {0x8000, 0x8010, 0x8020, 0x8030, 0xFFC0, 0xFFD0, 0xFFE0, 0xFFF0};
    if (lowflash) want.insert(want.begin(), {0x1000, 0x1010});
    EXPECT_EQ(addresses, want);
  }
  // With lowflash on, rows 0-1 are FLASH #2, 2-5 are FLASH #1 and 6-9 are VECTOR. The values
  // follow from the patterns: 0xA0 + 0x10 = 0xB0, 0x11 * 7 = 0x77, and ~0x3F = 0xC0.
  const auto data = dataWithSections(true);
  EXPECT_EQ(kelvo::ListRow(*data, 1).bytes[0], 0xB0);     // FLASH #2 offset 0x10
  EXPECT_EQ(kelvo::ListRow(*data, 3).bytes[1], 0x77);     // FLASH #1 offset 0x11
  EXPECT_EQ(kelvo::ListRow(*data, 9).bytes[15], 0xC0);    // VECTOR offset 0x3F
}

TEST(MemoryDump, RowTextShowsAddressHexBytesAndPrintableCharacters) {
  const std::array<std::uint8_t, 16> bytes = {0x00, 0x1F, 0x20, 0x41, 0x7A, 0x7D, 0x7E, 0x7F,
                                               0x80, 0xFF, 0x30, 0x39, 0x2E, 0x7C, 0x5C, 0x09};
  // A row is the address, five spaces, sixteen hex bytes, four spaces, then a character column.
  // Only 0x20-0x7D print there; control bytes, 0x7E, 0x7F and high bytes become '.'.
  EXPECT_EQ(kelvo::MemoryRowText({0x0A50, bytes}),
            "0A50     00 1F 20 41 7A 7D 7E 7F 80 FF 30 39 2E 7C 5C 09    .. Az}....09.|\\.");
}

TEST(MemoryDump, SavedFileHoldsValidS113RecordsAndReadsBackAsTheSameImage) {
  kelvo_test::TempFiles files;
  for (bool lowflash : {false, true}) {
    testing_support::ScriptedDialogs dialogs;
    const auto data = dataWithSections(lowflash);
    const std::string text = kelvo::MemoryFileText(*data);
    const std::string path = files.write(lowflash ? "low.s19" : "plain.s19", text);
    std::size_t lines = 0;
    kelvo::ForEachLine(text, [&](std::string_view line, bool hadLineEnd) {
      ++lines;
      EXPECT_TRUE(hadLineEnd);
      // S1, count, four address digits, sixteen data bytes and a checksum: 2 + 2 + 4 + 32 + 2 = 42
      // characters.
      ASSERT_EQ(line.size(), 42u);
      EXPECT_EQ(line.substr(0, 4), "S113");
      // Count, address, data and checksum bytes must sum to 0xFF modulo 256, the S-record checksum
      // rule.
      unsigned sum = 0;
      for (std::size_t i = 2; i < line.size(); i += 2) sum += std::stoul(std::string(line.substr(i, 2)), nullptr, 16);
      EXPECT_EQ(sum & 0xFF, 0xFFu) << line;
    });
    // One record per listed row, no header or end record.
    EXPECT_EQ(lines, kelvo::ListRowCount(data->readBack));

    auto back = std::make_unique<KelvoData>();
    ASSERT_EQ(kelvo::LoadSRecordFile(path, back->image, back->pageFlags, dialogs), 0);
    kelvo::Image want;
    // Bytes outside the sections stay 0xFF in the loaded image, so the expected image starts
    // filled with it.
    want.fill(0xFF);
    auto place = [&](std::uint32_t start, std::span<const std::uint8_t> buffer, std::size_t length) {
      std::copy_n(buffer.begin(), length, want.begin() + start);
    };
    if (lowflash) place(0x1000, data->readBack.flash2, 0x20);
    place(0x8000, data->readBack.flash1, 0x40);
    place(0xFFC0, data->readBack.vector, 0x40);
    EXPECT_EQ(back->image, want);
  }
}

TEST(MemoryDump, TheExamplePersonalityListsAndSavesItsWholeVectorSection) {
  testing_support::ScriptedDialogs dialogs;
  auto data = std::make_unique<KelvoData>();
  // KELVO_FIXTURES is a macro naming the folder that holds the example personality files.
  ASSERT_EQ(kelvo::ReadPersonalityFile(std::string(KELVO_FIXTURES) + "/target_a.imp", data->personality, dialogs), 0);
  data->personality.lowflash = false;
  kelvo::SizeReadBack(*data);
  // The example file's vector section starts at 0xFE00 and ends at 0xFFFF, which makes 32 rows.
  EXPECT_EQ(data->readBack.vectorRows, 32u);
  const std::size_t rows = kelvo::ListRowCount(data->readBack);
  EXPECT_EQ(kelvo::ListRow(*data, rows - 32).address, 0xFE00u);
  EXPECT_EQ(kelvo::ListRow(*data, rows - 1).address, 0xFFF0u);

  const std::string text = kelvo::MemoryFileText(*data);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(rows));
  // Each record is 42 characters plus '\n', 43 in all, so stepping back 32 records from the end
  // lands on the first vector record.
  EXPECT_EQ(text.substr(text.size() - 32 * 43, 8), "S113FE00");
  EXPECT_EQ(text.substr(text.size() - 43, 8), "S113FFF0");
  EXPECT_EQ(text.substr(text.size() - 33 * 43, 8), "S113FDF0");  // the last FLASH #1 row before it
}

TEST(MemoryDump, ASectionWhoseEndIsBelowItsStartHasNoRows) {
  auto data = dataWithSections(false);
  // FLASH #1 drops out entirely. With lowflash off, only VECTOR's four rows remain, so the file
  // begins at 0xFFC0.
  data->personality.flashStart = 0x9000;  // above its end 0x803F
  kelvo::SizeReadBack(*data);
  EXPECT_EQ(data->readBack.flash1Rows, 0u);
  const std::string text = kelvo::MemoryFileText(*data);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
  EXPECT_EQ(text.substr(0, 8), "S113FFC0");
}
