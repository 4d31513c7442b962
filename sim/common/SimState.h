#pragma once
// What the simulators share between processes and how they are configured.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// Where the simulators keep state shared between processes: QUILLET_SIM_DIR,
// else $XDG_RUNTIME_DIR/quillet-sim, else <temp>/quillet-sim-<uid>. Only the
// path: nothing is looked at or created.
std::string simStateDirPath();

enum class MakeStateDir { No, Yes };

// The state directory when it can be trusted: a real directory (not a
// symlink) owned by the user. MakeStateDir::Yes creates a missing one with
// mode 0700. nullopt when it is missing (and not made) or cannot be
// trusted; a directory that is there but cannot be trusted is reported once
// on stderr, and the simulators then keep no shared state.
std::optional<std::string> simStateDir(MakeStateDir make);

// The file update-mode in the state directory: its presence means the
// simulated adapter has left SPI mode for its firmware-update mode (the
// programming device is then present). Only a regular file owned by the user
// counts. When the state directory cannot be used, the mode is kept in this
// process alone.
std::string updateModeFile();
bool adapterInUpdateMode();
void setAdapterUpdateMode(bool on);

// One "key = value" per line; '#' starts a comment; blank lines skipped.
// Keys may repeat; they are kept in file order.
struct KeyValue {
  std::string key;
  std::string value;
  int line = 0;
};
std::vector<KeyValue> parseKeyValueText(const std::string& text);
// Reads the file named by an environment variable; empty when unset or unreadable.
std::vector<KeyValue> readKeyValueFileFromEnv(const char* variable);

// Appends one line (LF added) to a trace or log file; does nothing for an
// empty path.
void appendLine(const std::string& path, const std::string& line);

// Numbers in the config files are hexadecimal, with or without "0x"
// with or without 0x. Returns false on anything else.
bool parseHexNumber(const std::string& text, unsigned long& out);
// Counts and times in the config files are decimal digits only.
bool parseDecimalNumber(const std::string& text, unsigned long& out);

}  // namespace sim
