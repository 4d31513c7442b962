/*
 * Checks loading an S-record file into the 64K image, with one flag byte per page that received
 * data. It also checks that SelectSourceFile clears the image and flags before each load, records
 * the path, and writes a checksum byte into the image. Finally, SourceCheckSum and the CheckSum
 * button are checked to show the two's complement of an inclusive sum.
 */
#include <gtest/gtest.h>

#include <memory>

#include "kelvo/formats/SourceImage.h"
#include "tests/kelvo/TempFiles.h"
#include "tests/support/ScriptedDialogs.h"

using kelvo::KelvoData;

namespace {

std::unique_ptr<KelvoData> freshData() { return std::make_unique<KelvoData>(); }

// An image and flags as a load leaves them, for comparing whole arrays.
struct Expected {
  // The image starts erased at 0xFF with no page flagged: the state a load starts from, as these
  // tests compare whole arrays.
  kelvo::Image image;
  kelvo::PageFlags flags;
  Expected() {
    image.fill(0xFF);
    flags.fill(0);
  }
  void put(std::uint32_t address, std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) {
      image[address] = b;
      // Each page that gets a byte is flagged 0xFF. Four bytes from 0x803E therefore flag two
      // pages.
      flags[address / kelvo::kPageSize] = 0xFF;
      ++address;
    }
  }
};

}  // namespace

TEST(SourceImage, LoadStoresS1DataFlagsItsPagesAndSkipsOtherRecords) {
  kelvo_test::TempFiles files;
  const std::string path = files.write("fw.s19",
                                       "S00600004844521B\n"
                                       "S1130000000102030405060708090A0B0C0D0E0F74\r\n"
                                       "S107803E0A0B0C0D00\n"            // crosses into page 0x201
                                       "S2080100000102030405\n"
                                       "S1058000EEDD00\n"                // overwritten below
                                       "S1048001CC00\n"
                                       "S107FFFE01020304F7\n"            // 03 04 would pass FFFF
                                       "S9030000FC");
  testing_support::ScriptedDialogs dialogs;
  auto data = freshData();
  // Returns 0 on success. The S0, S2 and S9 records leave no bytes, and the CRLF line is read like
  // the others. The record at 0x8001 overwrites the DD that the previous line put there, so 0x8000
  // and 0x8001 end as EE CC.
  ASSERT_EQ(kelvo::LoadSRecordFile(path, data->image, data->pageFlags, dialogs), 0);
  Expected want;
  want.put(0x0000, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  want.put(0x803E, {0x0A, 0x0B, 0x0C, 0x0D});
  want.put(0x8000, {0xEE, 0xCC});
  // Only 01 02 fit below 0x10000; 03 04 are dropped.
  want.put(0xFFFE, {0x01, 0x02});
  EXPECT_EQ(data->image, want.image);
  EXPECT_EQ(data->pageFlags, want.flags);
}

TEST(SourceImage, SelectingASecondFileStartsFromAFreshImage) {
  kelvo_test::TempFiles files;
  testing_support::ScriptedDialogs dialogs;
  auto data = freshData();
  // The first file's bytes at 0x4000 and the flag of their page must vanish when the second file
  // is selected.
  ASSERT_TRUE(kelvo::SelectSourceFile(*data, files.write("a.s19", "S1054000AABB00\n"), dialogs));
  const std::string second = files.write("b.s19", "S1041000CC00\n");
  ASSERT_TRUE(kelvo::SelectSourceFile(*data, second, dialogs));
  Expected want;
  want.put(0x1000, {0xCC});
  EXPECT_EQ(data->image, want.image);
  EXPECT_EQ(data->pageFlags, want.flags);
  EXPECT_EQ(data->sourcePath, second);
  EXPECT_TRUE(data->sourceLoaded);
}

TEST(SourceImage, UnreadableFileLeavesTheImageClearedAndTheLoadedFlagAsItWas) {
  kelvo_test::TempFiles files;
  // Both starting values of sourceLoaded are tried. A failed select clears the image and flags,
  // stores the path, and leaves sourceLoaded as it was.
  for (bool loadedBefore : {false, true}) {
    testing_support::ScriptedDialogs dialogs;
    auto data = freshData();
    data->sourceLoaded = loadedBefore;
    data->image[5] = 0x12;
    data->pageFlags[0] = 0xFF;
    const std::string missing = files.path("missing.s19");
    EXPECT_FALSE(kelvo::SelectSourceFile(*data, missing, dialogs));
    // Two boxes in order: the open failure, with path and newline, then the read error.
    EXPECT_EQ(dialogs.takeMessages(),
              (std::vector<std::string>{"Can not open file " + missing + "\n", "Error in reading source file!"}));
    EXPECT_EQ(data->image, Expected().image);
    EXPECT_EQ(data->pageFlags, Expected().flags);
    EXPECT_EQ(data->sourceLoaded, loadedBefore);
    EXPECT_EQ(data->sourcePath, missing);
  }
}

TEST(SourceImage, ChecksumByteIsTheLowByteOfTheSumBeforeTheRangeEnd) {
  // Bytes 01 02 03 04 at 0x8000..0x8003; the location lies in an unflagged page.
  struct Case { std::uint32_t start, end, location; int placed; } cases[] = {
      {0x8000, 0x8003, 0x9000, 0x06},  // end itself is not summed
      {0x8000, 0x8004, 0x9000, 0x0A},
      {0x8000, 0x8000, 0x9000, 0x00},  // start = end: nothing summed
      {0x8003, 0x8000, 0x9000, 0x00},  // start above end
      {0x7FFF, 0x8002, 0x9000, 0x02},  // 0xFF + 01 + 02 keeps the low byte
      {0x8000, 0x8004, 0x0000, -1},    // location 0: no byte
  };
  kelvo_test::TempFiles files;
  const std::string path = files.write("fw.s19", "S10780000102030400\n");
  for (const auto& c : cases) {
    testing_support::ScriptedDialogs dialogs;
    auto data = freshData();
    data->personality.checksumStart = c.start;
    data->personality.checksumEnd = c.end;
    data->personality.checksumLocation = c.location;
    // The checksum byte lands at 0x9000 without flagging its page, since want.flags holds only the
    // data pages.
    ASSERT_TRUE(kelvo::SelectSourceFile(*data, path, dialogs));
    Expected want;
    want.put(0x8000, {1, 2, 3, 4});
    if (c.placed >= 0) want.image[c.location] = static_cast<std::uint8_t>(c.placed);
    EXPECT_EQ(data->image, want.image) << std::hex << c.start << ".." << c.end;
    EXPECT_EQ(data->pageFlags, want.flags);
  }
}

// Sums start through end inclusive and returns 0x10000 minus the sum, in 16 bits. 01 + 02 = 3
// gives 0xFFFD. FF + 01 + 02 = 0x102 gives 0xFEFE. An empty range sums to 0 and gives 0x0000.
TEST(SourceImage, ShownChecksumIsTheTwosComplementOfTheInclusiveSum) {
  kelvo::Image image;
  image.fill(0xFF);
  image[0x10] = 0x01;
  image[0x11] = 0x02;
  struct Case { std::uint32_t start, end; std::uint16_t sum; } cases[] = {
      {0x10, 0x11, 0xFFFD},
      {0x10, 0x10, 0xFFFF},
      {0x11, 0x10, 0x0000},  // empty range
      {0x0F, 0x11, 0xFEFE},
      {0x0000, 0xFFFF, static_cast<std::uint16_t>(0x10000 - ((0xFFFE * 0xFF + 3) & 0xFFFF))},
  };
  for (const auto& c : cases) EXPECT_EQ(kelvo::SourceCheckSum(image, c.start, c.end), c.sum) << c.start;
}

TEST(SourceImage, CheckSumButtonNeedsALoadedSourceAndShowsFourLowerCaseDigits) {
  kelvo_test::TempFiles files;
  testing_support::ScriptedDialogs dialogs;
  auto data = freshData();
  // Before any source is loaded, the only box is the request to select one, with an empty title.
  kelvo::ShowCheckSum(*data, dialogs);
  auto shown = dialogs.take();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Please select source file first!");
  EXPECT_EQ(shown[0].title, "");

  data->personality.checksumStart = 0x10;
  data->personality.checksumEnd = 0x11;
  // The line puts 01 02 at 0x10 and 0x11. Over 0x10..0x11 the sum is 3, shown as fffd: four
  // lower-case digits.
  ASSERT_TRUE(kelvo::SelectSourceFile(*data, files.write("fw.s19", "S105001001020000\n"), dialogs));
  kelvo::ShowCheckSum(*data, dialogs);
  shown = dialogs.take();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "CheckSum is: fffd");
  EXPECT_EQ(shown[0].title, "");
}
