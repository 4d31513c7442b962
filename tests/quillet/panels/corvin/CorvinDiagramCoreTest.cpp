// The Corvin core of the mode diagram and the device options: the words of
// each transition for the boxes as they stand, where USBFailed ends them,
// the mode poll's decode, and what each device option enables and names.
#include <gtest/gtest.h>

#include "quillet/panels/corvin/CorvinDiagram.h"
#include "quillet/panels/corvin/CorvinVariants.h"

namespace quillet::corvin {
namespace {

// One word as a run of steps hands it out: the command byte and its data. The data is an int, so a
// secured sum past 255, such as 277, is compared as it is handed on rather than cut to eight bits.
// The defaulted == lets EXPECT_EQ compare whole Words vectors.
struct Sent {
  int command, data;
  bool operator==(const Sent&) const = default;
};
// Prints a word in hex for failure messages, then switches the stream back to decimal so the
// message text after it is not affected.
std::ostream& operator<<(std::ostream& out, const Sent& s) {
  return out << std::hex << "(" << s.command << "," << s.data << ")" << std::dec;
}
using Words = std::vector<Sent>;

// Runs a transition against a device whose Special Mode read offers
// `random` in its reply's low byte; USBFailed becomes set once `failAfter`
// words have gone (never for -1); word number `missingAt` (from 1) fails
// to go out (never for 0).
Words run(Transition t, const DiagramBoxes& boxes, bool initShown = false, int random = 0x2A, int failAfter = -1,
          int missingAt = 0) {
  Words sent;
  // runTransition takes the steps built from the transition, the boxes and initShown, a send
  // callback that returns the reply or nothing, and a check of USBFailed.
  runTransition(
      transitionSteps(t, boxes, initShown),
      [&](std::uint8_t command, int data) -> std::optional<std::uint8_t> {
        // Every word is recorded before its reply is decided, so a word that fails to go out still
        // ends the list as its last entry.
        sent.push_back({command, data});
        // The count already includes this word, so missingAt 1 fails the first word. missingAt 0
        // never matches, since the size is at least 1 here.
        if (static_cast<int>(sent.size()) == missingAt) return std::nullopt;
        // Only command 0x13 offers `random`; every other word answers 0x55, which the expected
        // data shows unchanged for word 0x62 in the low-power transitions.
        return command == 0x13 ? static_cast<std::uint8_t>(random) : 0x55;
      },
      [&] { return failAfter >= 0 && static_cast<int>(sent.size()) >= failAfter; });
  return sent;
}

// The boxes after "CorvinA": its LIN and Vaux boxes disabled and cleared.
DiagramBoxes corvinABoxes() {
  DiagramBoxes boxes = designDiagramBoxes();
  // Boxes 1, 2, 6, 7 and 9 are both disabled and unticked, as the CorvinA device option leaves
  // them.
  for (int box : {1, 2, 6, 7, 9}) boxes[box] = {false, false};
  return boxes;
}

// The four words both low-power transitions send first with the design boxes. With every box
// cleared they are not sent at all, as the cleared-boxes test shows.
const Words kFlagsBeforeLowPower{{0xE3, 0x80}, {0xE1, 0x00}, {0xE7, 0x00}, {0xE9, 0x00}};

// Takes its left side by value, so the shared constant is never changed by appending to it.
Words operator+(Words a, const Words& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(CorvinDiagram, TheSevenTransitionsInTheDesignStateAndForCorvinA) {
  const DiagramBoxes design = designDiagramBoxes();
  const DiagramBoxes corvinA = corvinABoxes();
  // The secured writes: 64, 128 or 0 plus 255 - 0x2A; the sum as handed on.
  struct Case {
    Transition t;
    const DiagramBoxes* boxes;
    // The whole expected sequence of words. For Init, Flash and Reset the read offers 0x2A, so 255
    // - 42 = 213, and the secured write carries 277, 341 or 213.
    Words words;
  } cases[] = {
      {Transition::Normal,
       &design,
       {{0x5A, 0x00}, {0x60, 0xC0}, {0x66, 0xC4}, {0x68, 0xC4}, {0x62, 0xFF}, {0xDF, 0x80}, {0x5E, 0x4F}}},
      {Transition::LowPowerVddOn, &design,
       kFlagsBeforeLowPower +
           Words{{0x60, 0x80}, {0x66, 0x84}, {0x68, 0x84}, {0x62, 0x55}, {0x58, 0x0E}, {0x5C, 0xC0}}},
      {Transition::LowPowerVddOff, &design,
       kFlagsBeforeLowPower +
           Words{{0x60, 0x80}, {0x66, 0x84}, {0x68, 0x84}, {0x62, 0x55}, {0x58, 0x0E}, {0x5E, 0x01}, {0x5C, 0x70}}},
      {Transition::WakeUpByCsb, &design, {{0x5C, 0x10}}},
      {Transition::Init,
       &design,
       {{0x13, 0x00}, {0x52, 277}, {0x4A, 0x04}, {0x4C, 0x00}, {0x4E, 0x56}, {0x50, 0x00}, {0xDF, 0x80}}},
      {Transition::Flash, &design, {{0x13, 0x00}, {0x52, 341}}},
      {Transition::Reset, &design, {{0x13, 0x00}, {0x52, 213}}},

      {Transition::Normal, &corvinA, {{0x5A, 0x00}, {0x60, 0xC0}, {0x62, 0xFF}, {0xDF, 0x80}}},
      {Transition::LowPowerVddOn, &corvinA,
       kFlagsBeforeLowPower + Words{{0x60, 0x80}, {0x62, 0x55}, {0x58, 0x0E}, {0x5C, 0xC0}}},
      // Low Power Vdd OFF sends the LIN wake-ups whatever their boxes' state: cleared, so 0x00.
      {Transition::LowPowerVddOff, &corvinA,
       kFlagsBeforeLowPower +
           Words{{0x60, 0x80}, {0x66, 0x00}, {0x68, 0x00}, {0x62, 0x55}, {0x58, 0x0E}, {0x5E, 0x01}, {0x5C, 0x70}}},
      {Transition::WakeUpByCsb, &corvinA, {{0x5C, 0x10}}},
      {Transition::Init,
       &corvinA,
       {{0x13, 0x00}, {0x52, 277}, {0x4A, 0x04}, {0x4C, 0x00}, {0x4E, 0x56}, {0x50, 0x00}, {0xDF, 0x80}}},
      {Transition::Flash, &corvinA, {{0x13, 0x00}, {0x52, 341}}},
      {Transition::Reset, &corvinA, {{0x13, 0x00}, {0x52, 213}}},
  };
  // The failure message names the transition by number and tells which box set was used.
  for (const Case& c : cases)
    EXPECT_EQ(run(c.t, *c.boxes), c.words) << static_cast<int>(c.t) << (c.boxes == &design ? " design" : " CorvinA");
}

TEST(CorvinDiagram, ClearedBoxesChooseTheOtherDataAndLeaveOutTheOptionalWords) {
  DiagramBoxes none = designDiagramBoxes();
  // Only `checked` is cleared and every box stays enabled. Normal then still sends 0x66 and 0x68,
  // but with 0x00, and 0x5E carries 0x0F instead of 0x4F.
  for (DiagramBox& b : none) b.checked = false;
  EXPECT_EQ(run(Transition::Normal, none),
            (Words{{0x5A, 0x00}, {0x60, 0x00}, {0x66, 0x00}, {0x68, 0x00}, {0x62, 0x00}, {0xDF, 0x80}, {0x5E, 0x0F}}));
  EXPECT_EQ(run(Transition::LowPowerVddOn, none),
            (Words{{0x60, 0x00}, {0x66, 0x00}, {0x68, 0x00}, {0x62, 0x00}, {0x5C, 0x80}}));
  EXPECT_EQ(run(Transition::LowPowerVddOff, none),
            (Words{{0x60, 0x00}, {0x66, 0x00}, {0x68, 0x00}, {0x62, 0x00}, {0x5E, 0x01}, {0x5C, 0x60}}));
  EXPECT_EQ(run(Transition::Init, none), (Words{{0x13, 0x00}, {0x52, 277}}));
  // Disabled but ticked: Normal mode leaves out the LIN and Vaux words all the same.
  DiagramBoxes disabled = designDiagramBoxes();
  // Boxes 6, 7 and 9 stay ticked but are disabled. This is enough to drop words 0x66, 0x68 and
  // 0x5E, giving the same four words as CorvinA.
  for (int box : {6, 7, 9}) disabled[box].enabled = false;
  EXPECT_EQ(run(Transition::Normal, disabled), (Words{{0x5A, 0x00}, {0x60, 0xC0}, {0x62, 0xFF}, {0xDF, 0x80}}));
}

TEST(CorvinDiagram, InitShownAsTheCurrentModeSendsOnlyTheInitWords) {
  const DiagramBoxes design = designDiagramBoxes();
  EXPECT_EQ(run(Transition::Init, design, true),
            (Words{{0x4A, 0x04}, {0x4C, 0x00}, {0x4E, 0x56}, {0x50, 0x00}, {0xDF, 0x80}}));
  // The secured sums past 255 for small offered words (the word carries the low eight bits).
  struct {
    Transition t;
    int random, data;
  } sums[] = {{Transition::Init, 0x00, 319},  {Transition::Init, 0x3F, 256},  {Transition::Init, 0x40, 255},
              {Transition::Flash, 0x7F, 256}, {Transition::Flash, 0xFF, 128}, {Transition::Reset, 0x00, 255},
              {Transition::Reset, 0xFF, 0}};
  // Element [1] is the secured write after the 0x13 read. For example, Init with 0x3F gives 64 +
  // 255 - 63 = 256, Flash with 0xFF gives 128 + 0 = 128, and Reset with 0xFF gives 0.
  for (const auto& s : sums) EXPECT_EQ(run(s.t, design, false, s.random)[1], (Sent{0x52, s.data})) << s.random;
}

TEST(CorvinDiagram, UsbFailedEndsATransitionOnlyWhereItIsTested) {
  const DiagramBoxes design = designDiagramBoxes();
  // failAfter 0 means USBFailed is already set before the first word. The cases show where each
  // transition looks at it: after the first word of Normal, after the CAN word 0x60 of the
  // low-power transitions, and before any word when Init is shown.
  struct Case {
    Transition t;
    bool initShown;
    int failAfter;
    Words words;
  } cases[] = {
      {Transition::Normal, false, 1, {{0x5A, 0x00}}},
      // Set later, it is not looked at again.
      {Transition::Normal,
       false,
       2,
       {{0x5A, 0x00}, {0x60, 0xC0}, {0x66, 0xC4}, {0x68, 0xC4}, {0x62, 0xFF}, {0xDF, 0x80}, {0x5E, 0x4F}}},
      // The flag reads go out; the CAN word is the last.
      {Transition::LowPowerVddOn, false, 0, kFlagsBeforeLowPower + Words{{0x60, 0x80}}},
      {Transition::LowPowerVddOff, false, 0, kFlagsBeforeLowPower + Words{{0x60, 0x80}}},
      {Transition::WakeUpByCsb, false, 0, {{0x5C, 0x10}}},
      {Transition::Init, false, 1, {{0x13, 0x00}}},
      {Transition::Init, false, 2, {{0x13, 0x00}, {0x52, 277}}},
      {Transition::Init, true, 0, {}},
      {Transition::Flash, false, 1, {{0x13, 0x00}}},
      {Transition::Reset, false, 1, {{0x13, 0x00}}},
  };
  // Every run uses the design boxes and an offered word of 0x2A.
  for (const Case& c : cases)
    EXPECT_EQ(run(c.t, design, c.initShown, 0x2A, c.failAfter), c.words)
        << static_cast<int>(c.t) << " failing after " << c.failAfter;
}

TEST(CorvinDiagram, AWordThatFailsEndsATransitionAtOnce) {
  const DiagramBoxes design = designDiagramBoxes();
  struct Case {
    Transition t;
    int missingAt;
    Words words;
  } cases[] = {
      {Transition::Normal, 1, {{0x5A, 0x00}}},
      {Transition::Normal, 3, {{0x5A, 0x00}, {0x60, 0xC0}, {0x66, 0xC4}}},
      {Transition::LowPowerVddOn, 1, {{0xE3, 0x80}}},
      // The secured write is never built from a read that did not happen.
      {Transition::Init, 1, {{0x13, 0x00}}},
      {Transition::Flash, 1, {{0x13, 0x00}}},
      {Transition::Reset, 2, {{0x13, 0x00}, {0x52, 213}}},
  };
  // Each run stops at the word that got no reply, and that word is still listed. For Reset at word
  // 2, nothing was due after the secured write anyway.
  for (const Case& c : cases)
    EXPECT_EQ(run(c.t, design, false, 0x2A, -1, c.missingAt), c.words)
        << static_cast<int>(c.t) << " failing at word " << c.missingAt;
}

// The reply's high and low bytes are decoded into a caption, an element to highlight and the lines
// to show.
TEST(CorvinDiagram, TheModePollNamesHighlightsAndShowsTheLinesOfTheMode) {
  using E = DiagramElement;
  struct Case {
    std::uint8_t high, low;
    ModeDisplay shown;
  } cases[] = {
      {0x00, 27, {"Normal Mode", E::Normal, {0, 2, 3, 5, 6}}},
      {0x80, 26, {"Normal Mode", E::Normal, {0, 2, 3, 5, 6}}},
      {0x00, 3, {"Initialization Mode", E::Init, {0}}},
      {0x00, 11, {"Flash Mode", E::Flash, {4, 5}}},
      {0x00, 0, {"Low Power Vdd Off         (or no SPI)", E::LowPowerVddOff, {7}}},
      {0x00, 19, {"Normal Request", E::NormalRequest, {9}}},
      {0x00, 28, {"Low Power Vdd On", E::LowPowerVddOn, {1, 7, 8}}},
      {0x12, 255, {"Low Power Vdd On", E::LowPowerVddOn, {1, 7, 8}}},
      {0x80, 5, {"80  5", E::None, {}}},
      {0x00, 1, {"0  1", E::None, {}}},
      {0xA5, 25, {"A5  19", E::None, {}}},
      {0x0F, 20, {"F  14", E::None, {}}},
      {0x00, 12, {"0  C", E::None, {}}},
  };
  // A pair that matches no mode gives its two bytes in upper-case hex, without padding and two
  // spaces apart, with no element and no lines: 0xA5 and 25 give "A5  19".
  for (const Case& c : cases) EXPECT_EQ(decodeModeReply(c.high, c.low), c.shown) << int(c.low);
}

// Each row has one letter per device, in the order of `devices`: E means the group is enabled and
// D means it is disabled.
TEST(CorvinVariants, EachDeviceEnablesItsGroupsAndNamesItsCells) {
  // Devices in the options' order: CorvinCD, CorvinCS, CorvinB, CorvinA, CorvinAD, CorvinAS.
  const Variant devices[] = {Variant::CorvinCD, Variant::CorvinCS, Variant::CorvinB,
                             Variant::CorvinA,  Variant::CorvinAD, Variant::CorvinAS};
  struct {
    VariantGroup group;
    const char* row;
  } groups[] = {{VariantGroup::Mux, "EEEDEE"},
                {VariantGroup::VddBallast, "EEEDEE"},
                {VariantGroup::MuxFrame, "EEEEEE"},
                {VariantGroup::Vaux, "EEEDDD"},
                {VariantGroup::Io1And2, "EEEDDD"},
                {VariantGroup::Io3, "EEEDDE"},
                {VariantGroup::Lin1Interface, "EEDDEE"},
                {VariantGroup::Lin2Interface, "EDDDED"},
                {VariantGroup::InitLinCells01, "EEEEEE"},
                {VariantGroup::InitLinCell2, "EEDDDE"},
                {VariantGroup::InitLinCell4, "EDDDEE"},
                {VariantGroup::InitLinCell7, "EDDDDD"}};
  for (const auto& g : groups)
    for (int d = 0; d < 6; ++d)
      EXPECT_EQ(groupEnabled(g.group, devices[d]), g.row[d] == 'E') << static_cast<int>(g.group) << " device " << d;

  // Captions differ by device even in letter case: "state" for CorvinCD, "State" for CorvinAS, and
  // "-" for CorvinAD.
  EXPECT_EQ(variantCaption(VariantCaption::IoHigh6, Variant::CorvinCD), std::string("I/O 3 state"));
  EXPECT_EQ(variantCaption(VariantCaption::IoHigh6, Variant::CorvinAS), std::string("I/O 3 State"));
  EXPECT_EQ(variantCaption(VariantCaption::IoHigh6, Variant::CorvinAD), std::string("-"));
  EXPECT_EQ(variantCaption(VariantCaption::Regulator1, Variant::CorvinAD), std::string("PNP on Auto"));
  EXPECT_EQ(variantCaption(VariantCaption::Regulator6, Variant::CorvinAD), std::string("-"));
  EXPECT_EQ(variantCaption(VariantCaption::IoFlagHigh7, Variant::CorvinB), std::string("I/O_1_3 INT_WU"));
  // CorvinA names none of the cells: every caption in kVariantCaptions is "-" for it.
  for (VariantCaption cell : kVariantCaptions)
    EXPECT_EQ(variantCaption(cell, Variant::CorvinA), std::string("-")) << static_cast<int>(cell);

  // Only the auto-detecting devices set the low-voltage LIN boxes.
  for (Variant v : {Variant::CorvinCD, Variant::CorvinCS, Variant::CorvinB, Variant::CorvinA})
    for (int box : {2, 3}) EXPECT_EQ(lowVoltageLinBoxEnabled(box, v), std::nullopt);
  // CorvinAD gives true for both boxes, while CorvinAS gives true for box 2 and false for box 3.
  EXPECT_EQ(lowVoltageLinBoxEnabled(2, Variant::CorvinAD), true);
  EXPECT_EQ(lowVoltageLinBoxEnabled(3, Variant::CorvinAD), true);
  EXPECT_EQ(lowVoltageLinBoxEnabled(2, Variant::CorvinAS), true);
  EXPECT_EQ(lowVoltageLinBoxEnabled(3, Variant::CorvinAS), false);
}

}  // namespace
}  // namespace quillet::corvin
