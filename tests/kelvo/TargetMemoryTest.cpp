// The memory window's work on the simulated device: the key check, the
// read into the section buffers, Modify, the block fill and the write-back.
#include <gtest/gtest.h>

#include "kelvo/core/TargetMemory.h"
#include "kelvo/formats/MemoryDump.h"
#include "tests/kelvo/KelvoDeviceFixture.h"

namespace {

using kelvo_test::boxes;
using kelvo_test::kPassPoll;
using kelvo_test::Lines;
using kelvo_test::pieceLine;
using Bytes = std::vector<std::uint8_t>;

// SetUp writes these bytes at 0xFFF8..0xFFFF, so this is the key the simulated device holds.
const kelvo::SecurityKey kKey = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};

// "READ 84 <first> <last> -> <bytes>" as the device logs a read.
std::string readLine(std::uint32_t first, std::uint32_t last, const Bytes& flash) {
  // Each address is printed low byte first, then high byte, followed by every byte from first
  // through last inclusive. For example, 0xFFF8..0xFFFF gives "READ 84 F8 FF FF FF -> …".
  char text[64];
  std::snprintf(text, sizeof text, "READ 84 %02X %02X %02X %02X ->", first & 0xFF, first >> 8, last & 0xFF, last >> 8);
  std::string line = text;
  for (std::uint32_t a = first; a <= last; ++a) {
    std::snprintf(text, sizeof text, " %02X", flash[a]);
    line += text;
  }
  return line;
}

// "WRITE 81 <first> <last> <bytes>" as the device logs a program piece.
std::string programLine(std::uint32_t first, std::uint32_t last, const std::vector<std::uint8_t>& bytes) {
  // The first 20 characters are "WRITE 81" and four " XX" address groups. Cutting there drops the
  // fill byte that pieceLine adds, so the real bytes are appended in its place.
  std::string line = kelvo_test::pieceLine("81", first, last, 0);
  line.resize(20);
  for (std::uint8_t b : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02X", b);
    line += hex;
  }
  return line;
}

class TargetMemory : public kelvo_test::KelvoDeviceFixture {
 protected:
  void SetUp() override {
    KelvoDeviceFixture::SetUp();
    Bytes pattern(0x10000);
    // a * 5 + (a >> 8) varies from byte to byte and from page to page, so a read from the wrong
    // address shows up. The key then overwrites the top eight bytes.
    for (std::size_t a = 0; a < pattern.size(); ++a) pattern[a] = static_cast<std::uint8_t>(a * 5 + (a >> 8));
    std::copy(kKey.begin(), kKey.end(), pattern.begin() + 0xFFF8);
    setFlash(pattern);
    // held keeps the device's starting contents for the comparisons below.
    held = pattern;
  }
  Bytes held;  // what the device holds at the start
};

// ---- the key ----

TEST_F(TargetMemory, TheKeyCheckReadsTheLastEightVectorBytes) {
  struct Case {
    const char* name;
    std::optional<kelvo::SecurityKey> key;
    kelvo::KeyCheck result;
  } cases[] = {
      {"the device's key", kKey, kelvo::KeyCheck::Matches},
      {"another key", kelvo::SecurityKey{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x89}, kelvo::KeyCheck::Differs},
      {"no key set: the read is made, the check fails", std::nullopt, kelvo::KeyCheck::Differs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    data->securityKey = c.key;
    // clearLog drops what opening the link logged, so only the check's own read is compared.
    ASSERT_EQ(kelvo::OpenLink(data->personality), 0);
    clearLog();
    EXPECT_EQ(kelvo::CheckSecurityKey(*data, dialogs), c.result);
    // In every case the check makes exactly one read of 0xFFF8..0xFFFF. Even without a key set,
    // the device is read before the check fails.
    EXPECT_EQ(logLines(), (Lines{"READ 84 F8 FF FF FF -> 11 22 33 44 55 66 77 88"}));
    EXPECT_TRUE(dialogs.nothingShown());
  }
}

TEST_F(TargetMemory, AKeyedSessionSaysOnlyWhatWentWrong) {
  struct Case {
    const char* name;
    std::optional<kelvo::SecurityKey> key;
    bool present;
    Lines boxes, log;
  } cases[] = {
      {"no device: the read's box alone, the key is not blamed",
       kKey,
       false,
       {"Error|Error in calling Read_Block()|none"},
       {"OPEN FAIL", "READ 84 F8 FF FF FF -> FAIL"}},
      {"another key",
       kelvo::SecurityKey{},
       true,
       {"|Security Key Check Fail!|none"},
       {"OPEN", "READ 84 F8 FF FF FF -> 11 22 33 44 55 66 77 88", "CLOSE"}},
      {"no key set: the device is not touched", std::nullopt, true, {"|Security Key Not Set!|none"}, {}},
      {"no key set and no device", std::nullopt, false, {"|Security Key Not Set!|none"}, {}},
  };
  // With no key set, nothing is logged at all: the link is not even opened. With an absent device,
  // the failed read's box is the only one and no CLOSE follows. With the wrong key, the session
  // opens, reads and closes, and reports the key failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    data->securityKey = c.key;
    device().config().presence = c.present ? sim::Presence::Present : sim::Presence::Absent;
    clearLog();
    {
      // The session lives only inside this block, so whatever it does on destruction is already in
      // the log checked below.
      const kelvo::KeyedSession session(*data, dialogs);
      // None of these four cases passes.
      EXPECT_FALSE(session.passed());
    }
    EXPECT_EQ(boxes(dialogs), c.boxes);
    EXPECT_EQ(logLines(), c.log);
  }
}

TEST_F(TargetMemory, AKeyedSessionOpensChecksAndCloses) {
  data->securityKey = kKey;
  {
    const kelvo::KeyedSession session(*data, dialogs);
    EXPECT_TRUE(session.passed());
  }
  // The matching key gives an open, one key read and a close, and no box.
  EXPECT_EQ(logLines(), (Lines{"OPEN", "READ 84 F8 FF FF FF -> 11 22 33 44 55 66 77 88", "CLOSE"}));
}

// ---- reading ----

TEST_F(TargetMemory, ReadingFillsEachSectionsBufferInReadsizePieces) {
  // Turning on FLASH #2 adds 0x1000..0x1047 to the read. Sections are read in the order FLASH #1,
  // VECTOR, FLASH #2, each in 0x40-byte pieces, with a short last piece of 8 bytes.
  data->personality.lowflash = true;
  data->personality.lowflashEnd = 0x1047;  // a partial last row
  ASSERT_EQ(kelvo::OpenLink(data->personality), 0);
  clearLog();
  kelvo::ReadSections(*data, dialogs);
  EXPECT_EQ(logLines(),
            (Lines{readLine(0x8000, 0x803F, held), readLine(0x8040, 0x807F, held), readLine(0x8080, 0x80BF, held),
                   readLine(0x80C0, 0x80FF, held), readLine(0xFFC0, 0xFFFF, held), readLine(0x1000, 0x103F, held),
                   readLine(0x1040, 0x1047, held)}));
  const kelvo::ReadBack& r = data->readBack;
  // Rows are 16 bytes each. 0x48 bytes need 5 rows (the last one half full), 0x100 need 16 and
  // 0x40 need 4.
  EXPECT_EQ(r.flash2Rows, 5u);
  EXPECT_EQ(r.flash1Rows, 16u);
  EXPECT_EQ(r.vectorRows, 4u);
  EXPECT_EQ(Bytes(r.flash1.begin(), r.flash1.end()), Bytes(held.begin() + 0x8000, held.begin() + 0x8100));
  EXPECT_EQ(Bytes(r.vector.begin(), r.vector.end()), Bytes(held.begin() + 0xFFC0, held.end()));
  // The partial row shows 0xFF past the section's end.
  EXPECT_EQ(kelvo::MemoryRowText(kelvo::ListRow(*data, 4)).substr(0, 8 + 48),
            "1040    " + readLine(0x1040, 0x1047, held).substr(22) + " FF FF FF FF FF FF FF FF");
}

TEST_F(TargetMemory, AFailedReadPieceIsReportedAndTheReadGoesOn) {
  // The first read goes through and the second fails, so the piece 0x8040..0x807F is lost.
  device().config().failExchange = {{.command = platform::LINK_CMD_READ, .skip = 1, .count = 1}};
  ASSERT_EQ(kelvo::OpenLink(data->personality), 0);
  clearLog();
  kelvo::ReadSections(*data, dialogs);
  EXPECT_EQ(boxes(dialogs), (Lines{"Error|Error in calling Read_Block()|none"}));
  // Five READ lines: four FLASH #1 pieces and one VECTOR piece, the failed one included. The read
  // continues after the failure.
  EXPECT_EQ(logLines("READ").size(), 5u);
  // Offset 0x40 is the failed piece and stays 0xFF. Offset 0x80, from the next piece, holds the
  // device's byte.
  EXPECT_EQ(data->readBack.flash1[0x40], 0xFF);  // the failed piece stays erased
  EXPECT_EQ(data->readBack.flash1[0x80], held[0x8080]);
}

TEST_F(TargetMemory, AReadsizeOfZeroFailsEachSectionOnceAndAReversedSectionIsNotRead) {
  data->personality.readsize = 0;
  data->personality.flashStart = 0x9000;  // above its end
  ASSERT_EQ(kelvo::OpenLink(data->personality), 0);
  clearLog();
  kelvo::ReadSections(*data, dialogs);
  // With FLASH #1 reversed it is skipped silently. VECTOR fails once, without any READ reaching
  // the device.
  EXPECT_EQ(boxes(dialogs), (Lines{"Error|Error in calling Read_Block()|none"}));  // VECTOR only
  EXPECT_TRUE(logLines().empty());
}

// ---- Modify and the block fill ----

class Edits : public TargetMemory {
 protected:
  void SetUp() override {
    TargetMemory::SetUp();
    // FLASH #2 is on and programmable, and all three buffers are read before each edit test.
    data->personality.lowflash = data->personality.lowflashProgramable = true;
    ASSERT_EQ(kelvo::OpenLink(data->personality), 0);
    kelvo::ReadSections(*data, dialogs);
  }
  // Sixteen byte texts, all "5A" except the first, so a row's first and last bytes show that the
  // texts landed in order.
  static std::array<std::string, 16> texts(const char* first = "A5") {
    std::array<std::string, 16> t;
    t.fill("5A");
    t[0] = first;
    return t;
  }
};

TEST_F(Edits, ModifyFindsTheRowOfTheAddressTyped) {
  struct Case {
    const char* address;
    bool lowflash, vectorProgramable;
    kelvo::ModifyResult::Kind kind;
    std::size_t listIndex;
    // The address is aligned down to its 16-byte row, and lower-case hex is accepted. List indices
    // count FLASH #2's 4 rows first, then FLASH #1's 16, then VECTOR's rows, so 0xFFD0 is 4 + 16 +
    // 1. "800" is refused as an address. 0x9000, or 0x1030 with FLASH #2 off, lies in no listed
    // row. A VECTOR that is not programmable is refused with its own box.
    Lines boxes;
  } cases[] = {
      {"8005", true, true, kelvo::ModifyResult::Changed, 4, {}},  // after the 4 FLASH #2 rows
      {"80F0", true, true, kelvo::ModifyResult::Changed, 4 + 15, {}},
      {"ffd5", true, true, kelvo::ModifyResult::Changed, 4 + 16 + 1, {}},
      {"1030", true, true, kelvo::ModifyResult::Changed, 3, {}},
      {"8005", false, true, kelvo::ModifyResult::Changed, 0, {}},
      {"800", true, true, kelvo::ModifyResult::Refused, 0, {"|Invalid row address!|none"}},
      {"9000", true, true, kelvo::ModifyResult::Refused, 0, {"|Invalid row data!|none"}},
      {"1030", false, true, kelvo::ModifyResult::Refused, 0, {"|Invalid row data!|none"}},
      {"FFD5",
       true,
       false,
       kelvo::ModifyResult::VectorLocked,
       0,
       {"Sorry!|The FLASH Vector Can Not Be Modified!|none"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    data->personality.lowflash = c.lowflash;
    data->personality.vectorProgramable = c.vectorProgramable;
    // The read-back is resized to the sections this case enables, so list indices follow the new
    // layout.
    kelvo::SizeReadBack(*data);
    const auto result = kelvo::ModifyRow(*data, c.address, texts(), dialogs);
    EXPECT_EQ(result.kind, c.kind);
    EXPECT_EQ(boxes(dialogs), c.boxes);
    if (c.kind != kelvo::ModifyResult::Changed) continue;
    EXPECT_EQ(result.listIndex, c.listIndex);
    const kelvo::MemoryRow row = kelvo::ListRow(*data, result.listIndex);
    EXPECT_EQ(row.bytes[0], 0xA5);
    EXPECT_EQ(row.bytes[15], 0x5A);
  }
}

TEST_F(Edits, ABadByteTextIsReportedAndStoredAsZero) {
  // "G1" is not hex. The row is still changed, one "Invalid Hex Number!" box appears with the
  // title Error, and the byte is stored as 0.
  const auto result = kelvo::ModifyRow(*data, "8000", texts("G1"), dialogs);
  EXPECT_EQ(result.kind, kelvo::ModifyResult::Changed);
  EXPECT_EQ(boxes(dialogs), (Lines{"Error|Invalid Hex Number!|none"}));
  EXPECT_EQ(data->readBack.flash1[0], 0x00);
}

TEST_F(Edits, BlockFillReachesOnlyTheSectionsThatAreWrittenBack) {
  struct Case {
    const char* name;
    bool vectorProgramable, lowflashProgramable;
    std::uint32_t start, end;
    long flash1, vector, flash2;  // bytes that became 0x00
  } cases[] = {
      {"everything", true, true, 0x0000, 0xFFFF, 0x100, 0x40, 0x40},
      {"VECTOR not programmable", false, true, 0x0000, 0xFFFF, 0x100, 0, 0x40},
      {"FLASH #2 not programmable", true, false, 0x0000, 0xFFFF, 0x100, 0x40, 0},
      {"a range across FLASH #1's end", true, true, 0x80F0, 0xFFC1, 0x10, 2, 0},
      {"outside every section", true, true, 0x2000, 0x7FFF, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Filling every buffer with 0xEE means any 0x00 counted below came from the fill.
    for (auto* buffer : {&data->readBack.flash1, &data->readBack.vector, &data->readBack.flash2})
      std::fill(buffer->begin(), buffer->end(), 0xEE);
    data->personality.vectorProgramable = c.vectorProgramable;
    data->personality.lowflashProgramable = c.lowflashProgramable;
    // Sections that are not programmable are left unfilled. For 0x80F0..0xFFC1, FLASH #1 gets
    // 0x80F0..0x80FF (0x10 bytes), VECTOR gets 0xFFC0..0xFFC1 (2), and FLASH #2 at 0x1000..0x103F
    // lies outside the range.
    kelvo::BlockFill(*data, c.start, c.end, 0x00);
    const kelvo::ReadBack& r = data->readBack;
    EXPECT_EQ(std::count(r.flash1.begin(), r.flash1.end(), 0x00), c.flash1);
    EXPECT_EQ(std::count(r.vector.begin(), r.vector.end(), 0x00), c.vector);
    EXPECT_EQ(std::count(r.flash2.begin(), r.flash2.end(), 0x00), c.flash2);
  }
}

// ---- the write-back ----

TEST_F(Edits, WriteBackProgramsEverySectionWithItsProgress) {
  // Erasing the device first lets every piece program successfully. Pieces are 0x80 bytes, so
  // FLASH #1 takes two, while VECTOR and FLASH #2 fit in one each. Every piece is followed by the
  // device's pass poll.
  fillFlash(0xFF);
  clearLog();
  std::vector<unsigned> progress;
  kelvo::WriteBackMemory(*data, dialogs, [&](unsigned p) { progress.push_back(p); });
  const auto& r = data->readBack;
  EXPECT_EQ(logLines(), (Lines{programLine(0x8000, 0x807F, Bytes(r.flash1.begin(), r.flash1.begin() + 0x80)), kPassPoll,
                               programLine(0x8080, 0x80FF, Bytes(r.flash1.begin() + 0x80, r.flash1.end())), kPassPoll,
                               programLine(0xFFC0, 0xFFFF, Bytes(r.vector.begin(), r.vector.end())), kPassPoll,
                               programLine(0x1000, 0x103F, Bytes(r.flash2.begin(), r.flash2.end())), kPassPoll}));
  // 90 x 0x80 / 0x100, 90 x 0x100 / 0x100, then 90 + 10 x 0x40 / 0x40.
  EXPECT_EQ(progress, (std::vector<unsigned>{45, 90, 100}));
  // The buffers were read from held, so after the write-back each section on the device matches
  // held again.
  const Bytes after = flash();
  for (auto [first, last] : {std::pair{0x8000, 0x80FF}, std::pair{0xFFC0, 0xFFFF}, std::pair{0x1000, 0x103F}})
    EXPECT_TRUE(std::equal(after.begin() + first, after.begin() + last + 1, held.begin() + first)) << first;
  // The byte just past FLASH #1 is not written and stays erased.
  EXPECT_EQ(after[0x8100], 0xFF);
  EXPECT_TRUE(dialogs.nothingShown());
}

TEST_F(Edits, AFailedWriteBackPieceIsReportedAndTheRestIsWritten) {
  struct Case {
    const char* name;
    std::uint32_t badAddress;
    Lines boxes;
  } cases[] = {
      {"FLASH #1: the device status", 0x8001, {"|10\n\tError in program|none"}},
      {"VECTOR: the call", 0xFFC1, {"Error|Error in calling Prog_Block()|none"}},
      {"FLASH #2: the device status", 0x1001, {"|10\n\tError in program|none"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fillFlash(0xFF);
    // One zero byte in the piece makes that piece fail. FLASH #1 and FLASH #2 report the device
    // status 10, while VECTOR reports a failed call. The other pieces are still written and the
    // progress still reaches 100.
    device().storeFlash(c.badAddress, Bytes{0x00});  // its zeros cannot become the buffer's ones
    std::vector<unsigned> progress;
    clearLog();
    kelvo::WriteBackMemory(*data, dialogs, [&](unsigned p) { progress.push_back(p); });
    EXPECT_EQ(boxes(dialogs), c.boxes);
    EXPECT_EQ(progress, (std::vector<unsigned>{45, 90, 100}));
    // Four WRITE lines for the pieces plus four more: the failing piece is tried five times.
    EXPECT_EQ(logLines("WRITE").size(), 4u + 4u) << "five tries of the failing piece";
  }
}

TEST_F(Edits, WriteBackSkipsWhatDoesNotTakePartAndNeverDividesByZero) {
  data->personality.vectorProgramable = false;
  data->personality.lowflashProgramable = false;
  // With VECTOR and FLASH #2 left out and FLASH #1 a single address, one piece is written and the
  // progress stops at FLASH #1's share of 90.
  data->personality.flashEnd = 0x8000;  // one address
  kelvo::SizeReadBack(*data);
  fillFlash(0xFF);
  std::vector<unsigned> progress;
  clearLog();
  kelvo::WriteBackMemory(*data, dialogs, [&](unsigned p) { progress.push_back(p); });
  EXPECT_EQ(logLines("WRITE").size(), 1u);
  EXPECT_EQ(progress, (std::vector<unsigned>{90}));

  // With a page size of zero no piece is sent at all, and a single status box is shown.
  data->personality.flashPageSize = 0;  // would never reach the end
  clearLog();
  kelvo::WriteBackMemory(*data, dialogs, [&](unsigned p) { progress.push_back(p); });
  EXPECT_TRUE(logLines("WRITE").empty());
  EXPECT_EQ(boxes(dialogs).size(), 1u);  // the device status box, once
}

// The write-back's percent counts addresses: each section reaches its share
// (90 for FLASH #1, 10 for VECTOR) with its last piece and never passes it,
// however small the section.
TEST_F(Edits, WriteBackOfSmallSectionsEndsEachAtItsShareAndAReversedOneIsNotWritten) {
  struct Case {
    const char* name;
    std::uint32_t flashStart, flashEnd, vectorStart, vectorEnd, pageSize;
    // For three addresses in pieces of 2, the first piece reports 2/3 × 90 = 60 and the short one
    // reports 90. One address per piece gives 45, 90, then 95 and 100 for VECTOR. A reversed
    // section writes nothing and adds no progress.
    Lines writes;  // every buffer starts over erased: the sections change size
    std::vector<unsigned> progress;
  } cases[] = {
      {"one address each",
       0x8000,
       0x8000,
       0xFFFF,
       0xFFFF,
       0x80,
       {pieceLine("81", 0x8000, 0x8000, 0xFF), pieceLine("81", 0xFFFF, 0xFFFF, 0xFF)},
       {90, 100}},
      {"two addresses each, in one piece",
       0x8000,
       0x8001,
       0xFFFE,
       0xFFFF,
       0x80,
       {pieceLine("81", 0x8000, 0x8001, 0xFF), pieceLine("81", 0xFFFE, 0xFFFF, 0xFF)},
       {90, 100}},
      {"two addresses each, an address a piece",
       0x8000,
       0x8001,
       0xFFFE,
       0xFFFF,
       1,
       {pieceLine("81", 0x8000, 0x8000, 0xFF), pieceLine("81", 0x8001, 0x8001, 0xFF),
        pieceLine("81", 0xFFFE, 0xFFFE, 0xFF), pieceLine("81", 0xFFFF, 0xFFFF, 0xFF)},
       {45, 90, 95, 100}},
      {"three addresses in a full and a short piece, VECTOR reversed",
       0x8000,
       0x8002,
       0xFFFF,
       0xFFF8,
       2,
       {pieceLine("81", 0x8000, 0x8001, 0xFF), pieceLine("81", 0x8002, 0x8002, 0xFF)},
       {60, 90}},
      {"FLASH #1 reversed", 0x9000, 0x80FF, 0xFFC0, 0xFFFF, 0x80, {pieceLine("81", 0xFFC0, 0xFFFF, 0xFF)}, {100}},
      {"VECTOR reversed",
       0x8000,
       0x80FF,
       0xFFFF,
       0xFFC0,
       0x80,
       {pieceLine("81", 0x8000, 0x807F, 0xFF), pieceLine("81", 0x8080, 0x80FF, 0xFF)},
       {45, 90}},
  };
  // FLASH #2 takes no part in any of these cases, so only FLASH #1 and VECTOR are written.
  data->personality.lowflashProgramable = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kelvo::Personality& p = data->personality;
    p.flashStart = c.flashStart, p.flashEnd = c.flashEnd, p.vectorStart = c.vectorStart, p.vectorEnd = c.vectorEnd;
    p.flashPageSize = c.pageSize;
    // The buffers are resized to the new section bounds, which leaves them erased, so every piece
    // written carries 0xFF.
    kelvo::SizeReadBack(*data);
    fillFlash(0xFF);
    std::vector<unsigned> progress;
    clearLog();
    kelvo::WriteBackMemory(*data, dialogs, [&](unsigned percent) { progress.push_back(percent); });
    EXPECT_EQ(logLines("WRITE"), c.writes);
    EXPECT_EQ(progress, c.progress);
    EXPECT_TRUE(dialogs.nothingShown());
  }
}

}  // namespace
