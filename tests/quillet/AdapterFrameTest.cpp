/*
 * Checks how buildTransferFrame packs TransferFrameFields and a word of bit elements into the
 * eight-byte Frame8, how unpackTransferReply reads a reply back into elements, and the hex echo
 * texts for each panel. In the expected frames, byte 0 carries the word length in its low bits,
 * bytes 1 and 2 carry flags, the baud code and extraPins, and the data stream starts at bit 7 of
 * byte 3. The round trips pass a built frame straight to unpackTransferReply with the same length
 * and bit order, so the two functions must agree on where each element goes.
 */
#include <gtest/gtest.h>

#include "quillet/core/AdapterFrame.h"

using namespace quillet;

namespace {
// Copies the listed ints into a word, element 0 first.
std::vector<Integer> bits(std::initializer_list<int> list) { return {list.begin(), list.end()}; }

// Element i holds bit i of value, so element 0 is the least significant bit; word8(0xC4) gives
// 0,0,1,0,0,0,1,1.
std::vector<Integer> word8(int value) {
  std::vector<Integer> w(8, 0);
  for (int i = 0; i < 8; ++i) w[i] = (value >> i) & 1;
  return w;
}
}  // namespace

TEST(TransferFrame, HeaderFieldsLandInTheirBits) {
  TransferFrameFields f;
  f.length = 8;
  f.spiType = 3;
  f.csActiveHigh = true;
  f.doHighIsOne = true;
  f.baudCode = 128;
  f.extraPins = 0xA5;
  // Byte 0 is the length 8 alone and byte 2 repeats extraPins; byte 1 must come to 0xAA from the
  // baud code, spiType and the two polarity flags together.
  EXPECT_EQ(buildTransferFrame(f, word8(0)), (Frame8{0x08, 0xAA, 0xA5, 0, 0, 0, 0, 0}));

  f = {};
  f.length = 40;
  f.setNow = true;
  f.control3 = true;
  f.diOneHigh = true;
  f.baudCode = 64;
  f.spiType = 9;  // out of range gives mode 0
  // Byte 0 is the length 40 (0x28) with the top two bits 0xC0 added by the flags, giving 0xE8.
  EXPECT_EQ(buildTransferFrame(f, std::vector<Integer>(40, 0)), (Frame8{0xE8, 0x50, 0, 0, 0, 0, 0, 0}));
}

// MSB first sends the highest element first, so 0xC4 lands unchanged; LSB first sends element 0
// first, which reverses the bits: 11000100 becomes 00100011 = 0x23.
TEST(TransferFrame, BitOrderPlacesTheFirstBitSentInBit7OfByte3) {
  struct Case { bool msbFirst; int value; std::uint8_t byte3; } cases[] = {
      {true, 0x01, 0x01}, {false, 0x01, 0x80}, {true, 0xC4, 0xC4}, {false, 0xC4, 0x23}};
  for (const auto& c : cases) {
    TransferFrameFields f;
    f.length = 8;
    f.msbFirst = c.msbFirst;
    const Frame8 frame = buildTransferFrame(f, word8(c.value));
    EXPECT_EQ(frame[3], c.byte3) << c.value << (c.msbFirst ? " msb" : " lsb");
    // An 8-bit word fills byte 3 only.
    EXPECT_EQ(frame[4] | frame[5] | frame[6] | frame[7], 0);
  }
}

TEST(TransferFrame, ReplyUnpacksToTheElementThatWasSentThere) {
  Frame8 reply{0, 0, 0, 0x80, 0, 0, 0, 0};
  // Bit 7 of byte 3 maps back to element 0 when LSB first and to element 7 when MSB first.
  EXPECT_EQ(unpackTransferReply(reply, 8, false), bits({1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(unpackTransferReply(reply, 8, true), bits({0, 0, 0, 0, 0, 0, 0, 1}));
  // Round trip of a 40-bit word in both orders.
  std::vector<Integer> w(40);
  // Sets elements 1, 6, 11 and so on (i ≡ 1 mod 5), an irregular pattern that shows up any
  // misplaced bit.
  for (int i = 0; i < 40; ++i) w[i] = (i * 7 + 3) % 5 == 0;
  for (bool msb : {true, false}) {
    TransferFrameFields f;
    f.length = 40;
    f.msbFirst = msb;
    EXPECT_EQ(unpackTransferReply(buildTransferFrame(f, w), 40, msb), w);
  }
}

TEST(TransferFrame, WholeBytesInTheLastElementOfTheirGroupSurvive) {
  // Corvin: command byte in element 8, data byte in element 0.
  std::vector<Integer> w(16, 0);
  // With MSB first, element 8 is the last sent of the first byte and element 0 the last of the
  // second; a whole byte value stored there is expected as that byte, not just its low bit.
  w[8] = 0x25;
  w[0] = 0x80;
  TransferFrameFields f;
  f.length = 16;
  f.msbFirst = true;
  const Frame8 frame = buildTransferFrame(f, w);
  EXPECT_EQ(frame[3], 0x25);
  EXPECT_EQ(frame[4], 0x80);
  EXPECT_EQ(frame[5] | frame[6] | frame[7], 0);
}

TEST(TransferFrame, PartialBytesPackAsOneContinuousStream) {
  // 12 bits, most significant first: 0xABC -> bytes AB C0.
  std::vector<Integer> w(12);
  for (int i = 0; i < 12; ++i) w[i] = (0xABC >> i) & 1;
  TransferFrameFields f;
  f.length = 12;
  f.msbFirst = true;
  // 12 bits fill byte 3 and the high nibble of byte 4; the low nibble stays 0.
  Frame8 frame = buildTransferFrame(f, w);
  EXPECT_EQ(frame[0], 12);
  EXPECT_EQ(frame[3], 0xAB);
  EXPECT_EQ(frame[4], 0xC0);
  EXPECT_EQ(frame[5], 0);
  EXPECT_EQ(unpackTransferReply(frame, 12, true), w);
  // 5 bits least significant first: 10110 (bit 0 = 0) -> 0b01101000.
  f.length = 5;
  f.msbFirst = false;
  // LSB first sends element 0 first into bit 7: 0,1,1,0,1 then three padding zeros give 01101000 =
  // 0x68.
  frame = buildTransferFrame(f, bits({0, 1, 1, 0, 1}));
  EXPECT_EQ(frame[3], 0x68);
  EXPECT_EQ(unpackTransferReply(frame, 5, false), bits({0, 1, 1, 0, 1}));
  // A word shorter than its length reads missing elements as 0.
  f.length = 16;
  f.msbFirst = true;
  // Element 0 is sent last, so it lands in bit 0 of byte 4; the 15 missing elements read as 0.
  frame = buildTransferFrame(f, bits({1}));
  EXPECT_EQ(frame[3], 0);
  EXPECT_EQ(frame[4], 1);
}

TEST(TransferFrame, OneShotFlagsAndThePelmarCByte) {
  TransferFrameFields f;
  f.length = 8;
  f.spiType = 2;
  f.firmwareUpdate = true;
  f.trigger = true;
  Frame8 frame = buildTransferFrame(f, word8(0));
  // The low three bits of byte 1 must all be set, and byte 0 is the length 8 plus bit 7 from the
  // one-shot flags.
  EXPECT_EQ(frame[1] & 7, 7);
  EXPECT_EQ(frame[0], 0x88);
  f = {};
  f.length = 40;
  f.pelmarcOpen = true;
  f.pelmarcStopWD = 1;
  frame = buildTransferFrame(f, std::vector<Integer>(40, 1));
  // With pelmarcOpen, byte 7 carries pelmarcStopWD (1) even though all 40 data elements are 1,
  // while byte 6 keeps the data 0xFF.
  EXPECT_EQ(frame[7], 1);
  EXPECT_EQ(frame[6], 0xFF);
}

TEST(EchoTexts, PanelsSeeTheirWordsInHex) {
  std::vector<Integer> corvin(16, 0);
  corvin[8] = 0x25;
  corvin[0] = 0x80;
  // The Corvin echo prints element 8 and then element 0, each as two uppercase hex digits.
  EXPECT_EQ(corvinSentEcho(corvin), "Sent : 25 - 80");
  corvin[0] = 0x05;
  EXPECT_EQ(corvinSentEcho(corvin), "Sent : 25 - 05");
  // The Strand echo does not pad to two digits; the Pelmarc echo does.
  EXPECT_EQ(strandSentEcho({0x0F}), "Sent : F");
  EXPECT_EQ(pelmarcSentEcho({0x0F}), "Sent : 0F");
  EXPECT_EQ(pelmarcSentEcho({0x1F}), "Sent : 1F");

  std::vector<Integer> received(16, 0);
  for (int i = 0; i < 16; ++i) received[i] = (0xA53C >> i) & 1;
  // 16 received elements of 0xA53C print high byte first; an empty word prints as zeros.
  EXPECT_EQ(corvinReceivedEcho(received), "Received : A5 - 3C");
  EXPECT_EQ(pelmarcReadEcho(word8(0x3C)), "Read : 3C");
  EXPECT_EQ(corvinReceivedEcho({}), "Received : 00 - 00");
}
