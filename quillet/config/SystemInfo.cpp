#include "quillet/config/SystemInfo.h"

#include "platform/base/Platform.h"

namespace quillet {

namespace {
constexpr std::size_t kValueBufferSize = 1024;
}

bool GetKeyValue(platform::Registry* registry, platform::RegistryRoot root, const std::string& keyName,
                 const std::string& valueName, std::string& keyValue) {
  keyValue.clear();
  if (!registry) return false;
  // Closed when it goes out of scope, on every road out.
  const auto key = registry->openKey(root, keyName, platform::Registry::Access::Read);
  if (!key) return false;
  const auto value = key->queryValue(valueName);
  if (!value || value->data.size() > kValueBufferSize) return false;
  std::string text = value->data;
  if (!text.empty() && text.back() == '\0') text.pop_back();
  if (value->type == platform::kRegString) keyValue = text;
  return true;
}

std::optional<std::string> systemInfoProgram(platform::Registry* registry) {
  std::string path;
  if (GetKeyValue(registry, platform::RegistryRoot::LocalMachine, kSysInfoKey, kSysInfoValue, path)) return path;
  if (GetKeyValue(registry, platform::RegistryRoot::LocalMachine, kSysInfoLocationKey, kSysInfoLocationValue, path)) {
    // The folder and the program's file name, joined by this system's
    // folder separator.
    const std::string program = path + "/" + kSysInfoProgramName;
    if (platform::fileExists(program)) return program;
  }
  return std::nullopt;
}

}  // namespace quillet
