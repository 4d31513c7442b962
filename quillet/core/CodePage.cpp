/*
 * Converts between Windows-1252 bytes and UTF-8 text one character at a time. Only bytes 80 to 9F
 * differ from their Latin-1 code point, so one 32-entry table serves both directions: decoding
 * indexes it by byte and encoding searches it for the character. Encoding emits at most three
 * UTF-8 bytes, enough for every character the table or Latin-1 yields.
 */
#include "quillet/core/CodePage.h"

#include <array>
#include <cstdint>

namespace quillet {

namespace {

// Characters of the bytes 80 to 9F; the undefined ones keep their number.
constexpr std::array<char32_t, 32> kHighControls = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t characterOf(unsigned char byte) { return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte; }

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Characters below 80 and from A0 to FF are their own byte. A character from the table gets 80
// plus its index, e.g. U+20AC at index 0 becomes byte 80. Anything else, including a code point
// above FFFF, becomes '?'.
char byteOf(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i)
    if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

// The next character of UTF-8 text at `i` (moved past it); U+FFFD for a
// byte that does not start a valid sequence, which then takes one byte.
char32_t nextCharacter(std::string_view s, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the count of continuation bytes: 110xxxxx one, 1110xxxx two,
  // 11110xxx three; a stray continuation byte or any other lead gives -1.
  const int extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead's payload bits; e.g. C3 A9 gives 0xC3 & 0x1F = 3, then (3 << 6) | 0x29
  // = 0xE9.
  char32_t c = lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (b & 0x3F);
  }
  i += extra + 1;
  return c;
}

}  // namespace

std::string windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char b : bytes) appendUtf8(out, characterOf(static_cast<unsigned char>(b)));
  return out;
}

std::string utf8ToWindows1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) out += byteOf(nextCharacter(text, i));
  return out;
}

}  // namespace quillet
