// The simulated Corvin device: registers, flags, status, the Special Mode
// register's random word, modes and parity, word by word.
#include <gtest/gtest.h>

#include <set>

#include "sim/adapter/AdapterBehaviour.h"
#include "sim/adapter/CorvinDevice.h"

namespace {

using Mode = sim::CorvinDevice::Mode;

TEST(CorvinDevice, RegistersAnswerByHalfAndEveryReplyCarriesTheStatusByte) {
  sim::CorvinDevice d;
  d.status = 0xA0;
  d.generalFlags = 0x0C;
  d.registers[5].high = 0x33;
  d.flags[15] = {0x81, 0x42};
  struct {
    std::uint16_t word, reply;
  } steps[] = {
      {0x4A05, 0xA00C},                    // write Init Vreg: answered with the general flags
      {0x0B00, 0xA005},                    // read low: what was written
      {0x0B80, 0xA033},                    // read high: the other half
      {0xDF00, 0xA081},                    // flag reads
      {0xDF80, 0xA042}, {0xBF00, 0xA00C},  // general flags
      {0x3F00, 0xA000},                    // no register at address 31
  };
  for (const auto& s : steps) EXPECT_EQ(d.transfer(s.word), s.reply) << std::hex << s.word;
  EXPECT_EQ(d.registers[5].low, 0x05);
  EXPECT_EQ(d.registers[5].high, 0x33);
}

TEST(CorvinDevice, TheModeReadHighAnswersTheModeAndTheIdentificationIsACorvinCD) {
  sim::CorvinDevice d;
  struct {
    Mode mode;
    std::uint8_t answer;
  } cases[] = {{Mode::Init, 0x03},
               {Mode::Flash, 0x0B},
               {Mode::NormalRequest, 0x13},
               {Mode::Normal, 0x1B},
               {Mode::LowPowerVddOn, 0x80}};  // entered at start: nothing written yet
  for (const auto& c : cases) {
    d.mode = c.mode;
    EXPECT_EQ(d.transfer(0x1D80), c.answer) << int(c.mode);
  }
  d.mode = Mode::Normal;
  d.transfer(0x5CC8);  // Stop with features
  EXPECT_EQ(d.mode, Mode::LowPowerVddOn);
  EXPECT_EQ(d.transfer(0x1D80), 0xC8);
  EXPECT_EQ(d.transfer(0x1D00), 0xC8) << "the read low answers the value written";
  EXPECT_EQ(d.transfer(0x2580), 0xE9);
}

TEST(CorvinDevice, ASecuredWriteNeedsTheInverseOfTheWordJustOffered) {
  struct Case {
    Mode before;
    std::uint8_t data;
    Mode after;
    int errors;
    bool safe;
  } cases[] = {
      {Mode::Normal, 0x55, Mode::Init, 0, false},           // inverse of 0x2A is 0x15, mode 1
      {Mode::Normal, 0x95, Mode::Flash, 0, false},          // mode 2
      {Mode::Normal, 0x15, Mode::NormalRequest, 0, false},  // mode 0: reset
      {Mode::Normal, 0xD5, Mode::Normal, 0, false},         // mode 3: no change
      {Mode::Normal, 0x56, Mode::Normal, 1, false},         // not the inverse
      {Mode::Init, 0x65, Mode::Init, 0, true},              // SAFE pin: bits 4-5 as offered
      {Mode::Normal, 0x65, Mode::Normal, 1, false},         // SAFE pin only in Init mode
  };
  for (const auto& c : cases) {
    sim::CorvinDevice d;
    d.mode = c.before;
    d.randomWords = {0x2A};
    const std::uint16_t offered = d.transfer(0x1300);
    EXPECT_EQ(offered & 0x3F, 0x2A);
    EXPECT_EQ(offered & 0xC0, c.before == Mode::Normal ? 0xC0 : 0x00) << "bits 6-7 read 3 in Normal mode";
    d.transfer(static_cast<std::uint16_t>(0x5200 | c.data));
    EXPECT_EQ(d.mode, c.after) << std::hex << int(c.data);
    EXPECT_EQ(d.securedWriteErrors, c.errors) << std::hex << int(c.data);
    EXPECT_EQ(d.safePinActive, c.safe) << std::hex << int(c.data);
  }
}

TEST(CorvinDevice, ARandomWordServesOneSecuredWrite) {
  sim::CorvinDevice d;
  d.mode = Mode::Normal;
  d.randomWords = {0x2A};
  d.transfer(0x5255);  // nothing offered yet
  d.transfer(0x1300);
  d.transfer(0x52D5);  // used up by this one
  d.transfer(0x5255);
  EXPECT_EQ(d.mode, Mode::Normal);
  EXPECT_EQ(d.securedWriteErrors, 2);
  // Without queued words a generator offers changing 6-bit words.
  std::set<int> offered;
  for (int i = 0; i < 20; ++i) {
    const std::uint16_t reply = d.transfer(0x1300);
    EXPECT_EQ(reply & 0xC0, 0xC0) << "bits 6-7 read 3 in Normal mode";
    offered.insert(reply & 0x3F);
  }
  EXPECT_GT(offered.size(), 5u);
}

TEST(CorvinDevice, ModeChangesAreAnsweredToTheModeRead) {
  sim::CorvinDevice d;
  struct {
    std::uint16_t word;
    std::uint8_t mode;
  } steps[] = {
      {0x0000, 3},                // starts in Init
      {0x5A00, 27},               // watchdog refresh: Normal
      {0x5C80, 28},               // Low Power Vdd On
      {0x5C10, 19},               // wake-up by chip select: Normal Request
      {0x5A00, 27}, {0x5C60, 0},  // Low Power Vdd Off: no SPI
      {0x5C10, 19},
  };
  for (const auto& s : steps) {
    d.transfer(s.word);
    EXPECT_EQ(d.transfer(0xDD80) & 0xFF, s.mode) << std::hex << s.word;
  }
  d.status = 0xFF;
  d.mode = Mode::LowPowerVddOff;
  EXPECT_EQ(d.transfer(0xBF00), 0) << "a device with Vdd off answers nothing";
}

TEST(CorvinDevice, OnceParityIsOnWritesWithAnEvenCountAreIgnored) {
  sim::CorvinDevice d;
  d.transfer(0x4A05);  // parity off: any bit 0 goes
  EXPECT_EQ(d.registers[5].low, 0x05);
  d.transfer(0x5040);  // parity on (0x40 and bit 0 hold one 1)
  struct {
    std::uint16_t word;
    bool taken;
  } writes[] = {{0x4A06, false}, {0x4B06, true}, {0x4C07, true}, {0x4D07, false}};
  for (const auto& w : writes) {
    const int address = (w.word >> 9) & 0x1F;
    d.registers[address].low = 0xEE;
    d.transfer(w.word);
    EXPECT_EQ(d.registers[address].low, w.taken ? (w.word & 0xFF) : 0xEE) << std::hex << w.word;
  }
  EXPECT_EQ(d.parityErrors, 2);
  d.mode = Mode::Normal;
  d.randomWords = {0x2A};
  d.transfer(0x1300);
  d.transfer(0x5255);  // the secured write carries no parity bit
  EXPECT_EQ(d.mode, Mode::Init);
  d.transfer(0x5000);  // parity stays on: this write is ignored
  d.transfer(0x5100);  // and this one turns it off
  d.transfer(0x4A06);
  EXPECT_EQ(d.registers[5].low, 0x06);
  EXPECT_EQ(d.parityErrors, 3);
}

TEST(CorvinDevice, ScriptedRepliesComeFirstAndOtherLengthsGetZeros) {
  sim::CorvinDevice d;
  d.scriptedReplies = {0x855A};
  EXPECT_EQ(d.transfer(0x4A05), 0x855A);
  EXPECT_EQ(d.registers[5].low, 0x05) << "a scripted reply does not stop the word acting";
  EXPECT_EQ(d.transfer(0x0B00), 0x0005);
  d.status = 0x80;
  EXPECT_EQ(d.exchange(16, sim::dataFromWord(16, 0x0B00)), sim::dataFromWord(16, 0x8005));
  EXPECT_EQ(d.exchange(8, sim::dataFromWord(8, 0x0B)), sim::DataBytes{});
}

TEST(CorvinDevice, ConfigKeysSetUpTheDevice) {
  sim::AdapterBehaviour b;
  const auto problems = sim::applyAdapterConfig(sim::parseKeyValueText("corvin_random = 2A\n"
                                                                       "corvin_random = 0x15\n"
                                                                       "corvin_register = 18 00 E9\n"
                                                                       "corvin_flags = 15 81\n"
                                                                       "corvin_general_flags = 0C\n"
                                                                       "corvin_status = 40\n"
                                                                       "corvin_mode = normal\n"
                                                                       "reply = 85 5A\n"
                                                                       "device = corvin\n"
                                                                       "corvin_register = 21 00\n"
                                                                       "corvin_mode = asleep\n"
                                                                       "corvin_colour = red\n"),
                                                b);
  const std::vector<std::string> want{"line 10: bad value \"21 00\" for corvin_register",
                                      "line 11: bad value \"asleep\" for corvin_mode",
                                      "line 12: unknown key \"corvin_colour\""};
  EXPECT_EQ(problems, want);
  const auto* d = dynamic_cast<sim::CorvinDevice*>(b.device.get());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->randomWords, (std::deque<std::uint8_t>{0x2A, 0x15}));
  EXPECT_EQ(d->registers[18].high, 0xE9);
  EXPECT_EQ(d->flags[15].low, 0x81);
  EXPECT_EQ(d->generalFlags, 0x0C);
  EXPECT_EQ(d->status, 0x40);
  EXPECT_EQ(d->mode, Mode::Normal);
  EXPECT_EQ(d->scriptedReplies, std::deque<std::uint16_t>{0x855A});

  sim::AdapterBehaviour loopback;
  EXPECT_EQ(sim::applyAdapterConfig(sim::parseKeyValueText("corvin_status = 40\n"), loopback),
            std::vector<std::string>{"corvin_ keys need device = corvin; ignored"});
  EXPECT_NE(dynamic_cast<sim::LoopbackDevice*>(loopback.device.get()), nullptr);
}

}  // namespace
