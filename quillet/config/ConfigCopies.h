#pragma once
// What the configuration dialog's Cancel puts back: copies of its controls
// taken at the end of a successful apply, and whether the last apply
// succeeded. They outlive the dialog's window, which a close box unloads.
#include <array>
#include <string>

#include "quillet/core/ConfigFile.h"
#include "quillet/core/Globals.h"

namespace quillet {

// Option values are kept as -1 (selected) or 0; check boxes as 1 or 0; list
// positions as the index, -1 for no selection.
struct ConfigCopies {
  std::string SavedPartName, SavedWordLength;
  std::string SavedCSpin, SavedDIpin, SavedDOpin, SavedCLKpin;
  Integer SavedCSnegative = 0, SavedDIpositive = 0, SavedDOpositive = 0;
  std::string SavedSPITypeCaption;
  Integer SavedBinaryMode = 0, SavedMSBFirst = 0;
  Integer SavedLogOff = 0, SavedLogForever = 0, SavedLogFixedNumber = 0;
  std::array<Integer, 5> SavedDataEnable{}, SavedDataAssignment{};
  std::array<std::string, 5> SavedDataName;
  std::array<Integer, 4> SavedControlEnable{}, SavedControlAssignment{};
  std::array<std::string, 4> SavedControlName;
  Integer SavedHardCode3BC = 0, SavedHardCode378 = 0, SavedHardCode278 = 0;
  Integer SavedPortIndex = 0;

  Integer ApplySucceeded = 0;

  // Every setting as the last successful apply read it from the controls:
  // what a configuration file saves, so that the file holds the
  // configuration in force, not edits that were never applied.
  ConfigSettings Applied;
};

}  // namespace quillet
