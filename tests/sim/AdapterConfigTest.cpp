/*
 * Checks that key = value text turns into an AdapterBehaviour. Each key sets its field, reply
 * lines feed a scripted device, and each bad or unknown line comes back as a numbered problem
 * while the defaults it would have changed stay as they were. parseKeyValueText splits the text,
 * and applyAdapterConfig applies it and returns the problems.
 */
#include <gtest/gtest.h>

#include "sim/adapter/AdapterBehaviour.h"

namespace {
// Without a problems pointer, any problem fails the test and prints the first one. With a pointer,
// the problems are handed back for the test to compare.
sim::AdapterBehaviour applyText(const std::string& text, std::vector<std::string>* problems = nullptr) {
  sim::AdapterBehaviour b;
  auto p = sim::applyAdapterConfig(sim::parseKeyValueText(text), b);
  if (problems) *problems = p;
  else EXPECT_TRUE(p.empty()) << p.front();
  return b;
}
}  // namespace

TEST(AdapterConfig, EveryKeySetsItsBehaviour) {
  // A line starting with # is skipped. yes, on and 1 all count as true.
  const auto b = applyText(
      "# simulated adapter\n"
      "absent = yes\n"
      "open_fails = on\n"
      "drop_transfers = 1\n"
      "drop_command = 15\n"
      "drop_command = 0x16\n"
      "delay_transfers = 600\n"
      "delay_command = 45 250\n"
      "command_status = 05 03\n"
      "command_status = 0x15 0x80\n"
      "pspi_reply = 5A\n");
  EXPECT_TRUE(b.absent);
  EXPECT_TRUE(b.openFails);
  EXPECT_TRUE(b.dropTransfers);
  EXPECT_EQ(b.dropCommands, (std::set<std::uint8_t>{0x15, 0x16}));
  EXPECT_EQ(b.transferDelayMs, 600);
  // In "delay_command = 45 250", the command byte is hex 0x45 and the delay is decimal 250, while
  // drop_command accepts 15 and 0x16 alike as hex bytes.
  EXPECT_EQ(b.commandDelayMs, (std::map<std::uint8_t, std::int64_t>{{0x45, 250}}));
  EXPECT_EQ(b.commandStatus, (std::map<std::uint8_t, std::uint8_t>{{0x05, 0x03}, {0x15, 0x80}}));
  EXPECT_EQ(b.pspiReply, 0x5A);
  EXPECT_NE(dynamic_cast<sim::LoopbackDevice*>(b.device.get()), nullptr);
}

TEST(AdapterConfig, ScriptedDeviceTakesTheReplyLinesInOrder) {
  // The reply line written before "device = scripted" is still kept and comes first. A two-byte
  // reply is padded with zeros to five bytes.
  const auto b = applyText("reply = A5 F0\ndevice = scripted\nreply = 01 02 03 04 05\n");
  const auto* scripted = dynamic_cast<sim::ScriptedDevice*>(b.device.get());
  ASSERT_NE(scripted, nullptr);
  EXPECT_EQ(scripted->replies,
            (std::deque<sim::DataBytes>{{0xA5, 0xF0, 0, 0, 0}, {0x01, 0x02, 0x03, 0x04, 0x05}}));
}

TEST(AdapterConfig, UnknownKeysAndBadValuesAreReportedAndChangeNothing) {
  std::vector<std::string> problems;
  const auto b = applyText(
      "absent = maybe\n"
      "colour = blue\n"
      "delay_transfers = 60x\n"
      "delay_command = 15\n"
      "command_status = 05 100\n"
      "reply = 1 2 3 4 5 6\n"
      "device = toaster\n"
      "reply = 11\n",
      &problems);
  // "60x" is refused whole rather than read as 60. A delay_command without its delay is refused,
  // and so is a reply of six bytes, one more than five. The reply-line problem carries no line
  // number and comes last, after the numbered ones.
  const std::vector<std::string> want{
      "line 1: bad value \"maybe\" for absent",
      "line 2: unknown key \"colour\"",
      "line 3: bad value \"60x\" for delay_transfers",
      "line 4: bad value \"15\" for delay_command",
      "line 5: bad value \"05 100\" for command_status",
      "line 6: bad value \"1 2 3 4 5 6\" for reply",
      "line 7: bad value \"toaster\" for device",
      "reply lines need device = scripted, corvin, halder, strand or pelmarc; ignored",
  };
  EXPECT_EQ(problems, want);
  EXPECT_FALSE(b.absent);
  EXPECT_EQ(b.transferDelayMs, 0);
  EXPECT_TRUE(b.commandDelayMs.empty());
  EXPECT_TRUE(b.commandStatus.empty());
  // The refused device = toaster leaves the default loopback device in place, so both reply lines
  // are dropped.
  EXPECT_NE(dynamic_cast<sim::LoopbackDevice*>(b.device.get()), nullptr);
}
