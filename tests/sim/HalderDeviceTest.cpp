// The simulated Halder device: its replies, the secured mode change, and how
// it sits behind the simulated adapter and its configuration file.
#include <gtest/gtest.h>

#include "sim/adapter/AdapterBehaviour.h"
#include "sim/adapter/HalderSpiDevice.h"

using sim::HalderModel;

// A word's top byte picks the command and address, and its low 24 bits carry data. Each reply puts
// the status byte above the 24 addressed bits. Address 0x0B reads can1Flags instead of flags[0x0B]
// when data bit 23 is set. A write answers the old value and then stores its data, as the last two
// rows show.
TEST(HalderDevice, RepliesCarryTheStatusAndTheAddressedData) {
  HalderModel m;
  m.status = 0xA1;
  m.registers[0x03] = 0x123456;
  m.flags[0x08] = 0x0080;
  m.flags[0x0B] = 0x0001;
  m.can1Flags = 0x8000;
  struct Case {
    std::uint32_t word, reply;
  } cases[] = {
      {0x03000000, 0xA1123456},  // read
      {0x88000080, 0xA1000080},  // flag read
      {0x8B000000, 0xA1000001},  // CAN0 flags
      {0x8B800000, 0xA1008000},  // CAN1 flags: data bit 23
      {0x04000000, 0xA100005A},  // SPE_MODE: the random code and the mode
      {0xC3000000, 0x00000000},  // command 11
      {0x43000001, 0xA1123456},  // a write answers what was there
      {0x03000000, 0xA1000001},
  };
  for (const auto& c : cases) EXPECT_EQ(m.exchange(c.word), c.reply) << std::hex << c.word;
  // Every exchange counts toward wordsTaken, the command word included.
  EXPECT_EQ(m.wordsTaken, 8);
}

// The second argument to replyTo is how many bits have arrived. At 7 only the status is known. At
// 8 the address byte is complete, so the first flag bank answers. Bit 23 is the ninth bit, so at 9
// can1Flags takes over.
TEST(HalderDevice, TheReplyIsKnownFromTheFirstBitsThatDecideIt) {
  HalderModel m;
  m.status = 0x40;
  m.flags[0x0B] = 0x11;
  m.can1Flags = 0x22;
  EXPECT_EQ(m.replyTo(0xFFFFFFFF, 7), 0x40000000u);  // status only until command and address are in
  EXPECT_EQ(m.replyTo(0x8B800000, 8), 0x40000011u);  // bit 23 not yet known: the first bank
  EXPECT_EQ(m.replyTo(0x8B800000, 9), 0x40000022u);
}

// The complement of 0x5A is 0xA5. A change ending in A4 is counted as rejected and leaves mode and
// code alone. One ending in A5 takes the mode from the next byte (2) and advances the code with
// nextCode, and SPE_MODE then answers the mode shifted left by 8 beside the new code.
TEST(HalderDevice, OnlyTheComplementOfTheCurrentCodeChangesTheMode) {
  HalderModel m;
  m.code = 0x5A;
  m.exchange(0x440001A4);  // wrong code
  EXPECT_EQ(m.rejectedModeChanges, 1);
  EXPECT_EQ(m.mode, 0);
  EXPECT_EQ(m.code, 0x5A);
  m.exchange(0x440002A5);
  EXPECT_EQ(m.modeChanges, 1);
  EXPECT_EQ(m.mode, 2);
  EXPECT_EQ(m.code, HalderModel::nextCode(0x5A));
  EXPECT_EQ(m.replyTo(0x04000000), 0x00000200u | m.code);
  // Every code comes once in 256.
  std::array<bool, 256> seen{};
  std::uint8_t c = 0;
  // Stepping nextCode 256 times from 0 and seeing every value shows that it visits all byte values
  // before repeating.
  for (int i = 0; i < 256; ++i, c = HalderModel::nextCode(c)) seen[c] = true;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 256);
}

// 0x47 words count as refreshes, and 0x5E and 0x5F each have their own counter. 0x48 with data
// stores into register 8, while 0x0E without the write bit is only a read.
TEST(HalderDevice, CommandWordsAreCountedAndOtherWritesStored) {
  HalderModel m;
  for (std::uint32_t w : {0x47000000u, 0x47000000u, 0x5E000000u, 0x5F000000u, 0x48000100u, 0x0E00FFFFu}) m.exchange(w);
  EXPECT_EQ(m.refreshes, 2);
  EXPECT_EQ(m.outOfInhibitCommands, 1);
  EXPECT_EQ(m.safeAcknowledges, 1);
  EXPECT_EQ(m.registers[0x08], 0x100u);
  EXPECT_EQ(m.registers[0x0E], 0u);  // a read stores nothing
}

// The wrapper passes only 32-bit exchanges to the model. A 16-bit one gets an empty-initialised
// DataBytes and leaves wordsTaken at 1. A queued reply replaces the model's answer.
TEST(HalderDevice, BehindTheAdapterOnly32BitWordsCountAndScriptedRepliesComeFirst) {
  sim::HalderSpiDevice d;
  d.model.registers[0x05] = 0xABCDEF;
  EXPECT_EQ(d.exchange(32, sim::dataFromWord(32, 0x05000000)), sim::dataFromWord(32, 0x00ABCDEF));
  EXPECT_EQ(d.exchange(16, sim::dataFromWord(16, 0x4500)), sim::DataBytes{});
  EXPECT_EQ(d.model.wordsTaken, 1);
  d.replies.push_back({0x12, 0x34, 0x56, 0x78, 0x9A});
  EXPECT_EQ(d.exchange(32, sim::dataFromWord(32, 0x45000001)), (sim::DataBytes{0x12, 0x34, 0x56, 0x78, 0x9A}));
  EXPECT_EQ(d.model.registers[0x05], 0x000001u);  // the word took effect all the same
  EXPECT_EQ(d.exchange(32, sim::dataFromWord(32, 0x05000000)), sim::dataFromWord(32, 0x00000001));
}

// Values are hex with or without 0x, and register lines give the address first and then the value.
// Each reply line queues one scripted reply.
TEST(HalderDevice, TheConfigurationFileSetsItsState) {
  sim::AdapterBehaviour b;
  auto problems = sim::applyAdapterConfig(sim::parseKeyValueText("device = halder\n"
                                                                 "halder_register = 03 0000A5\n"
                                                                 "halder_register = 0x3F FFFFFF\n"
                                                                 "halder_flags = 0A 800001\n"
                                                                 "halder_can1_flags = 8000\n"
                                                                 "halder_status = 80\n"
                                                                 "halder_code = 00\n"
                                                                 "reply = 00 00 00 01\n"),
                                          b);
  EXPECT_TRUE(problems.empty());
  const auto* d = dynamic_cast<sim::HalderSpiDevice*>(b.device.get());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->model.registers[0x03], 0xA5u);
  EXPECT_EQ(d->model.registers[0x3F], 0xFFFFFFu);
  EXPECT_EQ(d->model.flags[0x0A], 0x800001u);
  EXPECT_EQ(d->model.can1Flags, 0x8000u);
  EXPECT_EQ(d->model.status, 0x80);
  EXPECT_EQ(d->model.code, 0x00);
  EXPECT_EQ(d->replies.size(), 1u);

  // Address 0x40 and a flags value wider than 24 bits are refused line by line. A text without
  // device = halder gets one unnumbered note for its halder_ keys, even though b still holds the
  // Halder device from the first text.
  problems = sim::applyAdapterConfig(sim::parseKeyValueText("halder_register = 40 1\n"
                                                            "halder_flags = 08 1000000\n"
                                                            "halder_status = 80\n"),
                                     b);
  EXPECT_EQ(problems, (std::vector<std::string>{"line 1: bad value \"40 1\" for halder_register",
                                                "line 2: bad value \"08 1000000\" for halder_flags",
                                                "halder_ keys need device = halder; ignored"}));
}
