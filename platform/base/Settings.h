#pragma once
// Program settings: flat "section/key" names kept
// in an INI file. IniSettings writes through a temporary file and a rename,
// so a failed save keeps the old file.
#include <map>
#include <string>

namespace platform {

class Settings {
 public:
  virtual ~Settings() = default;
  virtual std::string value(const std::string& key, const std::string& fallback = {}) const = 0;
  virtual void setValue(const std::string& key, const std::string& value) = 0;
  virtual bool contains(const std::string& key) const = 0;
};

class MemorySettings : public Settings {
 public:
  std::string value(const std::string& key, const std::string& fallback = {}) const override;
  void setValue(const std::string& key, const std::string& value) override { values_[key] = value; }
  bool contains(const std::string& key) const override { return values_.count(key) != 0; }
  const std::map<std::string, std::string>& all() const { return values_; }

 protected:
  std::map<std::string, std::string> values_;
};

class IniSettings final : public MemorySettings {
 public:
  explicit IniSettings(std::string path);  // loads the file when it exists
  void setValue(const std::string& key, const std::string& value) override;  // and saves
  bool save() const;
  const std::string& path() const { return path_; }

  // Parses INI text into "section/key" -> value (keys before any section
  // stand alone). Exposed for tests.
  static std::map<std::string, std::string> parse(const std::string& text);
  static std::string format(const std::map<std::string, std::string>& values);

 private:
  std::string path_;
};

// The user's configuration directory for a program ($XDG_CONFIG_HOME/<name>,
// else ~/.config/<name>), created on demand.
std::string userConfigDir(const std::string& programName);

// Setting keys shared by the programs.
inline constexpr const char* kSettingUsbId = "usb/id";          // "vvvv:pppp"
inline constexpr const char* kSettingCRoot = "paths/c_root";    // stands for C:\ (backslash)

}  // namespace platform
