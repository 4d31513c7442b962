#pragma once
// The registry stand-in: a tree of keys under three roots, each key holding
// named values of a type and raw bytes. Key and value names compare without
// regard to letter case. A key handle is closed when it is destroyed.
//
// FileRegistry keeps the tree in a text file (registryFilePath()) that every
// program of the tool set shares; it reads the file on each open and, on
// each change, rewrites only the lines the change touches (through a
// temporary file and a rename), so what the stand-in does not model stays.
// A key opened for reading never writes. MemoryRegistry holds the same tree
// in memory, for tests.
//
// File text, one entry per line, ';' or '#' starting a comment line:
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Some Key]
//   "Name"="text"          a string, stored with its terminating zero
//   @="text"               the key's default value (empty name)
//   "Count"=dword:0000002a a 32-bit number, little-endian
//   "Raw"=hex(3):01,ff     any type number and its exact bytes
// Inside quotes, \\ stands for a backslash, \" for a quotation mark, \n for
// a line feed and \r for a carriage return. Key and value names cannot hold
// a line feed or carriage return: calls with such a name fail.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine };

// Value types as the registry numbers them.
inline constexpr std::uint32_t kRegString = 1;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;

struct RegistryValue {
  std::uint32_t type = kRegString;
  std::string data;  // the stored bytes

  // A string value stored as the registry stores one: the text and a zero.
  static RegistryValue text(const std::string& s) { return {kRegString, s + '\0'}; }
  bool operator==(const RegistryValue&) const = default;
};

class RegistryKey {
 public:
  virtual ~RegistryKey() = default;
  // The value of that name ("" is the key's default value); nullopt when
  // there is none.
  virtual std::optional<RegistryValue> queryValue(const std::string& name) const = 0;
  // False when the key was opened for reading only or the change could not
  // be stored.
  virtual bool setValue(const std::string& name, const RegistryValue& value) = 0;
  virtual bool deleteValue(const std::string& name) = 0;
};

class Registry {
 public:
  enum class Access { Read, ReadWrite };
  virtual ~Registry() = default;
  // Null when the key does not exist.
  virtual std::unique_ptr<RegistryKey> openKey(RegistryRoot root, const std::string& path, Access access) = 0;
  // Opens the key for reading and writing, creating it and the keys above
  // it when missing; null when the path is not a valid key name or the
  // change could not be stored.
  virtual std::unique_ptr<RegistryKey> createKey(RegistryRoot root, const std::string& path) = 0;
  // Removes the key with every key below it; false when it did not exist or
  // the change could not be stored.
  virtual bool deleteKey(RegistryRoot root, const std::string& path) = 0;
};

// The tree itself, with the file text it is kept in.
class RegistryTree {
 public:
  struct Key {
    std::string name;                                                     // full path as first written
    std::map<std::string, std::pair<std::string, RegistryValue>> values;  // folded name -> (name, value)
  };

  // The full key name ("HKEY_LOCAL_MACHINE\A\B"); nullopt for an empty path,
  // an empty part ("A\\B", "\A", "A\") or a line end in it.
  static std::optional<std::string> fullName(RegistryRoot root, const std::string& path);

  const Key* find(const std::string& fullName) const;
  Key* find(const std::string& fullName);
  Key& create(const std::string& fullName);  // with the keys above it
  bool remove(const std::string& fullName);  // with the keys below it
  const std::map<std::string, Key>& keys() const { return keys_; }

  static RegistryTree parse(const std::string& text);
  // The text of a file holding just this tree.
  std::string format() const;
  // `text` (a file's text) changed to hold this tree, keeping every line
  // the change does not touch: comments, sections under other roots, lines
  // that do not fit, and their order. The sections of a key no longer in
  // the tree go whole (header to the next header); a value no longer there
  // loses its lines, and one that changed has the line that gave its value
  // written anew; a new value goes after the last line of its key's last
  // section, and a key with no section gets one at the end.
  std::string formatOver(const std::string& text) const;

 private:
  std::map<std::string, Key> keys_;  // folded full name -> key
};

class MemoryRegistry : public Registry {
 public:
  std::unique_ptr<RegistryKey> openKey(RegistryRoot root, const std::string& path, Access access) override;
  std::unique_ptr<RegistryKey> createKey(RegistryRoot root, const std::string& path) override;
  bool deleteKey(RegistryRoot root, const std::string& path) override;

  RegistryTree& tree() { return tree_; }

 protected:
  // Brings the tree up to date before a use, and stores it after a change;
  // false when it could not be stored.
  virtual void reload() {}
  virtual bool store() { return true; }

 private:
  friend class TreeKey;
  RegistryTree tree_;
};

class FileRegistry final : public MemoryRegistry {
 public:
  explicit FileRegistry(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }

 protected:
  void reload() override;
  bool store() override;

 private:
  std::string path_;
  std::string text_;         // the file as last read or written
  bool unreadable_ = false;  // the file is there but could not be read
};

// The shared registry file of the tool set: registry.txt in Quillet's
// configuration directory.
std::string registryFilePath();

}  // namespace platform
