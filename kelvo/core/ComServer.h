#pragma once
// Kelvo's start as a program with a COM application identity, on the
// registry stand-in: the registration switches, which write or remove the
// identity and end the program, and the server switches, which keep it
// running without a window. Kelvo serves no class.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Registry.h"

namespace kelvo {

inline constexpr const char* kAppId = "{A86AD3FC-2157-404A-BBCC-23EC9BE8BC8A}";

// The program's arguments as one command line, joined by single blanks.
std::string JoinCommandLine(const std::vector<std::string>& arguments);

// The position just after the next "-" or "/" at or after `from`; npos when
// there is none.
std::size_t FindSwitchStart(std::string_view commandLine, std::size_t from);

enum class Registration { None, Register, Unregister };

// Every "-" or "/" starts a candidate; a candidate matches only when the
// whole rest of the command line is "RegServer" or "UnregServer", in any
// letter case. The first match counts.
Registration RegistrationSwitch(std::string_view commandLine);

// The registry script under the classes root: the key AppID (kept by
// unregistration), AppID\{...} with the default value "Kelvo", and
// AppID\Kelvo.EXE with the value AppID naming the identity. False when the
// registry did not take a change.
bool RegisterAppId(platform::Registry& registry);
bool UnregisterAppId(platform::Registry& registry);

// The framework's server switches: an argument "-Embedding", "/Embedding",
// "-Automation" or "/Automation" (any letter case).
bool StartedAsServer(const std::vector<std::string>& arguments);

// The COM layer of the program, kept on the registry stand-in: it starts
// only when there is a registry to keep the identity in.
class ComModule {
 public:
  explicit ComModule(platform::Registry* registry) : registry_(registry) {}
  bool initialise() { return initialised_ = registry_ != nullptr; }
  void finish() { initialised_ = false; }
  bool initialised() const { return initialised_; }
  platform::Registry& registry() { return *registry_; }

 private:
  platform::Registry* registry_;
  bool initialised_ = false;
};

// InitComServer: false when the program must end now (COM did not start, or
// a registration switch did its work); true to go on.
bool InitComServer(ComModule& com, std::string_view commandLine);

}  // namespace kelvo
