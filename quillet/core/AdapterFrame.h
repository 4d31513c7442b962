#pragma once
// The 8-byte frames exchanged with the USB SPI adapter for a transfer, and
// the echo texts the device panels show for one. Pure functions.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/UsbEndpoint.h"
#include "quillet/core/Globals.h"

namespace quillet {

using platform::Frame8;

inline constexpr int kMaxAdapterWordLength = 40;

// Everything a transfer frame carries.
struct TransferFrameFields {
  int length = 8;            // bits, 1..40
  bool msbFirst = false;
  int spiType = 1;
  bool setNow = false;
  std::uint8_t extraPins = 0;     // Data0-4, Control0-2
  bool control3 = false;
  bool trigger = false;
  bool csActiveHigh = false;
  bool diOneHigh = false;
  bool doHighIsOne = false;
  int baudCode = 64;
  bool pelmarcOpen = false;
  std::uint8_t pelmarcStopWD = 0;
  bool firmwareUpdate = false;
};

// Element indexes of a word in send order: from length-1 down to 0 when the
// most significant bit goes first, else from 0 up.
int sendOrderIndex(int position, int length, bool msbFirst);

// Builds the frame. Lengths that are multiples of 8 pack 8 elements per
// byte as b := b*2 OR element (so a whole byte in the last element of its
// group survives, which the panels rely on); other lengths pack one
// continuous bit stream. Missing elements read as 0.
Frame8 buildTransferFrame(const TransferFrameFields& f, const std::vector<Integer>& word);

// The received bits of a reply, element i for the bit sent from element i.
std::vector<Integer> unpackTransferReply(const Frame8& reply, int length, bool msbFirst);

// Echo texts.
std::string corvinSentEcho(const std::vector<Integer>& word);
std::string corvinReceivedEcho(const std::vector<Integer>& received);
std::string strandSentEcho(const std::vector<Integer>& word);
std::string pelmarcSentEcho(const std::vector<Integer>& word);
std::string pelmarcReadEcho(const std::vector<Integer>& received);

}  // namespace quillet
