#include "platform/base/Registry.h"

#include <cstdio>
#include <sstream>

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

bool validKeyName(const std::string& name) {
  if (name.empty()) return false;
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

// "..." with \\ and \" escapes, from position `pos` (at the opening quote);
// moves pos past the closing quote. nullopt when it does not close.
std::optional<std::string> readQuoted(const std::string& line, std::size_t& pos) {
  if (pos >= line.size() || line[pos] != '"') return std::nullopt;
  std::string out;
  for (std::size_t i = pos + 1; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '\\' || line[i + 1] == '"')) {
      out += line[++i];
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
    if (c == '\\' || c == '"') out += '\\';
    out += c;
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

RegistryTree RegistryTree::parse(const std::string& text) {
  RegistryTree tree;
  Key* current = nullptr;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    line = trimBlanks(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      const std::string name = line.substr(1, line.size() - 2);
      current = validKeyName(name) && knownRoot(name) ? &tree.create(name) : nullptr;
      continue;
    }
    if (!current) continue;
    std::string valueName;
    std::size_t pos = 0;
    if (line[0] == '@') {
      pos = 1;
    } else if (auto name = readQuoted(line, pos)) {
      valueName = *name;
    } else {
      continue;
    }
    if (pos >= line.size() || line[pos] != '=') continue;
    if (auto value = parseData(trimBlanks(line.substr(pos + 1))))
      current->values[fold(valueName)] = {valueName, *value};
  }
  return tree;
}

std::string RegistryTree::format() const {
  std::string out;
  for (const auto& [folded, key] : keys_) {
    if (!out.empty()) out += '\n';
    out += "[" + key.name + "]\n";
    for (const auto& [f, entry] : key.values)
      out += (entry.first.empty() ? std::string("@") : quoted(entry.first)) + "=" + formatData(entry.second) + "\n";
  }
  return out;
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
  const auto text = readTextFile(path_);
  tree() = text ? RegistryTree::parse(*text) : RegistryTree{};
}

bool FileRegistry::store() { return writeTextFile(path_, tree().format()); }

std::string registryFilePath() { return userConfigDir("quillet") + "/registry.txt"; }

}  // namespace platform
