#include "platform/base/Registry.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string_view>

#include "platform/base/Settings.h"
#include "platform/base/Text.h"
#include "platform/base/TextFile.h"

namespace platform {
namespace {

constexpr const char* kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};

std::string fold(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// A line end cannot be written inside a name: it would end the line.
bool holdsLineEnd(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

bool validKeyName(const std::string& name) {
  if (name.empty() || holdsLineEnd(name)) return false;
  std::size_t start = 0;
  while (true) {
    const auto slash = name.find('\\', start);
    const auto end = slash == std::string::npos ? name.size() : slash;
    if (end == start) return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

bool knownRoot(const std::string& fullName) {
  const auto slash = fullName.find('\\');
  const std::string root = fold(fullName.substr(0, slash));
  for (const char* r : kRootNames)
    if (root == fold(r)) return slash != std::string::npos;
  return false;
}

// "..." with the escapes \\ (backslash), \" (quotation mark), \n (LF) and
// \r (CR), from position `pos` (at the opening quote); a backslash before any
// other character is itself. Moves pos past the closing quote; nullopt when
// it does not close.
std::optional<std::string> readQuoted(const std::string& line, std::size_t& pos) {
  if (pos >= line.size() || line[pos] != '"') return std::nullopt;
  std::string out;
  for (std::size_t i = pos + 1; i < line.size(); ++i) {
    const char c = line[i];
    const char next = i + 1 < line.size() ? line[i + 1] : '\0';
    if (c == '\\' && (next == '\\' || next == '"')) {
      out += line[++i];
    } else if (c == '\\' && (next == 'n' || next == 'r')) {
      out += next == 'n' ? '\n' : '\r';
      ++i;
    } else if (c == '"') {
      pos = i + 1;
      return out;
    } else {
      out += c;
    }
  }
  return std::nullopt;
}

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      if (c == '\\' || c == '"') out += '\\';
      out += c;
    }
  }
  return out + '"';
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "01,ff,2A" -> bytes; nullopt on anything else. An empty list is no bytes.
std::optional<std::string> hexBytes(const std::string& text) {
  std::string out;
  std::istringstream in(text);
  std::string item;
  if (trimBlanks(text).empty()) return out;
  while (std::getline(in, item, ',')) {
    item = trimBlanks(item);
    if (item.size() != 2 || hexDigit(item[0]) < 0 || hexDigit(item[1]) < 0) return std::nullopt;
    out += static_cast<char>(hexDigit(item[0]) * 16 + hexDigit(item[1]));
  }
  return out;
}

std::optional<RegistryValue> parseData(const std::string& text) {
  if (text.starts_with('"')) {
    std::size_t pos = 0;
    auto s = readQuoted(text, pos);
    if (!s || pos != text.size()) return std::nullopt;
    return RegistryValue::text(*s);
  }
  const std::string lower = fold(text);
  if (lower.starts_with("dword:")) {
    const std::string digits = text.substr(6);
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : digits) {
      if (hexDigit(c) < 0) return std::nullopt;
      v = v * 16 + static_cast<std::uint32_t>(hexDigit(c));
    }
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    return RegistryValue{kRegDword, bytes};
  }
  if (lower.starts_with("hex:")) {
    auto bytes = hexBytes(text.substr(4));
    if (!bytes) return std::nullopt;
    return RegistryValue{kRegBinary, *bytes};
  }
  if (lower.starts_with("hex(")) {
    const auto close = text.find("):");
    if (close == std::string::npos || close == 4 || close - 4 > 8) return std::nullopt;
    std::uint32_t type = 0;
    for (std::size_t i = 4; i < close; ++i) {
      if (hexDigit(text[i]) < 0) return std::nullopt;
      type = type * 16 + static_cast<std::uint32_t>(hexDigit(text[i]));
    }
    auto bytes = hexBytes(text.substr(close + 2));
    if (!bytes) return std::nullopt;
    return RegistryValue{type, *bytes};
  }
  return std::nullopt;
}

std::string formatData(const RegistryValue& v) {
  const auto zero = v.data.find('\0');
  if (v.type == kRegString && zero == v.data.size() - 1 && !v.data.empty()) return quoted(v.data.substr(0, zero));
  char buffer[16];
  if (v.type == kRegDword && v.data.size() == 4) {
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i) n = n * 256 + static_cast<unsigned char>(v.data[i]);
    std::snprintf(buffer, sizeof buffer, "dword:%08x", n);
    return buffer;
  }
  std::snprintf(buffer, sizeof buffer, "hex(%x):", v.type);
  std::string out = buffer;
  for (std::size_t i = 0; i < v.data.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, "%s%02x", i ? "," : "", static_cast<unsigned char>(v.data[i]));
    out += buffer;
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------- tree

std::optional<std::string> RegistryTree::fullName(RegistryRoot root, const std::string& path) {
  if (!validKeyName(path)) return std::nullopt;
  return std::string(kRootNames[static_cast<int>(root)]) + "\\" + path;
}

const RegistryTree::Key* RegistryTree::find(const std::string& name) const {
  const auto it = keys_.find(fold(name));
  return it == keys_.end() ? nullptr : &it->second;
}

RegistryTree::Key* RegistryTree::find(const std::string& name) {
  const auto it = keys_.find(fold(name));
  return it == keys_.end() ? nullptr : &it->second;
}

RegistryTree::Key& RegistryTree::create(const std::string& name) {
  // Every key above it exists too (the root itself is not a stored key).
  for (auto slash = name.find('\\', name.find('\\') + 1); slash != std::string::npos;
       slash = name.find('\\', slash + 1)) {
    const std::string parent = name.substr(0, slash);
    keys_.try_emplace(fold(parent), Key{parent, {}});
  }
  return keys_.try_emplace(fold(name), Key{name, {}}).first->second;
}

bool RegistryTree::remove(const std::string& name) {
  const std::string folded = fold(name);
  const auto it = keys_.find(folded);
  if (it == keys_.end()) return false;
  const std::string below = folded + "\\";
  for (auto i = keys_.begin(); i != keys_.end();)
    i = i->first == folded || i->first.starts_with(below) ? keys_.erase(i) : std::next(i);
  return true;
}

namespace {

// The file's lines, each with its line end (the last one may have none).
std::vector<std::string_view> fileLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto lf = text.find('\n');
    const std::size_t length = lf == std::string_view::npos ? text.size() : lf + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

// What the reader takes a line for. A value line counts only under a header
// that names a key of the tree.
struct FileLine {
  enum Kind { Other, Header, Value } kind = Other;
  std::optional<std::string> key;  // Header: the key it names, when it is one of the tree
  std::string valueName;           // Value
  RegistryValue value;             // Value
};

FileLine readLine(std::string_view raw) {
  FileLine out;
  const std::string line = trimBlanks(std::string(raw));
  if (line.empty() || line[0] == ';' || line[0] == '#') return out;
  if (line.front() == '[' && line.back() == ']') {
    out.kind = FileLine::Header;
    std::string name = line.substr(1, line.size() - 2);
    if (validKeyName(name) && knownRoot(name)) out.key = std::move(name);
    return out;
  }
  std::size_t pos = 0;
  if (line[0] == '@') {
    pos = 1;
  } else if (auto name = readQuoted(line, pos); name && !holdsLineEnd(*name)) {
    out.valueName = std::move(*name);
  } else {
    return out;
  }
  if (pos >= line.size() || line[pos] != '=') return out;
  auto value = parseData(trimBlanks(line.substr(pos + 1)));
  if (!value) return out;
  out.kind = FileLine::Value;
  out.value = std::move(*value);
  return out;
}

std::string valueLine(const std::string& name, const RegistryValue& value) {
  return (name.empty() ? std::string("@") : quoted(name)) + "=" + formatData(value);
}

std::string_view lineEndOf(std::string_view raw) {
  if (raw.ends_with("\r\n")) return "\r\n";
  return raw.ends_with('\n') ? "\n" : "";
}

bool blankLine(std::string_view raw) { return trimBlanks(std::string(raw)).empty(); }

// The tree the lines give, as the reader takes them.
RegistryTree treeOf(const std::vector<FileLine>& lines) {
  RegistryTree tree;
  RegistryTree::Key* current = nullptr;
  for (const FileLine& line : lines) {
    if (line.kind == FileLine::Header)
      current = line.key ? &tree.create(*line.key) : nullptr;
    else if (line.kind == FileLine::Value && current)
      current->values[fold(line.valueName)] = {line.valueName, line.value};
  }
  return tree;
}

}  // namespace

RegistryTree RegistryTree::parse(const std::string& text) {
  std::vector<FileLine> read;
  for (const std::string_view raw : fileLines(text)) read.push_back(readLine(raw));
  return treeOf(read);
}

std::string RegistryTree::format() const { return formatOver({}); }

std::string RegistryTree::formatOver(const std::string& text) const {
  const std::vector<std::string_view> lines = fileLines(text);
  // Lines written anew end as the file's first line does (LF by default).
  const std::string_view firstEnd = lines.empty() ? std::string_view() : lineEndOf(lines.front());
  const std::string_view newLine = firstEnd.empty() ? std::string_view("\n") : firstEnd;
  std::vector<FileLine> read;
  read.reserve(lines.size());
  for (const std::string_view raw : lines) read.push_back(readLine(raw));
  const RegistryTree old = treeOf(read);

  // The line that gives each value its value: the last one naming it.
  std::map<std::pair<std::string, std::string>, std::size_t> giving;
  {
    std::optional<std::string> current;
    for (std::size_t i = 0; i < read.size(); ++i) {
      if (read[i].kind == FileLine::Header) current = read[i].key ? std::optional(fold(*read[i].key)) : std::nullopt;
      if (read[i].kind == FileLine::Value && current) giving[{*current, fold(read[i].valueName)}] = i;
    }
  }

  // Every line stays as it is, except: the sections of keys no longer in
  // the tree go whole (header to the next header), values no longer there
  // go, and the line giving a value that changed is written anew.
  std::vector<std::string> out;
  std::map<std::string, std::size_t> lastLineOf;  // folded key -> its last kept line in `out`
  std::optional<std::string> current;             // folded key of the section being copied
  bool dropping = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const FileLine& line = read[i];
    if (line.kind == FileLine::Header) {
      current = line.key ? std::optional(fold(*line.key)) : std::nullopt;
      dropping = current && !find(*current);
      if (dropping) continue;
      out.emplace_back(lines[i]);
      if (current) lastLineOf[*current] = out.size() - 1;
      continue;
    }
    if (dropping) continue;
    if (line.kind == FileLine::Value && current) {
      const std::string name = fold(line.valueName);
      const Key& key = *find(*current);
      const auto now = key.values.find(name);
      if (now == key.values.end()) continue;  // deleted
      const auto& before = old.find(*current)->values.at(name).second;
      if (giving.at({*current, name}) == i && now->second.second != before)
        out.push_back(valueLine(now->second.first, now->second.second) + std::string(lineEndOf(lines[i])));
      else
        out.emplace_back(lines[i]);
      lastLineOf[*current] = out.size() - 1;
      continue;
    }
    out.emplace_back(lines[i]);
  }
  // A section dropped at the end takes the blank lines that parted it from
  // the one before.
  if (dropping)
    while (!out.empty() && blankLine(out.back())) out.pop_back();

  // New values go after the last line of their key's last section.
  std::vector<std::vector<std::string>> after(out.size());
  for (const auto& [folded, at] : lastLineOf) {
    const Key& key = keys_.at(folded);
    const Key* was = old.find(folded);
    for (const auto& [name, entry] : key.values)
      if (!was || !was->values.contains(name)) after[at].push_back(valueLine(entry.first, entry.second));
  }

  // A key with no section of its own gets one at the end when it is new,
  // holds values, or no section below it would bring it back.
  std::set<std::string> held;
  for (const auto& [folded, at] : lastLineOf) held.insert(folded);
  std::vector<const Key*> appended;
  for (auto it = keys_.rbegin(); it != keys_.rend(); ++it) {
    const auto& [folded, key] = *it;
    if (held.contains(folded)) continue;
    const std::string below = folded + "\\";
    const auto next = held.lower_bound(below);
    const bool heldBelow = next != held.end() && next->starts_with(below);
    if (!old.find(folded) || !key.values.empty() || !heldBelow) {
      appended.push_back(&key);
      held.insert(folded);
    }
  }
  std::reverse(appended.begin(), appended.end());

  std::string result;
  const auto endLine = [&] {
    if (!result.empty() && result.back() != '\n') result += newLine;
  };
  bool lastBlank = true;  // nothing yet: a first section needs no blank line before it
  for (std::size_t i = 0; i < out.size(); ++i) {
    result += out[i];
    lastBlank = blankLine(out[i]);
    for (const std::string& line : after[i]) {
      endLine();
      result += line;
      result += newLine;
      lastBlank = false;
    }
  }
  for (const Key* key : appended) {
    endLine();
    if (!lastBlank) result += newLine;
    result += "[" + key->name + "]";
    result += newLine;
    for (const auto& [name, entry] : key->values) {
      result += valueLine(entry.first, entry.second);
      result += newLine;
    }
    lastBlank = false;
  }
  return result;
}

// ---------------------------------------------------------------- registries

class TreeKey final : public RegistryKey {
 public:
  TreeKey(MemoryRegistry& registry, std::string name, bool writable)
      : registry_(registry), name_(std::move(name)), writable_(writable) {}

  std::optional<RegistryValue> queryValue(const std::string& name) const override {
    const RegistryTree::Key* key = registry_.tree_.find(name_);
    if (!key) return std::nullopt;
    const auto it = key->values.find(fold(name));
    if (it == key->values.end()) return std::nullopt;
    return it->second.second;
  }

  bool setValue(const std::string& name, const RegistryValue& value) override {
    if (holdsLineEnd(name)) return false;
    return change([&](RegistryTree::Key& key) {
      key.values[fold(name)] = {name, value};
      return true;
    });
  }

  bool deleteValue(const std::string& name) override {
    return change([&](RegistryTree::Key& key) { return key.values.erase(fold(name)) != 0; });
  }

 private:
  template <class F>
  bool change(F&& f) {
    if (!writable_) return false;
    registry_.reload();
    RegistryTree::Key* key = registry_.tree_.find(name_);
    if (!key || !f(*key)) return false;
    return registry_.store();
  }

  MemoryRegistry& registry_;
  std::string name_;
  bool writable_;
};

std::unique_ptr<RegistryKey> MemoryRegistry::openKey(RegistryRoot root, const std::string& path, Access access) {
  const auto name = RegistryTree::fullName(root, path);
  if (!name) return nullptr;
  reload();
  if (!tree_.find(*name)) return nullptr;
  return std::make_unique<TreeKey>(*this, *name, access == Access::ReadWrite);
}

std::unique_ptr<RegistryKey> MemoryRegistry::createKey(RegistryRoot root, const std::string& path) {
  const auto name = RegistryTree::fullName(root, path);
  if (!name) return nullptr;
  reload();
  if (!tree_.find(*name)) {
    tree_.create(*name);
    if (!store()) return nullptr;
  }
  return std::make_unique<TreeKey>(*this, *name, true);
}

bool MemoryRegistry::deleteKey(RegistryRoot root, const std::string& path) {
  const auto name = RegistryTree::fullName(root, path);
  if (!name) return false;
  reload();
  return tree_.remove(*name) && store();
}

void FileRegistry::reload() {
  auto text = readTextFile(path_);
  // Something there that cannot be read is not replaced: a change would
  // lose whatever it holds. Nothing there is an empty registry.
  struct stat st {};
  unreadable_ = !text && ::stat(path_.c_str(), &st) == 0;
  text_ = text ? std::move(*text) : std::string();
  tree() = RegistryTree::parse(text_);
}

bool FileRegistry::store() {
  if (unreadable_) return false;
  std::string updated = tree().formatOver(text_);
  if (!writeTextFile(path_, updated)) return false;
  text_ = std::move(updated);
  return true;
}

std::string registryFilePath() { return userConfigDir("quillet") + "/registry.txt"; }

}  // namespace platform
