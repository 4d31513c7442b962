/*
 * Decides how the program starts from its command line. RegistrationSwitch looks for a
 * registration switch in the joined line. When it finds one, InitComServer writes or removes the
 * application identity through the ComModule's registry, finishes the module and ends the program.
 * StartedAsServer checks the separate arguments instead of the joined line. Both registry calls
 * work under the classes root on the key built from kAppId and on the fixed executable key.
 */
#include "kelvo/core/ComServer.h"

#include <algorithm>
#include <cctype>

namespace kelvo {
namespace {

using platform::RegistryRoot;
using platform::RegistryValue;

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  // std::ranges::equal also requires equal lengths, so "RegServerX" does not match "RegServer".
  return std::ranges::equal(a, b, [](char x, char y) {
    // Each char goes through unsigned char before std::tolower, because passing a negative char
    // value is undefined.
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

std::string appIdKey() { return std::string("AppID\\") + kAppId; }
constexpr const char* kExeKey = "AppID\\Kelvo.EXE";

}  // namespace

std::string JoinCommandLine(const std::vector<std::string>& arguments) {
  std::string line;
  // {"a", "b"} gives "a b"; an empty vector gives an empty string.
  for (std::size_t i = 0; i < arguments.size(); ++i) line += (i ? " " : "") + arguments[i];
  return line;
}

std::size_t FindSwitchStart(std::string_view commandLine, std::size_t from) {
  const std::size_t at = commandLine.find_first_of("-/", from);
  return at == std::string_view::npos ? at : at + 1;
}

Registration RegistrationSwitch(std::string_view commandLine) {
  // Each round restarts the search just after the previous switch character, so no character is
  // found twice and the loop ends when find_first_of returns npos.
  for (std::size_t at = FindSwitchStart(commandLine, 0); at != std::string_view::npos;
       at = FindSwitchStart(commandLine, at)) {
    // rest runs to the end of the line. In "-RegServer -x" the first candidate is "RegServer -x"
    // and fails, so only a switch that ends the line can match. "/regserver" gives at = 1 and rest
    // "regserver", which is Register.
    const std::string_view rest = commandLine.substr(at);
    if (sameIgnoringCase(rest, "UnregServer")) return Registration::Unregister;
    if (sameIgnoringCase(rest, "RegServer")) return Registration::Register;
  }
  return Registration::None;
}

bool RegisterAppId(platform::Registry& registry) {
  const auto root = registry.createKey(RegistryRoot::ClassesRoot, "AppID");
  const auto id = registry.createKey(RegistryRoot::ClassesRoot, appIdKey());
  const auto exe = registry.createKey(RegistryRoot::ClassesRoot, kExeKey);
  // && stops at the first failure, so no value is written unless all three keys were created.
  return root && id && exe && id->setValue("", RegistryValue::text("Kelvo")) &&
         exe->setValue("AppID", RegistryValue::text(kAppId));
}

bool UnregisterAppId(platform::Registry& registry) {
  // Both deletes run before their results are combined, so the executable key is removed even when
  // the identity key was not.
  const bool id = registry.deleteKey(RegistryRoot::ClassesRoot, appIdKey());
  const bool exe = registry.deleteKey(RegistryRoot::ClassesRoot, kExeKey);
  return id && exe;
}

bool StartedAsServer(const std::vector<std::string>& arguments) {
  return std::ranges::any_of(arguments, [](const std::string& a) {
    // A switch needs its character plus at least one more, so "-" or "/" alone is skipped.
    if (a.size() < 2 || (a[0] != '-' && a[0] != '/')) return false;
    const std::string_view flag = std::string_view(a).substr(1);
    return sameIgnoringCase(flag, "Embedding") || sameIgnoringCase(flag, "Automation");
  });
}

bool InitComServer(ComModule& com, std::string_view commandLine) {
  // With no registry, initialise fails and the program ends before the command line is looked at.
  if (!com.initialise()) return false;
  switch (RegistrationSwitch(commandLine)) {
    case Registration::Unregister:
      UnregisterAppId(com.registry());
      com.finish();
      // After finish the module reads as not initialised; the program ends whatever the registry
      // call returned.
      return false;
    case Registration::Register:
      RegisterAppId(com.registry());
      com.finish();
      return false;
    case Registration::None: break;
  }
  return true;  // no class objects to register
}

}  // namespace kelvo
