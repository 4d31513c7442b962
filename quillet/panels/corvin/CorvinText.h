#pragma once
// Texts of the Corvin panel: binary texts of hex digits, the reply byte text
// of the sequence's reply lists, and the key filters of its entry boxes.
#include <cstdint>
#include <string>
#include <string_view>

namespace quillet::corvin {

// HEXtoBIN: one blank and four binary digits per hex digit ("A5" gives
// " 1010 0101"); a character that is not a hex digit counts as 0.
std::string hexToBin(std::string_view hex);

// A reply byte as the reply lists show it: " 0000  0101  (5)" for 0x05,
// " 1010 0101  (A5)" for 0xA5.
std::string replyByteText(std::uint8_t byte);

// The value of a hex entry box: its first two characters read as a
// hexadecimal number, blanks skipped, reading stopping at the first other
// character that is not a hex digit (either case); no digit gives 0.
std::uint8_t hexEntryValue(std::string_view text);

// The key filters run on an entry box's key press: the key passes (maybe
// changed), or is refused: replaced by 0, with a beep, and for the hex
// filter also the message below.
enum class KeyFilter {
  Hexa,     // Backspace, Enter, 0-9, A-F (a letter is first put in upper case)
  Number,   // Backspace, 0-9
  Decimal,  // Backspace, ".", 0-9
  BinaryX   // Backspace, 0, 1, lower-case x
};
struct KeyCheck {
  int key = 0;           // the key that takes effect, 0 when refused
  bool refused = false;  // beep (and, for Hexa, kBadHexMessage)
};
KeyCheck checkKey(KeyFilter filter, int keyAscii);

inline constexpr const char* kBadHexMessage = "please enter a good Hexadecimal number";

// The adapter watchdog's state as wd_aff(1) shows it.
inline constexpr const char* kWatchdogOnText = "Watch Dog is ON";
inline constexpr const char* kWatchdogOffText = "Watch Dog is OFF";
// The watchdog current's high time on its bar, in ms, and as wd_aff(0)
// shows it: "TH = 5 ms".
inline constexpr int kWatchdogHighTimeMin = 1, kWatchdogHighTimeMax = 50, kWatchdogHighTimeAtLoad = 5;
std::string watchdogHighTimeText(int ms);

}  // namespace quillet::corvin
