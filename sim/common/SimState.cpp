#include "sim/common/SimState.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/Text.h"
#include "platform/base/TextFile.h"

namespace sim {

namespace fs = std::filesystem;

std::string simStateDir() {
  std::string dir;
  if (const char* d = std::getenv("QUILLET_SIM_DIR"); d && *d)
    dir = d;
  else if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && *r)
    dir = std::string(r) + "/quillet-sim";
  else
    dir = (fs::temp_directory_path() / ("quillet-sim-" + std::to_string(::getuid()))).string();
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

std::string updateModeFile() { return simStateDir() + "/update-mode"; }

bool adapterInUpdateMode() {
  std::error_code ec;
  return fs::exists(updateModeFile(), ec);
}

void setAdapterUpdateMode(bool on) {
  if (on) {
    std::ofstream(updateModeFile()) << "firmware update mode\n";
  } else {
    std::error_code ec;
    fs::remove(updateModeFile(), ec);
  }
}

std::vector<KeyValue> parseKeyValueText(const std::string& text) {
  std::vector<KeyValue> out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    line = platform::trimBlanks(line);
    if (line.empty()) continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos) {
      out.push_back({line, {}, number});
      continue;
    }
    out.push_back({platform::trimBlanks(line.substr(0, eq)), platform::trimBlanks(line.substr(eq + 1)), number});
  }
  return out;
}

std::vector<KeyValue> readKeyValueFileFromEnv(const char* variable) {
  const char* path = std::getenv(variable);
  if (!path || !*path) return {};
  const auto text = platform::readTextFile(path);
  if (!text) {
    std::fprintf(stderr, "%s: cannot read %s\n", variable, path);
    return {};
  }
  return parseKeyValueText(*text);
}

void appendLine(const std::string& path, const std::string& line) {
  if (path.empty()) return;
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << line << '\n';
}

bool parseDecimalNumber(const std::string& text, unsigned long& out) {
  const std::string t = platform::trimBlanks(text);
  if (t.empty() || t.size() > 9) return false;
  unsigned long v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<unsigned long>(c - '0');
  }
  out = v;
  return true;
}

bool parseHexNumber(const std::string& text, unsigned long& out) {
  std::string t = platform::trimBlanks(text);
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) t = t.substr(2);
  if (t.empty() || t.size() > 8) return false;
  unsigned long v = 0;
  for (char c : t) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    v = v * 16 + d;
  }
  out = v;
  return true;
}

}  // namespace sim
