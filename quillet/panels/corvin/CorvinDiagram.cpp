/*
 * Builds, runs and decodes the mode transitions of the "Diagram" tab. transitionSteps turns a
 * transition and the option boxes' checked and enabled states into a list of sends, failure checks
 * and secured writes. runTransition walks that list through a caller's send and failure test,
 * carrying each reply's low byte to the next secured write. decodeModeReply maps a mode read's
 * reply to a caption, a highlighted element and the transition lines to show. The tables give the
 * transition tips, the lines' end elements and each option box's caption and tip.
 */
#include "quillet/panels/corvin/CorvinDiagram.h"

#include "quillet/core/NumberText.h"
#include "quillet/panels/corvin/CorvinWord.h"

namespace quillet::corvin {

const std::array<const char*, kTransitions> kTransitionTips{
    "Normal Mode send each time Simple Wd (0x5A00) and other commands",
    "Enter in LP Vdd On Mode 0x5C80, after all WU were configurated",
    "Enter in LP Vdd Off Mode (Allow Vdd Off 0x5E01 then go in LP Vdd Off 0x5C60), after all WU were configurated",
    "WU by SPI from LP Vdd ON (0x5C10)",
    "If Mode is not Init = read/send the random word, then send/read the selected init word",
    "Enter in Flash Mode (by Secured SPI)",
    "Enter in Normal Request generating a Reset (by secured SPI)"};

// Each entry joins two diagram elements; decodeModeReply's line numbers index this table, so
// reordering it changes which lines a mode lights.
const std::array<DiagramLine, kDiagramLines> kDiagramLineJoins{{
    {DiagramElement::Init, DiagramElement::Normal},
    {DiagramElement::NormalRequest, DiagramElement::WakeUpByCsb},
    {DiagramElement::Normal, DiagramElement::Flash},
    {DiagramElement::Normal, DiagramElement::Reset},
    {DiagramElement::Flash, DiagramElement::Reset},
    {DiagramElement::Reset, DiagramElement::NormalRequest},
    {DiagramElement::Normal, DiagramElement::LowPowerPair},
    {DiagramElement::LowPowerPair, DiagramElement::NormalRequest},
    {DiagramElement::LowPowerVddOn, DiagramElement::WakeUpByCsb},
    {DiagramElement::Normal, DiagramElement::NormalRequest},
}};

// A box's index is its place here, and transitionSteps tests boxes by these indices: 0-4 the
// low-power wake-ups, 5-9 the Normal enables, 11-14 the init writes, 15 the regulator high read,
// 16 the flag reads before low power.
const std::array<DiagramBoxText, kDiagramBoxes> kDiagramBoxTexts{{
    {"CAN WU", "WU by CAN en 0x6080 or not 0x6000"},
    {"LIN0 WU", "WU by LIN0 en 0x6684 or not 0x6600"},
    {"LIN1 WU", "WU by LIN1 en 0x6884 or not 0x6800"},
    {"I/O WU", "WU by IOs En 0x6255 or not 0x6200"},
    {"Force WU (8s)",
     "Config timer FWU 0x580E or not, the LP command will be 0x5CC0 for Vdd On and 0x5C70 for Vdd Off"},
    {"CAN En", "CAN En (0x60C0) or CAN not En (0x6000)"},
    {"LIN0 En", "LIN0 En (0x66C4) or LIN0 not En (0x6600)"},
    {"LIN1 En", "LIN1 En (0x68C4) or LIN1 not En (0x6800)"},
    {"I/O HS", "All I/O High Side (0x62FF) or  I/O not En (0x6200)"},
    {"Vaux ON", "Read Vsup flag (0xDF80) and En Vaux (0x5E4F) or Not En Vaux (0x5E0F)"},
    {"Auto Mode reading", ""},
    {"Init Reg", "Init regulator, 0x4A04 (Vaux=5v) or default/previous"},
    {"Init Wdog", "Init WatchDog, 0x4C00 (Clear) or default/previous"},
    {"Init Lin I/O", "Init LIN & IO, 0x4E56 (Output) or default/previous"},
    {"Init MISC", "Init MISC, 0x5000 (Clear) or default/previous"},
    {"Read Reg High", "Read the Reg High flag (Vsup Batfail flag is clear)"},
    {"Read flags", "Read reg. flags (I/O CAN LIN) before LP mode"},
}};

// Only the auto mode reading box is set here; every other box keeps DiagramBoxes' default state.
DiagramBoxes designDiagramBoxes() {
  DiagramBoxes boxes{};
  boxes[kAutoModeBox].checked = false;
  return boxes;
}

namespace {

// Registers the transitions write.
constexpr std::uint8_t kTimer2 = 0x58, kMode = 0x5C, kRegulator = 0x5E, kCan = 0x60, kIo = 0x62, kLin0 = 0x66,
                       kLin1 = 0x68, kInitVreg = 0x4A, kInitWdog = 0x4C, kInitLinIo = 0x4E, kInitMisc = 0x50;
// The Special Mode register's secured entries: the mode in bits 6-7 (0
// reset to Normal Request, 1 Init, 2 Flash) above the offered word's
// inverse.
constexpr int kSecuredReset = 0, kSecuredInit = 64, kSecuredFlash = 128;
constexpr std::uint8_t kSpecialModeRead = 0x13;
// The flag reads taken before a low-power entry: I/O high, CAN, LIN 0 and
// LIN 1 low; and the regulator's high flags.
constexpr std::uint8_t kIoFlags = 0xE3, kCanFlags = 0xE1, kLin0Flags = 0xE7, kLin1Flags = 0xE9, kRegulatorFlags = 0xDF;

// Collects the steps of one transition through chained calls; it keeps a reference to the boxes,
// which must outlive it.
class Steps {
 public:
  explicit Steps(const DiagramBoxes& boxes) : boxes_(boxes) {}
  Steps& send(std::uint8_t command, int data) {
    steps_.push_back({DiagramStep::Kind::Send, command, data});
    return *this;
  }
  // `ticked` when box k is checked, else `clear`.
  Steps& choose(std::uint8_t command, int clear, int ticked, int box) {
    // For example, choose(kCan, 0x00, 0xC0, 5) sends 0x60 with 0xC0 when box 5 is checked and 0x00
    // otherwise.
    return send(command, checked(box) ? ticked : clear);
  }
  Steps& stopIfFailed() {
    steps_.push_back({DiagramStep::Kind::StopIfFailed, 0, 0});
    return *this;
  }
  // The secured write's data here is only the mode; runTransition adds the inverse of the read's
  // reply low byte when the step runs. The failure check between them means the write never
  // follows a failed read.
  Steps& securedEntry(int mode) {
    send(kSpecialModeRead, kReadLow).stopIfFailed();
    steps_.push_back({DiagramStep::Kind::SecuredWrite, kSpecialModeWrite, mode});
    return *this;
  }
  bool checked(int box) const { return boxes_[box].checked; }
  bool enabled(int box) const { return boxes_[box].enabled; }
  // Moves the list out, leaving the builder empty.
  std::vector<DiagramStep> take() { return std::move(steps_); }

 private:
  const DiagramBoxes& boxes_;
  std::vector<DiagramStep> steps_;
};

void flagReadsBeforeLowPower(Steps& s) {
  if (!s.checked(16)) return;
  s.send(kIoFlags, kReadHigh).send(kCanFlags, kReadLow).send(kLin0Flags, kReadLow).send(kLin1Flags, kReadLow);
}

}  // namespace

// Boxes 6, 7 and 9 and boxes 1 and 2 are skipped while disabled, so a device without that block
// gets no write for it. When initShown is true, the Init transition skips the secured entry but
// still tests for failure before its init writes.
std::vector<DiagramStep> transitionSteps(Transition t, const DiagramBoxes& boxes, bool initShown) {
  Steps s(boxes);
  switch (t) {
    case Transition::Normal:
      s.send(kSimpleWatchdog, 0x00).stopIfFailed();
      s.choose(kCan, 0x00, 0xC0, 5);
      if (s.enabled(6)) s.choose(kLin0, 0x00, 0xC4, 6);
      if (s.enabled(7)) s.choose(kLin1, 0x00, 0xC4, 7);
      s.choose(kIo, 0x00, 0xFF, 8);
      s.send(kRegulatorFlags, kReadHigh);
      if (s.enabled(9)) s.choose(kRegulator, 0x0F, 0x4F, 9);
      break;
    case Transition::LowPowerVddOn:
      flagReadsBeforeLowPower(s);
      s.choose(kCan, 0x00, 0x80, 0).stopIfFailed();
      if (s.enabled(1)) s.choose(kLin0, 0x00, 0x84, 1);
      if (s.enabled(2)) s.choose(kLin1, 0x00, 0x84, 2);
      s.choose(kIo, 0x00, 0x55, 3);
      // Box 4 both adds the timer write and picks the mode data, 0xC0 instead of 0x80.
      if (s.checked(4)) s.send(kTimer2, 0x0E);
      s.choose(kMode, 0x80, 0xC0, 4);
      break;
    case Transition::LowPowerVddOff:
      flagReadsBeforeLowPower(s);
      // The LIN wake-ups go out whatever the device options left of their boxes.
      s.choose(kCan, 0x00, 0x80, 0).stopIfFailed();
      s.choose(kLin0, 0x00, 0x84, 1).choose(kLin1, 0x00, 0x84, 2);
      s.choose(kIo, 0x00, 0x55, 3);
      if (s.checked(4)) s.send(kTimer2, 0x0E);
      // The regulator write goes out before the mode write, whatever the boxes say; box 4 then
      // picks mode data 0x70 instead of 0x60.
      s.send(kRegulator, 0x01).choose(kMode, 0x60, 0x70, 4);
      break;
    case Transition::WakeUpByCsb: s.send(kMode, 0x10); break;
    case Transition::Init:
      if (!initShown) s.securedEntry(kSecuredInit);
      s.stopIfFailed();
      if (s.checked(11)) s.send(kInitVreg, 0x04);
      if (s.checked(12)) s.send(kInitWdog, 0x00);
      if (s.checked(13)) s.send(kInitLinIo, 0x56);
      if (s.checked(14)) s.send(kInitMisc, 0x00);
      if (s.checked(15)) s.send(kRegulatorFlags, kReadHigh);
      break;
    case Transition::Flash: s.securedEntry(kSecuredFlash); break;
    case Transition::Reset: s.securedEntry(kSecuredReset); break;
  }
  return s.take();
}

// The run ends when failed() reports a failure at a StopIfFailed step, or when send returns no
// reply. A failure check leaves replyLow unchanged. Example: a Reset entry whose read returns low
// byte 0x3A (58) writes 0 + (255 - 58) = 197.
void runTransition(const std::vector<DiagramStep>& steps,
                   const std::function<std::optional<std::uint8_t>(std::uint8_t, int)>& send,
                   const std::function<bool()>& failed) {
  std::uint8_t replyLow = 0;
  for (const DiagramStep& step : steps) {
    std::optional<std::uint8_t> reply;
    switch (step.kind) {
      case DiagramStep::Kind::StopIfFailed:
        if (failed()) return;
        continue;
      case DiagramStep::Kind::Send: reply = send(step.command, step.data); break;
      case DiagramStep::Kind::SecuredWrite: reply = send(step.command, step.data + (255 - replyLow)); break;
    }
    if (!reply) return;
    replyLow = *reply;
  }
}

ModeDisplay decodeModeReply(std::uint8_t high, std::uint8_t low) {
  ModeDisplay d;
  d.caption = hexText(high) + "  " + hexText(low);
  const auto shows = [&d](const char* caption, DiagramElement element, std::vector<int> lines) {
    d.caption = caption;
    d.highlighted = element;
    d.lines = std::move(lines);
  };
  if (low == 27 || low == 26)
    shows("Normal Mode", DiagramElement::Normal, {0, 2, 3, 5, 6});
  else if (low == 3)
    shows("Initialization Mode", DiagramElement::Init, {0});
  else if (low == 11)
    shows("Flash Mode", DiagramElement::Flash, {4, 5});
  else if (low == 0)
    shows("Low Power Vdd Off         (or no SPI)", DiagramElement::LowPowerVddOff, {7});
  else if (low == 19)
    shows("Normal Request", DiagramElement::NormalRequest, {9});
  else if (low >= 28)
    shows("Low Power Vdd On", DiagramElement::LowPowerVddOn, {1, 7, 8});
  return d;
}

}  // namespace quillet::corvin
