// The Corvin panel's "Diagram" tab against the simulated device: the
// transition buttons' words and the modes they lead to, the mode poll's
// caption, highlight and lines, what the boxes and the tab change do to it,
// and that neither poll nor transition ever runs inside the other's box.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include "tests/quillet/panels/corvin/CorvinFixture.h"

using quillet::CorvinC;
using quillet::corvin::DiagramElement;
using sim::CorvinDevice;
using testing_support::CorvinFixture;
using testing_support::CorvinWord;
using Words = std::vector<CorvinWord>;
using Mode = CorvinDevice::Mode;

namespace {

// The colour a diagram element takes while it is the mode read; highlighted() compares each
// element against it.
constexpr std::uint32_t kCurrentMode = 0xC0C000;
// The pre_prog_box that switches the mode poll on and off.
constexpr int kAutoModeBox = 10;
// The same four words the core test expects before the low-power transitions.
const Words kFlagsBeforeLowPower{{0xE3, 0x80}, {0xE1, 0x00}, {0xE7, 0x00}, {0xE9, 0x00}};

Words operator+(Words a, const Words& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

class CorvinDiagram : public CorvinFixture {
 protected:
  // Every test starts with index 2 of the outer tab widget current, which the tab test leaves and
  // comes back to.
  void SetUp() override {
    CorvinFixture::SetUp();
    w = &panel();
    w->tab_CorvinC[0]->setCurrentIndex(2);
  }
  // The elements highlighted and the lines shown.
  std::vector<DiagramElement> highlighted() const {
    std::vector<DiagramElement> out;
    for (int e = 0; e <= static_cast<int>(DiagramElement::NormalRequest); ++e)
      if (w->diagramColour(static_cast<DiagramElement>(e)) == kCurrentMode)
        out.push_back(static_cast<DiagramElement>(e));
    return out;
  }
  std::vector<int> lines() const {
    std::vector<int> out;
    for (int line = 0; line < 10; ++line)
      if (w->lineShown(line)) out.push_back(line);
    return out;
  }
  // Ticks the auto box, then calls the timer's slot directly, so one tick runs at once without
  // waiting for the interval.
  void poll() {
    w->pre_prog_box[kAutoModeBox]->setChecked(true);
    w->timer_auto_pre_Timer();
  }

  CorvinC* w = nullptr;
};

TEST_F(CorvinDiagram, EachButtonSendsItsTransitionAndTheDeviceFollows) {
  // From Normal mode the Special Mode read offers 0xC0 + 0x2A: the secured
  // writes carry the inverse 0x15 below the mode bits.
  struct Case {
    int button;
    Mode from, to;
    Words words;
  } cases[] = {
      {0,
       Mode::Init,
       Mode::Normal,
       {{0x5A, 0x00}, {0x60, 0xC0}, {0x66, 0xC4}, {0x68, 0xC4}, {0x62, 0xFF}, {0xDF, 0x80}, {0x5E, 0x4F}}},
      {1, Mode::Normal, Mode::LowPowerVddOn,
       kFlagsBeforeLowPower +
           Words{{0x60, 0x80}, {0x66, 0x84}, {0x68, 0x84}, {0x62, 0x55}, {0x58, 0x0E}, {0x5C, 0xC0}}},
      {2, Mode::Normal, Mode::LowPowerVddOff,
       kFlagsBeforeLowPower +
           Words{{0x60, 0x80}, {0x66, 0x84}, {0x68, 0x84}, {0x62, 0x55}, {0x58, 0x0E}, {0x5E, 0x01}, {0x5C, 0x70}}},
      {3, Mode::LowPowerVddOn, Mode::NormalRequest, {{0x5C, 0x10}}},
      {3, Mode::LowPowerVddOff, Mode::NormalRequest, {{0x5C, 0x10}}},
      {4,
       Mode::Normal,
       Mode::Init,
       {{0x13, 0x00}, {0x52, 0x55}, {0x4A, 0x04}, {0x4C, 0x00}, {0x4E, 0x56}, {0x50, 0x00}, {0xDF, 0x80}}},
      {5, Mode::Normal, Mode::Flash, {{0x13, 0x00}, {0x52, 0x95}}},
      {6, Mode::Normal, Mode::NormalRequest, {{0x13, 0x00}, {0x52, 0x15}}},
  };
  // From Normal the read offers 0xC0 + 0x2A = 0xEA, so the sum is 255 - 234 = 21 below the mode
  // bits: 0x55 for Init, 0x95 for Flash and 0x15 for Reset. The words are compared with their data
  // cut to eight bits.
  for (const Case& c : cases) {
    device->mode = c.from;
    device->randomWords = {0x2A};
    // mark() makes words() return only what this click sent.
    mark();
    w->Send_pre_prog[c.button]->click();
    EXPECT_EQ(words(), c.words) << w->Send_pre_prog[c.button]->text().toStdString();
    EXPECT_EQ(device->mode, c.to) << w->Send_pre_prog[c.button]->text().toStdString();
  }
  // The simulated device counted no bad secured write over all the clicks.
  EXPECT_EQ(device->securedWriteErrors, 0);
  EXPECT_TRUE(dialogs.nothingShown());
}

TEST_F(CorvinDiagram, TheSecuredWriteCarriesTheLowEightBitsOfItsSum) {
  // In Init mode the read offers 0x2A alone: 64 + 255 - 42 = 277.
  for (int box = 11; box <= 15; ++box) w->pre_prog_box[box]->setChecked(false);
  device->randomWords = {0x2A};
  w->Send_pre_prog[4]->click();
  EXPECT_EQ(words(), (Words{{0x13, 0x00}, {0x52, 0x15}}));
  EXPECT_EQ(w->Label_Liste[2]->text(), "Sent : 52 - 15");
  EXPECT_EQ(w->Data_Byte, 277) << "the sum is handed on as it is";
}

TEST_F(CorvinDiagram, CorvinALeavesOutItsMissingRegistersButLowPowerOffSendsTheLinWakeUps) {
  // Selects CorvinA, which leaves out the words for its disabled LIN and Vaux boxes.
  w->opt_vb[5]->setChecked(true);  // CorvinA
  const std::pair<int, Words> cases[] = {
      {0, {{0x5A, 0x00}, {0x60, 0xC0}, {0x62, 0xFF}, {0xDF, 0x80}}},
      {1, kFlagsBeforeLowPower + Words{{0x60, 0x80}, {0x62, 0x55}, {0x58, 0x0E}, {0x5C, 0xC0}}},
      {2, kFlagsBeforeLowPower +
              Words{{0x60, 0x80}, {0x66, 0x00}, {0x68, 0x00}, {0x62, 0x55}, {0x58, 0x0E}, {0x5E, 0x01}, {0x5C, 0x70}}},
  };
  for (const auto& [button, expected] : cases) {
    device->mode = Mode::Normal;
    mark();
    w->Send_pre_prog[button]->click();
    EXPECT_EQ(words(), expected) << button;
  }
}

TEST_F(CorvinDiagram, UsbFailedAfterTheFirstWordEndsTheTransition) {
  // The adapter answers no transfer, so the first word gets no reply. One message box follows,
  // USBFailed is set, and no further word goes out.
  adapter->behaviour.dropTransfers = true;
  w->Send_pre_prog[0]->click();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Check the USB cable and restart program"});
  EXPECT_TRUE(g().USBFailed);
  EXPECT_EQ(words(), (Words{{0x5A, 0x00}})) << "no reply, no further word";
}

TEST_F(CorvinDiagram, ThePollNamesTheModeHighlightsItAndShowsItsLines) {
  using E = DiagramElement;
  struct Case {
    Mode mode;
    // A nonzero value is one reply word, high byte then low byte: 0x801A decodes as 0x80 and 26,
    // which is Normal, while 0x8005 gives the unrecognised caption "80  5".
    std::uint16_t scripted;  // 0: the model answers
    const char* caption;
    std::vector<E> highlighted;
    std::vector<int> lines;
  } cases[] = {
      {Mode::Normal, 0, "Normal Mode", {E::Normal}, {0, 2, 3, 5, 6}},
      {Mode::Init, 0, "Initialization Mode", {E::Init}, {0}},
      {Mode::Flash, 0, "Flash Mode", {E::Flash}, {4, 5}},
      {Mode::NormalRequest, 0, "Normal Request", {E::NormalRequest}, {9}},
      {Mode::LowPowerVddOn, 0, "Low Power Vdd On", {E::LowPowerVddOn}, {1, 7, 8}},
      {Mode::LowPowerVddOff, 0, "Low Power Vdd Off         (or no SPI)", {E::LowPowerVddOff}, {7}},
      {Mode::Normal, 0x801A, "Normal Mode", {E::Normal}, {0, 2, 3, 5, 6}},
      {Mode::Normal, 0x8005, "80  5", {}, {}},
      {Mode::Normal, 0x0014, "0  14", {}, {}},
  };
  for (const Case& c : cases) {
    device->mode = c.mode;
    if (c.scripted) device->scriptedReplies = {c.scripted};
    mark();
    poll();
    // Each tick sends exactly one word, 0xDD 0x80, whatever the mode.
    EXPECT_EQ(words(), (Words{{0xDD, 0x80}}));
    EXPECT_EQ(w->read_pre_prog[0]->text().toStdString(), c.caption);
    EXPECT_EQ(highlighted(), c.highlighted) << c.caption;
    EXPECT_EQ(lines(), c.lines) << c.caption;
  }
  // The poll leaves the timer running at a 250 ms interval.
  EXPECT_TRUE(w->timer_auto_pre->isActive());
  EXPECT_EQ(w->timer_auto_pre->interval(), 250);
}

TEST_F(CorvinDiagram, InitShownByThePollSendsOnlyTheInitWords) {
  // No transition is sent first, so the poll reads the simulated device's starting mode.
  poll();  // the device starts in Init mode
  ASSERT_EQ(highlighted(), std::vector<DiagramElement>{DiagramElement::Init});
  mark();
  w->Send_pre_prog[4]->click();
  EXPECT_EQ(words(), (Words{{0x4A, 0x04}, {0x4C, 0x00}, {0x4E, 0x56}, {0x50, 0x00}, {0xDF, 0x80}}));
  // Any box removes the highlight until the next tick, and Init reads the random word again.
  w->pre_prog_box[15]->setChecked(false);
  EXPECT_TRUE(highlighted().empty());
  // Only the highlight goes: the lines shown for Init stay until the next tick.
  EXPECT_EQ(lines(), std::vector<int>{0}) << "the lines stay";
  mark();
  w->Send_pre_prog[4]->click();
  EXPECT_EQ(words().front(), (CorvinWord{0x13, 0x00}));
  // One tick of the poll brings the highlight back.
  w->timer_auto_pre_Timer();
  EXPECT_FALSE(highlighted().empty());
}

TEST_F(CorvinDiagram, TheAutoBoxSwitchesThePollAndLeavingTheTabEndsIt) {
  EXPECT_FALSE(w->pre_prog_box[kAutoModeBox]->isChecked());
  EXPECT_FALSE(w->timer_auto_pre->isActive());
  // Every box from 0 to 16 starts ticked except the auto box.
  for (int box = 0; box < 17; ++box) EXPECT_EQ(w->pre_prog_box[box]->isChecked(), box != kAutoModeBox) << box;
  poll();
  EXPECT_TRUE(w->timer_auto_pre->isActive());
  // Leaving the tab unticks the auto box and stops the timer.
  w->tab_CorvinC[0]->setCurrentIndex(0);
  EXPECT_FALSE(w->pre_prog_box[kAutoModeBox]->isChecked());
  EXPECT_FALSE(w->timer_auto_pre->isActive());
  EXPECT_TRUE(highlighted().empty()) << "unticking the box clears the highlight";
  w->tab_CorvinC[0]->setCurrentIndex(2);
  EXPECT_FALSE(w->timer_auto_pre->isActive()) << "coming back does not restart it";
  // A change of an inner tab does nothing.
  poll();
  // Changing tab_CorvinC[1] leaves the poll running.
  w->tab_CorvinC[1]->setCurrentIndex(3);
  EXPECT_TRUE(w->timer_auto_pre->isActive());
}

TEST_F(CorvinDiagram, APollWithoutReplyStopsThePollButShowsWhatItRead) {
  poll();
  adapter->behaviour.dropTransfers = true;
  w->timer_auto_pre_Timer();
  // Takes the message box the failed tick opened.
  dialogs.take();
  EXPECT_FALSE(w->timer_auto_pre->isActive());
  // The timer stops but the box stays ticked. A read that got no reply shows as Low Power Vdd Off,
  // just as the bytes 0x00 and 0 decode in the core test.
  EXPECT_TRUE(w->pre_prog_box[kAutoModeBox]->isChecked());
  EXPECT_EQ(w->read_pre_prog[0]->text().toStdString(), "Low Power Vdd Off         (or no SPI)");
  EXPECT_EQ(highlighted(), std::vector<DiagramElement>{DiagramElement::LowPowerVddOff});
}

TEST_F(CorvinDiagram, NoPollTickRunsInsideATransitionATickOrUnderAnOpenBox) {
  poll();
  adapter->behaviour.dropTransfers = true;
  // A failed transfer's box runs a nested event loop, in which the poll fires.
  dialogs.onBox = [&] { w->timer_auto_pre_Timer(); };
  mark();
  w->Send_pre_prog[6]->click();
  EXPECT_EQ(words(), (Words{{0x13, 0x00}})) << "no mode read inside the transition";
  mark();
  // USBFailed is cleared by hand so that the next tick tries the adapter again.
  g().USBFailed = false;
  w->timer_auto_pre_Timer();
  EXPECT_EQ(words(), (Words{{0xDD, 0x80}})) << "none inside the tick";
  dialogs.onBox = nullptr;
  dialogs.take();

  adapter->behaviour.dropTransfers = false;
  g().USBFailed = false;
  // While a modal dialog is shown the tick sends nothing, and once the dialog is hidden it sends
  // its one word again.
  QDialog box;
  box.setModal(true);
  box.show();
  mark();
  w->timer_auto_pre_Timer();
  EXPECT_TRUE(words().empty());
  box.hide();
  w->timer_auto_pre_Timer();
  EXPECT_EQ(words(), (Words{{0xDD, 0x80}}));
}
