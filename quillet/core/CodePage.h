#pragma once
// The single-byte code page (Windows-1252) of the program's text files, and
// UTF-8, in which the program holds its texts.
#include <string>
#include <string_view>

namespace quillet {

// Every byte becomes its character; the five bytes the code page leaves
// undefined (81, 8D, 8F, 90, 9D) become the control characters of the same
// number, so any byte sequence converts and converts back unchanged.
std::string windows1252ToUtf8(std::string_view bytes);

// Characters outside the code page become '?', as do bytes that are not
// valid UTF-8.
std::string utf8ToWindows1252(std::string_view text);

}  // namespace quillet
