#pragma once
// Program-wide state: one instance per running program, shared by every
// window. Member names are the ones the whole code base uses for these
// values; Main sets the start values again in its own order.
#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace quillet {

using Integer = std::int16_t;

// One row of DataPortPins / ControlPortPins: the signal's name and the
// register bit level (PinHigh or PinLow). A cell never written counts as 0.
struct PortPin {
  std::string name;
  Integer level = 0;
};

// A quick-command table cell: empty, a number (a bit) or a text (the name).
using QuickCell = std::variant<std::monostate, Integer, std::string>;

// A table indexed (0..rows-1, 0..cols-1) like the two-dimensional array it
// stands for; a fresh table is all empty.
class QuickTable {
 public:
  void recreate(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    cells_.assign(static_cast<size_t>(rows) * cols, {});
  }
  // One more column at the end, empty; the cells already there stay.
  void addColumn() {
    ++cols_;
    cells_.resize(static_cast<size_t>(rows_) * cols_);
  }
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  QuickCell& at(int r, int c) { return cells_.at(static_cast<size_t>(c) * rows_ + r); }
  const QuickCell& at(int r, int c) const { return cells_.at(static_cast<size_t>(c) * rows_ + r); }

 private:
  int rows_ = 0, cols_ = 0;
  std::vector<QuickCell> cells_;
};

struct Globals {
  // Constants, fixed at start.
  Integer FlagOn = 1, FlagOff = 0;
  Integer PinHigh = 1, PinLow = 0;

  Integer BuildNumber = 0;

  // The word: element i is bit i. WordToSend always has exactly
  // SPIWordLength elements (see resizeWordToSend).
  std::vector<Integer> WordToSend;
  std::vector<Integer> WordReceived;
  std::vector<Integer> StatusSamples;
  Integer SPIWordLength = 32;
  Integer ConfiguredSPIWordLength = 0;
  Integer SPIType = 1;
  Integer ConfiguredSPIType = 1;
  Integer SelectedSPITypeTab = 1;
  Integer SelectedConfigTab = 1;
  Integer SPIBaudCode = 64;
  Integer MaxHexWordLength = 160;
  Integer MSBFirst = 0;

  // One-shot requests consumed by the next frame.
  bool FirmwareUpdateRequest = false;
  bool TriggerNextFrame = false;

  // Transports.
  bool ParallelPortFound = false;
  bool USBConnected = false;
  bool USBFailed = false;
  bool USBAckReceived = false;
  std::array<Integer, 4> LPTAddress{};
  Integer LPTBaseAddress = 0;
  Integer CSpinBit = 0, DIpinBit = 0, CLKpinBit = 0, DOpinBit = 0;
  Integer CSActiveLevel = 0, CSIdleLevel = 0, DIOneLevel = 0, DIZeroLevel = 0;
  Integer CLKHighLevel = 0, CLKLowLevel = 0, DOOneLevel = 0, DOZeroLevel = 0;
  std::array<PortPin, 8> DataPortPins{};
  std::array<PortPin, 4> ControlPortPins{};
  // The adapter's extra output pins: Data0-4 and Control0-2 in the first
  // byte, Control3 in bit 0 of the second; SetNowState puts the SetNow bit
  // into transfer frames after a pin change.
  std::array<std::uint8_t, 2> ExtraPinBits{};
  Integer SetNowState = 0;

  // Files and configuration.
  std::string ConfigFileName;
  std::string LogFileName;
  Integer ConfigChanged = 0;
  std::string PartName;  // the part name of the last apply over a transport
  bool OpenFromCommandLine = false;
  Integer StartingUp = 0;

  // Single-word tab and quick commands.
  std::vector<Integer> SingleWordBits;
  QuickTable QuickCommandArray;
  Integer QuickCommandArrayEmpty = 1;
  Integer HexMode = 0;

  // Session log policy.
  Integer LogCapacity = 20000;
  Integer EnableLog = 1;
  Integer MessageLimit = 5;
  // Counts up to MessageLimit + 1 in a continuous run; 32 bits, so no limit
  // a configuration file gives can make it wrap.
  std::int32_t ContinuousCount = 1;
  Integer ContinuousLogOn = 1;

  // Tabs.
  Integer ActiveMainTab = 0, LogPinsTabIndex = 0, LogPinsNowTabIndex = 0;

  // Device panels.
  std::uint8_t StrandPanelOpen = 0;
  std::uint8_t CorvinCPanelOpen = 0;
  std::uint8_t HalderPanelActive = 0;
  std::uint8_t PelmarCPanelOpen = 0;
  std::uint8_t PelmarCStopWD = 0;
  Integer StrandDataBits = 0;

  // Watchdog and sequence requests for the adapter senders.
  bool WatchdogStartRequest = false;
  bool WatchdogCurrentOn = false;
  bool SeqWatchdogRequest = false;
  Integer SeqWatchdogMode = 0;
  Integer SeqWatchdogPeriodCode = 0;
  bool IntDetected = false;
  bool RstDetected = false;
  // Byte 3 of the last reply kept by read_rstint or the Tessel tab.
  std::uint8_t PspiReply = 0;

  // A panel closing gives back the configured word length and SPI type,
  // with a fresh word of that length.
  void restoreConfiguredWord() {
    SPIWordLength = ConfiguredSPIWordLength;
    resizeWordToSend(SPIWordLength);
    SPIType = ConfiguredSPIType;
  }
  // Re-creates WordToSend with `length` elements, all 0.
  void resizeWordToSend(int length) { WordToSend.assign(length < 0 ? 0 : length, 0); }
  // Element i of a word, 0 when the word has no such element.
  static Integer bitAt(const std::vector<Integer>& word, int i) {
    return i >= 0 && i < static_cast<int>(word.size()) ? word[i] : 0;
  }
};

}  // namespace quillet
