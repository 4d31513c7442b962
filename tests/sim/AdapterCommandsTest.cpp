// The simulated adapter's command frames: the watchdog refresh it keeps per
// device, the scripted reset/interrupt query, the guarded test mode, the
// trimming data and the Tessel device behind the PSPI exchanges.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "platform/base/Clock.h"
#include "sim/adapter/SimAdapter.h"

using platform::Frame8;

namespace {

// Opens a reader endpoint bound to the reply pipe and a writer bound to the frame pipe, both from
// one backend over adapter_. Every setup call must return 0.
class AdapterCommands : public ::testing::Test {
 protected:
  AdapterCommands() {
    ::setenv("QUILLET_SIM_DIR", dir_.c_str(), 1);
    reader_ = backend_.createEndpoint();
    writer_ = backend_.createEndpoint();
    EXPECT_EQ(reader_->open(0), 0);
    EXPECT_EQ(writer_->open(0), 0);
    EXPECT_EQ(reader_->bind(platform::kReplyPipe), 0);
    EXPECT_EQ(reader_->startReading(8, 3, 5), 0);
    EXPECT_EQ(writer_->bind(platform::kFramePipe), 0);
    EXPECT_EQ(writer_->startWriting(8, 3, 5, 0), 0);
  }
  // Removing the directory with an error_code means a cleanup failure does not throw from the
  // destructor.
  ~AdapterCommands() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Byte 3 of the reply, or nothing when the frame got none.
  std::optional<std::uint8_t> send(const Frame8& frame) {
    // Each frame is written and then its reply read straight away. A read that returns nonzero
    // yields nullopt, so tests can use the optional's truth to mean "a reply came".
    EXPECT_EQ(writer_->write(frame, 0), 0);
    Frame8 reply{};
    if (reader_->read(reply) != 0) return std::nullopt;
    return reply[3];
  }

  // The process id in the name keeps concurrent test processes from sharing the simulator
  // directory.
  std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("quillet-simcommands-" + std::to_string(::getpid()));
  platform::FakeClock clock_{0};
  std::shared_ptr<sim::SimAdapter> adapter_ = std::make_shared<sim::SimAdapter>(clock_);
  sim::SimUsbBackend backend_{adapter_};
  std::unique_ptr<platform::UsbEndpoint> reader_, writer_;
};

}  // namespace

// Command byte 1 picks the watchdog: 0x15 for corvin, 0x16 for halder, 0x45 for current, and 0x04
// for strand or pelmarc. In the 0x45 frame, bytes 5 and 6 become thMs and tlCode.
TEST_F(AdapterCommands, EachDevicesWatchdogRefreshStartsAndStops) {
  const auto& w = adapter_->watchdogs();
  EXPECT_TRUE(send({0x80, 0x15, 0, 0x0A, 0x04, 0, 0, 0}));
  EXPECT_TRUE(w.corvin.on);
  EXPECT_EQ(w.corvin.mode, 0x0A);
  EXPECT_EQ(w.corvin.period, 0x04);
  send({0, 0x16, 0, 0x0B, 0x09, 0, 0, 0});
  send({0, 0x45, 0, 0x10, 0, 0x05, 0x05, 0});
  // Both 0x04 frames have byte 3 nonzero. Byte 6 differs between them: 0x01 fills strand and 0x02
  // fills pelmarc.
  send({0, 0x04, 0, 0x01, 0xB3, 0x03, 0x01, 0});
  send({0, 0x04, 0, 0x02, 0x03, 0x06, 0x02, 0});
  EXPECT_TRUE(w.halder.on && w.current.on && w.strand.on && w.pelmarc.on);
  EXPECT_EQ(w.halder.mode, 0x0B);
  EXPECT_EQ(w.current.thMs, 5);
  EXPECT_EQ(w.current.tlCode, 5);
  EXPECT_EQ(w.strand.word, 0xB3);
  EXPECT_EQ(w.strand.period, 3);
  EXPECT_EQ(w.pelmarc.word, 0x03);
  EXPECT_EQ(w.pelmarc.period, 6);
  // A stop of one device leaves the others refreshing, also when its reply is lost.
  adapter_->behaviour.dropCommands = {0x04};
  // This stop frame keeps byte 6 at 0x01 and zeroes byte 3. Only strand stops, and pelmarc keeps
  // refreshing.
  EXPECT_FALSE(send({0, 0x04, 0, 0x00, 0xB3, 0x03, 0x01, 0}));
  EXPECT_FALSE(w.strand.on);
  EXPECT_TRUE(w.pelmarc.on);
  // All-zero 0x15 and 0x45 frames stop corvin and current. Halder, which received no stop, stays
  // on.
  send({0, 0x15, 0, 0, 0, 0, 0, 0});
  send({0, 0x45, 0, 0, 0, 0, 0, 0});
  EXPECT_FALSE(w.corvin.on || w.current.on);
  EXPECT_TRUE(w.halder.on);
}

// The three scripted replies are used up in order. After that, every query answers
// commandStatus[0x05], which is 0x02 for the fourth and fifth queries.
TEST_F(AdapterCommands, TheResetInterruptQueryAnswersItsScriptThenItsStatus) {
  adapter_->behaviour.rstIntReplies = {0x00, 0x01, 0x03};
  adapter_->behaviour.commandStatus[0x05] = 0x02;
  const Frame8 query{0, 0x05, 0, 0, 0, 0, 0, 0};
  for (std::uint8_t want : {0x00, 0x01, 0x03, 0x02, 0x02}) EXPECT_EQ(send(query), want);
}

// The guard is byte 2 of the 0x0D frame. With no key set, or a key that differs (0x5A against
// 0x3C), there is no reply and no test mode.
TEST_F(AdapterCommands, TestModeNeedsItsGuardByte) {
  const Frame8 entry{0, 0x0D, 0x5A, 0, 0, 0, 0, 0};
  EXPECT_FALSE(send(entry)) << "no guard byte set";
  adapter_->behaviour.testModeKey = 0x3C;
  EXPECT_FALSE(send(entry));
  EXPECT_FALSE(adapter_->inTestMode());
  EXPECT_TRUE(send({0, 0x0D, 0x3C, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(adapter_->inTestMode());
  // In test mode, a 0x25 frame's bytes 3 to 5 become the trimming data.
  EXPECT_TRUE(send({0, 0x25, 0, 0x12, 0x34, 0x85, 0, 0}));
  EXPECT_EQ(adapter_->trimming(), (std::array<std::uint8_t, 3>{0x12, 0x34, 0x85}));
}

TEST_F(AdapterCommands, TheTesselDeviceAnswersItsFlagRegistersAndKeepsModeAndOptions) {
  // Without a Tessel model, a PSPI frame is answered with a fixed 0x00.
  EXPECT_EQ(send({0x08, 0x04, 0x06, 0x40, 0, 0, 0, 0}), 0x00) << "fixed reply without the model";
  auto tessel = std::make_shared<sim::TesselDevice>();
  tessel->flags = {0x11, 0x0E, 0x05, 0x21};
  adapter_->behaviour.tessel = tessel;
  for (int row = 1; row <= 4; ++row)
    EXPECT_EQ(send({0x88, 0x04, 0x04, sim::tesselFlagReadByte(row), 0, 0, 0, 0}), tessel->flags[row - 1]) << row;
  EXPECT_EQ(send({0x08, 0x04, 0x02, 0x5F, 0, 0, 0, 0}), 0x11) << "a state change answers flag register 1";
  EXPECT_EQ(tessel->mode, 2);
  EXPECT_EQ(send({0x08, 0x04, 0x06, 0x39, 0, 0, 0, 0}), 0x11);
  EXPECT_EQ(tessel->options, 0x39);
  // This frame answers 0x00 and leaves mode 2 in place.
  EXPECT_EQ(send({0x08, 0x04, 0x06, 0x81, 0, 0, 0, 0}), 0x00);
  EXPECT_EQ(tessel->mode, 2);
}

// rstint values are read as hex with or without 0x and queued in file order. "tessel_flags = 3 05"
// sets flags[2], so rows are numbered from 1.
TEST(AdapterCommandConfig, KeysForTheQueryScriptAndTheTesselDevice) {
  sim::AdapterBehaviour b;
  auto problems = sim::applyAdapterConfig(sim::parseKeyValueText("rstint = 03\n"
                                                                 "rstint = 0x00\n"
                                                                 "pspi_device = tessel\n"
                                                                 "tessel_flags = 3 05\n"
                                                                 "tessel_flags = 4 0x21\n"),
                                          b);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(b.rstIntReplies, (std::deque<std::uint8_t>{0x03, 0x00}));
  ASSERT_NE(b.tessel, nullptr);
  EXPECT_EQ(b.tessel->flags, (std::array<std::uint8_t, 4>{0, 0, 0x05, 0x21}));

  sim::AdapterBehaviour c;
  problems = sim::applyAdapterConfig(
      sim::parseKeyValueText("pspi_device = gadget\ntessel_flags = 5 01\ntessel_flags = 1 01\nrstint = 100\n"), c);
  const std::vector<std::string> want{
      "line 1: bad value \"gadget\" for pspi_device", "line 2: bad value \"5 01\" for tessel_flags",
      "line 4: bad value \"100\" for rstint", "line 3: tessel_flags needs pspi_device = tessel; ignored"};
  EXPECT_EQ(problems, want);
  EXPECT_EQ(c.tessel, nullptr);
  EXPECT_TRUE(c.rstIntReplies.empty());
}
