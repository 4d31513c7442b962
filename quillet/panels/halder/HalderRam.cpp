/*
 * Implements the RAM tabs' hex entry box as pure functions on a HexBox value. A key press takes a
 * copy of the box and returns the changed copy.
 */
#include "quillet/panels/halder/HalderRam.h"

#include <algorithm>

#include "quillet/panels/halder/HalderWord.h"

namespace quillet::halder {

int HexCheck(int key) {
  // Lower-case letters are shifted to upper case, so 'f' becomes 'F' and passes, while 'g' becomes
  // 'G' and is refused.
  if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  const bool passes =
      key == kKeyBackspace || key == kKeyEnter || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'F');
  return passes ? key : 0;
}

HexBox RamHexKeyPress(HexBox box, int key) {
  const int code = HexCheck(key);
  box.refused = code == 0;
  const auto size = [&] { return static_cast<int>(box.text.size()); };
  // The selection is clamped into the text first: selStart 9 on "12AB" becomes 4.
  box.selStart = std::clamp(box.selStart, 0, size());
  box.selLength = std::clamp(box.selLength, 0, size() - box.selStart);
  // For example, "123456" is cut to "12345" with the caret at 5; typing '7' then gives "123457",
  // six characters again.
  if (size() >= kRamHexLength) {
    box.text.resize(kRamHexLength - 1);
    box.selStart = size();
    box.selLength = 0;
  }
  if (code == kKeyBackspace) {
    if (box.selLength > 0) {
      box.text.erase(box.selStart, box.selLength);
    } else if (box.selStart > 0) {
      box.text.erase(--box.selStart, 1);
    }
  } else if (code != 0 && code != kKeyEnter) {
    box.text.replace(box.selStart, box.selLength, 1, static_cast<char>(code));
    ++box.selStart;
  }
  box.selLength = 0;
  return box;
}

// Only the first six characters are parsed, however long the text has become.
std::uint32_t RamSetBitsValue(const std::string& text) { return LeadingHex(text.substr(0, kRamHexLength)); }

}  // namespace quillet::halder
