// What the Halder panel's sequence run and its flag window do when a word
// fails to go out, for every way a word of 0 and 1 elements can fail: the
// run of words says so once and stops there.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "tests/quillet/panels/halder/HalderSequenceFixture.h"

using testing_support::HalderSequenceFixture;
using testing_support::kBitWordFailures;
using testing_support::messageOf;
using testing_support::nameOf;
using testing_support::reachesTheAdapter;
using testing_support::WordFailure;

namespace {

enum class HalderRun { SequenceRun, ReadAllFlags };

class HalderFailedWord : public HalderSequenceFixture,
                         public ::testing::WithParamInterface<std::tuple<WordFailure, HalderRun>> {};

TEST_P(HalderFailedWord, SaysItOnceAndStops) {
  const auto [kind, which] = GetParam();
  quillet::HalderSequence& s = seq();
  switch (which) {
    case HalderRun::SequenceRun: {
      setRows({{"Wait", "5"}, {"Init Reg Read", ""}, {"Goto Init Mode", ""}, {"TIMER Reg Read", ""}});
      s.Ch_Loop->setChecked(true);
      s.Val_loop[0]->setText("1");
      s.Val_loop[1]->setText("4");
      failWords(kind);
      int yields = 0;
      run([&] {
        if (++yields == 200) s.Cm_Stop_Loop->click();  // a run that went on would end here
      });
      EXPECT_EQ(texts(s.List_Val_read), (Texts{"Value in Hexadecimal", "", ""}))
          << "the wait, then the row whose word failed";
      EXPECT_TRUE(s.Cm_Run_Seq->isEnabled());
      break;
    }
    case HalderRun::ReadAllFlags: {
      click("Btn_Read_Flags");
      failWords(kind);
      takeTransfers();
      host->readFlags.get().Btn_Read_All_Flags->click();
      break;
    }
  }
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{messageOf(kind)});
  EXPECT_EQ(takeWords().size(), reachesTheAdapter(kind) ? 1u : 0u);
  EXPECT_EQ(sentCaption(), "SPI Word Sent:") << "no failed word is shown as sent";
}

INSTANTIATE_TEST_SUITE_P(Table, HalderFailedWord,
                         ::testing::Combine(::testing::ValuesIn(kBitWordFailures),
                                            ::testing::Values(HalderRun::SequenceRun, HalderRun::ReadAllFlags)),
                         [](const auto& info) {
                           return std::string(nameOf(std::get<0>(info.param))) +
                                  (std::get<1>(info.param) == HalderRun::SequenceRun ? "SequenceRun" : "ReadAllFlags");
                         });

}  // namespace
