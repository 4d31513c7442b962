// Kelvolink's exported functions against the simulated programming device,
// through the static variant of the library with the device and a fake clock
// installed behind the exports.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <sstream>
#include <vector>

#include "kelvolink/LinkInternal.h"
#include "kelvolink/kelvolink.h"
#include "platform/base/Clock.h"
#include "tests/kelvolink/SimDeviceFixture.h"

namespace {

using kelvolink_test::SimDeviceFixture;
using Lines = std::vector<std::string>;
using ConfigChange = void (*)(sim::ProgDeviceConfig&);

// The status values openLink hands to Open_Device as ackpass and ackfail; a status byte the
// library reports is compared against them.
constexpr std::uint8_t kPass = 0x02;
constexpr std::uint8_t kFail = 0x10;
// Poll time limit given to the Link in SetUp; with the fixture's clock the never-finishing test
// expects at most kPollLimitMs + 1 polls.
constexpr std::int64_t kPollLimitMs = 20;
// Fill value for status and destination, so a test can tell a byte the library never wrote from
// one it set to kPass, kFail or flash data.
constexpr std::uint8_t kUntouched = 0xEE;

// "<kind> <5 header bytes>" of each line: what was asked, without the data.
Lines headers(const Lines& lines) {
  // Keeps the first six words of each line: the kind and five header bytes. Data bytes and any "
  // -> reply" suffix are dropped, e.g. "READ 84 10 80 1F 80 -> 3A ..." becomes "READ 84 10 80 1F
  // 80".
  Lines out;
  for (const auto& line : lines) {
    std::istringstream words(line);
    std::string word, header;
    // Stops at six words or at the end of the line; the separating blank goes in only before the
    // second and later words.
    for (int i = 0; i < 6 && words >> word; ++i) header += (i ? " " : "") + word;
    out.push_back(header);
  }
  return out;
}

Lines repeated(const std::string& line, int times) { return Lines(times, line); }

// Takes `a` by value so the caller's list is not changed by the append.
Lines joined(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each test runs against a freshly installed Link over the simulated device, and the library's
// exported C functions are called directly.
class Kelvolink : public SimDeviceFixture {
 protected:
  void SetUp() override {
    // Replaces the process-wide link that the exports use, so each test starts with no open
    // handle, the fixture's fake clock and the short poll limit.
    kelvolink::processLink() = kelvolink::Link(device(), clock, kPollLimitMs);
    // A pattern in which neighbouring bytes differ, so a piece sent from the wrong offset shows in
    // the logged data, e.g. a = 0x8040 gives 0x381C0 + 0x80 = 0x38240, stored as 0x40.
    for (std::size_t a = 0; a < image.size(); ++a) image[a] = static_cast<std::uint8_t>(a * 7 + (a >> 8));
  }

  // The last argument becomes masserase, and the status arguments keep only their low byte, as the
  // parameter test checks.
  static int openLink(std::uint32_t readsize = 0x40, std::uint32_t progsize = 0x40) {
    return Open_Device(readsize, progsize, 0x200, 0x8000, 0xFDFF, 0xFE00, 0x1234, kPass, kFail, 1);
  }
  void flag(std::uint32_t first, std::uint32_t last) {
    // Marks every 64-byte page touched by [first, last]; flags has 0x400 entries, one per page of
    // the 64 KiB space. For example, flag(0x8040, 0x807F) sets only page 0x201.
    for (std::uint32_t page = first / 64; page <= last / 64; ++page) flags[page] = 1;
  }
  // Kelvo's way of calling: whole addresses as low arguments, shifted ones as high.
  int program(std::uint32_t start, std::uint32_t end) {
    // Passes the whole address as the low argument and address >> 8 as the high one; linkAddress
    // keeps only the low byte of each, so (0x8040, 0x80) names 0x8040.
    return Prog_Block(start, start >> 8, end, end >> 8, 0, 0, 0x200, image.data(), flags.data(), &status);
  }
  int verify(std::uint32_t start, std::uint32_t end) {
    return Verify_Block(start, start >> 8, end, end >> 8, 0, 0, 0x200, image.data(), flags.data(), &status);
  }
  int read(std::uint32_t start, std::uint32_t end) {
    return Read_Block(start, start >> 8, end, end >> 8, 0, 0, destination.data());
  }
  int erase(std::uint32_t start, std::uint32_t end, std::uint32_t block) {
    return Erase_Block(start, start >> 8, end, end >> 8, block, &status);
  }
  // The log lines that start with `kind`, cut to their headers.
  Lines exchanges(const std::string& kind) const { return headers(logLines(kind)); }
  // A program or verify line as logged: its header, then image[first..last].
  std::string withData(const std::string& header, std::uint32_t first, std::uint32_t last) const {
    // The expected log line for a program or verify piece is its header, then " %02X" for each
    // image byte from first to last inclusive.
    std::string line = header;
    for (std::uint32_t a = first; a <= last; ++a) {
      char hex[4];
      // Four chars hold the blank, two hex digits and the terminator.
      std::snprintf(hex, sizeof hex, " %02X", image[a]);
      line += hex;
    }
    return line;
  }
  bool flashHolds(std::uint32_t first, std::uint32_t last, const std::vector<std::uint8_t>& from) {
    // Compares the device flash with `from` at the same offsets; last must not be below first, or
    // the length wraps.
    return std::memcmp(flash().data() + first, from.data() + first, last - first + 1) == 0;
  }

  platform::FakeClock clock{1};
  std::vector<std::uint8_t> image = std::vector<std::uint8_t>(0x10000);
  std::vector<std::uint8_t> flags = std::vector<std::uint8_t>(0x400, 0);
  // Sixteen bytes longer than the address space and filled with kUntouched, so a read that writes
  // past its range changes the count checked in the read test.
  std::vector<std::uint8_t> destination = std::vector<std::uint8_t>(0x10000 + 16, kUntouched);
  std::uint8_t status = kUntouched;
};

// ---- opening and closing ----

TEST_F(Kelvolink, CloseWithoutAnOpenDeviceFails) {
  // The empty log shows that a close without an open never reaches the device.
  EXPECT_EQ(Close_Device(), KELVOLINK_FAILED);
  EXPECT_TRUE(logLines().empty());
}

// With the device absent, the open logs "OPEN FAIL". Erase_All still attempts its write, which
// fails. The close fails without a log line, and status is never written.
TEST_F(Kelvolink, NoDeviceFailsTheOpenAndEveryExchange) {
  device().config().presence = sim::Presence::Absent;
  EXPECT_EQ(openLink(), KELVOLINK_FAILED);
  EXPECT_EQ(Erase_All(0, 0, &status), KELVOLINK_FAILED);
  EXPECT_EQ(Close_Device(), KELVOLINK_FAILED);
  EXPECT_EQ(logLines(), (Lines{"OPEN FAIL", "WRITE 83 00 00 00 00 -> FAIL"}));
  EXPECT_EQ(status, kUntouched);
}

// The Erase_All between the two opens still sends its write, which fails on the closed handle.
// Only the second open makes the same call succeed, so two OPEN lines and two WRITE lines are
// expected.
TEST_F(Kelvolink, AClosedHandleStaysInvalidUntilTheNextOpen) {
  ASSERT_EQ(openLink(), KELVOLINK_OK);
  EXPECT_EQ(Close_Device(), KELVOLINK_OK);
  EXPECT_EQ(Close_Device(), KELVOLINK_FAILED);
  EXPECT_EQ(Erase_All(0, 0, &status), KELVOLINK_FAILED);
  ASSERT_EQ(openLink(), KELVOLINK_OK);
  EXPECT_EQ(Erase_All(0, 0, &status), KELVOLINK_OK);
  EXPECT_EQ(logLines("OPEN").size(), 2u);
  EXPECT_EQ(logLines("WRITE"), (Lines{"WRITE 83 00 00 00 00 -> FAIL", "WRITE 83 00 00 00 00"}));
}

// The second open logs CLOSE before its OPEN, so only one handle is open when Close_Device runs.
TEST_F(Kelvolink, OpeningAgainClosesTheHandleStillOpen) {
  ASSERT_EQ(openLink(), KELVOLINK_OK);
  ASSERT_EQ(openLink(), KELVOLINK_OK);
  EXPECT_EQ(Close_Device(), KELVOLINK_OK);
  EXPECT_EQ(logLines(), (Lines{"OPEN", "CLOSE", "OPEN", "CLOSE"}));
}

TEST_F(Kelvolink, OpenKeepsTheParametersWithTheLowByteOfTheStatusValues) {
  // The status arguments carry high bytes so the test can show that only the low byte is kept:
  // 0x1102 gives 0x02, 0x2210 gives 0x10 and 0x301 gives 0x01.
  ASSERT_EQ(Open_Device(0x40, 0x80, 0x200, 0x8000, 0xFDFF, 0xFE00, 0x77, 0x1102, 0x2210, 0x301), KELVOLINK_OK);
  const auto& p = kelvolink::processLink().parameters();
  EXPECT_EQ(p.readsize, 0x40u);
  EXPECT_EQ(p.progsize, 0x80u);
  EXPECT_EQ(p.erasesize, 0x200u);
  EXPECT_EQ(p.lowestFlashStart, 0x8000u);
  EXPECT_EQ(p.flashEnd, 0xFDFFu);
  EXPECT_EQ(p.vectorStart, 0xFE00u);
  EXPECT_EQ(p.ackpass, 0x02);
  EXPECT_EQ(p.ackfail, 0x10);
  EXPECT_EQ(p.masserase, 0x01);
}

TEST(LinkAddress, OnlyTheLowByteOfEachArgumentCounts) {
  // The low byte of `low` becomes the address's low byte and the low byte of `high` its high byte.
  // So 0x8040 with 0x80 gives 0x8040, 0x1FF with 0x3FF gives 0xFFFF, and -1 with -1 gives 0xFFFF.
  struct Case { std::int32_t low, high; std::uint32_t address; } cases[] = {
      {0x40, 0x80, 0x8040}, {0x8040, 0x80, 0x8040}, {0x1FF, 0x3FF, 0xFFFF}, {-1, -1, 0xFFFF}, {0, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(kelvolink::linkAddress(c.low, c.high), c.address) << c.low << " " << c.high;
}

// ---- status poll ----

TEST_F(Kelvolink, TheStatusPollToleratesFiveFailedExchanges) {
  // Up to five failed status exchanges are followed by a successful poll, for failures + 1 polls
  // in all. From six failures on, the poll gives up after six reads and leaves status unwritten.
  struct Case { unsigned long failures; int result; std::size_t polls; } cases[] = {
      {0, KELVOLINK_OK, 1}, {1, KELVOLINK_OK, 2}, {5, KELVOLINK_OK, 6}, {6, KELVOLINK_FAILED, 6}, {9, KELVOLINK_FAILED, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failures);
    ASSERT_EQ(openLink(), KELVOLINK_OK);
    ASSERT_EQ(Erase_All(0, 0, &status), KELVOLINK_OK);  // leaves ackpass to report
    // Each case installs a new injection on the status command and clears the log and status, so
    // only this Get_Status is counted.
    device().config().failExchange = {{.command = platform::LINK_CMD_STATUS, .count = c.failures}};
    clearLog();
    status = kUntouched;
    EXPECT_EQ(Get_Status(&status), c.result);
    EXPECT_EQ(logLines("READ 8F").size(), c.polls);
    EXPECT_EQ(status, c.result == KELVOLINK_OK ? kPass : kUntouched);
  }
}

TEST_F(Kelvolink, TheStatusPollWaitsThroughBusyAnswers) {
  // Three reads answer 01 before the fourth gives kPass, and the erase still succeeds.
  device().config().busyPolls = 3;
  ASSERT_EQ(openLink(), KELVOLINK_OK);
  EXPECT_EQ(Erase_All(0, 0, &status), KELVOLINK_OK);
  EXPECT_EQ(logLines("READ"), (Lines{"READ 8F 00 00 00 00 -> 01", "READ 8F 00 00 00 00 -> 01",
                                     "READ 8F 00 00 00 00 -> 01", "READ 8F 00 00 00 00 -> 02"}));
}

TEST_F(Kelvolink, AReplyWithoutAStatusByteCountsAsAFailedExchange) {
  // A reply with zero bytes is treated like a failed exchange: six reads are made, as in the
  // six-failure case, and status is left alone.
  device().config().shortRead = 0;
  ASSERT_EQ(openLink(), KELVOLINK_OK);
  EXPECT_EQ(Get_Status(&status), KELVOLINK_FAILED);
  EXPECT_EQ(logLines("READ 8F 00 00 00 00 -> ").size(), 6u);
  EXPECT_EQ(status, kUntouched);
}

TEST_F(Kelvolink, ADeviceThatNeverFinishesFailsThePollAtItsTimeLimit) {
  // The erase-all never completes, so polling ends at the time limit instead of after a fixed
  // count. The count is bounded between five and kPollLimitMs + 1.
  device().config().neverFinish = {{.command = platform::LINK_CMD_ERASE_ALL}};
  ASSERT_EQ(openLink(), KELVOLINK_OK);
  EXPECT_EQ(Erase_All(0, 0, &status), KELVOLINK_FAILED);
  const auto polls = logLines("READ 8F").size();
  EXPECT_GE(polls, 5u);
  EXPECT_LE(polls, static_cast<std::size_t>(kPollLimitMs) + 1);
  EXPECT_EQ(status, kUntouched);
}

// A Link built without a limit argument uses its default. The fake clock ends between 5000 and
// 5010, so the poll gives up after about five seconds of clock time.
TEST_F(Kelvolink, ByDefaultTheStatusPollGivesUpAfterFiveSecondsWithoutSpinning) {
  platform::FakeClock slow{1};
  sim::ProgDeviceConfig quiet;  // no log: thousands of polls
  quiet.presence = sim::Presence::Present;
  // A config with no log keeps thousands of polls out of memory; neverFinish holds one injection
  // with default fields.
  quiet.neverFinish = {{}};
  sim::SimProgDevice stuck(quiet);
  kelvolink::processLink() = kelvolink::Link(stuck, slow);
  ASSERT_EQ(openLink(), KELVOLINK_OK);
  EXPECT_EQ(Erase_All(0, 0, &status), KELVOLINK_FAILED);
  EXPECT_GE(slow.peek(), 5000);
  EXPECT_LT(slow.peek(), 5010);
  // After the first few polls each one but the last waits about a millisecond.
  const auto polls = static_cast<int>(stuck.exchanges()) - 1;  // less the erase command
  EXPECT_EQ(slow.sleeps(), polls - kelvolink::Link::kBusyPollsAtFullSpeed);
  EXPECT_LT(polls, 2600);
}

TEST_F(Kelvolink, AShortBusySpellIsPolledWithoutPauses) {
  // From these cases, a busy run of up to seven answers costs no sleep, and each busy answer past
  // the seventh adds one: 8 gives 1 and 20 gives 13.
  struct Case { unsigned long busy; int sleeps; } cases[] = {{0, 0}, {6, 0}, {7, 0}, {8, 1}, {20, 13}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.busy);
    platform::FakeClock fresh{1};
    // A new clock and Link for each case keep the sleep counts from adding up across cases; the
    // 5000 limit keeps the long busy run from timing out.
    kelvolink::processLink() = kelvolink::Link(device(), fresh, 5000);
    device().config().busyPolls = c.busy;
    ASSERT_EQ(openLink(), KELVOLINK_OK);
    EXPECT_EQ(Erase_All(0, 0, &status), KELVOLINK_OK);
    EXPECT_EQ(fresh.sleeps(), c.sleeps);
  }
}

// ---- buffers ----

TEST_F(Kelvolink, AMissingBufferFailsTheCallWithoutAnExchange) {
  // These are static so that the captureless lambdas below, used as plain function pointers, can
  // reach them; fl is all 0xFF, so every page is flagged.
  static std::vector<std::uint8_t> img(0x10000, 0x00), fl(0x400, 0xFF), dest(0x100);
  static std::uint8_t st = 0;
  struct Case { const char* name; int (*call)(); } cases[] = {
      {"Get_Status", [] { return int{Get_Status(nullptr)}; }},
      {"Prog_Block image", [] { return int{Prog_Block(0, 0x80, 0xFF, 0x80, 0, 0, 0, nullptr, fl.data(), &st)}; }},
      {"Prog_Block flags", [] { return int{Prog_Block(0, 0x80, 0xFF, 0x80, 0, 0, 0, img.data(), nullptr, &st)}; }},
      {"Prog_Block status", [] { return int{Prog_Block(0, 0x80, 0xFF, 0x80, 0, 0, 0, img.data(), fl.data(), nullptr)}; }},
      {"Verify_Block image", [] { return int{Verify_Block(0, 0x80, 0xFF, 0x80, 0, 0, 0, nullptr, fl.data(), &st)}; }},
      {"Verify_Block flags", [] { return int{Verify_Block(0, 0x80, 0xFF, 0x80, 0, 0, 0, img.data(), nullptr, &st)}; }},
      {"Verify_Block status", [] { return int{Verify_Block(0, 0x80, 0xFF, 0x80, 0, 0, 0, img.data(), fl.data(), nullptr)}; }},
      {"Read_Block", [] { return int{Read_Block(0, 0x80, 0xFF, 0x80, 0, 0, nullptr)}; }},
      {"Erase_Block", [] { return int{Erase_Block(0, 0x80, 0xFF, 0x80, 0x100, nullptr)}; }},
      {"Erase_All", [] { return int{Erase_All(0, 0, nullptr)}; }},
      {"Write_FFFF", [] { return int{Write_FFFF(nullptr)}; }},
      // A reversed range would send nothing anyway: the buffer is still checked.
      {"Read_Block reversed", [] { return int{Read_Block(0xFF, 0x80, 0, 0x80, 0, 0, nullptr)}; }},
  };
  ASSERT_EQ(openLink(), KELVOLINK_OK);
  // A status is waiting, so a failing Get_Status(nullptr) can only be due to the missing pointer.
  ASSERT_EQ(Erase_All(0, 0, &status), KELVOLINK_OK);  // a status is there to report
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clearLog();
    EXPECT_EQ(c.call(), KELVOLINK_FAILED);
    // The empty log shows that each pointer is checked before any exchange.
    EXPECT_TRUE(logLines().empty());
  }
  // The same calls with every buffer given do reach the device.
  clearLog();
  // The same ranges, (0, 0x80) to (0xFF, 0x80) or 0x8000 to 0x80FF, succeed once every buffer is
  // given.
  EXPECT_EQ(Prog_Block(0, 0x80, 0xFF, 0x80, 0, 0, 0, img.data(), fl.data(), &st), KELVOLINK_OK);
  EXPECT_EQ(Read_Block(0, 0x80, 0xFF, 0x80, 0, 0, dest.data()), KELVOLINK_OK);
  EXPECT_FALSE(logLines().empty());
}

// ---- block erase ----

TEST_F(Kelvolink, BlockEraseSendsItsBlocksFromTheTopDown) {
  // An erase header carries the block's end address, low byte first, then its start. Blocks are
  // sent from the top down, and the lowest is cut at the range start, e.g. 0xF100-0xF2FF before
  // 0xF000-0xF0FF. A reversed range succeeds with nothing sent, and a block size of 0 fails.
  struct Case { const char* name; std::uint32_t start, end, block; int result; Lines commands; } cases[] = {
      {"whole blocks", 0x0000, 0x03FF, 0x100, KELVOLINK_OK,
       {"WRITE 82 FF 03 00 03", "WRITE 82 FF 02 00 02", "WRITE 82 FF 01 00 01", "WRITE 82 FF 00 00 00"}},
      {"short block at the bottom", 0xF000, 0xF2FF, 0x200, KELVOLINK_OK,
       {"WRITE 82 FF F2 00 F1", "WRITE 82 FF F0 00 F0"}},
      {"block larger than a range at 0", 0x0000, 0x00FF, 0x200, KELVOLINK_OK, {"WRITE 82 FF 00 00 00"}},
      {"range ending at 0xFFFF", 0xFE00, 0xFFFF, 0x100, KELVOLINK_OK,
       {"WRITE 82 FF FF 00 FF", "WRITE 82 FF FE 00 FE"}},
      {"one byte", 0x1234, 0x1234, 0x200, KELVOLINK_OK, {"WRITE 82 34 12 34 12"}},
      {"reversed range", 0x0100, 0x00FF, 0x100, KELVOLINK_OK, {}},
      {"block size 0", 0x0000, 0x00FF, 0, KELVOLINK_FAILED, {}},
  };
  ASSERT_EQ(openLink(), KELVOLINK_OK);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clearLog();
    EXPECT_EQ(erase(c.start, c.end, c.block), c.result);
    EXPECT_EQ(logLines("WRITE"), c.commands);
  }
}

TEST_F(Kelvolink, BlockEraseErasesExactlyTheRange) {
  // With every byte at 0x00 beforehand, the bytes just below and just above the range show that
  // the erase stays within 0xF000 to 0xF2FF.
  fillFlash(0x00);
  ASSERT_EQ(openLink(), KELVOLINK_OK);
  ASSERT_EQ(erase(0xF000, 0xF2FF, 0x200), KELVOLINK_OK);
  const auto flash = this->flash();
  EXPECT_EQ(flash[0xEFFF], 0x00);
  EXPECT_EQ(std::count(flash.begin() + 0xF000, flash.begin() + 0xF300, 0xFF), 0x300);
  EXPECT_EQ(flash[0xF300], 0x00);
}

TEST_F(Kelvolink, BlockEraseStopsAtOnceOnAFailingStatus) {
  // With skip 1, the top block passes and the next one fails. No third block is sent, and status
  // holds kFail.
  device().config().failStatus = {{.command = platform::LINK_CMD_ERASE_BLOCK, .skip = 1}};
  ASSERT_EQ(openLink(), KELVOLINK_OK);
  EXPECT_EQ(erase(0x0000, 0x03FF, 0x100), KELVOLINK_FAILED);
  EXPECT_EQ(logLines("WRITE"), (Lines{"WRITE 82 FF 03 00 03", "WRITE 82 FF 02 00 02"}));
  EXPECT_EQ(status, kFail);
}

// A poll that never finishes causes the same block to be sent again, up to five sends. Four stuck
// polls and a pass let the lower block follow; five stuck polls fail the erase before the lower
// block is sent.
TEST_F(Kelvolink, AFailedPollUsesOneOfFiveTriesOfTheSameBlock) {
  struct Case { unsigned long stuck; int result; Lines commands; } cases[] = {
      {4, KELVOLINK_OK, joined(repeated("WRITE 82 FF 01 00 01", 5), {"WRITE 82 FF 00 00 00"})},
      {5, KELVOLINK_FAILED, repeated("WRITE 82 FF 01 00 01", 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stuck);
    device().config().neverFinish = {{.command = platform::LINK_CMD_ERASE_BLOCK, .count = c.stuck}};
    ASSERT_EQ(openLink(), KELVOLINK_OK);
    clearLog();
    EXPECT_EQ(erase(0x0000, 0x01FF, 0x100), c.result);
    EXPECT_EQ(logLines("WRITE"), c.commands);
  }
}

TEST_F(Kelvolink, AFailedEraseCommandEndsTheErase) {
  // The injection fails the erase write itself. The block is not sent again and no lower block
  // follows.
  device().config().failExchange = {{.command = platform::LINK_CMD_ERASE_BLOCK}};
  ASSERT_EQ(openLink(), KELVOLINK_OK);
  EXPECT_EQ(erase(0x0000, 0x03FF, 0x100), KELVOLINK_FAILED);
  EXPECT_EQ(logLines("WRITE"), (Lines{"WRITE 82 FF 03 00 03 -> FAIL"}));
}

// ---- mass erase and the byte at 0xFFFF ----

TEST_F(Kelvolink, MassEraseMakesFiveAttempts) {
  // Erase_All is retried while its status fails, up to five commands in all; its two arguments
  // appear as header bytes 12 34.
  struct Case { unsigned long failing; int result; std::size_t commands; std::uint8_t status; } cases[] = {
      {0, KELVOLINK_OK, 1, kPass}, {4, KELVOLINK_OK, 5, kPass}, {5, KELVOLINK_FAILED, 5, kFail}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failing);
    device().config().failStatus = {{.command = platform::LINK_CMD_ERASE_ALL, .count = c.failing}};
    ASSERT_EQ(openLink(), KELVOLINK_OK);
    clearLog();
    EXPECT_EQ(Erase_All(0x12, 0x34, &status), c.result);
    EXPECT_EQ(logLines("WRITE"), repeated("WRITE 83 12 34 00 00", c.commands));
    EXPECT_EQ(status, c.status);
  }
}

TEST_F(Kelvolink, MassEraseErasesTheFlash) {
  fillFlash(0x00);
  ASSERT_EQ(openLink(), KELVOLINK_OK);
  ASSERT_EQ(Erase_All(0, 0, &status), KELVOLINK_OK);
  const auto flash = this->flash();
  // After a mass erase, all 0x10000 bytes read 0xFF.
  EXPECT_EQ(std::count(flash.begin(), flash.end(), 0xFF), 0x10000);
}

TEST_F(Kelvolink, WriteFFFFProgramsOneByteAndFailsOnAFailingStatus) {
  // Write_FFFF sends a single program command with data byte 0xFF at 0xFFFF. Per the case name,
  // the device cannot turn a held 0x5A into 0xFF, so that case fails with kFail like the injected
  // one.
  struct Case { const char* name; std::uint8_t held; bool injected; int result; std::uint8_t status; } cases[] = {
      {"erased byte", 0xFF, false, KELVOLINK_OK, kPass},
      {"programmed byte: its zeros cannot become ones", 0x5A, false, KELVOLINK_FAILED, kFail},
      {"failing status", 0xFF, true, KELVOLINK_FAILED, kFail},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The injection is cleared for each case, so only the third case sees a failing status.
    device().config().failStatus.clear();
    if (c.injected) device().config().failStatus = {{.command = platform::LINK_CMD_PROGRAM}};
    device().storeFlash(0xFFFF, std::vector<std::uint8_t>{c.held});
    ASSERT_EQ(openLink(), KELVOLINK_OK);
    clearLog();
    EXPECT_EQ(Write_FFFF(&status), c.result);
    EXPECT_EQ(logLines("WRITE"), (Lines{"WRITE 81 FF FF FF FF FF"}));
    EXPECT_EQ(status, c.status);
  }
}

// ---- program and verify ----

TEST_F(Kelvolink, OnlyPiecesWithAFlaggedPageAreSent) {
  // The range is cut into progsize pieces from its start, and a piece is sent when any 64-byte
  // page it covers is flagged. With 0x30-byte pieces, only 0x8030-0x805F reaches the flagged page
  // 0x8040-0x807F. A reversed range succeeds with nothing sent, and the last piece may end exactly
  // at 0xFFFF.
  struct Case { const char* name; std::uint32_t progsize, start, end; std::vector<std::pair<int, int>> flagged; Lines sent; } cases[] = {
      {"two of four pieces", 0x40, 0x8000, 0x80FF, {{0x8040, 0x807F}, {0x80C0, 0x80FF}},
       {withData("WRITE 81 40 80 7F 80", 0x8040, 0x807F), withData("WRITE 81 C0 80 FF 80", 0x80C0, 0x80FF)}},
      {"a flagged page in the second half of a piece", 0x80, 0x8000, 0x80FF, {{0x8040, 0x807F}},
       {withData("WRITE 81 00 80 7F 80", 0x8000, 0x807F)}},
      {"pieces not aligned to pages", 0x30, 0x8000, 0x805F, {{0x8040, 0x807F}},
       {withData("WRITE 81 30 80 5F 80", 0x8030, 0x805F)}},
      {"nothing flagged", 0x40, 0x8000, 0x80FF, {}, {}},
      {"reversed range", 0x40, 0x8100, 0x80FF, {{0x8000, 0x81FF}}, {}},
      {"range ending at 0xFFFF", 0x40, 0xFF80, 0xFFFF, {{0xFF80, 0xFFFF}},
       {withData("WRITE 81 80 FF BF FF", 0xFF80, 0xFFBF), withData("WRITE 81 C0 FF FF FF", 0xFFC0, 0xFFFF)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The flags member lives across the loop, so each case clears it before marking its own pages.
    std::fill(flags.begin(), flags.end(), 0);
    for (const auto& [first, last] : c.flagged) flag(first, last);
    ASSERT_EQ(openLink(0x40, c.progsize), KELVOLINK_OK);
    clearLog();
    EXPECT_EQ(program(c.start, c.end), KELVOLINK_OK);
    EXPECT_EQ(logLines("WRITE"), c.sent);
  }
}

TEST_F(Kelvolink, ProgramCarriesThePieceBytesAndVerifyAgreesWithThem) {
  // Only page 0x8040-0x807F is flagged: just that piece is programmed, the bytes on either side
  // stay erased, and verify sends the same piece under 87.
  flag(0x8040, 0x807F);
  ASSERT_EQ(openLink(), KELVOLINK_OK);
  ASSERT_EQ(program(0x8000, 0x80FF), KELVOLINK_OK);
  EXPECT_EQ(logLines("WRITE"), (Lines{withData("WRITE 81 40 80 7F 80", 0x8040, 0x807F)}));
  EXPECT_TRUE(flashHolds(0x8040, 0x807F, image));
  EXPECT_EQ(flash()[0x803F], 0xFF);
  EXPECT_EQ(flash()[0x8080], 0xFF);
  EXPECT_EQ(verify(0x8000, 0x80FF), KELVOLINK_OK);
  EXPECT_EQ(logLines("WRITE 87"), (Lines{withData("WRITE 87 40 80 7F 80", 0x8040, 0x807F)}));
}

TEST_F(Kelvolink, APieceCarriesTheImagesErasedBytesAroundTheLoadedOnes) {
  std::fill(image.begin(), image.end(), 0xFF);  // as Kelvo's image before a load
  const std::uint8_t loaded[] = {0x12, 0x34, 0x56, 0x78};
  std::copy(std::begin(loaded), std::end(loaded), image.begin() + 0x8004);
  // The flag marks the whole 64-byte page 0x8000-0x803F, so with 0x10-byte pieces, both
  // 0x8000-0x800F and the all-0xFF piece 0x8010-0x801F are sent.
  flag(0x8004, 0x8007);
  ASSERT_EQ(openLink(0x40, 0x10), KELVOLINK_OK);
  ASSERT_EQ(program(0x8000, 0x801F), KELVOLINK_OK);
  EXPECT_EQ(logLines("WRITE"),
            (Lines{"WRITE 81 00 80 0F 80 FF FF FF FF 12 34 56 78 FF FF FF FF FF FF FF FF",
                   "WRITE 81 10 80 1F 80 FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"}));
}

TEST_F(Kelvolink, EachPieceHasFiveTries) {
  struct Case { std::uint8_t command; unsigned long failing; int result; std::uint8_t status; } cases[] = {
      {platform::LINK_CMD_PROGRAM, 4, KELVOLINK_OK, kPass},
      {platform::LINK_CMD_PROGRAM, 5, KELVOLINK_FAILED, kFail},
      {platform::LINK_CMD_VERIFY, 4, KELVOLINK_OK, kPass},
      {platform::LINK_CMD_VERIFY, 5, KELVOLINK_FAILED, kFail},
  };
  // Two 0x40-byte pieces; skip 1 lets the first pass, so the injected failures all land on the
  // second piece.
  flag(0x8000, 0x807F);
  // Makes the device hold the image so the verify cases fail only through the injection.
  setFlash(image);  // so that verify agrees
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.command) << " " << c.failing);
    device().config().failStatus = {{.command = c.command, .skip = 1, .count = c.failing}};
    ASSERT_EQ(openLink(), KELVOLINK_OK);
    clearLog();
    const int result = c.command == platform::LINK_CMD_PROGRAM ? program(0x8000, 0x807F) : verify(0x8000, 0x807F);
    EXPECT_EQ(result, c.result);
    const std::string code = c.command == platform::LINK_CMD_PROGRAM ? "81" : "87";
    // Four failures and a pass, or five failures: five sends of the second piece either way.
    EXPECT_EQ(logLines("WRITE"), joined({withData("WRITE " + code + " 00 80 3F 80", 0x8000, 0x803F)},
                                        repeated(withData("WRITE " + code + " 40 80 7F 80", 0x8040, 0x807F), 5)));
    EXPECT_EQ(status, c.status);
  }
}

TEST_F(Kelvolink, AVerifyOfACorruptByteFailsAfterFiveTries) {
  // The corrupt byte at 0x9081 lies in the third piece. The first two verify once, the third is
  // sent five times, and the fourth is never sent.
  flag(0x9000, 0x90FF);
  ASSERT_EQ(openLink(), KELVOLINK_OK);
  ASSERT_EQ(program(0x9000, 0x90FF), KELVOLINK_OK);
  device().config().corruptByte = 0x9081;
  clearLog();
  EXPECT_EQ(verify(0x9000, 0x90FF), KELVOLINK_FAILED);
  EXPECT_EQ(logLines("WRITE"),
            joined({withData("WRITE 87 00 90 3F 90", 0x9000, 0x903F), withData("WRITE 87 40 90 7F 90", 0x9040, 0x907F)},
                   repeated(withData("WRITE 87 80 90 BF 90", 0x9080, 0x90BF), 5)));
  EXPECT_EQ(status, kFail);
}

TEST_F(Kelvolink, AFailedExchangeOrPollEndsAProgram) {
  // A failed write ends the program with no retry. A poll that never finishes ends it after its
  // first piece, although a block erase sends its block again in that situation.
  struct Case { const char* name; ConfigChange change; Lines writes; } cases[] = {
      {"failed write",
       [](auto& c) { c.failExchange = {{.command = platform::LINK_CMD_PROGRAM, .skip = 1}}; },
       {withData("WRITE 81 00 80 3F 80", 0x8000, 0x803F),
        withData("WRITE 81 40 80 7F 80", 0x8040, 0x807F) + " -> FAIL"}},
      {"failed poll", [](auto& c) { c.neverFinish = {{.command = platform::LINK_CMD_PROGRAM}}; },
       {withData("WRITE 81 00 80 3F 80", 0x8000, 0x803F)}},
  };
  flag(0x8000, 0x80FF);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset to the fixture's config so that the previous case's injection and its counts do not
    // carry over.
    device().config() = config;  // the fixture's, no injection counted yet
    c.change(device().config());
    ASSERT_EQ(openLink(), KELVOLINK_OK);
    clearLog();
    EXPECT_EQ(program(0x8000, 0x80FF), KELVOLINK_FAILED);
    EXPECT_EQ(logLines("WRITE"), c.writes);
  }
}

TEST_F(Kelvolink, AProgramOrVerifyPieceSizeOfZeroIsRefused) {
  flag(0x8000, 0x80FF);
  // A progsize of 0 is accepted by the open, but program and verify then fail before any write.
  ASSERT_EQ(openLink(0x40, 0), KELVOLINK_OK);
  EXPECT_EQ(program(0x8000, 0x80FF), KELVOLINK_FAILED);
  EXPECT_EQ(verify(0x8000, 0x80FF), KELVOLINK_FAILED);
  EXPECT_TRUE(logLines("WRITE").empty());
}

// ---- read ----

TEST_F(Kelvolink, ReadSendsOnePiecePerReadsizeAndFillsOnlyTheRange) {
  // A read header carries the start address, low byte first, then the end. Pieces are readsize
  // long from the start, and the last may be shorter, e.g. 0x8080-0x80AF. A reversed range
  // succeeds with no read.
  struct Case { const char* name; std::uint32_t readsize, start, end; Lines asked; } cases[] = {
      {"shorter than readsize", 0x40, 0x8010, 0x801F, {"READ 84 10 80 1F 80"}},
      {"several pieces", 0x40, 0x8000, 0x80AF, {"READ 84 00 80 3F 80", "READ 84 40 80 7F 80", "READ 84 80 80 AF 80"}},
      {"ending at 0xFFFF", 0x100, 0xFF00, 0xFFFF, {"READ 84 00 FF FF FF"}},
      {"reversed range", 0x40, 0x8010, 0x800F, {}},
  };
  setFlash(image);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::fill(destination.begin(), destination.end(), kUntouched);
    ASSERT_EQ(openLink(c.readsize), KELVOLINK_OK);
    clearLog();
    EXPECT_EQ(read(c.start, c.end), KELVOLINK_OK);
    EXPECT_EQ(exchanges("READ"), c.asked);
    // The range is written from destination[0] on; a reversed range has length 0.
    const std::size_t length = c.end >= c.start ? c.end - c.start + 1 : 0;
    EXPECT_EQ(std::memcmp(destination.data(), image.data() + c.start, length), 0);
    // Everything past the range, including the 16 spare bytes, must still hold kUntouched.
    EXPECT_EQ(std::count(destination.begin() + length, destination.end(), kUntouched),
              static_cast<long>(destination.size() - length));
  }
}

TEST_F(Kelvolink, AReadFailsOnAFailedExchangeAShortReplyOrAZeroReadsize) {
  // The failing read comes after the first one succeeds, so two exchanges are made. A reply of
  // 0x3F bytes to a 0x40 request fails the first read, and a readsize of 0 fails before any
  // exchange.
  struct Case { const char* name; std::uint32_t readsize; ConfigChange change; std::size_t exchanges; } cases[] = {
      {"failed exchange", 0x40, [](auto& c) { c.failExchange = {{.command = platform::LINK_CMD_READ, .skip = 1}}; }, 2},
      {"short reply", 0x40, [](auto& c) { c.shortRead = 0x3F; }, 1},
      {"readsize 0", 0, [](auto&) {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset to the fixture's config so the previous case's injection does not carry over.
    device().config() = config;  // the fixture's, no injection counted yet
    c.change(device().config());
    ASSERT_EQ(openLink(c.readsize), KELVOLINK_OK);
    clearLog();
    EXPECT_EQ(read(0x8000, 0x80FF), KELVOLINK_FAILED);
    EXPECT_EQ(logLines("READ").size(), c.exchanges);
  }
}

}  // namespace
