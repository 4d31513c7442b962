#pragma once
// The Corvin panel's mode diagram as data: the seven transition buttons and
// the words each sends, chosen by the seventeen option boxes beside them;
// the mode poll's decode of the mode word (its caption, the element it
// highlights and the transition lines it shows); the lines that join the
// diagram's elements; and the captions and tips of every button and box.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillet::corvin {

// ---------------------------------------------------------------- elements

// The transition buttons Send_pre_prog(0-6).
enum class Transition { Normal, LowPowerVddOn, LowPowerVddOff, WakeUpByCsb, Init, Flash, Reset };
inline constexpr int kTransitions = 7;
inline constexpr std::array<const char*, kTransitions> kTransitionCaptions{
    "Normal mode", "Low Power Vdd ON", "Low Power Vdd OFF", "WU by CSb", "Init Mode", "Flash", "Reset"};
extern const std::array<const char*, kTransitions> kTransitionTips;

// What a line joins and what the poll highlights: a button, the "Normal
// Request" box (read_pre_prog(1)) or, for lines, the low-power pair.
enum class DiagramElement {
  Normal,
  LowPowerVddOn,
  LowPowerVddOff,
  WakeUpByCsb,
  Init,
  Flash,
  Reset,
  NormalRequest,
  LowPowerPair,
  None
};
inline constexpr DiagramElement elementOf(Transition t) { return static_cast<DiagramElement>(t); }

// The transition lines lin_pre(0-9).
inline constexpr int kDiagramLines = 10;
struct DiagramLine {
  DiagramElement from, to;
};
extern const std::array<DiagramLine, kDiagramLines> kDiagramLineJoins;

// ---------------------------------------------------------------- option boxes

// pre_prog_box(0-16); box 10 switches the mode poll and is no part of any
// transition.
inline constexpr int kDiagramBoxes = 17;
inline constexpr int kAutoModeBox = 10;
struct DiagramBoxText {
  const char* caption;
  const char* tip;  // empty: none
};
extern const std::array<DiagramBoxText, kDiagramBoxes> kDiagramBoxTexts;

// What the transitions read of a box: whether it is ticked and whether the
// device options left it enabled.
struct DiagramBox {
  bool checked = true;
  bool enabled = true;
};
using DiagramBoxes = std::array<DiagramBox, kDiagramBoxes>;
// At start every box is ticked but "Auto Mode reading", and all are enabled.
DiagramBoxes designDiagramBoxes();

// ---------------------------------------------------------------- transitions

// One step of a transition: a word, the secured write of the Special Mode
// register whose data is `data` + (255 - R) with R the reply low byte of
// the read before it (the sum may pass 255: the word carries its low eight
// bits), or the end of the transition when USBFailed is set.
struct DiagramStep {
  enum class Kind { Send, SecuredWrite, StopIfFailed };
  Kind kind = Kind::Send;
  std::uint8_t command = 0;
  int data = 0;
  bool operator==(const DiagramStep&) const = default;
};

// The steps of a transition for the boxes as they stand. `initShown` tells
// whether the poll last highlighted "Init Mode": Init then skips its
// secured entry and sends only the chosen init words.
std::vector<DiagramStep> transitionSteps(Transition t, const DiagramBoxes& boxes, bool initShown);

// Runs the steps: `send` exchanges one word (command, data as the step
// gives it) and answers the reply's low byte, or nothing when the
// transition ends there (the word failed and said so); `failed` tells whether
// USBFailed is set.
void runTransition(const std::vector<DiagramStep>& steps,
                   const std::function<std::optional<std::uint8_t>(std::uint8_t, int)>& send,
                   const std::function<bool()>& failed);

// ---------------------------------------------------------------- mode poll

// The mode word, read every 250 ms while "Auto Mode reading" is ticked.
inline constexpr std::uint8_t kModeReadCommand = 0xDD;
inline constexpr std::uint8_t kModeReadData = 0x80;

// What one poll shows: the caption of read_pre_prog(0), the element drawn
// in the highlight colour and the lines shown, in rising order.
struct ModeDisplay {
  std::string caption;
  DiagramElement highlighted = DiagramElement::None;
  std::vector<int> lines;
  bool operator==(const ModeDisplay&) const = default;
};
// The reply's low byte names the mode; a code that names none leaves the
// two reply bytes in hex ("80  5"), nothing highlighted and no line.
ModeDisplay decodeModeReply(std::uint8_t high, std::uint8_t low);

}  // namespace quillet::corvin
