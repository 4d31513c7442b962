#pragma once
// Where the SPI engine echoes a transfer into the device panels. Each panel
// fills its hooks when it loads; the engine calls a hook only while the
// panel's flag in Globals says it is open (or active) and the hook is set.
#include <cstdint>
#include <functional>
#include <string>

namespace quillet {

struct PanelHooks {
  // Corvin panel: Label_Liste(index) caption.
  std::function<void(int index, const std::string& caption)> corvinLabel;
  // Strand panel: Label_Liste(0) caption.
  std::function<void(const std::string& caption)> strandSentLabel;
  // PelmarC panel: Label_Liste(index) caption and displayReadFlags(index) background.
  std::function<void(int index, const std::string& caption)> pelmarcLabel;
  std::function<void(int index, std::uint32_t colour)> pelmarcReadFlagColour;
  // Halder panel: UpdateSpiWordDisplay.
  std::function<void()> halderUpdateSpiWordDisplay;
};

}  // namespace quillet
