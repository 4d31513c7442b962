// The single-word tab and the session log, driven through their controls.
#include <QSignalSpy>
#include <QTest>
#include <fstream>
#include <sstream>

#include "quillet/core/SessionLogList.h"
#include "quillet/core/Twips.h"
#include "quillet/core/SimpleCombo.h"
#include "tests/quillet/support/QuilletFixture.h"

using testing_support::QuilletFixture;
using testing_support::TempDir;

namespace {
// Read in binary so the CRLF line endings written by the log save can be checked exactly.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

// SingleWord fixture: it starts the app and sets the word length and entry mode the way an apply
// would, then drives the single-word tab through its controls.
class SingleWord : public QuilletFixture {
 protected:
  void SetUp() override { start(); }

  // The word length in force and the composed word's size, as an apply leaves them.
  void useLength(int length, bool hex) {
    g().SPIWordLength = static_cast<quillet::Integer>(length);
    g().ConfiguredSPIWordLength = g().SPIWordLength;
    // The composed word is sized to length + 1 entries and cleared to zero.
    g().SingleWordBits.assign(length + 1, 0);
    g().HexMode = hex ? 1 : 0;
    g().MSBFirst = g().FlagOn;
    main().showBitColumns(length);
    main().AdjustSPILabels();
  }
  // The log is read through ifLoaded, so only the form's session log is consulted.
  std::vector<std::string> log() const { return app->mainForm.ifLoaded()->lstSessionLogSingle->lines(); }
  void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
};

TEST_F(SingleWord, BitButtonsComposeTheWordSendOnceSendsAndLogsIt) {
  useLength(8, false);
  main().cmbMasterQCList->addItem("cmd");
  main().cmbMasterQCList->setCurrentIndex(0);
  // Bits 0, 2, 5 and 7 give 1 + 4 + 32 + 128 = 165, which is 0xA5.
  for (int bit : {0, 2, 5, 7}) main().cmdSI_single_Click(bit);
  EXPECT_EQ(main().cmdSI_single[2]->text(), "1");
  // Toggling a bit by hand deselects the quick command that had been chosen.
  EXPECT_EQ(main().cmbMasterQCList->currentIndex(), -1);
  click(main().cmdSendOnce);
  EXPECT_EQ(adapter->frames().back()[3], 0xA5);
  // Output label i shows bit i of the word received back.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(main().lblSO_single[i]->text(), ((0xA5 >> i) & 1) ? "1" : "0") << i;
  // The log writes the word most significant bit first, so 0xA5 appears as 10100101.
  const std::vector<std::string> entry{"SPI Word Sent:", "  10100101", "SPI Word Received:", "  10100101", " "};
  EXPECT_EQ(log(), entry);
  EXPECT_EQ(main().lstSessionLogMult->lines(), entry);
  // Both logs end with their last line, index 4, selected.
  EXPECT_EQ(main().lstSessionLogSingle->selectedIndex(), 4);
  EXPECT_EQ(main().lstSessionLogMult->selectedIndex(), 4);
  // The buttons are idle again.
  EXPECT_FALSE(main().cmdSendOnce->isHidden());
  EXPECT_TRUE(main().cmdCancelSingle->isHidden());
  EXPECT_TRUE(main().cmdSendContinuous->isEnabled());
  // Toggling back clears the bit.
  main().cmdSI_single_Click(2);
  EXPECT_EQ(g().SingleWordBits[2], 0);
}

TEST_F(SingleWord, EnterSendsFromTheButtonAndFromTheHexEntry) {
  useLength(8, false);
  // Each send adds one five-line entry, so the counts go 5 and then 10.
  QTest::keyClick(main().cmdSendOnce, Qt::Key_Return);
  EXPECT_EQ(main().lstSessionLogSingle->count(), 5);
  useLength(8, true);
  main().txtHexWordToSend->setText("3C");
  QTest::keyClick(main().txtHexWordToSend, Qt::Key_Enter);
  EXPECT_EQ(adapter->frames().back()[3], 0x3C);
  EXPECT_EQ(main().lstSessionLogSingle->count(), 10);
}

// Stop resets ContinuousCount to 1 but leaves a single send's buttons alone. Only Cancel restores
// Send Once and enables Continuous.
TEST_F(SingleWord, StopEndsContinuousSendingButLeavesASingleSendItsCancel) {
  // Sending once: Send Once hidden, Cancel shown, Continuous disabled.
  main().cmdSendOnce->hide();
  main().cmdCancelSingle->show();
  main().cmdSendContinuous->setEnabled(false);
  g().ContinuousCount = 4;
  main().cmdStopContinuous_Click();
  EXPECT_TRUE(main().cmdSendOnce->isHidden());
  EXPECT_FALSE(main().cmdCancelSingle->isHidden());
  EXPECT_FALSE(main().cmdSendContinuous->isEnabled());
  EXPECT_EQ(g().ContinuousCount, 1);
  main().cmdCancelSingle_Click();
  EXPECT_FALSE(main().cmdSendOnce->isHidden());
  EXPECT_TRUE(main().cmdCancelSingle->isHidden());
  EXPECT_TRUE(main().cmdSendContinuous->isEnabled());
}

TEST_F(SingleWord, TheBatchTabRefusesAnEmptyCommandList) {
  // Tab 2 is the command list, which is empty here.
  g().ActiveMainTab = 2;
  const auto frames = adapter->frames().size();
  main().cmdSendOnce_Click();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Nothing to send."});
  EXPECT_EQ(adapter->frames().size(), frames);
}

TEST_F(SingleWord, HexEntryIsCheckedPaddedAndSent) {
  struct Case {
    int length;
    const char* text;
    const char* message;   // nullptr: sent
    const char* shownAfter;
  } cases[] = {
      {12, "5", nullptr, "005"},
      {8, "100", "The word is too long!", "100"},
      {8, "0FF", nullptr, "0FF"},
      {8, "0000000ff", nullptr, "0000000ff"},
      {8, "g1", "Not a valid hex number!", "g1"},
      {8, "", "Nothing to send!", ""},
      {8, " 1", "Not a valid hex number!", " 1"},
      {10, "3FF", nullptr, "3FF"},
      {10, "400", "The word is too long!", "400"},
  };
  for (const auto& c : cases) {
    useLength(c.length, true);
    const auto frames = adapter->frames().size();
    main().txtHexWordToSend->setText(c.text);
    main().DoSPISingle();
    EXPECT_EQ(main().txtHexWordToSend->text().toStdString(), c.shownAfter) << c.text;
    if (c.message) {
      EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{c.message}) << c.text;
      EXPECT_EQ(adapter->frames().size(), frames) << c.text;
    } else {
      EXPECT_TRUE(dialogs.nothingShown()) << c.text;
      EXPECT_EQ(adapter->frames().size(), frames + 1) << c.text;
    }
  }
  // 12 bits "5": bits 0-3 = 0101, the rest 0; sent most significant first.
  useLength(12, true);
  main().txtHexWordToSend->setText("5");
  main().DoSPISingle();
  // The twelve bits 0000 0000 0101 fill byte 3 and the top half of byte 4, giving 0x00 and 0x50.
  EXPECT_EQ(adapter->frames().back()[3], 0x00);
  EXPECT_EQ(adapter->frames().back()[4], 0x50);
  EXPECT_EQ(main().lblHexWordReceived->text(), "005");
  // The sent word's line is the fourth from the end of its five-line entry.
  EXPECT_EQ(log()[log().size() - 4], "  005");
}

TEST_F(SingleWord, LongHexWordsAreComparedExactly) {
  // 64 bits is beyond the adapter, but the entry itself is accepted whole.
  useLength(64, true);
  main().txtHexWordToSend->setText(QString(16, 'F'));
  main().DoSPISingle();
  // At 64 bits the entry is still decoded into the word's bits before the adapter's 40-bit limit
  // refuses the send.
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"USB Mode only supports 40 bits maximum at this time."});
  for (int i = 0; i < 64; ++i) ASSERT_EQ(g().SingleWordBits[i], 1) << i;
  // Seventeen digits, a 1 followed by sixteen zeros, exceed 64 bits and are refused as too long.
  // The leading digit is not treated as zero.
  main().txtHexWordToSend->setText("1" + QString(16, '0'));
  main().DoSPISingle();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"The word is too long!"});
  EXPECT_TRUE(log().empty());
}

TEST_F(SingleWord, WithALongerLengthForcedTheBoxTheFrameTheDisplayAndTheLogAgree) {
  // Configured 8 bits; a device tab forces 16 and leaves it in force.
  useLength(8, true);
  g().SPIWordLength = 16;
  main().txtHexWordToSend->setText("FFFF");
  main().DoSPISingle();
  EXPECT_TRUE(dialogs.nothingShown());
  const auto& frame = adapter->frames().back();
  EXPECT_EQ(frame[0] & 0x3F, 16);
  // The 16 bits of FFFF fill both data bytes, 3 and 4.
  EXPECT_EQ(frame[3], 0xFF);
  EXPECT_EQ(frame[4], 0xFF);
  EXPECT_EQ(main().txtHexWordToSend->text(), "FFFF");
  EXPECT_EQ(main().lblHexWordReceived->text(), "FFFF");
  EXPECT_EQ(log(), (std::vector<std::string>{"SPI Word Sent:", "  FFFF", "SPI Word Received:", "  FFFF", " "}));

  // Binary entry: the columns follow the length in force, and a bit clicked
  // there is sent; going back to 8 bits drops what the word no longer has.
  useLength(8, false);
  // Bit 3 is clicked while the length is 8 bits, and bit 12 while it is 16.
  main().cmdSI_single_Click(3);
  g().SPIWordLength = 16;
  main().cmdSI_single_Click(12);
  EXPECT_FALSE(main().cmdSI_single[15]->isHidden());
  EXPECT_EQ(main().cmdSI_single[3]->text(), "1");
  main().DoSPISingle();
  // Bit 12 plus bit 3 gives 0x1008, sent as bytes 0x10 and 0x08.
  EXPECT_EQ(adapter->frames().back()[3], 0x10);
  EXPECT_EQ(adapter->frames().back()[4], 0x08);
  EXPECT_EQ(main().lblSO_single[12]->text(), "1");
  EXPECT_EQ(log()[log().size() - 4], "  00010000 00001000");
  g().SPIWordLength = 8;
  // Back at 8 bits, column 12 is hidden, the frame is 8 bits long and only bit 3 (0x08) goes out.
  main().DoSPISingle();
  EXPECT_TRUE(main().cmdSI_single[12]->isHidden());
  EXPECT_EQ(adapter->frames().back()[0] & 0x3F, 8);
  EXPECT_EQ(adapter->frames().back()[3], 0x08);
  g().SPIWordLength = 16;
  main().DoSPISingle();
  EXPECT_EQ(adapter->frames().back()[3], 0x00) << "bit 12 was dropped with the shorter word";
}

TEST_F(SingleWord, SetAllBitsInHexWritesTheExactAllOnesValue) {
  struct Case { int length; const char* ones; const char* zeros; } cases[] = {
      {8, "FF", "00"}, {9, "1FF", "000"}, {10, "3FF", "000"}, {11, "7FF", "000"}, {12, "FFF", "000"}, {1, "1", "0"}};
  for (const auto& c : cases) {
    useLength(c.length, true);
    click(main().cmdAll1Single);
    EXPECT_EQ(main().txtHexWordToSend->text().toStdString(), c.ones);
    main().DoSPISingle();
    EXPECT_TRUE(dialogs.nothingShown()) << c.length;
    click(main().cmdAll0Single);
    EXPECT_EQ(main().txtHexWordToSend->text().toStdString(), c.zeros);
  }
}

TEST_F(SingleWord, AFailedTransferIsNeitherShownNorLogged) {
  useLength(8, false);
  click(main().cmdAll1Single);
  // Dropped transfers bring the USB message. Nothing is logged and the output labels keep their
  // previous 0.
  adapter->behaviour.dropTransfers = true;
  main().DoSPISingle();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Check the USB cable and restart program"});
  EXPECT_TRUE(log().empty());
  EXPECT_EQ(main().lblSO_single[0]->text(), "0");
}

TEST_F(SingleWord, AFullLogRefusesToSendUntilItIsCleared) {
  useLength(8, false);
  std::vector<std::string> lines(g().LogCapacity, "x");
  // Filling the command-list tab's log is enough for the single-word send to be refused.
  main().lstSessionLogMult->addLines(lines);
  const auto frames = adapter->frames().size();
  main().DoSPISingle();
  EXPECT_EQ(dialogs.takeMessages(),
            std::vector<std::string>{"The Session Log is full.  Please save or clear the log before continuing.\n"
                                     "The SPI word will not be sent."});
  EXPECT_EQ(adapter->frames().size(), frames);
  // Clearing the command-list tab's log also empties the single-word tab's log.
  click(main().cmdClearLogMult);
  EXPECT_EQ(main().lstSessionLogSingle->count(), 0);
  main().DoSPISingle();
  EXPECT_EQ(main().lstSessionLogMult->count(), 5);
  // With logging off the full log does not matter.
  main().lstSessionLogMult->addLines(lines);
  // With EnableLog off, a full log no longer blocks sending and no box appears.
  g().EnableLog = g().FlagOff;
  main().DoSPISingle();
  EXPECT_TRUE(dialogs.nothingShown());
}

TEST_F(SingleWord, ContinuousStepsFollowTheLogPolicy) {
  useLength(8, false);
  main().cmdSendContinuous->hide();  // as continuous sending does
  // Steps 1 to 5 log five entries of five lines, step 6 logs the two-line notice and step 7 adds
  // nothing: 5 × 5 + 2 = 27.
  for (int step = 1; step <= 7; ++step) {
    g().ContinuousCount = static_cast<quillet::Integer>(step);
    main().DoSPISingle();
  }
  auto lines = log();
  ASSERT_EQ(lines.size(), 5u * 5 + 2);
  EXPECT_EQ(lines[25], "Continuous Send Log Suspended");
  EXPECT_EQ(lines[26], " ");

  click(main().cmdClearLogSingle);  // also stops the run
  EXPECT_FALSE(main().cmdSendContinuous->isHidden());
  main().cmdSendContinuous->hide();
  // With ContinuousLogOn off, three steps log only the disabled notice, once.
  g().ContinuousLogOn = g().FlagOff;
  for (int step = 1; step <= 3; ++step) {
    g().ContinuousCount = static_cast<quillet::Integer>(step);
    main().DoSPISingle();
  }
  EXPECT_EQ(log(), (std::vector<std::string>{"Continuous Send Log Disabled", " "}));
}

TEST_F(SingleWord, TheRowTitlesSitLeftOfTheHighestByte) {
  struct Case { int length; bool shown; int left; } cases[] = {
      {8, true, 6240}, {16, true, 4200}, {24, true, 2160}, {32, true, 120}, {33, false, 0}, {40, false, 0}};
  for (const auto& c : cases) {
    useLength(c.length, false);
    EXPECT_EQ(!main().lblSItitle->isHidden(), c.shown) << c.length;
    if (c.shown) {
      EXPECT_EQ(main().lblSItitle->x(), quillet::twips(c.left)) << c.length;
    }
  }
  // Hex mode hides the bit frame and shows the hex entry box.
  useLength(8, true);
  EXPECT_TRUE(main().frameSPIinSingle->isHidden());
  EXPECT_FALSE(main().txtHexWordToSend->isHidden());
}

class SessionLogFiles : public QuilletFixture {
 protected:
  void SetUp() override {
    start();
    // Three log lines give the save tests something to write.
    main().addLogLines({"SPI Word Sent:", "  1", " "});
  }
  TempDir files;
};

TEST_F(SessionLogFiles, SaveAsksOnceThenWritesTheSameFileSilently) {
  const std::string path = files.file("log.txt");
  // The next file dialog is answered with this path.
  dialogs.file(path);
  main().cmdSaveLogSingle_Click();
  const auto boxes = dialogs.take();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Save Session Log");
  // The file dialog's filter string is recorded as the box text.
  EXPECT_EQ(boxes[0].text, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
  // Each log line is written followed by CRLF.
  EXPECT_EQ(readFile(path), "SPI Word Sent:\r\n  1\r\n \r\n");
  main().addLogLines({"more"});
  // Once a name is known, the menu save reuses it with no dialog and rewrites the whole log.
  main().itemSaveLog->trigger();
  EXPECT_TRUE(dialogs.nothingShown());
  EXPECT_EQ(readFile(path), "SPI Word Sent:\r\n  1\r\n \r\nmore\r\n");
  EXPECT_EQ(main().lstSessionLogSingle->count(), 4);  // saving does not empty the log
}

TEST_F(SessionLogFiles, ANameIsNeededAndSaveAsCancelledKeepsTheName) {
  dialogs.file(std::nullopt);
  // A cancelled name shows two boxes: the file dialog and then the refusal message.
  main().cmdSaveLogSingle_Click();
  auto boxes = dialogs.take();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, "No filename selected.  Cannot Save.");

  const std::string first = files.file("first.txt");
  dialogs.file(first);
  main().cmdSaveLogSingle_Click();
  dialogs.take();
  const std::string saved = readFile(first);
  // A line added after the save; a cancelled Save As writes nothing.
  main().addLogLines({"after the save"});
  dialogs.file(std::nullopt);
  main().cmdSendContinuous->hide();
  main().cmdStopContinuous->show();
  // A cancelled Save As shows only the file dialog, writes nothing and keeps LogFileName as it
  // was.
  main().itemSaveLogAs_Click();
  EXPECT_EQ(dialogs.take().size(), 1u);
  EXPECT_EQ(readFile(first), saved);
  EXPECT_EQ(g().LogFileName, first);
  EXPECT_FALSE(main().cmdSendContinuous->isHidden());  // sending stopped all the same
  const std::string second = files.file("second.txt");
  dialogs.file(second);
  // Save As to a new file writes the whole log there and leaves the first file unchanged.
  main().itemSaveLogAs->trigger();
  dialogs.take();
  EXPECT_EQ(readFile(second), saved + "after the save\r\n");
  EXPECT_EQ(readFile(first), saved);
}

TEST_F(SessionLogFiles, AFailedWriteSaysSoAndKeepsTheLog) {
  // A path under a plain file can be written by nobody, root included.
  const std::string blocker = files.file("plain");
  std::ofstream(blocker) << "old";
  const std::string path = blocker + "/log.txt";
  g().LogFileName = path;
  main().cmdSaveLogSingle_Click();
  // The message names the path. The blocking file keeps its contents, and the log keeps its three
  // lines.
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"The Session Log could not be written to " + path + "."});
  EXPECT_EQ(readFile(blocker), "old");
  EXPECT_EQ(main().lstSessionLogSingle->count(), 3);
}
