#pragma once
// The one context through which the programs reach everything outside
// themselves. The mains fill it with the real or simulated backends; tests
// fill it with doubles.
#include <functional>
#include <string>

#include "platform/base/Clock.h"
#include "platform/base/Dialogs.h"
#include "platform/base/Registry.h"
#include "platform/base/Settings.h"

namespace platform {

class UsbBackend;
class PortIo;

struct Platform {
  Dialogs* dialogs = nullptr;
  Clock* clock = nullptr;
  Settings* settings = nullptr;
  UsbBackend* usb = nullptr;  // null: no adapter link at all
  PortIo* port = nullptr;     // null: no parallel-port access
  Registry* registry = nullptr;  // null: no registry, every key is missing
  // Starts the program at that exact path, with no shell and no arguments,
  // without waiting for it; false when it could not be started.
  std::function<bool(const std::string& program)> startProgram;
  // Ends the program at once (the toolkit's event loop and the process).
  std::function<void()> endProgram;
  // Directory that stands for the root of drive C:, for marker files.
  std::string cRoot;
};

// "C:\Name.txt" (any case of the drive letter, either slash) is looked up in
// cRoot; any other path is used as it is.
std::string mapDrivePath(const std::string& path, const std::string& cRoot);

// True when the path names an existing file that is not a directory; never
// reports an error.
bool fileExists(const std::string& path);

}  // namespace platform
