/*
 * Packs one SPI transfer into the adapter's 8-byte frame, unpacks a reply's received bits, and
 * formats the panels' echo texts. Bytes 0 to 2 hold the length, flags, type, polarities, baud bits
 * and extra pins; bytes 3 to 7 hold up to 40 data bits.
 */
#include "quillet/core/AdapterFrame.h"

#include "quillet/core/NumberText.h"

namespace quillet {

// For length 12 sent MSB first, position 0 maps to element 11 and position 11 to element 0.
int sendOrderIndex(int position, int length, bool msbFirst) {
  return msbFirst ? length - 1 - position : position;
}

Frame8 buildTransferFrame(const TransferFrameFields& f, const std::vector<Integer>& word) {
  Frame8 frame{};
  // Clamping to 0..40 keeps the data inside bytes 3 to 7 and the length inside byte 0's low six
  // bits, below the 0x40 and 0x80 flags.
  const int length = f.length < 0 ? 0 : (f.length > kMaxAdapterWordLength ? kMaxAdapterWordLength : f.length);

  std::uint8_t b0 = static_cast<std::uint8_t>(length);
  if (f.setNow) b0 |= 0x40;
  if (f.control3 || f.trigger) b0 |= 0x80;
  frame[0] = b0;

  // Types 1 to 8 become codes 0 to 7; any other type sends 0. Only baudCode's top two bits
  // survive, so the default 64 sets 0x40.
  std::uint8_t b1 = (f.spiType >= 1 && f.spiType <= 8) ? static_cast<std::uint8_t>(f.spiType - 1) : 0;
  if (f.csActiveHigh) b1 |= 0x08;
  if (f.diOneHigh) b1 |= 0x10;
  if (f.doHighIsOne) b1 |= 0x20;
  b1 |= static_cast<std::uint8_t>(f.baudCode & 0xC0);
  frame[1] = b1;
  frame[2] = f.extraPins;

  if (length % 8 == 0) {
    for (int byte = 0; byte < length / 8; ++byte) {
      std::uint32_t b = 0;
      for (int k = 0; k < 8; ++k) {
        const int element = sendOrderIndex(byte * 8 + k, length, f.msbFirst);
        b = (b << 1) | static_cast<std::uint16_t>(Globals::bitAt(word, element));
      }
      frame[3 + byte] = static_cast<std::uint8_t>(b & 0xFF);
    }
  } else {
    // Bit j goes to byte 3+j/8, filling from its top bit down: for length 12, j=9 sets 0x40 in
    // byte 4.
    for (int j = 0; j < length; ++j) {
      const int element = sendOrderIndex(j, length, f.msbFirst);
      if (Globals::bitAt(word, element) & 1) frame[3 + j / 8] |= static_cast<std::uint8_t>(0x80 >> (j % 8));
    }
  }

  // Both run after packing: the stop byte replaces byte 7, the fifth data byte, and the firmware
  // flag forces the type bits to 7.
  if (f.pelmarcOpen) frame[7] = f.pelmarcStopWD;
  if (f.firmwareUpdate) frame[1] |= 0x07;
  return frame;
}

std::vector<Integer> unpackTransferReply(const Frame8& reply, int length, bool msbFirst) {
  if (length < 0) length = 0;
  std::vector<Integer> received(length, 0);
  // Only 40 bits are read; for a longer word, the elements they do not map to stay 0.
  const int bits = length > kMaxAdapterWordLength ? kMaxAdapterWordLength : length;
  for (int j = 0; j < bits; ++j) {
    const int element = sendOrderIndex(j, length, msbFirst);
    received[element] = (reply[3 + j / 8] & (0x80 >> (j % 8))) ? 1 : 0;
  }
  return received;
}

namespace {
// Hex digit of the nibble whose top bit is `top`: 8*r(top)+4*r(top-1)+2*r(top-2)+r(top-3).
std::string nibble(const std::vector<Integer>& r, int top) {
  const long v = 8L * Globals::bitAt(r, top) + 4L * Globals::bitAt(r, top - 1) + 2L * Globals::bitAt(r, top - 2) +
                 Globals::bitAt(r, top - 3);
  return hexText(v);
}

std::string twoDigitHex(Integer value) {
  return value < 16 ? "0" + hexText(value) : hexText(value);
}
}  // namespace

std::string corvinSentEcho(const std::vector<Integer>& word) {
  const Integer data = Globals::bitAt(word, 0);
  return "Sent : " + hexText(Globals::bitAt(word, 8)) + (data < 16 ? " - 0" : " - ") + hexText(data);
}

std::string corvinReceivedEcho(const std::vector<Integer>& r) {
  return "Received : " + nibble(r, 15) + nibble(r, 11) + " - " + nibble(r, 7) + nibble(r, 3);
}

std::string strandSentEcho(const std::vector<Integer>& word) { return "Sent : " + hexText(Globals::bitAt(word, 0)); }

std::string pelmarcSentEcho(const std::vector<Integer>& word) {
  return "Sent : " + twoDigitHex(Globals::bitAt(word, 0));
}

std::string pelmarcReadEcho(const std::vector<Integer>& r) { return "Read : " + nibble(r, 7) + nibble(r, 3); }

}  // namespace quillet
