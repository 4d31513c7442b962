// The device-tab records: slots by position, IsTabActive, and what a
// continuous step sends on each main tab.
#include <gtest/gtest.h>

#include "quillet/core/DeviceTabs.h"

using namespace quillet;

namespace {
// Copies the record out of the shipped definition table, so each test fills its slots with the
// same records the program uses.
DeviceTabRecord recordOf(DeviceKind d) { return deviceTabDefinition(d).record; }
}  // namespace

// Each of the five device kinds is checked against its whole definition: caption and tool tip as C
// strings, then every field of its record.
TEST(DeviceTabs, TheFiveDefinitionsCarryTheirCaptionsAndRecords) {
  struct Case {
    DeviceKind device;
    const char* caption;
    const char* toolTip;
    const char* title;
    int page, length, type;
  } cases[] = {
      {DeviceKind::Strand, "Strand", "Strand Control", "Strand Quillet", 5, 8, 1},
      {DeviceKind::Tessel, "Tessel", "Use this tab to send PSPI for Tessel", "Tessel Quillet", 3, 8, 4},
      {DeviceKind::CorvinC, "SBC Corvin Family", "CorvinA - CorvinB - CorvinC control", "CorvinC Quillet", 4, 16, 1},
      {DeviceKind::PelmarC, "PelmarC - SBC LIN 2.5G", "PelmarC - SBC LIN 2.5G control", "PelmarC Quillet", 6, 8, 2},
      {DeviceKind::Halder, "Halder", "Halder control", "Halder Quillet", 7, 32, 1},
  };
  // A failure here names no case, so the failing field's expected value is what identifies the
  // device.
  for (const auto& c : cases) {
    const DeviceTabDefinition& d = deviceTabDefinition(c.device);
    EXPECT_STREQ(d.caption, c.caption);
    EXPECT_STREQ(d.toolTip, c.toolTip);
    EXPECT_EQ(d.record.Device, c.device);
    EXPECT_EQ(d.record.Title, c.title);
    EXPECT_EQ(d.record.Page, c.page);
    EXPECT_EQ(d.record.WordLength, c.length);
    EXPECT_EQ(d.record.SPIType, c.type);
  }
}

// IsTabActive(kind, n) and at(position, n) see only slots from 3 up to n. A slot set above n is
// kept, but it is neither found nor returned until n reaches it.
TEST(DeviceTabs, OnlyPositionsTheStripHoldsCount) {
  DeviceTabs tabs;
  // set refuses positions 2 and 8, returns false and stores nothing.
  EXPECT_FALSE(tabs.set(2, recordOf(DeviceKind::Tessel)));
  EXPECT_FALSE(tabs.set(8, recordOf(DeviceKind::Tessel)));
  ASSERT_TRUE(tabs.set(3, recordOf(DeviceKind::Strand)));
  ASSERT_TRUE(tabs.set(4, recordOf(DeviceKind::Tessel)));
  EXPECT_FALSE(tabs.IsTabActive(DeviceKind::Tessel, 2)) << "fewer than three tabs";
  EXPECT_FALSE(tabs.IsTabActive(DeviceKind::Tessel, 3)) << "slot 4 is kept but not in the strip";
  EXPECT_TRUE(tabs.IsTabActive(DeviceKind::Tessel, 4)) << "not only at the last position";
  EXPECT_TRUE(tabs.IsTabActive(DeviceKind::Strand, 4));
  EXPECT_FALSE(tabs.IsTabActive(DeviceKind::Halder, 4));
  EXPECT_EQ(tabs.at(4, 3), nullptr);
  ASSERT_NE(tabs.at(4, 4), nullptr);
  // Page 3 is the Tessel record's page, which shows that slot 4 holds what was set there.
  EXPECT_EQ(tabs.at(4, 4)->Page, 3);
  // Adding at a position again overwrites its slot.
  tabs.set(3, recordOf(DeviceKind::Halder));
  EXPECT_FALSE(tabs.IsTabActive(DeviceKind::Strand, 4));
  EXPECT_TRUE(tabs.IsTabActive(DeviceKind::Halder, 4));
}

// With Strand, Tessel and PelmarC in slots 3 to 5, tab 1 sends a single word and tab 2 a batch. Of
// the device tabs, only Tessel's slot 4 sends, as Single. Tab 0 and tab 6, beyond the strip of 5,
// send nothing.
TEST(DeviceTabs, AContinuousStepSendsTheWordOnTab1AndOnTheTesselTabOnly) {
  DeviceTabs tabs;
  tabs.set(3, recordOf(DeviceKind::Strand));
  tabs.set(4, recordOf(DeviceKind::Tessel));
  tabs.set(5, recordOf(DeviceKind::PelmarC));
  struct Case {
    int active;
    ContinuousStep step;
  } cases[] = {{1, ContinuousStep::Single}, {2, ContinuousStep::Batch},   {3, ContinuousStep::Nothing},
               {4, ContinuousStep::Single}, {5, ContinuousStep::Nothing}, {6, ContinuousStep::Nothing},
               {0, ContinuousStep::Nothing}};
  // Streams the active tab so a failing case names itself.
  for (const auto& c : cases) EXPECT_EQ(continuousStepFor(c.active, tabs, 5), c.step) << c.active;
}
