/*
 * Gives each device kind its fixed caption, tooltip and record, and keeps one record per tab
 * position 3 to 7. at() filters a stored slot by the strip's current tab count, and both
 * IsTabActive and continuousStepFor look records up only through it. Slots past the strip's length
 * therefore stay hidden without being cleared.
 */
#include "quillet/core/DeviceTabs.h"

namespace quillet {

const DeviceTabDefinition& deviceTabDefinition(DeviceKind device) {
  // Function-local statics are built once on first call and returned by reference. Each record
  // reads device, title, Page, WordLength, SPIType: Halder is page 7, 32-bit words, SPI type 1.
  static const DeviceTabDefinition kStrand{"Strand", "Strand Control", {DeviceKind::Strand, "Strand Quillet", 5, 8, 1}};
  static const DeviceTabDefinition kTessel{
      "Tessel", "Use this tab to send PSPI for Tessel", {DeviceKind::Tessel, "Tessel Quillet", 3, 8, 4}};
  static const DeviceTabDefinition kCorvinC{
      "SBC Corvin Family", "CorvinA - CorvinB - CorvinC control", {DeviceKind::CorvinC, "CorvinC Quillet", 4, 16, 1}};
  static const DeviceTabDefinition kPelmarC{
      "PelmarC - SBC LIN 2.5G", "PelmarC - SBC LIN 2.5G control", {DeviceKind::PelmarC, "PelmarC Quillet", 6, 8, 2}};
  static const DeviceTabDefinition kHalder{
      "Halder", "Halder control", {DeviceKind::Halder, "Halder Quillet", 7, 32, 1}};
  switch (device) {
    case DeviceKind::Strand: return kStrand;
    case DeviceKind::Tessel: return kTessel;
    case DeviceKind::CorvinC: return kCorvinC;
    case DeviceKind::PelmarC: return kPelmarC;
    // Halder, and any value outside the enumerators, falls through to kHalder.
    case DeviceKind::Halder: break;
  }
  return kHalder;
}

bool DeviceTabs::set(int position, const DeviceTabRecord& record) {
  if (position < kFirstDeviceTab || position > kLastDeviceTab) return false;
  // Position 3 fills slot 0 and position 7 fills slot 4.
  slots_[position - kFirstDeviceTab] = record;
  return true;
}

const DeviceTabRecord* DeviceTabs::at(int position, int tabCount) const {
  // With tabCount 4, position 5 gives nullptr even when its slot was filled earlier.
  if (position < kFirstDeviceTab || position > kLastDeviceTab || position > tabCount) return nullptr;
  const auto& slot = slots_[position - kFirstDeviceTab];
  return slot ? &*slot : nullptr;
}

bool DeviceTabs::IsTabActive(DeviceKind device, int tabCount) const {
  for (int p = kFirstDeviceTab; p <= tabCount; ++p)
    if (const DeviceTabRecord* r = at(p, tabCount); r && r->Device == device) return true;
  return false;
}

ContinuousStep continuousStepFor(int activeTab, const DeviceTabs& tabs, int tabCount) {
  // Tabs 1 and 2 are decided by position alone, whatever the slots hold.
  if (activeTab == 1) return ContinuousStep::Single;
  if (activeTab == 2) return ContinuousStep::Batch;
  const DeviceTabRecord* r = tabs.at(activeTab, tabCount);
  return r && r->Device == DeviceKind::Tessel ? ContinuousStep::Single : ContinuousStep::Nothing;
}

}  // namespace quillet
