// The command frames as pure functions: fields that do not fit a byte are
// never sent wrapped, and the reset/interrupt reply decodes both lines.
#include <gtest/gtest.h>

#include "quillet/core/CommandFrames.h"

using namespace quillet;

// Each builder returns no frame when a field is negative, is the unchosen -1, or overflows a byte
// after its offset or doubling: Corvin mode 248 plus 0x08 is 0x100, Strand 0x50 plus 0xB0 is
// 0x100, and PelmarC 128 doubled is 256.
TEST(CommandFrames, AFieldThatDoesNotFitItsByteBuildsNoFrame) {
  struct Case {
    const char* what;
    std::optional<Frame8> frame;
  } cases[] = {
      {"Corvin mode not chosen", corvinWatchdogFrame(false, WatchdogStart{-1, 3})},
      {"Corvin period not chosen", corvinWatchdogFrame(false, WatchdogStart{0, -1})},
      {"Corvin mode past a byte", corvinWatchdogFrame(false, WatchdogStart{248, 0})},
      {"Halder timing not chosen", halderWatchdogFrame(WatchdogStart{2, -1})},
      {"current TL not chosen", watchdogCurrentFrame(false, WatchdogCurrentOn{5, -1})},
      {"current TH past a byte", watchdogCurrentFrame(false, WatchdogCurrentOn{256, 0})},
      {"Strand nibble negative", strandWatchdogFrame(1, -1, 3)},
      {"Strand word past a byte", strandWatchdogFrame(1, 0x50, 3)},
      {"Strand period not read", strandWatchdogFrame(0, 3, -1)},
      {"PelmarC flag doubled past a byte", pelmarcWatchdogFrame(128, 6)},
      {"PelmarC flag negative", pelmarcWatchdogFrame(-1, 6)},
      {"trimming byte negative", trimmingFrame(-1, 0, 133)},
      {"trimming TXD past a byte", trimmingFrame(1, 2, 300)},
      {"PSPI data past a byte", pspiFrame(false, 4, 256)},
  };
  for (const auto& c : cases) EXPECT_FALSE(c.frame.has_value()) << c.what;
}

// The limits that just fit: mode 247 gives 0xFF, nibble 0x4F gives 0xFF and PelmarC 127 gives
// 0xFE, while the true first arguments set 0x80 in byte 0.
TEST(CommandFrames, TheLargestFieldsThatFitAreSent) {
  EXPECT_EQ(corvinWatchdogFrame(true, WatchdogStart{247, 255}), (Frame8{0x80, 0x15, 0, 0xFF, 0xFF, 0, 0, 0}));
  EXPECT_EQ(strandWatchdogFrame(1, 0x4F, 250), (Frame8{0, 0x04, 0, 0x01, 0xFF, 0xFA, 0x01, 0}));
  EXPECT_EQ(pelmarcWatchdogFrame(127, 255), (Frame8{0, 0x04, 0, 0xFE, 0x03, 0xFF, 0x02, 0}));
  EXPECT_EQ(pspiFrame(true, 255, 255), (Frame8{0x88, 0x04, 0xFF, 0xFF, 0, 0, 0, 0}));
}

// Bit 0 gives the reset line directly, and a clear bit 1 gives the interrupt line; higher bits are
// ignored, so 0xFC decodes like 0x00.
TEST(CommandFrames, ResetAndInterruptLinesDecodeFromBits0And1) {
  struct Case {
    std::uint8_t status;
    bool rst, intr;
  } cases[] = {{0x00, false, true}, {0x01, true, true}, {0x02, false, false}, {0x03, true, false}, {0xFC, false, true}};
  for (const auto& c : cases) {
    const RstIntLines lines = decodeRstInt(c.status);
    EXPECT_EQ(lines.rstDetected, c.rst) << int(c.status);
    EXPECT_EQ(lines.intDetected, c.intr) << int(c.status);
  }
}
