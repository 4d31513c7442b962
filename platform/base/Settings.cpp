/*
 * Provides the shared settings helpers: an in-memory lookup, a reader for the test-mode guard
 * byte, an INI text parser that IniSettings runs once on the file's text, and the per-program
 * configuration directory. Parsed INI values end up in the same map that MemorySettings::value
 * searches.
 */
#include "platform/base/Settings.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/base/Text.h"
#include "platform/base/TextFile.h"

namespace platform {

std::string MemorySettings::value(const std::string& key, const std::string& fallback) const {
  const auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

// Takes at most two hex digits after an optional 0x prefix. For example, "0x2A" becomes "2A" and
// gives 42, while "0xABC" leaves three digits and gives nullopt. A bare "0x" is not stripped and
// fails on 'x'.
std::optional<std::uint8_t> testModeKey(const Settings& settings) {
  std::string text = trimBlanks(settings.value(kSettingTestModeKey));
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text = text.substr(2);
  if (text.empty() || text.size() > 2) return std::nullopt;
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  return static_cast<std::uint8_t>(std::stoi(text, nullptr, 16));
}

// A repeated key keeps its last value, and a "[ ]" header resets to no section.
std::map<std::string, std::string> IniSettings::parse(const std::string& text) {
  std::map<std::string, std::string> out;
  std::istringstream in(text);
  std::string line, section;
  while (std::getline(in, line)) {
    line = platform::trimBlanks(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = platform::trimBlanks(line.substr(1, line.size() - 2));
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = platform::trimBlanks(line.substr(0, eq));
    if (key.empty()) continue;
    out[section.empty() ? key : section + "/" + key] = platform::trimBlanks(line.substr(eq + 1));
  }
  return out;
}

IniSettings::IniSettings(const std::string& path) {
  if (const auto text = readTextFile(path)) values_ = parse(*text);
}

std::string userConfigDir(const std::string& programName) {
  std::string base;
  // The directory is returned even when it could not be created, since the error code is ignored.
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
    base = x;
  else if (const char* h = std::getenv("HOME"); h && *h)
    base = std::string(h) + "/.config";
  else
    base = std::filesystem::temp_directory_path().string();
  std::string dir = base + "/" + programName;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

}  // namespace platform
