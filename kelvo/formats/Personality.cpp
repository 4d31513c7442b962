/*
 * Reads a line-based settings file into a Personality: the first line must carry the signature,
 * "~NAME~" lines open a section, "^" lines close it, and "key=value" lines inside a section are
 * looked up in a table of member pointers. Each entry's member type decides how its value is
 * stored, so a new field needs only a table row. Unknown sections and keys are skipped without a
 * message.
 */
#include "kelvo/formats/Personality.h"

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <variant>

#include "kelvo/formats/HexText.h"
#include "kelvo/formats/TextFile.h"
#include "platform/base/TextFile.h"

namespace kelvo {
namespace {

constexpr std::string_view kFirstLine = "#Vantrel PERSONAL FILE#";
// The reader's line buffer: longer lines continue as further lines.
constexpr std::size_t kLineBuffer = 99;

using Field = std::variant<std::uint32_t Personality::*, std::uint8_t Personality::*, bool Personality::*,
                           std::string Personality::*>;

// One table row: a section and a key, both compared without regard to case, and the member they
// fill.
struct Key {
  std::string_view section;
  std::string_view key;
  Field field;
};

const Key kKeys[] = {
    {"INFO", "name", &Personality::name},
    {"INFO", "mask", &Personality::mask},
    {"INFO", "product", &Personality::product},
    {"INFO", "lowflash", &Personality::lowflash},
    {"INFO", "masserase", &Personality::masserase},
    {"FLASH", "start", &Personality::flashStart},
    {"FLASH", "end", &Personality::flashEnd},
    {"FLASH", "pagesize", &Personality::flashPageSize},
    {"VECTOR", "start", &Personality::vectorStart},
    {"VECTOR", "end", &Personality::vectorEnd},
    {"VECTOR", "pagesize", &Personality::vectorPageSize},
    {"VECTOR", "programable", &Personality::vectorProgramable},
    {"LOWFLASH", "start", &Personality::lowflashStart},
    {"LOWFLASH", "end", &Personality::lowflashEnd},
    {"LOWFLASH", "pagesize", &Personality::lowflashPageSize},
    {"LOWFLASH", "programable", &Personality::lowflashProgramable},
    {"CHECKSUM", "start", &Personality::checksumStart},
    {"CHECKSUM", "end", &Personality::checksumEnd},
    {"CHECKSUM", "location", &Personality::checksumLocation},
    {"DLLBUFFER", "erasesize", &Personality::erasesize},
    {"DLLBUFFER", "progsize", &Personality::progsize},
    {"DLLBUFFER", "readsize", &Personality::readsize},
    {"DLLBUFFER", "progdelay", &Personality::progdelay},
    {"DLLBUFFER", "berasedelay", &Personality::berasedelay},
    {"DLLBUFFER", "merasedelay", &Personality::merasedelay},
    {"STATUS", "ackpass", &Personality::ackpass},
    {"STATUS", "ackfail", &Personality::ackfail},
};

// Folds ASCII letters only; lengths must match, so the key is the whole text before "=", and
// "start " never matches "start".
bool sameNoCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return lower(x) == lower(y);
         });
}

// A number is the four characters after the first "x" of the line.
std::uint32_t numberOf(std::string_view line, platform::Dialogs& dialogs) {
  const std::size_t x = line.find('x');
  // With no "x" the field starts at the line end, so HexField4 refuses it and shows the bad-number
  // box. "end=0xFFFF" reads "FFFF"; only four characters count, so "0x12345" reads 0x1234.
  return HexField4(line, x == std::string_view::npos ? line.size() : x + 1, dialogs);
}

void store(Personality& p, const Field& field, std::string_view line, std::size_t eq, platform::Dialogs& dialogs) {
  // Strings keep everything after the first "=", spaces and trailing text included.
  const std::string_view value = line.substr(eq + 1);
  std::visit(
      [&](auto member) {
        using T = std::remove_reference_t<decltype(p.*member)>;
        if constexpr (std::is_same_v<T, std::string>)
          p.*member = std::string(value);
        else if constexpr (std::is_same_v<T, bool>)
          p.*member = value.empty() || value.front() != '0';  // only a "0" right after "=" is off
        else
          p.*member = static_cast<T>(numberOf(line, dialogs));  // 8-bit fields keep the low byte
      },
      field);
}

}  // namespace

int ReadPersonalityFile(const std::string& path, Personality& personality, platform::Dialogs& dialogs) {
  using platform::MsgButtons;
  using platform::MsgIcon;
  const auto text = platform::readTextFile(path);
  if (!text) {
    dialogs.messageBox("Can not open personal file", "", MsgButtons::OK, MsgIcon::None);
    return 1;
  }
  bool first = true, valid = false;
  std::string section;  // empty: outside any section
  ForEachLinePiece(*text, kLineBuffer, [&](std::string_view line) {
    if (first) {
      first = false;
      // The signature need only begin the first line; anything after it is ignored. The four flags
      // are cleared here so that a section missing from this file does not keep the previous
      // file's setting.
      valid = line.substr(0, kFirstLine.size()) == kFirstLine;
      if (valid) {
        personality.lowflash = personality.masserase = false;
        personality.vectorProgramable = personality.lowflashProgramable = false;
      }
      return;
    }
    if (!valid) return;
    if (line.starts_with('~')) {
      const std::size_t close = line.rfind('~');
      // Takes the text between the first "~" and the last one: "~FLASH~" gives FLASH, while a lone
      // "~" or "~FLASH" with no closing mark gives an empty name, which ignores keys until the
      // next section line.
      section = std::string(line.substr(1, close == 0 ? 0 : close - 1));
      return;
    }
    if (line.starts_with('^')) {
      section.clear();
      return;
    }
    const std::size_t eq = line.find('=');
    if (section.empty() || eq == std::string_view::npos) return;
    const std::string_view key = line.substr(0, eq);
    // Every row is tried without stopping; section and key pairs are unique in the table, so at
    // most one member is stored per line.
    for (const Key& k : kKeys)
      if (sameNoCase(k.section, section) && sameNoCase(k.key, key)) store(personality, k.field, line, eq, dialogs);
  });
  if (!valid) {
    dialogs.messageBox("Invalid personal file", "", MsgButtons::OK, MsgIcon::None);
    return 1;
  }
  return 0;
}

}  // namespace kelvo
