// The Corvin panel's frame: its word mode over its lifecycle, the marker
// file, the one word exchange whatever is in force, the echoes, the status
// row, panning, the adapter-version options, the deferred destruction and
// the controls' names for assistive technology.
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <filesystem>
#include <fstream>
#include <set>

#include "quillet/panels/common/ChoiceCombo.h"
#include "quillet/panels/strand_pelmar/StrandPelmarPanels.h"
#include "tests/quillet/panels/corvin/CorvinFixture.h"
#include "tests/support/AccessibleText.h"

using quillet::CorvinC;
using testing_support::CorvinFixture;
using testing_support::CorvinWord;

class CorvinFrame : public CorvinFixture {};

// Loading must force 16-bit words of SPI type 2 while leaving the configured length and type
// alone, so that unloading can put them back. The ASSERT keeps the restore check meaningful,
// because a configured type of 2 would pass it trivially.
TEST_F(CorvinFrame, LoadingForcesTheWordModeAndClosingFromTheRegisterTabGivesBackTheConfiguration) {
  const auto configuredLength = g().ConfiguredSPIWordLength;
  const auto configuredType = g().ConfiguredSPIType;
  ASSERT_NE(configuredType, 2);
  CorvinC& w = panel();
  EXPECT_EQ(g().SPIWordLength, 16);
  EXPECT_EQ(g().WordToSend, std::vector<quillet::Integer>(16, 0));
  EXPECT_EQ(g().SPIType, 2);
  EXPECT_EQ(g().CorvinCPanelOpen, 1);
  // The configuration dialog's tab index counts from 0, so "Type 2" sits at index 1, while
  // SelectedSPITypeTab holds the type number 2 itself.
  EXPECT_EQ(config().TabStripSPItype->currentIndex(), 1) << "\"Type 2\" selected in the configuration dialog";
  EXPECT_EQ(g().SelectedSPITypeTab, 2);
  EXPECT_EQ(g().ConfiguredSPIWordLength, configuredLength);

  // An activation after the configuration was applied forces the mode again.
  g().SPIWordLength = 24;
  // These are values another window could apply while the panel is open. Form_Activate must bring
  // back length 16 and type 2 each time.
  g().SPIType = 5;
  w.Form_Activate();
  EXPECT_EQ(g().SPIWordLength, 16);
  EXPECT_EQ(g().SPIType, 2);

  // Tab 0 is the register tab. Unloading from it must show no dialog and send no frame of kind
  // Command.
  w.tab_CorvinC[0]->setCurrentIndex(0);
  ASSERT_TRUE(host->form.unload());
  EXPECT_TRUE(dialogs.nothingShown()) << "no question from the register tab";
  // commands() keeps only frames classified as Command since the mark, so an empty result means
  // the unload sent no adapter command.
  EXPECT_TRUE(commands().empty()) << "the watchdog refresh keeps running";
  EXPECT_EQ(g().SPIWordLength, configuredLength);
  // WordToSend is resized along with the length, for example from the panel's 16 entries back to
  // the configured count.
  EXPECT_EQ(g().WordToSend.size(), static_cast<std::size_t>(configuredLength));
  EXPECT_EQ(g().SPIType, configuredType);
  EXPECT_EQ(g().CorvinCPanelOpen, 0);
  // The dialog still holds type 2, so an apply without choosing one configures it.
  config().cmdApply_Click();
  EXPECT_EQ(g().ConfiguredSPIType, 2);
}

// The marker is looked at on each load. A regular file shows the version frame and its first two
// options. No marker, or a directory of the same name, keeps them hidden.
TEST_F(CorvinFrame, OnlyAMarkerFileShowsTheAdapterVersionOptions) {
  const std::string marker = cRoot.file("CorvinCVBopt.txt");
  struct Case {
    const char* what;
    bool file, folder, shown;
  } cases[] = {{"absent", false, false, false}, {"a file", true, false, true}, {"a folder", false, true, false}};
  for (const auto& c : cases) {
    // remove_all clears a leftover file as well as a leftover directory, so every case starts with
    // no marker at all.
    std::filesystem::remove_all(marker);
    if (c.file) std::ofstream(marker) << "anything";
    if (c.folder) std::filesystem::create_directory(marker);
    CorvinC& w = panel();
    // isHidden reads the widget's own hidden flag, so the check works although the panel is never
    // shown.
    EXPECT_EQ(!w.vb_otp[0]->isHidden(), c.shown) << c.what;
    EXPECT_EQ(!w.opt_vb[0]->isHidden(), c.shown) << c.what;
    EXPECT_EQ(!w.opt_vb[1]->isHidden(), c.shown) << c.what;
    // The device frame vb_otp[1] is visible in all three cases, whatever the marker is.
    EXPECT_FALSE(w.vb_otp[1]->isHidden()) << c.what;
    EXPECT_TRUE(w.opt_vb[0]->isChecked()) << "\"Original Spanlink version\" at design";
    EXPECT_TRUE(w.opt_vb[2]->isChecked()) << "\"CorvinCD\" at design";
    for (int i : {0, 1}) {
      if (c.shown) {
        // Only captions that are shown are measured. Hidden options may keep any width.
        EXPECT_GE(w.opt_vb[i]->width(), w.opt_vb[i]->sizeHint().width()) << "caption shown whole: " << c.what;
      }
    }
    // Unloading after each case makes the next panel() call build a fresh window that looks at the
    // marker again.
    host->form.unload();
  }
}

// Each case changes the word length, the bit order or the word vector before the click. "General
// Flags" must still send the single word (0xBF, 0x00) as one frame, then leave the settings in
// force exactly as it found them.
TEST_F(CorvinFrame, ACorvinWordIsTheSameSixteenBitFrameWhateverIsInForce) {
  device->status = 0xA0;
  device->generalFlags = 0x0C;
  // A second panel set on the same application, so that loading the Strand panel can change the
  // global word mode.
  quillet::StrandPelmarPanels others(*app);
  struct Case {
    const char* what;
    std::function<void()> arrange;
  } cases[] = {
      {"the panel's own mode", [] {}},
      {"the Strand panel loaded", [&] { others.strand.get(); }},
      {"\"LSB is sent first\" applied",
       [&] {
         config().optLSBfirst->setChecked(true);
         config().cmdApply_Click();
       }},
      {"a word another window shortened", [&] { g().WordToSend.resize(3); }},
  };
  for (const auto& c : cases) {
    CorvinC& w = panel();
    c.arrange();
    // The settings in force after the arrangement are kept, so that the exchange can be shown to
    // restore them rather than the panel's own mode.
    const auto length = g().SPIWordLength;
    const auto msbFirst = g().MSBFirst;
    const auto wordInForce = g().WordToSend;
    mark();
    w.Cm_ReadAll_Rl[1]->click();  // "General Flags"
    EXPECT_EQ(words(), (std::vector<CorvinWord>{{0xBF, 0x00}})) << c.what;
    const auto frames = framesSinceMark();
    ASSERT_EQ(frames.size(), 1u) << c.what;
    const auto& f = frames[0];
    // Besides the word bytes at positions 3 and 4, the frame's first byte must be 0x10 and bytes 5
    // to 7 must be zero in every case.
    EXPECT_EQ(f[0], 0x10) << c.what;
    EXPECT_EQ((f[5] | f[6] | f[7]), 0) << c.what;
    // Every status cell from the reply: flags 0x0C, status 0xA0.
    EXPECT_EQ(w.Reg_W->cells().value(), 0xA00Cu) << c.what;
    EXPECT_EQ(g().SPIWordLength, length) << c.what;
    EXPECT_EQ(g().MSBFirst, msbFirst) << c.what;
    // Suppose another window shortened the word to 3 entries and the length in force is 16. The
    // expected vector is then those 3 entries padded with 13 zeros.
    auto wordAfter = wordInForce;  // what was in force, at the length in force
    wordAfter.resize(length, 0);
    EXPECT_EQ(g().WordToSend, wordAfter) << c.what;
    // The panel and the Strand panel are unloaded each round, so every case starts from a fresh
    // load of the panel.
    host->form.unload();
    if (others.strand.loaded()) others.strand.unload();
  }
  // Deletions posted by the unloads are flushed before the test ends.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Scripted replies are returned one per transfer. 0x800D splits into Reply_High 0x80 (128) and
// Reply_Low 0x0D (13).
TEST_F(CorvinFrame, EveryTransferIsEchoedOnTheThreeTabsAndSendSpiLeavesTheReplyBytes) {
  CorvinC& w = panel();
  device->scriptedReplies = {0x800D, 0x1234};
  w.Cmd_Byte = 0x1D;
  w.Data_Byte = 0x05;
  w.Send_SPI();
  EXPECT_EQ(w.Reply_Low, 13);
  EXPECT_EQ(w.Reply_High, 128);
  for (int i : {0, 1, 2}) EXPECT_EQ(w.Label_Liste[i]->text(), "Sent : 1D - 05") << i;
  for (int i : {3, 7, 8}) EXPECT_EQ(w.Label_Liste[i]->text(), "Received : 80 - 0D") << i;
  // The command and data go out masked to 8 bits, as the diagram's sums need.
  w.Cmd_Byte = 0x152;
  // The data is 64 + 255 - 0x2A = 277 = 0x115, and masking leaves 0x15. The command 0x152 masks to
  // 0x52, which gives the word (0x52, 0x15).
  w.Data_Byte = 64 + 255 - 0x2A;
  mark();
  w.Send_SPI();
  EXPECT_EQ(words(), (std::vector<CorvinWord>{{0x52, 0x15}}));
  EXPECT_EQ(w.Label_Liste[1]->text(), "Sent : 52 - 15");
  // The second scripted reply, 0x1234, splits into high 0x12 and low 0x34.
  EXPECT_EQ(w.Reply_Low, 0x34);
  EXPECT_EQ(w.Reply_High, 0x12);
  // Reg_W stays at 0 because Send_SPI never paints status cells, even after a reply has arrived.
  EXPECT_EQ(w.Reg_W->cells().value(), 0u) << "Send_SPI paints no status cell";
}

// Each label listed must keep a fixed accessible name whatever it shows, and its accessible text
// must follow its current text.
TEST_F(CorvinFrame, TheLabelsThatShowValuesKeepTheirNamesAndShowTheirTextToAssistiveTechnology) {
  CorvinC& w = panel();
  device->scriptedReplies = {0x800D};
  w.Cmd_Byte = 0x1D;
  w.Data_Byte = 0x05;
  w.Send_SPI();
  // A watchdog time of 7 is expected to read "TH = 7 ms" on wd_aff[0].
  w.wd_current_time->setValue(7);
  // Cm_Interrupts_Rh sends (0x25, 0x80) and gets 0x00E9 back. The identification label then shows
  // the text that deviceIdText gives for 0xE9.
  device->registers[18].high = 0xE9;
  w.Cm_Interrupts_Rh->click();
  const std::pair<QLabel*, const char*> cells[] = {
      {w.Label_Liste[0], "Sent word"},
      {w.Label_Liste[1], "Sent word"},
      {w.Label_Liste[2], "Sent word"},
      {w.Label_Liste[3], "Received word"},
      {w.Label_Liste[7], "Received word"},
      {w.Label_Liste[8], "Received word"},
      {w.wd_aff[1], "Watchdog state"},
      {w.wd_aff[0], "WatchDog TH"},
      {w.Mode_Rm_Rh_Label[14], "Device identification"},
      {w.read_pre_prog[0], "Mode read"},
  };
  // Both the name and the text are checked for each cell, so a label can pass neither by its name
  // alone nor by its text alone.
  for (const auto& [label, name] : cells) {
    EXPECT_EQ(testing_support::accessibleName(label), name) << label->text().toStdString();
    EXPECT_EQ(testing_support::accessibleText(label), label->text().toStdString()) << name;
  }
  // The sent labels show the latest exchange, the Interrupts read (0x25, 0x80), and no longer
  // Send_SPI's 1D - 05.
  EXPECT_EQ(testing_support::accessibleText(w.Label_Liste[1]), "Sent : 25 - 80");
  EXPECT_EQ(testing_support::accessibleText(w.Label_Liste[3]), "Received : 00 - E9");
  EXPECT_EQ(testing_support::accessibleText(w.wd_aff[0]), "TH = 7 ms");
  EXPECT_EQ(testing_support::accessibleText(w.Mode_Rm_Rh_Label[14]), "5V - CorvinCD - v2.0");
}

// General Flags with reply 0xFFFF fills all 16 cells. The later read paints only the upper eight
// from reply 0x5AA5: 0x5A << 8 | 0xFF = 0x5AFF, and the low byte 0xA5 is ignored.
TEST_F(CorvinFrame, AReadPaintsOnlyTheStatusHalfOfTheRow) {
  CorvinC& w = panel();
  device->scriptedReplies = {0xFFFF, 0x5AA5};
  w.Cm_ReadAll_Rl[1]->click();
  ASSERT_EQ(w.Reg_W->cells().value(), 0xFFFFu);
  w.Send_Read_High(0x21);
  EXPECT_EQ(words().back(), (CorvinWord{0x21, 0x80}));
  EXPECT_EQ(w.Reg_W->cells().value(), 0x5AFFu) << "cells 0-7 keep their colours";
  // A transfer that fails paints nothing.
  adapter->behaviour.dropTransfers = true;
  // A dropped transfer raises the cable message and leaves the cells as they were.
  w.Send_Read_Low(0x01);
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Check the USB cable and restart program"});
  EXPECT_EQ(w.Reg_W->cells().value(), 0x5AFFu);
}

// Positions are in pixels at 15 twips each, as the pairs 10500 twips = 700 and 6000 twips = 400
// show.
TEST_F(CorvinFrame, TheScrollBarsPanTheTabsAndTheTwoOptionFramesEachOnItsOwnAxis) {
  CorvinC& w = panel();
  const QPoint tab = w.tab_CorvinC[0]->pos(), version = w.vb_otp[0]->pos(), device = w.vb_otp[1]->pos();
  // The frames at the foot keep their distance to the tab control's foot,
  // which lies this far below the design's (10515 twips) in a window as
  // large as its pages.
  const int footShift = w.tab_CorvinC[0]->geometry().bottom() + 1 - 701;
  EXPECT_EQ(version.y(), 700 + footShift) << "10500 twips";
  // -7033.6 twips is -468.9 pixels, rounded to -469. Every widget moves by that amount: the tabs
  // from 0, the device frame from 400 to -69 and the version frame from 8 to -461.
  w.HScroll1->setValue(15000);
  // -15000 units is -7033.6 twips; the device frame's -2204.21 units -1033.6 twips.
  EXPECT_EQ(w.tab_CorvinC[0]->pos(), QPoint(-469, tab.y()));
  EXPECT_EQ(w.vb_otp[1]->pos(), QPoint(-69, device.y()));
  EXPECT_EQ(w.vb_otp[0]->pos(), QPoint(-461, version.y()));
  w.HScroll1->setValue(0);
  EXPECT_EQ(w.vb_otp[1]->x(), 400) << "6000 twips";
  EXPECT_EQ(w.vb_otp[0]->x(), 8) << "120 twips";
  // Moving the horizontal bar changes only x coordinates.
  EXPECT_EQ(w.vb_otp[1]->y(), device.y()) << "the device frame keeps its top until the other bar moves";
  // 6000 vertical units move the tabs up 385 pixels. Both foot frames land on the same row, 279 +
  // footShift.
  w.VScroll1->setValue(6000);
  EXPECT_EQ(w.tab_CorvinC[0]->y(), -385);
  EXPECT_EQ(w.vb_otp[0]->y(), 279 + footShift) << "4336.37 units";
  EXPECT_EQ(w.vb_otp[1]->y(), 279 + footShift);
  // Once the vertical bar has moved, the device frame sits at the shared foot row, 664 +
  // footShift, and no longer at its first top.
  w.VScroll1->setValue(0);
  EXPECT_EQ(w.vb_otp[1]->pos(), QPoint(400, 664 + footShift)) << "both frames at the bottom, 9960 twips down";
  EXPECT_EQ(w.tab_CorvinC[0]->pos(), QPoint(0, 0));
}

// The marker file is written so that the version frame takes part in the layout.
TEST_F(CorvinFrame, TheTabsFillTheWindowAndTheFramesAtTheirFootFollowIt) {
  std::ofstream(cRoot.file("CorvinCVBopt.txt")) << "";
  CorvinC& w = panel();
  w.show();
  QApplication::processEvents();
  // Narrower and shorter than the design, as wide as the device frame and
  // "Test Mode..." beside it need.
  for (const QSize size : {QSize(1020, 700), QSize(990, 560)}) {
    // For both sizes the tabs end 3 pixels (45 twips) from the right edge. The version frame spans
    // from the tabs' foot down to 1 pixel above the window's bottom row.
    w.resize(size);
    QApplication::processEvents();
    const QRect tabs = w.tab_CorvinC[0]->geometry();
    EXPECT_EQ(tabs.right(), size.width() - 1 - 3) << "45 twips to the right edge";
    EXPECT_EQ(w.vb_otp[0]->y(), tabs.bottom()) << "the version frame meets the tabs' foot";
    EXPECT_EQ(w.vb_otp[0]->geometry().bottom(), size.height() - 2) << "and stands 15 twips above the window's";
    EXPECT_GE(w.vb_otp[0]->height(), w.vb_otp[0]->sizeHint().height());
    EXPECT_TRUE(w.rect().contains(w.Cm_Test_Mode->geometry())) << "Test Mode... within the window";
    EXPECT_GE(w.Cm_Test_Mode->width(), w.Cm_Test_Mode->sizeHint().width());
    EXPECT_GT(w.Cm_Test_Mode->x(), w.vb_otp[1]->geometry().right()) << "beside the device frame";
  }
  // Once panned, both frames stand at the foot and follow it.
  w.VScroll1->setValue(2000);
  EXPECT_EQ(w.vb_otp[1]->y(), w.vb_otp[0]->y());
  const int panned = w.vb_otp[0]->y();
  w.resize(w.size() + QSize(0, 40));
  QApplication::processEvents();
  EXPECT_EQ(w.vb_otp[0]->y(), panned + 40);
  EXPECT_EQ(w.vb_otp[1]->y(), panned + 40);
}

// Choosing opt_vb[1] shows five of the six extras. frame_Condition[1] appears only once
// Ch_FirstCondition is ticked, and opt_vb[0] hides all six again.
TEST_F(CorvinFrame, TheAdapterVersionShowsTheSequenceTabsExtras) {
  CorvinC& w = panel();
  const auto shown = [&] {
    return std::vector<bool>{!w.frame_Condition[0]->isHidden(), !w.frame_Condition[1]->isHidden(),
                             !w.wd_aff[4]->isHidden(),          !w.Val_loop[3]->isHidden(),
                             !w.wd_refresh[1]->isHidden(),      !w.wd_refresh[0]->isHidden()};
  };
  EXPECT_EQ(shown(), std::vector<bool>(6, false)) << "hidden at design";
  EXPECT_FALSE(w.wd_refresh[2]->isHidden()) << "the Mode+RM frame is always there";
  w.opt_vb[1]->setChecked(true);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, true, true, true, true}));
  w.Ch_FirstCondition->setChecked(true);
  EXPECT_TRUE(!w.frame_Condition[1]->isHidden());
  EXPECT_TRUE(!w.Text_FirstCondition->isHidden());
  w.opt_vb[0]->setChecked(true);
  EXPECT_EQ(shown(), std::vector<bool>(6, false));
  // The second frame comes back only with the first condition's box.
  w.opt_vb[1]->setChecked(true);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, true, true, true, true}));
  // The box is still ticked from before, and setChecked(true) on a ticked box emits no toggled
  // signal. It is therefore unticked first so that ticking it shows the second frame again.
  w.Ch_FirstCondition->setChecked(false);
  w.Ch_FirstCondition->setChecked(true);
  EXPECT_TRUE(!w.frame_Condition[1]->isHidden());
  w.Ch_SecondCondition->setChecked(true);
  EXPECT_TRUE(!w.Text_SecondCondition->isHidden());
  // Passing condition 2 sets only Condition2Passed.
  w.Cm_PassCondition2->click();
  EXPECT_TRUE(w.Condition2Passed);
  EXPECT_FALSE(w.Condition1Passed);
}

// An unload inside nested handlers is deferred. Flushing deferred deletions inside either handler
// leaves the window alive, and the QPointer goes null only once the outer handler has returned and
// posted events are delivered.
TEST_F(CorvinFrame, AWindowUnloadedInsideItsHandlerIsDestroyedOnlyAfterTheHandlerReturns) {
  QPointer<CorvinC> w = &panel();
  w->handle([&] {
    w->handle([&] {
      host->form.unload();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_FALSE(w.isNull());
    });
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(w.isNull()) << "the outer handler still runs";
    EXPECT_TRUE(w->unloaded());
    EXPECT_FALSE(host->form.loaded());
    EXPECT_EQ(g().CorvinCPanelOpen, 0);
  });
  QApplication::sendPostedEvents();
  EXPECT_TRUE(w.isNull());
  // The next touch creates a fresh window.
  EXPECT_NE(&panel(), nullptr);
  EXPECT_EQ(g().CorvinCPanelOpen, 1);
}

// The controls checked are buttons, lists, bit-cell rows, and line edits other than a combo box's
// own editor. Each needs a non-blank accessible name, and push-button names must be unique except
// for the watchdog buttons shared by two tabs.
TEST_F(CorvinFrame, EveryControlIsNamedForAssistiveTechnology) {
  CorvinC& w = panel();
  std::set<QWidget*> twins;  // the watchdog buttons that stand on two tabs
  for (int i : {4, 5, 6, 7, 8, 9, 10, 11, 12, 14}) twins.insert(w.watchdog[i]);
  std::map<QString, int> buttonNames;
  for (QWidget* c : w.findChildren<QWidget*>()) {
    const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QListWidget*>(c) ||
                         qobject_cast<quillet::BitCellRow*>(c) ||
                         (qobject_cast<QLineEdit*>(c) && !qobject_cast<QComboBox*>(c->parentWidget()));
    if (!control) continue;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty()) << c->metaObject()->className();
    // Only push buttons outside the twin set are counted, so a name used twice shows up as a count
    // of 2.
    if (qobject_cast<QPushButton*>(c) && !twins.count(c)) ++buttonNames[a->text(QAccessible::Name)];
  }
  for (const auto& [name, n] : buttonNames) EXPECT_EQ(n, 1) << name.toStdString();
  // Scroll bars and the watchdog combos fall outside the filter above, so their names are checked
  // here.
  for (auto* scroll : {w.HScroll1, w.VScroll1, w.wd_current_time}) EXPECT_FALSE(scroll->accessibleName().isEmpty());
  for (const auto& [i, combo] : w.wd_config) EXPECT_FALSE(combo->accessibleName().isEmpty()) << i;
}
