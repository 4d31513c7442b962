/*
 * Keeps the configuration apply's rules apart from the dialog: each function reads only its
 * arguments and Globals, and the dialog feeds them control text and shows any message they return.
 */
#include "quillet/config/ConfigRules.h"

#include <algorithm>

#include "quillet/core/NumberText.h"

namespace quillet {

WordLengthEntry readWordLength(const std::string& text) {
  const double value = leadingNumber(text);
  return {value, roundToInteger(value)};
}

// The upper limit is checked first, so a value too large to fit any integer still gets the maximum
// message rather than the minimum one; with a maximum of 160, a value of 200 gives "The maximum
// number of SPI bits is 160", and 0.4, which rounds to 0, gives the minimum message.
std::optional<std::string> wordLengthRefusal(const WordLengthEntry& entry, Integer maxHexWordLength) {
  if (entry.value > maxHexWordLength) return kMaxBitsMessagePrefix + std::to_string(maxHexWordLength);
  if (!entry.length || *entry.length < 1) return std::string(kMinBitsMessage);
  return std::nullopt;
}

// The adapter is used only when its box is checked and it is connected; otherwise a found parallel
// port wins even with the box checked.
ApplyPath chooseApplyPath(bool usbChecked, const Globals& g) {
  if (usbChecked && g.USBConnected) return ApplyPath::Adapter;
  if (g.ParallelPortFound) return ApplyPath::Parallel;
  return ApplyPath::NoTransport;
}

bool quickCommandWarningNeeded(const Globals& g, Integer length, int quickCommandNames) {
  return changesConfiguredLength(g, length) && g.ConfigChanged == g.FlagOn && quickCommandNames >= 1;
}

// WordToSend is resized whenever its size differs, even when the configured length stays and the
// function returns false.
bool applyWordLength(Globals& g, Integer length) {
  g.SPIWordLength = length;
  if (static_cast<int>(g.WordToSend.size()) != length) g.resizeWordToSend(length);
  if (!changesConfiguredLength(g, length)) return false;
  g.ConfiguredSPIWordLength = length;
  g.SingleWordBits.assign(length + 1, 0);
  g.QuickCommandArray.recreate(length + 1, 2);
  g.QuickCommandArrayEmpty = 1;
  return true;
}

Integer messageLimitValue(const std::string& text, Integer logCapacity) {
  const double value = leadingNumber(text);
  // The negated test also sends NaN to 0; with a capacity of 100, 250 gives 100, -3 gives 0 and
  // 7.5 rounds to 8.
  if (!(value > 0)) return 0;
  if (value >= logCapacity) return logCapacity;
  return *roundToInteger(value);
}

std::vector<std::string> adapterExtraPinNames(const std::array<bool, 9>& checked) {
  std::vector<std::string> names;
  for (int i = 0; i < 9; ++i)
    if (checked[i]) names.push_back(i < 5 ? "Data " + std::to_string(i) : "Control " + std::to_string(i - 5));
  return names;
}

const SpiTypeNotes& spiTypeNotes(int type) {
  static constexpr const char* kValidRising = "DI and DO are valid on rising edge of CLK.";
  static constexpr const char* kValidFalling = "DI and DO are valid on falling edge of CLK.";
  static constexpr const char* kToggleRising = "DI and DO are toggled on rising edge of CLK.";
  static constexpr const char* kToggleFalling = "DI and DO are toggled on falling edge of CLK.";
  static constexpr const char* kRestLow = "CLK is low before and after transfer.";
  static constexpr const char* kRestHigh = "CLK is high before and after transfer.";
  static const std::array<SpiTypeNotes, 8> notes{{
      {kValidRising, kToggleFalling, kRestLow, false},
      {kValidFalling, kToggleRising, kRestLow, false},
      {kValidFalling, kToggleRising, kRestHigh, false},
      {kValidRising, kToggleFalling, kRestHigh, false},
      {kValidFalling, kToggleFalling, kRestLow, true},
      {kValidRising, kToggleRising, kRestLow, true},
      {kValidRising, kToggleRising, kRestHigh, true},
      {kValidFalling, kToggleFalling, kRestHigh, true},
  }};
  // Types outside 1..8 are clamped, so 0 gives type 1's notes and 12 gives type 8's; types 5 to 8
  // are the ones marked non-standard.
  return notes.at(std::clamp(type, 1, 8) - 1);
}

}  // namespace quillet
