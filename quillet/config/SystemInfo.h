#pragma once
// Where the About box finds the system-information program: two registry
// look-ups, read only.
#include <optional>
#include <string>

#include "platform/base/Registry.h"

namespace quillet {

inline constexpr const char* kSysInfoUnavailableMessage = "System Information Is Unavailable At This Time";
inline constexpr const char* kSysInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
inline constexpr const char* kSysInfoValue = "PATH";
inline constexpr const char* kSysInfoLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
inline constexpr const char* kSysInfoLocationValue = "MSINFO";
inline constexpr const char* kSysInfoProgramName = "MSINFO32.EXE";

// Reads one value of a key opened for reading only. A string value gives
// its text without a terminating zero; a value of another type reads as
// an empty text. False, with an empty text, when the key or the value is
// missing or the value is longer than the 1024 bytes the reader takes.
// A null registry has no keys.
bool GetKeyValue(platform::Registry* registry, platform::RegistryRoot root, const std::string& keyName,
                 const std::string& valueName, std::string& keyValue);

// The program to start: the path under the first key; else the program
// file in the folder the second key names, when that file exists. Nothing
// when neither gives one.
std::optional<std::string> systemInfoProgram(platform::Registry* registry);

}  // namespace quillet
