// Quick commands on the single-word tab, Commands To Send and the batches
// on the batch tab, and the two small dialogs, driven through their controls.
#include <QComboBox>

#include "quillet/core/BatchStore.h"
#include "quillet/core/QuickCommands.h"
#include "quillet/core/frmAddWait.h"
#include "quillet/core/frmSaveBatch.h"
#include "tests/quillet/app/QuickCommandFixture.h"

using quillet::Integer;
using testing_support::QuickCommandFixture;

namespace {

// The exact text of the overwrite question, compared with the box that is shown.
constexpr const char* kOverwriteQC = "Quick Command already exists!  Overwrite it?";

class QuickCommands : public QuickCommandFixture {};

// Each quick command is a column of QuickCommandArray. An empty table has 2 columns, and the first
// save fills column 0 without adding one; each later new name adds a column, so after "B" there
// are 3. Overwriting a name rewrites its own column in place.
TEST_F(QuickCommands, SaveAppendsOverwriteAsksAndBothListsFollowTheTable) {
  compose(0xA5);
  save("A");
  EXPECT_TRUE(dialogs.nothingShown());
  // A successful save marks the configuration as changed and clears the table's empty flag.
  EXPECT_EQ(g().ConfigChanged, g().FlagOn);
  EXPECT_EQ(g().QuickCommandArrayEmpty, 0);
  EXPECT_EQ(g().QuickCommandArray.cols(), 2);
  EXPECT_EQ(word(0), bits(8, 0xA5));
  // After the refill nothing is picked and the box is empty.
  EXPECT_EQ(main().cmbMasterQCList->currentIndex(), -1);
  EXPECT_EQ(main().cmbMasterQCList->currentText(), "");
  compose(0x0F);
  save("B");
  EXPECT_EQ(g().QuickCommandArray.cols(), 3);

  compose(0x3C);
  // Answering No to the overwrite question leaves column 0 holding 0xA5.
  dialogs.answer(platform::MsgAnswer::No);
  save("A");
  auto boxes = dialogs.take();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kOverwriteQC);
  EXPECT_EQ(boxes[0].buttons, platform::MsgButtons::YesNo);
  EXPECT_EQ(boxes[0].icon, platform::MsgIcon::Exclamation);
  EXPECT_EQ(word(0), bits(8, 0xA5));

  // Yes rewrites column 0 only: B keeps column 1, the table keeps 3 columns, and both lists still
  // read A, B.
  dialogs.answer(platform::MsgAnswer::Yes);
  save("A");
  EXPECT_EQ(dialogs.take().size(), 1u);
  EXPECT_EQ(word(0), bits(8, 0x3C));
  EXPECT_EQ(word(1), bits(8, 0x0F));
  EXPECT_EQ(g().QuickCommandArray.cols(), 3);
  EXPECT_EQ(boxNames(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(texts(main().lstCommandsAvailable), (std::vector<std::string>{"A", "B"}));
}

TEST_F(QuickCommands, RefusalsShowTheirMessageAndLeaveTheTable) {
  struct Case {
    bool hex;
    const char* name;
    const char* hexText;
    const char* message;
  } cases[] = {
      {false, "", "", "You must type a name for the Quick Command."},
      {false, "* Pause", "", "Quick Commands cannot begin with '*'."},
      {false, "*", "", "Quick Commands cannot begin with '*'."},
      {true, "H", "", "Nothing to save!"},
      {true, "H", "g1", "Not a valid hex number!"},
      {true, "H", "105", "The word is too long!"},
  };
  // The name checks are tried with bit entry; the hex checks are tried with hex entry under the
  // name "H". "105" is 0x105 = 261, which needs 9 bits when 8 are in force.
  compose(0x11);
  save("keep");
  for (const auto& c : cases) {
    // useLength recreates an empty table, so "keep" is stored directly and both lists are
    // refilled; every case then starts with the same single entry.
    useLength(8, c.hex);
    quillet::storeQuickCommand(g(), std::nullopt, bits(8, 0x11), "keep");
    main().refillQuickCommandLists();
    // ConfigChanged is cleared first, so the check below shows that the refused attempt itself set
    // it.
    g().ConfigChanged = 0;
    // Each refusal must also end continuous sending, which is checked after the message.
    pretendContinuous();
    main().txtHexWordToSend->setText(c.hexText);
    save(c.name);
    EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{c.message}) << c.name << " " << c.hexText;
    EXPECT_EQ(quillet::quickCommandNames(g()), std::vector<std::string>{"keep"}) << c.message;
    EXPECT_EQ(g().ConfigChanged, g().FlagOn) << "every attempt counts as a change";
    EXPECT_FALSE(continuous()) << c.message;
  }
  // Names that only look like pseudo-commands are names.
  useLength(8, false);
  // "*Pause", with no space, is saved as an ordinary name, while "* Pause" and a lone "*" were
  // refused above.
  save("*Pause");
  save("Pause");
  EXPECT_EQ(boxNames(), (std::vector<std::string>{"*Pause", "Pause"}));
  EXPECT_TRUE(dialogs.nothingShown());
}

TEST_F(QuickCommands, HexEntryIsPaddedSavedAndLoadedBack) {
  useLength(8, true);
  main().txtHexWordToSend->setText("5");
  // A single digit is padded to two when saved, so "5" becomes "05", while "0005" is kept as
  // typed; both store 0x05.
  save("five");
  EXPECT_EQ(main().txtHexWordToSend->text(), "05");
  EXPECT_EQ(word(0), bits(8, 0x05));
  main().txtHexWordToSend->setText("0005");
  save("padded");
  EXPECT_EQ(main().txtHexWordToSend->text(), "0005");
  EXPECT_EQ(word(1), bits(8, 0x05));
  EXPECT_TRUE(dialogs.nothingShown());

  // Forty F digits are exactly 160 bits, and every one of the 160 cells is stored as 1.
  useLength(160, true);
  main().txtHexWordToSend->setText(QString(40, 'F'));
  save("ones");
  EXPECT_TRUE(dialogs.nothingShown());
  EXPECT_EQ(word(0), std::vector<Integer>(160, 1));

  // A 10-bit command with bits 9 and 0 shows as 201 in hex entry.
  useLength(10, false);
  // Bits 0 and 9 make 0x201. When the command is loaded in hex mode, it shows as three digits and
  // is not padded to four.
  compose(0x201);
  save("ten");
  g().HexMode = 1;
  main().AdjustSPILabels();
  pickQuickCommand(0);
  EXPECT_EQ(main().txtHexWordToSend->text(), "201");
}

TEST_F(QuickCommands, LoadingShowsTheBitsAndReportsEveryCellThatIsNoBit) {
  compose(0x81);
  save("L");
  compose(0);
  pickQuickCommand(0);
  EXPECT_EQ(composed(), 0x81u);
  EXPECT_EQ(main().cmdSI_single[7]->text(), "1");
  EXPECT_FALSE(g().USBFailed);

  // Cells from a hand-edited file: a bad one keeps its bit; the last bit decides USBFailed.
  compose(0);
  // Row 3 of column 0 holds bit 3, which is 0 in 0x81. Setting it to 2 brings the message, yet the
  // loaded word is still 0x81.
  g().QuickCommandArray.at(3, 0) = Integer{2};
  pickQuickCommand(0);
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Quick Command array element is neither 0 nor 1!\n"
                                                             "Check the USB cable and restart program"});
  EXPECT_EQ(composed(), 0x81u);
  // USBFailed stays false because the last bit, row 7, still holds a valid 1.
  EXPECT_FALSE(g().USBFailed);
  // Row 7 now holds text. Rows 3 and 7 each give a message, and USBFailed is set because the last
  // bit was bad; button 7 still shows the 1 from the earlier load.
  g().QuickCommandArray.at(7, 0) = std::string("x");
  pickQuickCommand(0);
  EXPECT_EQ(dialogs.takeMessages().size(), 2u);
  EXPECT_TRUE(g().USBFailed);
  EXPECT_EQ(main().cmdSI_single[7]->text(), "1");
}

// Deleting X removes every X line from Commands To Send and from each batch's lines. A batch reads
// as its name followed by its lines, so the batch named X keeps its name, and the drop-down still
// lists it.
TEST_F(QuickCommands, DeleteCascadesIntoCommandsToSendAndEveryBatchButNotBatchNames) {
  for (const char* name : {"X", "Y"}) save(name);
  setLines({"X", "Y", "X", "* Pause"});
  main().lstBatchList.create("X", {"X", "X", "Y"});
  main().appendBatchName("X");
  main().lstBatchList.create("other", {"Y", "X"});
  main().appendBatchName("other");
  // ConfigChanged is cleared so the later checks show which delete attempt set it.
  g().ConfigChanged = 0;

  pretendContinuous();
  // With nothing picked, the delete is refused with a message; continuous sending still stops, but
  // the configuration is left unchanged.
  main().cmdDeleteQC_Click();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"You haven't selected a command to delete!"});
  EXPECT_FALSE(continuous());
  EXPECT_EQ(g().ConfigChanged, 0);

  pickQuickCommand(0);
  main().cmdDeleteQC_Click();
  EXPECT_EQ(boxNames(), std::vector<std::string>{"Y"});
  EXPECT_EQ(texts(main().lstCommandsAvailable), std::vector<std::string>{"Y"});
  EXPECT_EQ(commandsToSend(), (std::vector<std::string>{"Y", "* Pause"}));
  EXPECT_EQ(main().lstBatchList.batch(1), (std::vector<std::string>{"X", "Y"}));
  EXPECT_EQ(main().lstBatchList.batch(2), (std::vector<std::string>{"other", "Y"}));
  EXPECT_EQ(main().cmbBatches->itemText(0), "X");
  EXPECT_EQ(g().ConfigChanged, g().FlagOn);

  // The last one: both lists empty, the table empty, and the next save uses column 0.
  pickQuickCommand(0);
  main().cmdDeleteQC_Click();
  EXPECT_EQ(main().cmbMasterQCList->count(), 0);
  EXPECT_EQ(main().lstCommandsAvailable->count(), 0);
  EXPECT_EQ(g().QuickCommandArrayEmpty, 1);
  EXPECT_EQ(g().QuickCommandArray.cols(), 2);
  compose(0x7);
  save("Z");
  // After the last delete the table is back to its empty 2-column shape, so Z goes into column 0
  // without adding a column.
  EXPECT_EQ(g().QuickCommandArray.cols(), 2);
  EXPECT_EQ(word(0), bits(8, 0x7));
}

// Return in the box saves a name that is new and then picks and loads it. With an existing name
// picked, Return sends the loaded word as one frame, whose byte 3 holds 0x42 at 8 bits.
TEST_F(QuickCommands, EnterSavesANewNameThenSendsThePickedOneAndDoubleClickSends) {
  compose(0x42);
  type("N");
  QTest::keyClick(main().cmbMasterQCList->edit(), Qt::Key_Return);
  EXPECT_EQ(boxNames(), std::vector<std::string>{"N"});
  // The newly appended command is picked and loaded.
  EXPECT_EQ(main().cmbMasterQCList->currentIndex(), 0);
  EXPECT_EQ(main().cmbMasterQCList->currentText(), "N");
  compose(0);
  pickQuickCommand(0);
  EXPECT_EQ(composed(), 0x42u);

  const auto frames = adapter->frames().size();
  QTest::keyClick(main().cmbMasterQCList->edit(), Qt::Key_Return);
  ASSERT_EQ(adapter->frames().size(), frames + 1);
  EXPECT_EQ(adapter->frames().back()[3], 0x42);
  // Not while a send is running.
  pretendContinuous();
  // Return on the drop-down's list sends nothing while the stop button is shown.
  QTest::keyClick(main().cmbMasterQCList->list(), Qt::Key_Return);
  EXPECT_EQ(adapter->frames().size(), frames + 1);
  // Stopping here lets the double click below send.
  main().cmdStopContinuous_Click();

  // Composing 0x01 first means that seeing 0x42 both sent and composed proves the double click
  // loads the command before it sends.
  compose(0x01);
  doubleClick(main().cmbMasterQCList->list(), 0);
  ASSERT_EQ(adapter->frames().size(), frames + 2);
  EXPECT_EQ(adapter->frames().back()[3], 0x42);
  EXPECT_EQ(composed(), 0x42u);
}

TEST_F(QuickCommands, WithAnotherLengthForcedOnlyTheTablesRowsAreTouched) {
  compose(0xFF);
  save("full");
  // A device forces 16 bits: saving keeps 8, loading clears the bits above.
  g().SPIWordLength = 16;
  // Bit 12 lies beyond the table's 8 rows, so saving "wide" stores only bits 0 to 7, which are all
  // set by 0xFF.
  main().cmdSI_single_Click(12);
  save("wide");
  EXPECT_EQ(word(1), bits(8, 0xFF));
  // Loading "full" under 16 bits clears bit 12, so the composed word is exactly 0xFF.
  pickQuickCommand(0);
  EXPECT_EQ(composed(), 0xFFu);
  // Hex entry counts the table's 8 bits too.
  g().HexMode = 1;
  // 0x1FF needs 9 bits, more than the table's 8, even though 16 are in force.
  main().txtHexWordToSend->setText("1FF");
  save("hex");
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"The word is too long!"});
  main().txtHexWordToSend->setText("3");
  save("hex");
  // "3" is padded to two digits, as for the 8-bit table, and loading "full" shows "FF".
  EXPECT_EQ(main().txtHexWordToSend->text(), "03");
  pickQuickCommand(0);
  EXPECT_EQ(main().txtHexWordToSend->text(), "FF");
  // A shorter length forced: only its bits are loaded.
  g().HexMode = 0;
  // With 4 bits in force, only bits 0 to 3 of 0xFF are loaded, which gives 0xF with no message.
  g().SPIWordLength = 4;
  compose(0);
  pickQuickCommand(0);
  EXPECT_EQ(composed(), 0xFu);
  EXPECT_TRUE(dialogs.nothingShown());
}

// ---------------------------------------------------------------- batch tab

class BatchTab : public QuickCommandFixture {
 protected:
  // A and B are composed from their own character codes, so byte 3 of a sent frame tells which
  // command went out. ConfigChanged is then cleared and the batch tab is selected.
  void SetUp() override {
    QuickCommandFixture::SetUp();
    for (const char* name : {"A", "B"}) {
      compose(name[0]);
      save(name);
    }
    g().ConfigChanged = 0;
    main().TabStripMain->setCurrentIndex(1);
  }
  void select(QListWidget* list, int row) { list->setCurrentRow(row); }
  // Opens the dialog through its button, types the name and presses Save, as a user does.
  void saveBatch(const char* name) {
    main().cmdSaveBatch_Click();
    quillet::frmSaveBatch& dialog = app->saveBatchForm.get();
    dialog.txtBatchName->setText(name);
    dialog.cmdSave_Click();
  }
  std::vector<std::string> batchNames() {
    std::vector<std::string> names;
    for (int i = 0; i < main().cmbBatches->count(); ++i) names.push_back(main().cmbBatches->itemText(i).toStdString());
    return names;
  }
};

// With nothing selected, Add appends nothing. The Add button, a double click and Return on the
// available list each append the command picked, and Add Pause appends "* Pause".
TEST_F(BatchTab, LinesAreAddedRemovedMovedAndCleared) {
  QListWidget* available = main().lstCommandsAvailable;
  QListWidget* toSend = main().lstCommandsToSend;
  main().cmdAddMult_Click();
  EXPECT_TRUE(commandsToSend().empty());
  select(available, 0);
  QTest::mouseClick(main().cmdAddMult, Qt::LeftButton);
  doubleClick(available, 1);
  select(available, 0);
  QTest::keyClick(available, Qt::Key_Return);
  main().cmdAddPause_Click();
  EXPECT_EQ(commandsToSend(), (std::vector<std::string>{"A", "B", "A", "* Pause"}));

  // Nothing to move: nothing happens, not even a stop.
  pretendContinuous();
  // Moving with nothing selected, moving the first row up and moving the last row down change
  // nothing and leave continuous sending running.
  toSend->clearSelection();
  main().cmdMoveUpMult_Click();
  select(toSend, 0);
  main().cmdMoveUpMult_Click();
  select(toSend, 3);
  main().cmdMoveDownMult_Click();
  EXPECT_EQ(commandsToSend(), (std::vector<std::string>{"A", "B", "A", "* Pause"}));
  EXPECT_TRUE(continuous());
  // A real move stops sending, and the selection follows the row that moved, here to row 0.
  select(toSend, 1);
  main().cmdMoveUpMult_Click();
  EXPECT_EQ(commandsToSend(), (std::vector<std::string>{"B", "A", "A", "* Pause"}));
  EXPECT_EQ(toSend->currentRow(), 0);
  EXPECT_FALSE(continuous());
  // Two moves down carry the selected B from row 0 to row 2.
  main().cmdMoveDownMult_Click();
  main().cmdMoveDownMult_Click();
  EXPECT_EQ(commandsToSend(), (std::vector<std::string>{"A", "A", "B", "* Pause"}));
  EXPECT_EQ(toSend->currentRow(), 2);

  // Remove takes out the selected row and leaves nothing selected, so the second Remove does
  // nothing.
  main().cmdRemoveMult_Click();
  EXPECT_EQ(commandsToSend(), (std::vector<std::string>{"A", "A", "* Pause"}));
  EXPECT_TRUE(toSend->selectedItems().isEmpty());
  main().cmdRemoveMult_Click();  // nothing selected
  EXPECT_EQ(toSend->count(), 3);
  // A double click on row 2 removes "* Pause", and Return on row 0 removes one "A", which leaves
  // "A".
  doubleClick(toSend, 2);
  select(toSend, 0);
  QTest::keyClick(toSend, Qt::Key_Return);
  EXPECT_EQ(commandsToSend(), std::vector<std::string>{"A"});

  main().lstBatchList.create("kept", {"A"});
  // Clear empties only Commands To Send; the stored batch stays.
  main().cmdClearMultiple_Click();
  EXPECT_TRUE(commandsToSend().empty());
  EXPECT_EQ(main().lstBatchList.count(), 1);
  EXPECT_EQ(g().ConfigChanged, 0) << "editing Commands To Send is no change of the configuration";
}

TEST_F(BatchTab, BatchesAreSavedChosenOverwrittenAndDeletedInOrder) {
  setLines({"A"});
  saveBatch("B1");
  setLines({"B"});
  saveBatch("B2");
  setLines({"A", "B"});
  saveBatch("B3");
  EXPECT_TRUE(dialogs.nothingShown());
  EXPECT_EQ(batchNames(), (std::vector<std::string>{"B1", "B2", "B3"}));
  EXPECT_EQ(main().cmbBatches->currentIndex(), 2);
  // Batch positions count from 1, since batch(1) is the first one, so after three batches the next
  // index is 4; with none, it is 1.
  EXPECT_EQ(main().lstBatchList.NextBatchIndex(), 4);
  EXPECT_EQ(g().ConfigChanged, g().FlagOn);
  // A successful save hides the dialog.
  EXPECT_TRUE(app->saveBatchForm.get().isHidden());

  // Choosing a batch fills Commands To Send with its lines.
  main().chooseBatchItem(0);
  EXPECT_EQ(commandsToSend(), std::vector<std::string>{"A"});
  main().chooseBatchItem(1);
  EXPECT_EQ(commandsToSend(), std::vector<std::string>{"B"});

  // Deleting B2: B1 is chosen and its lines shown; the batches close the gap.
  dialogs.answer(platform::MsgAnswer::Yes);
  // Deleting the chosen B2 picks B1 and shows its lines; the store keeps B1 and B3 in order, each
  // as its name followed by its lines.
  main().cmdDeleteBatch_Click();
  auto boxes = dialogs.take();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Are you sure you want to delete this batch?");
  EXPECT_EQ(boxes[0].title, "Delete Batch");
  EXPECT_EQ(boxes[0].buttons, platform::MsgButtons::YesNo);
  EXPECT_EQ(batchNames(), (std::vector<std::string>{"B1", "B3"}));
  EXPECT_EQ(main().cmbBatches->currentIndex(), 0);
  EXPECT_EQ(commandsToSend(), std::vector<std::string>{"A"});
  EXPECT_EQ(main().lstBatchList.all(), (std::vector<quillet::BatchStore::Lines>{{"B1", "A"}, {"B3", "A", "B"}}));

  // Overwriting keeps the batch's place; No leaves it.
  setLines({"B", "B"});
  dialogs.answer(platform::MsgAnswer::No);
  // Saving under an existing name asks first. No leaves B3, now at position 2, with A, B and still
  // hides the dialog.
  saveBatch("B3");
  EXPECT_EQ(dialogs.take().size(), 1u);
  EXPECT_EQ(main().lstBatchList.lines(2), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(app->saveBatchForm.get().isHidden());
  dialogs.answer(platform::MsgAnswer::Yes);
  // Yes replaces B3's lines in its own place; the question carries the exclamation icon, and B1
  // stays chosen.
  saveBatch("B3");
  EXPECT_EQ(dialogs.take()[0].icon, platform::MsgIcon::Exclamation);
  EXPECT_EQ(main().lstBatchList.lines(2), (std::vector<std::string>{"B", "B"}));
  EXPECT_EQ(batchNames(), (std::vector<std::string>{"B1", "B3"}));
  EXPECT_EQ(main().cmbBatches->currentIndex(), 0);

  // A batch of no lines empties Commands To Send when chosen.
  setLines({});
  saveBatch("empty");
  // Choosing B1 first fills the list with "A", so the empty list afterwards comes from choosing
  // the batch that has no lines.
  main().chooseBatchItem(0);
  main().chooseBatchItem(2);
  EXPECT_TRUE(commandsToSend().empty());

  // An empty name is refused with a message; the dialog is hidden and the store keeps its three
  // batches.
  saveBatch("");
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"No batch name entered.  Cannot Save."});
  EXPECT_TRUE(app->saveBatchForm.get().isHidden());
  EXPECT_EQ(main().lstBatchList.count(), 3);
}

TEST_F(BatchTab, TheOnlyBatchIsDeletedAfterYesAndCommandsToSendStay) {
  setLines({"A", "B"});
  saveBatch("only");
  g().ConfigChanged = 0;
  // No keeps the only batch and leaves ConfigChanged untouched.
  dialogs.answer(platform::MsgAnswer::No);
  main().cmdDeleteBatch_Click();
  EXPECT_EQ(dialogs.take().size(), 1u);
  EXPECT_EQ(main().lstBatchList.count(), 1);
  EXPECT_EQ(g().ConfigChanged, 0);
  dialogs.answer(platform::MsgAnswer::Yes);
  // Yes deletes it: the drop-down is empty with nothing chosen, the next index goes back to 1, and
  // Commands To Send keeps its lines.
  main().cmdDeleteBatch_Click();
  EXPECT_EQ(dialogs.take().size(), 1u);
  EXPECT_EQ(main().cmbBatches->count(), 0);
  EXPECT_EQ(main().cmbBatches->currentIndex(), -1);
  EXPECT_EQ(main().lstBatchList.NextBatchIndex(), 1);
  EXPECT_EQ(commandsToSend(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(g().ConfigChanged, g().FlagOn);

  main().cmdDeleteBatch_Click();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"No batch selected.  Nothing to delete."});
  // Names without their batch (the drop-down and the store out of step).
  main().appendBatchName("ghost");
  main().chooseBatchItem(0);
  main().cmdDeleteBatch_Click();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"No batches to delete."});
  // With two real batches stored, the first name, "ghost", matches neither. Choosing it reports
  // not found and leaves Commands To Send as it was; deleting it reports an error and keeps both
  // batches.
  saveBatch("real");
  saveBatch("real 2");
  main().chooseBatchItem(0);
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Batch name was not found!"});
  EXPECT_EQ(commandsToSend(), (std::vector<std::string>{"A", "B"}));
  main().cmdDeleteBatch_Click();
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Error.  That batch was not found."});
  EXPECT_EQ(main().lstBatchList.count(), 2);
}

TEST_F(BatchTab, EnterInTheBatchDropDownSendsTheListOnce) {
  setLines({"A", "B"});
  saveBatch("two");
  const auto frames = adapter->frames().size();
  // One frame per line, in list order, and Send Once stays shown.
  QTest::keyClick(main().cmbBatches, Qt::Key_Return);
  ASSERT_EQ(adapter->frames().size(), frames + 2);
  EXPECT_EQ(adapter->frames()[frames][3], 'A');
  EXPECT_EQ(adapter->frames()[frames + 1][3], 'B');
  EXPECT_FALSE(main().cmdSendOnce->isHidden());
}

// Cancel and a successful save only hide the dialog, so it keeps "typed". Closing its window
// unloads it, and the next open makes a fresh one with an empty name.
TEST_F(BatchTab, TheSaveDialogKeepsTheLastNameUntilItsWindowIsClosed) {
  main().cmdSaveBatch_Click();
  quillet::frmSaveBatch* dialog = &app->saveBatchForm.get();
  EXPECT_FALSE(dialog->isHidden());
  EXPECT_EQ(dialog->windowTitle(), " Save Batch");
  QTest::keyClicks(dialog->txtBatchName, "typed");
  dialog->cmdCancel_Click();
  EXPECT_TRUE(dialog->isHidden());
  main().cmdSaveBatch_Click();
  EXPECT_EQ(dialog->txtBatchName->text(), "typed");
  QTest::keyClick(dialog->txtBatchName, Qt::Key_Return);  // Enter saves
  EXPECT_EQ(batchNames(), std::vector<std::string>{"typed"});
  main().cmdSaveBatch_Click();
  dialog->close();
  EXPECT_FALSE(app->saveBatchForm.loaded());
  main().cmdSaveBatch_Click();
  EXPECT_EQ(app->saveBatchForm.get().txtBatchName->text(), "");
}

// The limits follow from the milliseconds: 23 days is 1,987,200,000 and passes; 24 days is
// 2,073,600,000 and is refused; 33334 minutes is 2,000,040,000 and is refused. "1 000" is saved as
// 1000, and zero and negative times are accepted.
TEST_F(BatchTab, AddWaitAppendsWaitLinesUpToTwoBillionMilliseconds) {
  pretendContinuous();
  // Opening Add Wait ends continuous sending; a new dialog starts with an empty time and the unit
  // set to seconds.
  main().cmdAddWait_Click();
  EXPECT_FALSE(continuous());
  quillet::frmAddWait& dialog = app->addWaitForm.get();
  EXPECT_FALSE(dialog.isHidden());
  EXPECT_EQ(dialog.windowTitle(), " Add Wait");
  EXPECT_EQ(dialog.txtWaitTime->text(), "");
  EXPECT_EQ(dialog.cmbUnits->currentText(), "s");
  struct Case {
    const char* time;
    const char* unit;
    const char* line;  // nullptr: refused
  } cases[] = {
      {"23", "days", "* Wait 23 days"}, {"24", "days", nullptr},        {"1 000", "ms", "* Wait 1000 ms"},
      {"0", "s", "* Wait 0 s"},         {"-2", "min", "* Wait -2 min"}, {"33334", "min", nullptr},
  };
  for (const auto& c : cases) {
    main().cmdAddWait_Click();
    const auto before = commandsToSend();
    dialog.txtWaitTime->setText(c.time);
    dialog.cmbUnits->setCurrentText(c.unit);
    dialog.cmdOK_Click();
    if (c.line) {
      EXPECT_TRUE(dialogs.nothingShown()) << c.time;
      EXPECT_EQ(commandsToSend().back(), c.line);
      EXPECT_TRUE(dialog.isHidden()) << c.time;
    } else {
      EXPECT_EQ(dialogs.takeMessages(),
                std::vector<std::string>{"Wait time cannot be greater than 2 billion milliseconds,\n"
                                         "2 million seconds, 33333 minutes, 555 hours, or 23 days."})
          << c.time;
      EXPECT_EQ(commandsToSend(), before);
      // A refused entry keeps the dialog open, with its text in place.
      EXPECT_FALSE(dialog.isHidden()) << c.time;
    }
  }
  // Hidden, it shows its last entries; Enter adds; Cancel only hides.
  main().cmdAddWait_Click();
  // The dialog was only hidden, so the last refused entry is still there when it opens again.
  EXPECT_EQ(dialog.txtWaitTime->text(), "33334");
  EXPECT_EQ(dialog.cmbUnits->currentText(), "min");
  dialog.txtWaitTime->setText("5");
  QTest::keyClick(dialog.txtWaitTime, Qt::Key_Return);
  EXPECT_EQ(commandsToSend().back(), "* Wait 5 min");
  main().cmdAddWait_Click();
  dialog.cmdCancel_Click();
  EXPECT_TRUE(dialog.isHidden());
  EXPECT_EQ(commandsToSend().back(), "* Wait 5 min");
}

TEST_F(BatchTab, PinButtonsAppendSetLinesWithTheRowsLabel) {
  // The start-up apply over the adapter names the rows Data 0 ... Control 3.
  pretendContinuous();
  main().cmdToggleHigh[0]->click();
  EXPECT_FALSE(continuous());
  // High button 0 and Low button 8 use the labels of their rows, Data 0 and Control 3.
  main().cmdToggleLow[8]->click();
  EXPECT_EQ(commandsToSend(), (std::vector<std::string>{"* Set HIGH: Data 0", "* Set LOW: Control 3"}));
}

}  // namespace
