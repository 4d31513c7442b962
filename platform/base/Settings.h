#pragma once
// Program settings: flat "section/key" names read from an INI file that the
// user edits. The programs only read settings; nothing writes the file.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace platform {

class Settings {
 public:
  virtual ~Settings() = default;
  virtual std::string value(const std::string& key, const std::string& fallback = {}) const = 0;
  virtual bool contains(const std::string& key) const = 0;
};

// Settings held in memory; tests and the INI reader fill them.
class MemorySettings : public Settings {
 public:
  std::string value(const std::string& key, const std::string& fallback = {}) const override;
  void setValue(const std::string& key, const std::string& value) { values_[key] = value; }
  bool contains(const std::string& key) const override { return values_.count(key) != 0; }
  const std::map<std::string, std::string>& all() const { return values_; }

 protected:
  std::map<std::string, std::string> values_;
};

// The settings of an INI file, read once when made; a missing or unreadable
// file gives no settings.
class IniSettings final : public MemorySettings {
 public:
  explicit IniSettings(const std::string& path);

  // Parses INI text into "section/key" -> value (keys before any section
  // stand alone); blanks around names and values are dropped, lines starting
  // with ';' or '#' are comments. Exposed for tests.
  static std::map<std::string, std::string> parse(const std::string& text);
};

// The user's configuration directory for a program ($XDG_CONFIG_HOME/<name>,
// else ~/.config/<name>), created on demand.
std::string userConfigDir(const std::string& programName);

// Setting keys shared by the programs.
inline constexpr const char* kSettingUsbId = "usb/id";          // "vvvv:pppp"
inline constexpr const char* kSettingCRoot = "paths/c_root";    // stands for C:\ (backslash)
// The byte that guards the USB adapter's test-mode entry: one or two hex
// digits, with or without 0x. It comes with the adapter firmware, so it has
// no default; Quillet and the simulated adapter both read it.
inline constexpr const char* kSettingTestModeKey = "adapter/test_mode_key";

// The test-mode guard byte, or nothing while the setting is unset or not
// one or two hex digits.
std::optional<std::uint8_t> testModeKey(const Settings& settings);

}  // namespace platform
