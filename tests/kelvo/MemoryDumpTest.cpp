#include <gtest/gtest.h>

#include <memory>

#include "kelvo/formats/MemoryDump.h"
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
  p.lowflash = lowflash;
  p.lowflashStart = 0x1000, p.lowflashEnd = 0x101F;
  p.flashStart = 0x8000, p.flashEnd = 0x803F;
  p.vectorStart = 0xFFC0, p.vectorEnd = 0xFFFF;
  for (std::size_t i = 0; i < data->readBack.flash1.size(); ++i) {
    data->readBack.flash1[i] = static_cast<std::uint8_t>(i * 7);
    data->readBack.flash2[i] = static_cast<std::uint8_t>(0xA0 + i);
  }
  for (std::size_t i = 0; i < data->readBack.vector.size(); ++i) data->readBack.vector[i] = static_cast<std::uint8_t>(~i);
  kelvo::CountRows(*data);
  return data;
}

}  // namespace

TEST(MemoryDump, RowCountCoversTheSectionWithinItsBuffer) {
  struct Case { std::uint32_t start, end; std::size_t buffer; std::uint32_t rows; } cases[] = {
      {0x8000, 0x800F, 0x10000, 1},  {0x8000, 0x8010, 0x10000, 2}, {0x8005, 0x8005, 0x10000, 1},
      {0x0000, 0xFFFF, 0x10000, 4096}, {0xFFC0, 0xFFFF, 256, 4},
      {0xFE00, 0xFFFF, 256, 16},     // longer than the VECTOR buffer
      {0x8010, 0x800F, 0x10000, 0},  // end below start
      {0xFFFF, 0x0000, 256, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SectionRowCount(c.start, c.end, c.buffer), c.rows) << std::hex << c.start << ".." << c.end;
}

TEST(MemoryDump, ListHoldsFlash2ThenFlash1ThenVectorRows) {
  for (bool lowflash : {false, true}) {
    const auto data = dataWithSections(lowflash);
    EXPECT_EQ(data->readBack.flash2Rows, lowflash ? 2u : 0u);
    EXPECT_EQ(data->readBack.flash1Rows, 4u);
    EXPECT_EQ(data->readBack.vectorRows, 4u);
    std::vector<std::uint32_t> addresses;
    for (std::size_t i = 0; i < kelvo::ListRowCount(data->readBack); ++i)
      addresses.push_back(kelvo::ListRow(*data, i).address);
    std::vector<std::uint32_t> want = {0x8000, 0x8010, 0x8020, 0x8030, 0xFFC0, 0xFFD0, 0xFFE0, 0xFFF0};
    if (lowflash) want.insert(want.begin(), {0x1000, 0x1010});
    EXPECT_EQ(addresses, want);
  }
  const auto data = dataWithSections(true);
  EXPECT_EQ(kelvo::ListRow(*data, 1).bytes[0], 0xB0);     // FLASH #2 offset 0x10
  EXPECT_EQ(kelvo::ListRow(*data, 3).bytes[1], 0x77);     // FLASH #1 offset 0x11
  EXPECT_EQ(kelvo::ListRow(*data, 9).bytes[15], 0xC0);    // VECTOR offset 0x3F
}

TEST(MemoryDump, RowTextShowsAddressHexBytesAndPrintableCharacters) {
  const std::array<std::uint8_t, 16> bytes = {0x00, 0x1F, 0x20, 0x41, 0x7A, 0x7D, 0x7E, 0x7F,
                                               0x80, 0xFF, 0x30, 0x39, 0x2E, 0x7C, 0x5C, 0x09};
  EXPECT_EQ(kelvo::MemoryRowText({0x0A50, bytes}),
            "0A50     00 1F 20 41 7A 7D 7E 7F 80 FF 30 39 2E 7C 5C 09    .. Az}....09.|\\.");
}

TEST(MemoryDump, SavedFileHoldsValidS113RecordsAndReadsBackAsTheSameImage) {
  kelvo_test::TempFiles files;
  for (bool lowflash : {false, true}) {
    testing_support::ScriptedDialogs dialogs;
    const auto data = dataWithSections(lowflash);
    const std::string path = files.path(lowflash ? "low.s19" : "plain.s19");
    ASSERT_TRUE(kelvo::SaveMemoryFile(path, *data, dialogs));

    const std::string text = kelvo_test::readAll(path);
    std::size_t lines = 0;
    kelvo::ForEachLine(text, [&](std::string_view line, bool hadLineEnd) {
      ++lines;
      EXPECT_TRUE(hadLineEnd);
      ASSERT_EQ(line.size(), 42u);
      EXPECT_EQ(line.substr(0, 4), "S113");
      unsigned sum = 0;
      for (std::size_t i = 2; i < line.size(); i += 2) sum += std::stoul(std::string(line.substr(i, 2)), nullptr, 16);
      EXPECT_EQ(sum & 0xFF, 0xFFu) << line;
    });
    EXPECT_EQ(lines, kelvo::ListRowCount(data->readBack));

    auto back = std::make_unique<KelvoData>();
    ASSERT_EQ(kelvo::LoadSRecordFile(path, back->image, back->pageFlags, dialogs), 0);
    kelvo::Image want;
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

TEST(MemoryDump, SaveNeverReadsPastASectionBuffer) {
  kelvo_test::TempFiles files;
  testing_support::ScriptedDialogs dialogs;
  auto data = dataWithSections(false);
  data->personality.vectorStart = 0xFE00;  // 512 bytes: the buffer holds 256
  data->personality.flashStart = 0x9000;   // end below start: no rows
  kelvo::CountRows(*data);
  EXPECT_EQ(data->readBack.flash1Rows, 0u);
  EXPECT_EQ(data->readBack.vectorRows, 16u);
  const std::string path = files.path("vector.s19");
  ASSERT_TRUE(kelvo::SaveMemoryFile(path, *data, dialogs));
  const std::string text = kelvo_test::readAll(path);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 16);
  EXPECT_EQ(text.substr(0, 8), "S113FE00");
  EXPECT_EQ(text.substr(text.size() - 43, 8), "S113FEF0");
}

TEST(MemoryDump, UnwritableSaveSaysSoAndKeepsTheOldFile) {
  kelvo_test::TempFiles files;
  testing_support::ScriptedDialogs dialogs;
  const auto data = dataWithSections(false);
  EXPECT_FALSE(kelvo::SaveMemoryFile(files.path("no/such/dir.s19"), *data, dialogs));
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Can not open file to save \n"});

  const std::string old = files.write("old.s19", "old");
  std::filesystem::create_directory(old + ".tmp");  // the temporary file cannot be made
  EXPECT_FALSE(kelvo::SaveMemoryFile(old, *data, dialogs));
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Can not open file to save \n"});
  EXPECT_EQ(kelvo_test::readAll(old), "old");
}
