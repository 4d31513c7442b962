// What the Corvin panel and its test-mode window do when a word fails to
// go out, for every way it can fail: each run of words says so once and
// stops there, and an automatic read or mode poll stops reading.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <functional>

#include "quillet/panels/common/ChoiceCombo.h"
#include "tests/quillet/panels/corvin/CorvinFixture.h"

using quillet::CorvinC;
using quillet::TestMode;
using testing_support::CorvinFixture;
using testing_support::kWordFailures;
using testing_support::messageOf;
using testing_support::nameOf;
using testing_support::reachesTheAdapter;
using testing_support::WordFailure;

namespace {

constexpr int kAutoModeBox = 10;
constexpr const char* kNoModeRead = "Low Power Vdd Off         (or no SPI)";

// What sends several words in a row, and how it is set going.
enum class CorvinRun {
  AutoRead,
  ModePoll,
  ReadAllLow,
  ReadAllHigh,
  ReadAllFlags,
  ReadAllRam,
  Transitions,
  TestModeButtons,
  SequenceRun
};
constexpr const char* kRunNames[] = {"AutoRead",   "ModePoll",    "ReadAllLow",      "ReadAllHigh", "ReadAllFlags",
                                     "ReadAllRam", "Transitions", "TestModeButtons", "SequenceRun"};

class CorvinFailedWord : public CorvinFixture,
                         public ::testing::WithParamInterface<std::tuple<WordFailure, CorvinRun>> {
 protected:
  std::vector<int> ticked() {
    std::vector<int> out;
    for (const auto& [i, box] : panel().read_auto)
      if (box->isChecked()) out.push_back(i);
    return out;
  }
  // Sets the run up, while every word still goes out.
  void arrange(CorvinRun which) {
    CorvinC& w = panel();
    switch (which) {
      case CorvinRun::AutoRead:
        for (int box : {0, 1, 17, 30, 38}) w.read_auto[box]->setChecked(true);
        return;
      case CorvinRun::ModePoll:
        w.tab_CorvinC[0]->setCurrentIndex(2);
        w.pre_prog_box[kAutoModeBox]->setChecked(true);
        return;
      case CorvinRun::TestModeButtons: main().ShowTestModeForm(); return;
      case CorvinRun::SequenceRun:
        setRows({{"Wait", "5"}, {"IO Read Low", ""}, {"CAN Read Low", ""}, {"Special Mode", "1"}});
        w.Ch_Loop->setChecked(true);
        w.Val_loop[0]->setText("1");
        w.Val_loop[1]->setText("4");
        return;
      default: return;
    }
  }
  // What the user does: each action a click, or the ticks that follow.
  std::vector<std::function<void()>> actions(CorvinRun which) {
    CorvinC& w = panel();
    switch (which) {
      case CorvinRun::AutoRead: return {[&w] { tickWhileRunning(w.timer_auto, [&w] { w.timer_auto_Timer(); }); }};
      case CorvinRun::ModePoll:
        return {[&w] { tickWhileRunning(w.timer_auto_pre, [&w] { w.timer_auto_pre_Timer(); }); }};
      case CorvinRun::ReadAllLow: return {[&w] { w.Cm_ReadAll_Rl[0]->click(); }};
      case CorvinRun::ReadAllHigh: return {[&w] { w.Cm_ReadAll_Rh->click(); }};
      case CorvinRun::ReadAllFlags: return {[&w] { w.Cm_ReadAll_RFl->click(); }};
      case CorvinRun::ReadAllRam: return {[&w] { w.Cm_RAM_Rl_All->click(); }};
      case CorvinRun::Transitions: {
        std::vector<std::function<void()>> out;
        for (int i = 0; i < 7; ++i) out.push_back([&w, i] { w.Send_pre_prog[i]->click(); });
        return out;
      }
      case CorvinRun::TestModeButtons: {
        TestMode& t = host->testMode.get();
        return {[&t] { t.can_lin[10]->click(); },
                [&t] {
                  t.thres_combox->choose(9);
                  t.thres_send->click();
                },
                [&t] { t.tests_send[0]->click(); },  // and no power-down box after it
                [&t] { t.tests_send[3]->click(); },  // the scan pattern
                [&t] { t.term_send->click(); }};
      }
      case CorvinRun::SequenceRun:
        return {[this, &w] {
          int yields = 0;
          run([&] {
            if (++yields == 200) w.Cm_Stop_Loop->click();  // a run that went on would end here
          });
        }};
    }
    return {};
  }
};

// Whatever made the first word fail makes every later one fail the same
// way: each button says so once and stops there. The automatic read and
// the mode poll say it once too: without a device they switch themselves
// off as the user would; after an adapter failure (USBFailed) their timers
// stop with the boxes left as they are, and the poll still shows what its
// tick read.
TEST_P(CorvinFailedWord, SaysItOnceAndStops) {
  const auto [kind, which] = GetParam();
  CorvinC& w = panel();
  arrange(which);
  failWords(kind);
  mark();
  const auto pressed = actions(which);
  for (const auto& press : pressed) {
    press();
    EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{messageOf(kind)});
  }
  EXPECT_EQ(words().size(), reachesTheAdapter(kind) ? pressed.size() : 0u);

  const bool usbFailed = kind != WordFailure::NoDevice;
  switch (which) {
    case CorvinRun::AutoRead:
      EXPECT_FALSE(w.timer_auto->isActive());
      EXPECT_EQ(ticked(), usbFailed ? (std::vector<int>{0, 1, 17, 30, 34, 37, 38}) : (std::vector<int>{0, 1, 17, 30}));
      break;
    case CorvinRun::ModePoll:
      EXPECT_FALSE(w.timer_auto_pre->isActive());
      EXPECT_EQ(w.pre_prog_box[kAutoModeBox]->isChecked(), usbFailed);
      EXPECT_EQ(w.read_pre_prog[0]->text().toStdString(), usbFailed ? kNoModeRead : "Mode");
      break;
    case CorvinRun::SequenceRun:
      EXPECT_EQ(texts(w.List_Val_read1), (std::vector<std::string>{"MSB in binary (hexa)", "", ""}))
          << "the wait, then the row whose word failed";
      EXPECT_EQ(texts(w.List1)[3], "  3  ---->") << "the marker after the last row run";
      EXPECT_TRUE(w.Cm_Run_Seq->isEnabled());
      break;
    default: break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CorvinFailedWord,
    ::testing::Combine(::testing::ValuesIn(kWordFailures),
                       ::testing::Values(CorvinRun::AutoRead, CorvinRun::ModePoll, CorvinRun::ReadAllLow,
                                         CorvinRun::ReadAllHigh, CorvinRun::ReadAllFlags, CorvinRun::ReadAllRam,
                                         CorvinRun::Transitions, CorvinRun::TestModeButtons, CorvinRun::SequenceRun)),
    [](const auto& info) {
      return std::string(nameOf(std::get<0>(info.param))) + kRunNames[static_cast<int>(std::get<1>(info.param))];
    });

}  // namespace
