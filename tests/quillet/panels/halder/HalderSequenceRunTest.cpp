// The Halder panel's sequence runs on the simulated adapter and Halder
// device with the fake clock: the exact words of each kind of row, waits,
// loops, the index column's marker, and a run that ends when the panel
// unloads or the program ends.
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <fstream>

#include "quillet/panels/halder/HalderRun.h"
#include "tests/quillet/panels/halder/HalderSequenceFixture.h"

using testing_support::HalderSequenceFixture;
using testing_support::TempDir;
using Words = std::vector<std::uint32_t>;

// Adds loop setup and marker reading to the sequence fixture.
class HalderRun : public HalderSequenceFixture {
 protected:
  // Checks the loop box and writes the raw texts into the start and stop boxes; texts that are not
  // row numbers pass through unchanged, as the loop test uses.
  void loop(const char* start, const char* stop) {
    seq().Ch_Loop->setChecked(true);
    seq().Val_loop[0]->setText(start);
    seq().Val_loop[1]->setText(stop);
  }
  // The index column's entries that carry the marker.
  std::vector<int> markedRows() {
    // An entry counts as marked when it ends with two blanks and the arrow, as in "  3  ---->".
    std::vector<int> out;
    const Texts index = texts(seq().List1);
    for (std::size_t k = 0; k < index.size(); ++k)
      if (index[k].ends_with("  ---->")) out.push_back(static_cast<int>(k));
    return out;
  }
};

// Device status C3 and register 3's data 0x123456 make the reply recognisable, and the received
// caption starts with C3. Button rows send their own fixed words whatever their value says. The
// Goto rows first read SPE_MODE (0x04000000), then write 0x44 with the target in the second byte
// (00 reset, 01 init, 02 flash, 03 SG inputs) and 0xA5, the inverse of code 0x5A, in the low byte.
TEST_F(HalderRun, EachRowSendsItsWordOrPressesItsButtonAndListsTheReplysDataBits) {
  device->model.status = 0xC3;
  device->model.registers[0x03] = 0x123456;
  struct {
    const char* command;
    const char* value;
    Words words;
    const char* readBack;  // nullptr: not checked
    const char* sentCaption;
  } cases[] = {
      {"Init Reg Read", "03000000", {0x03000000}, "00123456", "SPI Word Sent:"},
      {"Interrupt Reg Write", "48000101", {0x48000101}, "00000000", "SPI Word Sent:"},
      {"Init Reg Write", "1FF", {0x430001FF}, "00123456", "SPI Word Sent:"},
      {"SGT Reg Write", "zz", {0x54000000}, "00000000", "SPI Word Sent:"},
      {"Simple Watchdog Refresh", "47000000", {0x47000000}, "00000000", "SPI Word Sent:4700-0000"},
      {"Out of Watchdog Inhibit", "", {0x5E000000}, "00000000", "SPI Word Sent:5E00-0000"},
      {"Ack Safe Condition", "5F000000", {0x5F000000}, "00000000", "SPI Word Sent:5F00-0000"},
      {"INT Request", "48000100", {0x48000100}, "00000101", "SPI Word Sent:4800-0100"},
      {"Wakeup Via SPI Write", "", {0x49000010}, "00000000", "SPI Word Sent:4900-0010"},
      {"Goto Reset Mode", "", {0x04000000, 0x440000A5}, nullptr, "SPI Word Sent:4400-00A5"},
      {"Goto Init Mode", "", {0x04000000, 0x440001A5}, nullptr, "SPI Word Sent:4400-01A5"},
      {"Goto Flash Mode", "", {0x04000000, 0x440002A5}, nullptr, "SPI Word Sent:4400-02A5"},
      {"Reset SG Inputs", "", {0x04000000, 0x440003A5}, nullptr, "SPI Word Sent:4400-03A5"},
      {"Goto Init with WD Refresh ", "", {0x47000000, 0x04000000, 0x440001A5}, nullptr, "SPI Word Sent:4400-01A5"},
      // Outside the vocabulary: the word 0.
      {"wait", "5", {0x00000000}, "00000000", "SPI Word Sent:"},
      {"Goto Init with WD Refresh", "", {0x00000000}, "00000000", "SPI Word Sent:"},
      {"IO Write", "FF", {0x00000000}, "00000000", "SPI Word Sent:"},
  };
  for (const auto& c : cases) {
    // Code and mode are reset before each case so every mode change starts from the same device
    // state. The sent caption is reset so that only button rows rewrite it, while read, write and
    // unknown rows leave it at "SPI Word Sent:".
    device->model.code = 0x5A;
    device->model.mode = 0;
    panel().SPIWordSent->setText("SPI Word Sent:");
    setRows({{c.command, c.value}});
    run();
    const auto sent = takeTransfers();
    Words words;
    for (const auto& s : sent) {
      words.push_back(s.word);
      EXPECT_EQ(s.spiType, 1) << c.command;
    }
    EXPECT_EQ(words, c.words) << c.command;
    const Texts readBack = texts(seq().List_Val_read);
    // One heading and one entry after every case: each run rebuilds the read-back column for its
    // single row.
    ASSERT_EQ(readBack.size(), 2u) << c.command;
    EXPECT_EQ(readBack[0], "Value in Hexadecimal");
    if (c.readBack) { EXPECT_EQ(readBack[1], c.readBack) << c.command; }
    EXPECT_EQ(sentCaption(), c.sentCaption) << c.command;
    EXPECT_EQ(rcvdCaption().substr(0, 16), "SPI Word Rcvd:C3") << "the reply is displayed";
  }
  EXPECT_EQ(device->model.rejectedModeChanges, 0) << "every mode change carried the inverted code";
  EXPECT_TRUE(dialogs.nothingShown());
}

// The onYield callback samples the panel at every event-loop pass. RUN and the editing controls
// must stay disabled while Save stays enabled, and the read-back column must never exceed the
// heading plus five rows. Stop Loop is clicked once eight words have gone out.
TEST_F(HalderRun, ALoopRepeatsRowsTwoToFourUntilStopLoopAndRowFiveNeverRuns) {
  quillet::HalderSequence& s = seq();
  setRows({{"Init Reg Read", "03000000"},
           {"SPE_MODE Reg Read", "04000000"},
           {"TIMER Reg Read", "05000000"},
           {"MODE Reg Write", "49000004"},
           {"SGT Reg Write", "5"}});
  loop("2", "4");
  Words words;
  bool locked = true;
  run([&] {
    for (QWidget* w : std::initializer_list<QWidget*>{s.Cm_Run_Seq, s.Cm_LOAD_Seq, s.Cm_CLEAR_lists, s.cm_MoveUp,
                                                      s.cm_MoveDown, s.Cm_Remove_Line, s.Cm_Wait})
      locked = locked && !w->isEnabled();
    EXPECT_TRUE(s.Cm_SAVE_Seq->isEnabled());
    EXPECT_LE(s.List_Val_read->count(), 6) << "at most one entry per row";
    for (std::uint32_t w : takeWords()) words.push_back(w);
    if (words.size() == 8) s.Cm_Stop_Loop->click();       // after the eighth row's loop check
    if (words.size() > 40) s.Ch_Loop->setChecked(false);  // a loop Stop Loop failed to end
  });
  // Rows 1, 2, 3, 4, 2, 3, 4, 2, then 3, whose loop check ends the run.
  EXPECT_EQ(words, (Words{0x03000000, 0x04000000, 0x05000000, 0x49000004, 0x04000000, 0x05000000, 0x49000004,
                          0x04000000, 0x05000000}));
  EXPECT_TRUE(locked) << "RUN and the editing controls are disabled during the run";
  for (QWidget* w : std::initializer_list<QWidget*>{s.Cm_Run_Seq, s.Cm_LOAD_Seq, s.Cm_CLEAR_lists, s.cm_MoveUp,
                                                    s.cm_MoveDown, s.Cm_Remove_Line, s.Cm_Wait})
    EXPECT_TRUE(w->isEnabled());
  EXPECT_EQ(texts(s.List_Val_read).size(), 4u) << "row 1, then rows 2 and 3 of the last pass";
  EXPECT_EQ(markedRows(), std::vector<int>{3}) << "the marker stays on the last row run";
  EXPECT_EQ(s.List1->item(3)->text(), "  3  ---->");
  // StopLoop stays set after the run ends; only the next RUN clears it, as the runs below check.
  EXPECT_TRUE(s.StopLoop);

  // RUN clears Stop Loop; loop boxes outside the run's rows are ignored.
  for (auto [start, stop] :
       {std::pair{"0", "4"}, std::pair{"2", "6"}, std::pair{"4", "2"}, std::pair{"Start Index", "Stop Index"}}) {
    loop(start, stop);
    run();
    // Each such run sends one word per row for rows 1 to 5, with no repeat, and fills the
    // read-back column with the heading and five entries.
    EXPECT_EQ(takeWords().size(), 5u) << start << " " << stop;
    EXPECT_FALSE(s.StopLoop);
    EXPECT_EQ(texts(s.List_Val_read).size(), 6u);
  }
}

// Each case checks the fake clock's elapsed time against the range [atLeast, below). A wait of
// zero, or a value that reads as zero, must not sleep at all. A Wait row sends no word and adds an
// empty read-back entry.
TEST_F(HalderRun, WaitsRunOnTheClockReadAsDecimalsRoundedHalfToEven) {
  struct {
    const char* value;
    std::int64_t atLeast, below;
  } cases[] = {{"20", 20, 40}, {"2.5", 2, 10}, {"3.5", 4, 12}, {"0", 0, 5}, {"-5", 0, 5}, {"abc", 0, 5}};
  for (const auto& c : cases) {
    setRows({{"Wait", c.value}});
    const int sleeps = clock.sleeps();
    const std::int64_t before = clock.peek();
    run();
    EXPECT_GE(clock.peek() - before, c.atLeast) << c.value;
    EXPECT_LT(clock.peek() - before, c.below) << c.value;
    if (c.atLeast == 0) { EXPECT_EQ(clock.sleeps(), sleeps) << "no wait at all: " << c.value; }
    EXPECT_TRUE(takeWords().empty());
    EXPECT_EQ(texts(seq().List_Val_read), (Texts{"Value in Hexadecimal", ""}));
  }

  // Beyond the timer's range: its longest interval. Each pass of the event
  // loop lets a good deal of time go by.
  setRows({{"Wait", "1e12"}, {"Init Reg Read", ""}});
  const std::int64_t before = clock.peek();
  std::int64_t wordAt = 0;
  run([&] {
    // Every pass moves the clock by 2^27 ms, so a 1e12 wait, cut to kLongestWaitMs (2^31 − 1),
    // ends after about sixteen passes. The read's word is stamped at the first pass that sees it,
    // which must come within 2^29 ms, four passes, of the wait's end.
    clock.advance(std::int64_t{1} << 27);
    if (wordAt == 0 && !takeWords().empty()) wordAt = clock.peek();
  });
  EXPECT_GE(wordAt - before, quillet::halder::kLongestWaitMs);
  EXPECT_LT(wordAt - before, quillet::halder::kLongestWaitMs + (std::int64_t{1} << 29));
}

// Sixty read rows run. After each pass, the only marked entry must be the one whose number equals
// the words sent so far, so the marker moves with every row. The index column grows to 61 entries,
// past kIndexRows, and keeps its padding rule: "  1", then plain "50".
TEST_F(HalderRun, TheMarkerFollowsEveryRowAndTheIndexColumnGrowsPastFifty) {
  quillet::HalderSequence& s = seq();
  setRows(Rows(60, {"TIMER Reg Read", "05000000"}));
  std::size_t words = 0;
  bool followed = true;
  run([&] {
    words += takeWords().size();
    followed = followed && markedRows() == std::vector<int>{static_cast<int>(words)};
  });
  EXPECT_EQ(words, 60u);
  EXPECT_TRUE(followed) << "the marker on the row that ran";
  const Texts index = texts(s.List1);
  ASSERT_EQ(index.size(), 61u);
  EXPECT_EQ(index[1], "  1");
  EXPECT_EQ(index[50], "50");
  EXPECT_EQ(index[59], "59");
  EXPECT_EQ(index[60], "60  ---->");
  EXPECT_EQ(texts(s.List_Val_read).size(), 61u);
}

// A stale read-back entry is cleared down to the heading even when no row runs.
TEST_F(HalderRun, ASequenceWithoutRowsRunsNothing) {
  quillet::HalderSequence& s = seq();
  s.List_Val_read->addItem("old");
  run();
  EXPECT_TRUE(takeWords().empty()) << "the heading row is not run";
  EXPECT_EQ(texts(s.List_Val_read), Texts{"Value in Hexadecimal"});

  // A file holding only its first line leaves no row at all.
  TempDir files;
  // The file holds a CRLF header line and nothing else. After loading it, even the heading row is
  // gone from the command list, and a run still only resets the read-back column.
  std::ofstream(files.file("empty.txt"), std::ios::binary) << "Command\tValue\r\n";
  dialogs.file(files.file("empty.txt"));
  s.Cm_LOAD_Seq->click();
  dialogs.take();
  EXPECT_EQ(s.List_Commands->count(), 0);
  run();
  EXPECT_TRUE(takeWords().empty());
  EXPECT_EQ(texts(s.List_Val_read), Texts{"Value in Hexadecimal"});
}

// The Init tab's cells are set to 0x1FF, and its two sequence buttons add the write and read rows
// whose words the first run checks. The file is then rewritten by hand with the header, the
// heading row and the write value as data digits only. Loading that file must give the same two
// words.
TEST_F(HalderRun, ASavedSequenceRunsTheSameWithItsWriteValuesCutToTheirDataDigits) {
  quillet::HalderSequence& s = seq();
  panel().cells("Init_Reg")->change([](quillet::CellRow& c) { c.setValue(0x1FF); });
  click("Btn_Seq_Write_Init_reg");
  click("Btn_Seq_Read_Init_reg");
  TempDir files;
  const std::string path = files.file("seq.txt");
  dialogs.file(path);
  s.Cm_SAVE_Seq->click();
  run();
  const Words original = takeWords();
  EXPECT_EQ(original, (Words{0x430001FF, 0x03000000}));

  std::ofstream(path, std::ios::binary) << "Command\tValue\r\nCommands\tValue in Hex (data only)\t\r\n"
                                           "Init Reg Write\t1FF\t\r\nInit Reg Read\t03000000\t\r\n";
  dialogs.file(path);
  s.Cm_LOAD_Seq->click();
  dialogs.take();
  run();
  EXPECT_EQ(takeWords(), original);
}

// With transfers dropped, the run shows one message. The next run, with transfers back, lists a
// reply for each of its three rows, so nothing left over from the failed run holds back the
// listing.
TEST_F(HalderRun, AfterAFailedRunTheNextListsEveryReply) {
  setRows({{"Init Reg Read", ""}, {"Simple Watchdog Refresh", "47000000"}, {"TIMER Reg Read", ""}});
  adapter->behaviour.dropTransfers = true;
  run();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Check the USB cable and restart program"});
  adapter->behaviour.dropTransfers = false;
  run();
  EXPECT_EQ(texts(seq().List_Val_read), (Texts{"Value in Hexadecimal", "00000000", "00000000", "00000000"}));
  EXPECT_TRUE(dialogs.nothingShown());
}

// QPointer tracks the window. At 500 ms of fake time, inside the 1000 ms wait, the host unloads
// the panel and deferred deletions are flushed. The window must survive that while the run is
// still on the stack, the wait must end early, and no later row or loop pass may run. Only after
// run() returns do the flushed deletions remove the window and leave the host with nothing loaded.
TEST_F(HalderRun, UnloadingThePanelEndsTheRunAndItsWindowLivesUntilTheRunReturns) {
  QPointer<quillet::Halder> window = &panel();
  setRows({{"Init Reg Read", ""}, {"Wait", "1000"}, {"TIMER Reg Read", ""}});
  loop("1", "3");
  bool unloaded = false, heldDuringRun = true;
  Words words;
  const std::int64_t start = clock.peek();
  run([&] {
    for (std::uint32_t w : takeWords()) words.push_back(w);
    if (!unloaded && clock.peek() - start > 500) {
      unloaded = true;
      host->unload();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      heldDuringRun = heldDuringRun && !window.isNull();
    }
    if (words.size() > 10 && window) window->SequencePage->Ch_Loop->setChecked(false);  // an unload that failed
  });
  for (std::uint32_t w : takeWords()) words.push_back(w);
  EXPECT_EQ(words, Words{0x03000000}) << "the wait ends and no further row runs";
  EXPECT_LT(clock.peek() - start, 1000);
  EXPECT_TRUE(heldDuringRun);
  ASSERT_FALSE(window.isNull()) << "held until the run returned";
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::sendPostedEvents();
  EXPECT_TRUE(window.isNull());
  EXPECT_EQ(host->ifLoaded(), nullptr);
}

// Unloading the main form after five words (two full passes of the two-row loop, then one more
// row) must end the looping run, count exactly one program end, and leave RUN enabled again.
TEST_F(HalderRun, TheProgramEndingEndsALoopingRun) {
  quillet::HalderSequence& s = seq();
  setRows({{"Init Reg Read", ""}, {"TIMER Reg Read", ""}});
  loop("1", "2");
  std::size_t words = 0;
  run([&] {
    words += takeWords().size();
    if (words == 5 && app->mainForm.loaded()) app->mainForm.unload();
    if (words > 50) s.Ch_Loop->setChecked(false);  // a run the program's end failed to end
  });
  EXPECT_EQ(words, 5u);
  EXPECT_EQ(programEnds, 1);
  EXPECT_TRUE(s.Cm_Run_Seq->isEnabled());
}
