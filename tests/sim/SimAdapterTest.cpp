/*
 * Runs the simulated adapter through endpoints from SimUsbBackend, on a FakeClock that moves only
 * when a test advances it. Each test gets a fresh directory named by QUILLET_SIM_DIR, where shared
 * state such as the update-mode file lives, so nothing carries over between tests or runs. The
 * tests read back the adapter's call log, handle count, recorded frames, reply queue and trace
 * file to check how frames are answered, dropped, delayed or refused.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/Clock.h"
#include "sim/adapter/SimAdapter.h"
#include "sim/common/SimState.h"

namespace fs = std::filesystem;
using platform::Frame8;
using platform::kStatusNoData;

namespace {

// A missing file yields no lines, since the stream fails at the first getline.
std::vector<std::string> fileLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// An adapter on a still fake clock, with its shared state in a directory of
// its own, and the two pipes set up the way the program sets them up.
class SimAdapterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps concurrent test processes apart, and clearing first removes anything an
    // earlier run left, such as an update-mode file.
    dir_ = fs::temp_directory_path() / ("quillet-simadapter-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ::setenv("QUILLET_SIM_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("QUILLET_SIM_DIR");
    fs::remove_all(dir_);
  }

  struct Pipes {
    std::unique_ptr<platform::UsbEndpoint> reader, writer;
  };
  // The reader enumerates, configures and binds the reply pipe before it starts reading. The
  // writer only opens, binds the frame pipe and starts writing. The first test's call log lists
  // exactly this order, with E1 as the reader.
  Pipes openPipes() {
    Pipes p{backend_.createEndpoint(), backend_.createEndpoint()};
    EXPECT_EQ(p.reader->enumerate(platform::kAdapterInterfaceId), 1);
    EXPECT_EQ(p.reader->open(0), 0);
    EXPECT_EQ(p.writer->open(0), 0);
    EXPECT_EQ(p.reader->setConfiguration(0, 0, 4096), 0);
    EXPECT_EQ(p.reader->setInterface(0), 0);
    EXPECT_EQ(p.reader->bind(platform::kReplyPipe), 0);
    EXPECT_EQ(p.reader->resetPipe(), 0);
    EXPECT_EQ(p.reader->startReading(8, 3, 5), 0);
    EXPECT_EQ(p.writer->bind(platform::kFramePipe), 0);
    EXPECT_EQ(p.writer->startWriting(8, 3, 5, 0), 0);
    return p;
  }
  // Writes a frame and reads at once: the reply, or nothing.
  std::optional<Frame8> exchange(Pipes& p, const Frame8& frame) {
    EXPECT_EQ(p.writer->write(frame, 0), 0);
    Frame8 reply{};
    // Any non-zero read status, kStatusNoData included, becomes nullopt, so a dropped reply and
    // one not yet due look alike here.
    if (p.reader->read(reply) != 0) return std::nullopt;
    return reply;
  }

  fs::path dir_;
  platform::FakeClock clock_{0};
  // Members initialise in declaration order, so clock_ exists before the adapter takes it, and the
  // adapter exists before the backend shares it.
  std::shared_ptr<sim::SimAdapter> adapter_ = std::make_shared<sim::SimAdapter>(clock_);
  sim::SimUsbBackend backend_{adapter_};
};

}  // namespace

// Each opened endpoint holds one handle. The log names endpoints E1 and E2 in creation order and
// gives the bound pipes in hex.
TEST_F(SimAdapterTest, RecordsThePipeSetUpAndCountsOpenHandles) {
  auto p = openPipes();
  EXPECT_EQ(adapter_->openHandles(), 2);
  p.writer->stopWriting();
  p.reader->stopReading();
  p.reader->unbind();
  EXPECT_EQ(p.reader->releaseDevice(), 0);
  p.reader->close();
  p.writer->close();
  EXPECT_EQ(adapter_->openHandles(), 0);
  const std::vector<std::string> want{
      "E1 create", "E2 create", "E1 enumerate", "E1 open 0", "E2 open 0", "E1 setConfiguration 0 0 4096",
      "E1 setInterface 0", "E1 bind 0x81", "E1 resetPipe", "E1 startReading 8 3 5", "E2 bind 0x02",
      "E2 startWriting 8 3 5 0", "E2 stopWriting", "E1 stopReading", "E1 unbind", "E1 releaseDevice", "E1 close",
      "E2 close"};
  EXPECT_EQ(adapter_->calls(), want);
}

TEST_F(SimAdapterTest, FreshEndpointsOpenWhileOldOnesExistAndDroppingAnOpenOneFreesItsHandle) {
  auto first = openPipes();
  auto second = openPipes();
  EXPECT_EQ(adapter_->openHandles(), 4);
  // Assigning an empty Pipes destroys the first endpoints without close, and their two handles go
  // with them, while the second pair still echoes a transfer.
  first = {};
  EXPECT_EQ(adapter_->openHandles(), 2);
  EXPECT_EQ(exchange(second, {0x08, 0x70, 0, 0x5A, 0, 0, 0, 0}), (Frame8{0, 0, 0, 0x5A, 0, 0, 0, 0}));
}

// Before open every call fails. After open, a bind to pipe 0x03 fails, writing needs a bound frame
// pipe and reading needs startReading. None of these attempts records a frame.
TEST_F(SimAdapterTest, CallsOutOfOrderFailWithoutTouchingTheAdapter) {
  auto reader = backend_.createEndpoint();
  Frame8 reply{};
  EXPECT_NE(reader->write({0x08, 0x70, 0, 1, 0, 0, 0, 0}, 0), 0);
  EXPECT_NE(reader->read(reply), 0);
  EXPECT_NE(reader->bind(platform::kReplyPipe), 0);
  EXPECT_NE(reader->startReading(8, 3, 5), 0);
  EXPECT_NE(reader->releaseDevice(), 0);
  ASSERT_EQ(reader->open(0), 0);
  EXPECT_NE(reader->bind(0x03), 0);
  EXPECT_NE(reader->startWriting(8, 3, 5, 0), 0);  // not bound
  ASSERT_EQ(reader->bind(platform::kReplyPipe), 0);
  EXPECT_NE(reader->startWriting(8, 3, 5, 0), 0);  // the reply pipe cannot write
  EXPECT_NE(reader->read(reply), 0);               // reading not started
  EXPECT_TRUE(adapter_->frames().empty());
}

// Replies put the device's five data bytes back at bytes 3 to 7 with the header zeroed. The 12-bit
// row keeps only A5 F0, byte 7 of the sent frame is not echoed, and a count of 63 acts as 40.
TEST_F(SimAdapterTest, TransfersComeBackFromTheDeviceInTheFramesDataLayout) {
  auto p = openPipes();
  struct Case {
    Frame8 frame, reply;
  } cases[] = {
      {{0x08, 0x70, 0x00, 0x05, 0, 0, 0, 0}, {0, 0, 0, 0x05, 0, 0, 0, 0}},
      {{0x0C, 0x31, 0x1F, 0xA5, 0xFF, 0, 0, 0}, {0, 0, 0, 0xA5, 0xF0, 0, 0, 0}},      // 12 bits
      {{0x08, 0x21, 0x00, 0xC3, 0, 0, 0, 0x01}, {0, 0, 0, 0xC3, 0, 0, 0, 0}},          // PelmarC flag in byte 7
      {{0xA8, 0x01, 0x00, 1, 2, 3, 4, 5}, {0, 0, 0, 1, 2, 3, 4, 5}},                   // 40 bits, trigger
      {{0x3F, 0x01, 0x00, 1, 2, 3, 4, 5}, {0, 0, 0, 1, 2, 3, 4, 5}},                   // 63: only 40 exist
  };
  for (const auto& c : cases) EXPECT_EQ(exchange(p, c.frame), c.reply);

  // A scripted reply fills bytes 3 to 7 as given, 0x99 included, although the frame asks for 16
  // bits.
  auto scripted = std::make_shared<sim::ScriptedDevice>();
  scripted->replies = {{0x12, 0x34, 0, 0, 0x99}};
  adapter_->behaviour.device = scripted;
  EXPECT_EQ(exchange(p, {0x10, 0x01, 0, 0xFF, 0xFF, 0, 0, 0}), (Frame8{0, 0, 0, 0x12, 0x34, 0, 0, 0x99}));
  EXPECT_EQ(adapter_->frames().size(), 6u);
  EXPECT_EQ(adapter_->frames().back(), (Frame8{0x10, 0x01, 0, 0xFF, 0xFF, 0, 0, 0}));
}

TEST_F(SimAdapterTest, CommandsAnswerTheirStatusByCodeAndPspiItsScriptedByte) {
  auto p = openPipes();
  // commandStatus maps a command code to the status byte returned in byte 3. Unlisted code 0x15
  // answers 0, and the PSPI frame answers pspiReply rather than the 0x44 listed for its code.
  adapter_->behaviour.commandStatus = {{0x05, 0x03}, {0x04, 0x44}};
  adapter_->behaviour.pspiReply = 0x5A;
  struct Case {
    Frame8 frame;
    std::uint8_t status;
  } cases[] = {
      {{0x00, 0x05, 0, 0, 0, 0, 0, 0}, 0x03},
      {{0x00, 0x15, 0, 0x09, 0x04, 0, 0, 0}, 0x00},
      {{0x00, 0x04, 0, 0x01, 0xB3, 0x03, 0x01, 0}, 0x44},
      {{0x88, 0x04, 0x21, 0x33, 0, 0, 0, 0}, 0x5A},
  };
  for (const auto& c : cases) EXPECT_EQ(exchange(p, c.frame), (Frame8{0, 0, 0, c.status, 0, 0, 0, 0}));
}

// Each write queues its reply and each read takes the oldest one. An empty queue reads as
// kStatusNoData.
TEST_F(SimAdapterTest, ReadsWithoutAReplyFindNoDataAndRepliesQueueInOrder) {
  auto p = openPipes();
  Frame8 reply{};
  EXPECT_EQ(p.reader->read(reply), kStatusNoData);
  ASSERT_EQ(p.writer->write({0x08, 0x70, 0, 0x11, 0, 0, 0, 0}, 0), 0);
  ASSERT_EQ(p.writer->write({0x08, 0x70, 0, 0x22, 0, 0, 0, 0}, 0), 0);
  EXPECT_EQ(adapter_->pendingReplies(), 2u);
  ASSERT_EQ(p.reader->read(reply), 0);
  EXPECT_EQ(reply[3], 0x11);
  ASSERT_EQ(p.reader->read(reply), 0);
  EXPECT_EQ(reply[3], 0x22);
  EXPECT_EQ(p.reader->read(reply), kStatusNoData);
}

// dropTransfers covers every transfer and dropCommands lists codes. Unlisted 0x16 is still
// answered, and advancing the clock brings no dropped reply back.
TEST_F(SimAdapterTest, DroppedRepliesNeverComeForTransfersOrTheChosenCodes) {
  auto p = openPipes();
  adapter_->behaviour.dropTransfers = true;
  adapter_->behaviour.dropCommands = {0x15, 0x04};
  EXPECT_EQ(exchange(p, {0x08, 0x70, 0, 1, 0, 0, 0, 0}), std::nullopt);
  EXPECT_EQ(exchange(p, {0x00, 0x15, 0, 0, 0, 0, 0, 0}), std::nullopt);
  EXPECT_EQ(exchange(p, {0x08, 0x04, 0x21, 0x33, 0, 0, 0, 0}), std::nullopt);  // PSPI goes by code 4
  EXPECT_NE(exchange(p, {0x00, 0x16, 0, 0, 0, 0, 0, 0}), std::nullopt);
  clock_.advance(100000);
  Frame8 reply{};
  EXPECT_EQ(p.reader->read(reply), kStatusNoData);
}

// A reply is due at its write time plus the delay. Written at 1000 with 600 ms, it is still
// missing at 1599 and arrives at 1600.
TEST_F(SimAdapterTest, DelayedRepliesComeWhenTheirTimeHasPassedOnTheClock) {
  auto p = openPipes();
  adapter_->behaviour.transferDelayMs = 600;
  adapter_->behaviour.commandDelayMs = {{0x45, 20}};
  clock_.advance(1000);
  EXPECT_EQ(exchange(p, {0x08, 0x70, 0, 0x77, 0, 0, 0, 0}), std::nullopt);
  clock_.advance(599);
  Frame8 reply{};
  EXPECT_EQ(p.reader->read(reply), kStatusNoData);
  clock_.advance(1);
  ASSERT_EQ(p.reader->read(reply), 0);
  EXPECT_EQ(reply[3], 0x77);

  EXPECT_EQ(exchange(p, {0x00, 0x45, 0, 0x10, 0, 5, 5, 0}), std::nullopt);
  clock_.advance(20);
  EXPECT_EQ(p.reader->read(reply), 0);
  EXPECT_NE(exchange(p, {0x00, 0x15, 0, 0, 0, 0, 0, 0}), std::nullopt);  // other codes at once
}

// R lines are written when a reply is read, not when it is made, which is why the last two R lines
// follow the final W.
TEST_F(SimAdapterTest, TraceHasOneLinePerFrameWrittenAndPerReplyRead) {
  const fs::path trace = dir_ / "trace.txt";
  adapter_->tracePath = trace.string();
  adapter_->behaviour.dropCommands = {0x15};
  adapter_->behaviour.commandDelayMs = {{0x45, 10}};
  auto p = openPipes();
  exchange(p, {0x08, 0x70, 0x00, 0x05, 0, 0, 0, 0});
  exchange(p, {0x00, 0x15, 0x00, 0x09, 0x04, 0, 0, 0});      // dropped: no R
  exchange(p, {0x80, 0x45, 0x00, 0x10, 0x00, 0x05, 0x05, 0});  // delayed: R when read
  exchange(p, {0x00, 0x05, 0, 0, 0, 0, 0, 0});                 // queued behind it
  clock_.advance(10);
  Frame8 reply{};
  while (p.reader->read(reply) == 0) {
  }
  const std::vector<std::string> want{
      "W 08 70 00 05 00 00 00 00", "R 00 00 00 05 00 00 00 00", "W 00 15 00 09 04 00 00 00",
      "W 80 45 00 10 00 05 05 00", "W 00 05 00 00 00 00 00 00", "R 00 00 00 00 00 00 00 00",
      "R 00 00 00 00 00 00 00 00"};
  EXPECT_EQ(fileLines(trace), want);
}

// absent hides the adapter from enumeration. openFails still lists it for its interface id, though
// not for another id, and the refused open leaves no handle open.
TEST_F(SimAdapterTest, AnAbsentAdapterEnumeratesNoneAndOneThatFailsItsOpenEnumeratesButCannotOpen) {
  adapter_->behaviour.absent = true;
  auto e = backend_.createEndpoint();
  EXPECT_EQ(e->enumerate(platform::kAdapterInterfaceId), 0);
  EXPECT_NE(e->open(0), 0);

  adapter_->behaviour = {};
  adapter_->behaviour.openFails = true;
  EXPECT_EQ(e->enumerate(platform::kAdapterInterfaceId), 1);
  EXPECT_EQ(e->enumerate("{00000000-0000-0000-0000-000000000000}"), 0);
  EXPECT_NE(e->open(0), 0);
  EXPECT_EQ(adapter_->openHandles(), 0);

  adapter_->behaviour.openFails = false;
  EXPECT_NE(e->open(1), 0);  // there is only adapter 0
  EXPECT_EQ(e->open(0), 0);
}

// The mode 7 frame is answered with an all-zero frame and creates update-mode in the test
// directory. Later frames are still recorded but never answered, and new endpoints no longer find
// the adapter.
TEST_F(SimAdapterTest, TheFirmwareUpdateRequestIsAnsweredOnceThenTheAdapterLeavesSpiMode) {
  auto p = openPipes();
  EXPECT_EQ(exchange(p, {0x08, 0x07, 0, 0, 0, 0, 0, 0}), (Frame8{}));
  EXPECT_TRUE(sim::adapterInUpdateMode());
  EXPECT_TRUE(fs::exists(dir_ / "update-mode"));
  EXPECT_EQ(exchange(p, {0x08, 0x70, 0, 0x05, 0, 0, 0, 0}), std::nullopt);
  EXPECT_EQ(exchange(p, {0x00, 0x05, 0, 0, 0, 0, 0, 0}), std::nullopt);
  EXPECT_EQ(adapter_->frames().size(), 3u);

  auto later = backend_.createEndpoint();
  EXPECT_EQ(later->enumerate(platform::kAdapterInterfaceId), 0);
  EXPECT_NE(later->open(0), 0);

  // Another adapter object (another process) sees the same mode.
  sim::SimUsbBackend otherBackend(std::make_shared<sim::SimAdapter>(clock_));
  EXPECT_EQ(otherBackend.createEndpoint()->enumerate(platform::kAdapterInterfaceId), 0);

  // Removing the file returns the adapter to SPI mode.
  sim::setAdapterUpdateMode(false);
  // Reassigning p destroys the old endpoints and frees their handles before the new pair is used.
  p = openPipes();
  EXPECT_EQ(exchange(p, {0x08, 0x70, 0, 0x05, 0, 0, 0, 0}), (Frame8{0, 0, 0, 0x05, 0, 0, 0, 0}));
}

// configureFromEnvironment applies the config file and trace path named by the variables. An
// unknown key is reported on stderr with the variable name and line number, yet the other lines
// still take effect, as the 0x02 status and the dropped transfer show. The variables are unset
// before any exchange, so they are read during the call.
TEST_F(SimAdapterTest, EnvironmentNamesTheTraceAndTheConfigAndUnknownKeysGoToStderr) {
  const fs::path config = dir_ / "adapter.conf";
  const fs::path trace = dir_ / "env-trace.txt";
  std::ofstream(config) << "command_status = 05 02\nflavour = mint\ndrop_transfers = yes\n";
  ::setenv("QUILLET_SIM_CONFIG", config.c_str(), 1);
  ::setenv("QUILLET_SIM_TRACE", trace.c_str(), 1);
  ::testing::internal::CaptureStderr();
  adapter_->configureFromEnvironment();
  const std::string err = ::testing::internal::GetCapturedStderr();
  ::unsetenv("QUILLET_SIM_CONFIG");
  ::unsetenv("QUILLET_SIM_TRACE");

  EXPECT_EQ(err, "QUILLET_SIM_CONFIG: line 2: unknown key \"flavour\"\n");
  auto p = openPipes();
  EXPECT_EQ(exchange(p, {0x00, 0x05, 0, 0, 0, 0, 0, 0}), (Frame8{0, 0, 0, 0x02, 0, 0, 0, 0}));
  EXPECT_EQ(exchange(p, {0x08, 0x70, 0, 0x05, 0, 0, 0, 0}), std::nullopt);
  // The dropped transfer leaves only its W line.
  EXPECT_EQ(fileLines(trace), (std::vector<std::string>{"W 00 05 00 00 00 00 00 00", "R 00 00 00 02 00 00 00 00",
                                                        "W 08 70 00 05 00 00 00 00"}));
}
