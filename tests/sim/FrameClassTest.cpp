/*
 * Checks the helpers behind the simulated adapter: classifyFrame sorting eight-byte frames into
 * PSPI, transfer, command and firmware-update kinds, the conversion between data bytes and an
 * integer word, and the loopback and scripted devices.
 */
#include <gtest/gtest.h>

#include "sim/adapter/FrameClass.h"
#include "sim/adapter/SpiDevice.h"

using platform::Frame8;
using sim::FrameClass;
using sim::FrameKind;

// Neighbouring rows differ in one byte to show which byte tips the choice. The third row is taken
// for PSPI, while setting byte 6, putting 0x0C in byte 1 or adding 0x40 to byte 0 makes the same
// frame a transfer. With mode 7, a zero bit count in byte 0's low bits gives a command, and a
// non-zero one gives a firmware update.
TEST(ClassifyFrame, FollowsTheDocumentedRuleInOrder) {
  struct Case {
    Frame8 frame;
    // For commands the class also carries byte 1 of the frame, and the comparison checks it.
    FrameClass want;
    const char* what;
  } cases[] = {
      {{0x08, 0x04, 0x21, 0x5A, 0, 0, 0, 0}, {FrameKind::Pspi}, "PSPI"},
      {{0x88, 0x04, 0x21, 0x5A, 0, 0, 0, 0}, {FrameKind::Pspi}, "PSPI with Control3 high"},
      {{0x08, 0x04, 0x00, 0xA5, 0, 0, 0, 0}, {FrameKind::Pspi}, "8-bit type-5 transfer at 4 MHz: taken for PSPI"},
      {{0x08, 0x04, 0x00, 0xA5, 0, 0, 0x01, 0}, {FrameKind::Transfer}, "same with byte 6 set"},
      {{0x08, 0x0C, 0x00, 0xA5, 0, 0, 0, 0}, {FrameKind::Transfer}, "type 5 with CS active high"},
      {{0x48, 0x04, 0x00, 0xA5, 0, 0, 0, 0}, {FrameKind::Transfer}, "type 5 with SetNow"},
      {{0x00, 0x04, 0x00, 0x01, 0xB3, 0x03, 0x01, 0}, {FrameKind::Command, 4}, "Strand watchdog"},
      {{0x00, 0x04, 0x00, 0x02, 0x03, 0x06, 0x02, 0}, {FrameKind::Command, 4}, "PelmarC watchdog"},
      {{0x00, 0x05, 0, 0, 0, 0, 0, 0}, {FrameKind::Command, 5}, "reset/interrupt query"},
      {{0x80, 0x15, 0, 0x09, 0x04, 0, 0, 0}, {FrameKind::Command, 0x15}, "Corvin watchdog with trigger"},
      {{0x40, 0x45, 0, 0x10, 0, 5, 5, 0}, {FrameKind::Command, 0x45}, "watchdog current with SetNow"},
      {{0x00, 0x07, 0, 0, 0, 0, 0, 0}, {FrameKind::Command, 7}, "length 0 mode 7 is a command"},
      {{0x08, 0x70, 0x00, 0x05, 0, 0, 0, 0}, {FrameKind::Transfer}, "8-bit type 1"},
      {{0x28, 0x04, 0, 1, 2, 3, 4, 5}, {FrameKind::Transfer}, "40-bit type 5"},
      {{0x01, 0xC0, 0, 0x80, 0, 0, 0, 0}, {FrameKind::Transfer}, "1 bit at 62.5 KHz"},
      {{0x08, 0x07, 0, 0, 0, 0, 0, 0}, {FrameKind::FirmwareUpdate}, "mode 7"},
      {{0x90, 0x7F, 0, 0, 0, 0, 0, 0}, {FrameKind::FirmwareUpdate}, "mode 7 with every flag"},
  };
  for (const auto& c : cases) EXPECT_EQ(sim::classifyFrame(c.frame), c.want) << c.what;
}

// The first data bit becomes the word's highest used bit, and bits past the count are dropped both
// ways. For example, 12 bits of A5 FF give 0xA5F, which converts back to A5 F0.
TEST(SpiDeviceWords, DataBytesAndWordsConvertFirstBitMostSignificant) {
  struct Case {
    int bits;
    sim::DataBytes data;
    std::uint64_t word;
    sim::DataBytes back;  // bits past the word cleared
  } cases[] = {
      {1, {0x80, 0, 0, 0, 0}, 1, {0x80, 0, 0, 0, 0}},
      {1, {0x7F, 0xFF, 0, 0, 0}, 0, {0, 0, 0, 0, 0}},
      {8, {0xA5, 0x11, 0, 0, 0x01}, 0xA5, {0xA5, 0, 0, 0, 0}},
      {12, {0xA5, 0xFF, 0, 0, 0}, 0xA5F, {0xA5, 0xF0, 0, 0, 0}},
      {16, {0x12, 0x34, 0xFF, 0, 0}, 0x1234, {0x12, 0x34, 0, 0, 0}},
      {40, {0x12, 0x34, 0x56, 0x78, 0x9A}, 0x123456789A, {0x12, 0x34, 0x56, 0x78, 0x9A}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sim::wordFromData(c.bits, c.data), c.word) << c.bits;
    EXPECT_EQ(sim::dataFromWord(c.bits, c.word), c.back) << c.bits;
  }
}

// Loopback hands back the sent data cut to the bit count. The scripted device pops whole five-byte
// replies front first, whatever the count, and then answers an empty-initialised DataBytes.
TEST(SpiDevices, LoopbackReturnsTheWordScriptedReturnsItsQueueThenZeros) {
  sim::LoopbackDevice loop;
  EXPECT_EQ(loop.exchange(12, {0xA5, 0xFF, 0x77, 0, 1}), (sim::DataBytes{0xA5, 0xF0, 0, 0, 0}));

  sim::ScriptedDevice scripted;
  scripted.replies = {{0x12, 0xFF, 0, 0, 0x01}, {0x34, 0, 0, 0, 0}};
  EXPECT_EQ(scripted.exchange(8, {}), (sim::DataBytes{0x12, 0xFF, 0, 0, 0x01}));
  EXPECT_EQ(scripted.exchange(8, {}), (sim::DataBytes{0x34, 0, 0, 0, 0}));
  EXPECT_EQ(scripted.exchange(8, {0xFF}), (sim::DataBytes{}));
}
