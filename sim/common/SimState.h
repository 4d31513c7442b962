#pragma once
// What the simulators share between processes and how they are configured.
#include <map>
#include <string>
#include <vector>

namespace sim {

// QUILLET_SIM_DIR, else $XDG_RUNTIME_DIR/quillet-sim, else
// <temp>/quillet-sim-<uid>; created on demand.
std::string simStateDir();

// The file whose presence means the simulated adapter has left SPI mode for
// its firmware-update mode (the programming device is then present).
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
