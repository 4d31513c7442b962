/*
 * Formats SPI words for the session log and the hex display, reading each bit through
 * Globals::bitAt; the hex form of logWordText is hexWordText.
 */
#include "quillet/core/LogText.h"

#include "quillet/core/NumberText.h"

namespace quillet {

std::string hexWordText(const std::vector<Integer>& word, int length) {
  std::string text;
  long sum = 0;
  int k = 0;
  for (int i = 0; i < length; ++i) {
    sum += static_cast<long>(Globals::bitAt(word, i)) << k;
    ++k;
    // A digit is emitted after every four bits and at the last bit, then prepended. So length 6
    // gives a full digit from bits 0-3 and a top digit from bits 4-5, with bits 0-3 last.
    if (k == 4 || i == length - 1) {
      text.insert(0, hexText(sum));
      sum = 0;
      k = 0;
    }
  }
  return text;
}

std::string logWordText(const std::vector<Integer>& word, int length, bool hex) {
  if (hex) return hexWordText(word, length);
  std::string text;
  text.reserve(length + length / 8);
  for (int i = length - 1; i >= 0; --i) {
    const Integer v = Globals::bitAt(word, i);
    text += v == 0 ? '0' : v == 1 ? '1' : 'x';
    if (i > 0 && i % 8 == 0) text += ' ';
  }
  return text;
}

std::vector<std::string> transferLogLines(const std::vector<Integer>& sent, const std::vector<Integer>& received,
                                          int length, bool hex) {
  return {kLogWordSent, "  " + logWordText(sent, length, hex), kLogWordReceived,
          "  " + logWordText(received, length, hex), kLogBlankLine};
}

std::string logFileText(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

}  // namespace quillet
