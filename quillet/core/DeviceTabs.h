#pragma once
// The main window's device tabs as data: which device each tab position 3
// to 7 serves, with the page, title, word length and SPI type its selection
// puts in force. Pure; the tab strip itself lives in the main window.
#include <array>
#include <optional>
#include <string>

#include "quillet/core/Globals.h"

namespace quillet {

enum class DeviceKind { Strand, Tessel, CorvinC, PelmarC, Halder };

struct DeviceTabRecord {
  DeviceKind Device = DeviceKind::Strand;
  std::string Title;
  Integer Page = 0;
  Integer WordLength = 0;
  Integer SPIType = 0;
};

// What an Add procedure puts into the strip and into the record.
struct DeviceTabDefinition {
  const char* caption;
  const char* toolTip;
  DeviceTabRecord record;
};

// The five devices, in the order the configuration adds them.
const DeviceTabDefinition& deviceTabDefinition(DeviceKind device);

inline constexpr int kFirstDeviceTab = 3;
inline constexpr int kLastDeviceTab = 7;

// One slot per tab position 3 to 7. A slot is overwritten when a tab is
// added at its position again and is never cleared; only the positions the
// strip holds count.
class DeviceTabs {
 public:
  // Fills the slot of `position`; false (nothing stored) outside 3 to 7.
  bool set(int position, const DeviceTabRecord& record);
  // The record of `position` when the strip holds that many tabs and the
  // position is a device tab's, else nothing.
  const DeviceTabRecord* at(int position, int tabCount) const;
  // True when one of the positions 3 to tabCount serves `device`.
  bool IsTabActive(DeviceKind device, int tabCount) const;

 private:
  std::array<std::optional<DeviceTabRecord>, kLastDeviceTab - kFirstDeviceTab + 1> slots_;
};

// What one step of continuous sending sends on the active main tab: the
// single-word tab's word on tab 1 and on the Tessel tab, the command list on
// tab 2, nothing on the other device tabs.
enum class ContinuousStep { Single, Batch, Nothing };
ContinuousStep continuousStepFor(int activeTab, const DeviceTabs& tabs, int tabCount);

}  // namespace quillet
