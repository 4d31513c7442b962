// The Strand and PelmarC register models behind the simulated adapter, and
// the config lines that choose and script them.
#include <gtest/gtest.h>

#include "sim/adapter/AdapterBehaviour.h"
#include "sim/adapter/StrandPelmarDevices.h"

namespace {
// Sends one byte at the given bit count and returns the reply's first byte, failing the test if
// any of the other four bytes is set.
std::uint8_t send(sim::SpiDevice& d, std::uint8_t word, int bits = 8) {
  const sim::DataBytes reply = d.exchange(bits, {word, 0, 0, 0, 0});
  EXPECT_EQ(reply[1] | reply[2] | reply[3] | reply[4], 0);
  return reply[0];
}
}  // namespace

// The rows show the top three bits choosing register 0 to 7, the reply being that register's
// status, and bit 4 storing the low nibble. For example, 0x11 answers status 5 and sets register 0
// to 1, 0xE0 only reads register 7, and 0xB7 then 0xBF leave register 5 at F.
TEST(StrandDevice, KeepsWrittenDataAndAnswersTheAddressedRegistersFlags) {
  sim::StrandDevice d;
  ASSERT_TRUE(d.setStatus(0, 0x5));
  ASSERT_TRUE(d.setStatus(7, 0xA));
  EXPECT_FALSE(d.setStatus(8, 0x1));
  struct Case {
    std::uint8_t word, reply;
  } cases[] = {{0x11, 0x5}, {0x00, 0x5}, {0x38, 0x0}, {0xF9, 0xA}, {0xE0, 0xA}, {0xB7, 0x0}, {0xBF, 0x0}};
  for (const auto& c : cases) EXPECT_EQ(send(d, c.word), c.reply) << int(c.word);
  EXPECT_EQ(d.registers[0], 0x1);
  EXPECT_EQ(d.registers[1], 0x8);
  EXPECT_EQ(d.registers[5], 0xF);  // TIM2 (0xBF) shares TIM1's address
  EXPECT_EQ(d.registers[7], 0x9);
}

// The reply's high nibble is systemStatus and its low nibble is a status tied to the addressed
// register. So writing 0x08 and reading 0x10 both answer 0x93, taking the 3 from status 1.
TEST(PelmarCDevice, AnswersTheSystemStatusAndTheGroupsStatus) {
  sim::PelmarCDevice d;
  d.systemStatus = 0x9;
  ASSERT_TRUE(d.setStatus(0x1, 0x3));  // VSR
  ASSERT_TRUE(d.setStatus(0x7, 0xF));  // HSSR
  ASSERT_TRUE(d.setStatus(0xF, 0x6));  // ISR
  EXPECT_FALSE(d.setStatus(0x6, 0x1)) << "a write register holds no status";
  struct Case {
    std::uint8_t word, reply;
  } cases[] = {
      {0x08, 0x93}, {0x10, 0x93}, {0x63, 0x9F}, {0x70, 0x9F}, {0xC8, 0x90},
      {0xD0, 0x90}, {0xEF, 0x96}, {0xF0, 0x96}, {0x2F, 0x90},
  };
  for (const auto& c : cases) EXPECT_EQ(send(d, c.word), c.reply) << int(c.word);
  EXPECT_EQ(d.registers[0x0], 0x8);
  EXPECT_EQ(d.registers[0x6], 0x3);
  EXPECT_EQ(d.registers[0xC], 0x8);
  EXPECT_EQ(d.registers[0x1], 0x0) << "a read writes nothing";
}

// Scripted bytes answer first, in order, while the model still applies each word. Once they run
// out the model answers. 16-bit and 7-bit exchanges get zero and, as register 1 shows, change
// nothing.
TEST(RegisterDevices, ScriptedRepliesComeFirstAndOtherLengthsGetZeros) {
  sim::PelmarCDevice d;
  d.setStatus(0x1, 0x2);
  d.scripted = {0xA5, 0x00};
  EXPECT_EQ(send(d, 0x10), 0xA5);
  EXPECT_EQ(send(d, 0x02), 0x00);
  EXPECT_EQ(d.registers[0], 0x2) << "the model still takes a scripted word";
  EXPECT_EQ(send(d, 0x10), 0x02);
  EXPECT_EQ(send(d, 0x10, 16), 0x00);
  EXPECT_EQ(send(d, 0x12, 7), 0x00);
  EXPECT_EQ(d.registers[1], 0x0);
}

// The status line comes before device = pelmarc, yet it still reaches the chosen device. The reply
// line leaves 0x5A alone in scripted. b = {} starts afresh, and the Strand device keeps its status
// in flags.
TEST(RegisterDevices, ChosenAndScriptedByConfigLines) {
  sim::AdapterBehaviour b;
  auto problems = sim::applyAdapterConfig(sim::parseKeyValueText("status = 0F 6\n"
                                                                 "device = pelmarc\n"
                                                                 "system_status = A\n"
                                                                 "reply = 5A 11\n"),
                                          b);
  EXPECT_TRUE(problems.empty());
  auto* pelmarc = dynamic_cast<sim::PelmarCDevice*>(b.device.get());
  ASSERT_NE(pelmarc, nullptr);
  EXPECT_EQ(pelmarc->status[0xF], 0x6);
  EXPECT_EQ(pelmarc->systemStatus, 0xA);
  EXPECT_EQ(pelmarc->scripted, (std::deque<std::uint8_t>{0x5A}));

  b = {};
  problems = sim::applyAdapterConfig(sim::parseKeyValueText("device = strand\nstatus = 2 C\n"), b);
  EXPECT_TRUE(problems.empty());
  auto* strand = dynamic_cast<sim::StrandDevice*>(b.device.get());
  ASSERT_NE(strand, nullptr);
  EXPECT_EQ(strand->flags[2], 0xC);
}

TEST(RegisterDevices, ConfigLinesThatDoNotFitTheDeviceAreReported) {
  sim::AdapterBehaviour b;
  const auto problems = sim::applyAdapterConfig(sim::parseKeyValueText("device = strand\n"
                                                                       "status = 9 1\n"
                                                                       "status = 1 10\n"
                                                                       "system_status = 3\n"),
                                                b);
  const std::vector<std::string> want{
      "line 3: bad value \"1 10\" for status",
      "line 2: the strand device has no status register 9",
      "line 4: system_status needs device = pelmarc",
  };
  EXPECT_EQ(problems, want);
  sim::AdapterBehaviour loopback;
  EXPECT_EQ(sim::applyAdapterConfig(sim::parseKeyValueText("status = 1 1\n"), loopback),
            std::vector<std::string>{"status lines need device = strand or pelmarc; ignored"});
}
