#pragma once
// The line splitting Kelvo's readers share (whole files are read and written
// with platform/base/TextFile.h). Lines ending in CR LF read like lines
// ending in LF.
#include <cstddef>
#include <cstring>
#include <string_view>

namespace kelvo {

// Calls fn(line, hadLineEnd) for each line, the line end removed.
template <class Fn>
void ForEachLine(std::string_view text, Fn&& fn) {
  while (!text.empty()) {
    const void* lf = std::memchr(text.data(), '\n', text.size());
    const std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) : text.size();
    std::string_view line = text.substr(0, end);
    if (lf && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    fn(line, lf != nullptr);
    text.remove_prefix(lf ? end + 1 : end);
  }
}

// Lines as a reader with a fixed buffer delivers them: a piece holds at most
// `bufferChars` characters counting the line end, so a longer line arrives
// as several pieces (a line that just fills the buffer is followed by an
// empty piece holding only its line end). fn(piece) gets each piece without
// its line end.
template <class Fn>
void ForEachLinePiece(std::string_view text, std::size_t bufferChars, Fn&& fn) {
  ForEachLine(text, [&](std::string_view line, bool hadLineEnd) {
    for (std::size_t at = 0;; at += bufferChars) {
      const std::size_t left = line.size() - at;
      if (!hadLineEnd && left == 0) break;
      fn(line.substr(at, bufferChars));
      if (left < bufferChars) break;
    }
  });
}

}  // namespace kelvo
