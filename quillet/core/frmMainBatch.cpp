// The main window's quick commands (single-word tab) and the batch tab's
// editing: Commands To Send and the named batches.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

#include "quillet/core/CommandList.h"
#include "quillet/core/HexWord.h"
#include "quillet/core/QuickCommands.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/core/SimpleCombo.h"
#include "quillet/core/Twips.h"
#include "quillet/core/frmAddWait.h"
#include "quillet/core/frmMain.h"
#include "quillet/core/frmSaveBatch.h"

namespace quillet {

namespace {
// Every button made here is 420 high in twipRect's units, so left, top and width are the only
// values that vary between buttons.
QPushButton* button(QWidget* parent, const char* caption, const char* toolTip, int left, int top, int width) {
  auto* b = new QPushButton(caption, parent);
  b->setGeometry(twipRect(left, top, width, 420));
  b->setToolTip(toolTip);
  return b;
}

// An arrow button: its picture says what it does, its accessible name too.
QPushButton* arrowButton(QWidget* parent, QStyle::StandardPixmap arrow, const char* name, const char* toolTip, int left,
                         int top, int width) {
  QPushButton* b = button(parent, "", toolTip, left, top, width);
  // The icon is taken from the parent's style, so the arrow is drawn to match the widget it sits
  // on.
  b->setIcon(parent->style()->standardIcon(arrow));
  b->setAccessibleName(name);
  return b;
}

// The label sits 60 above the list at the list's own left edge. The buddy link lets the caption's
// mnemonic move focus to the list.
QLabel* listLabel(QWidget* parent, const char* caption, QWidget* buddy, int left) {
  auto* label = new QLabel(caption, parent);
  label->setGeometry(twipRect(left, 60, 3960, 300));
  label->setBuddy(buddy);
  // remove(':') drops every colon, so "Commands Available:" becomes the accessible name "Commands
  // Available".
  buddy->setAccessibleName(QString(caption).remove(':'));
  return label;
}

// The selected line of a list, -1 for none.
int selectedRow(const QListWidget* list) {
  const auto items = list->selectedItems();
  // If more than one line is selected, the first one in selectedItems order is used.
  return items.isEmpty() ? -1 : list->row(items.front());
}

// The row must lie in 0..count()-1. Every caller in this file checks that first, because item()
// has no item to give for other rows.
std::string lineText(const QListWidget* list, int row) { return list->item(row)->text().toStdString(); }
}  // namespace

// ---------------------------------------------------------------- layout

void frmMain::buildQuickCommands(QWidget* page) {
  auto* quick = new QGroupBox("Quick Commands", page);
  quick->setGeometry(twipRect(3480, 2460, 7020, 1380));
  cmbMasterQCList = new SimpleCombo(quick);
  cmbMasterQCList->setGeometry(twipRect(120, 240, 5040, 1020));
  cmbMasterQCList->setAccessibleName("Quick Commands");
  cmdSaveQC = button(quick, "S&ave", "Save the SPI command to the list", 5280, 240, 1560);
  cmdDeleteQC = button(quick, "&Delete", "Delete the SPI command from the list", 5280, 720, 1560);
  // The log and the batches have their Save and Delete too.
  cmdSaveQC->setAccessibleName("Save quick command");
  cmdDeleteQC->setAccessibleName("Delete quick command");
  connect(cmdSaveQC, &QPushButton::clicked, this, [this] { cmdSaveQC_Click(); });
  connect(cmdDeleteQC, &QPushButton::clicked, this, [this] { cmdDeleteQC_Click(); });
  // Any change of index runs the load, including the one cmbMasterQCList_KeyPress makes after
  // saving a new name. An index of -1 is filtered out in cmbMasterQCList_Click.
  connect(cmbMasterQCList, &SimpleCombo::currentIndexChanged, this, [this] { cmbMasterQCList_Click(); });
  connect(cmbMasterQCList, &SimpleCombo::itemDoubleClicked, this, [this] { cmbMasterQCList_DblClick(); });
  // Enter arrives as code 13, the only code cmbMasterQCList_KeyPress acts on.
  connect(cmbMasterQCList, &SimpleCombo::enterPressed, this, [this] { cmbMasterQCList_KeyPress(13); });
}

void frmMain::buildBatchControls(QWidget* page) {
  lstCommandsAvailable = new QListWidget(page);
  lstCommandsAvailable->setGeometry(twipRect(120, 360, 3960, 2880));
  listLabel(page, "Commands Available:", lstCommandsAvailable, 120);
  lstCommandsToSend = new QListWidget(page);
  lstCommandsToSend->setGeometry(twipRect(5220, 360, 3960, 2880));
  listLabel(page, "Commands To Send:", lstCommandsToSend, 5220);

  // The add and remove arrows sit in the gap between the two lists, at left 4200.
  cmdAddMult = arrowButton(page, QStyle::SP_ArrowRight, "Add to Commands To Send",
                           "Add selected command to \"Commands To Send\"", 4200, 1080, 900);
  cmdRemoveMult = arrowButton(page, QStyle::SP_ArrowLeft, "Remove from Commands To Send",
                              "Remove selected command from \"Commands To Send\"", 4200, 1620, 900);
  cmdMoveUpMult =
      arrowButton(page, QStyle::SP_ArrowUp, "Move up", "Move Command To Send up one position", 9300, 360, 1260);
  cmdMoveDownMult =
      arrowButton(page, QStyle::SP_ArrowDown, "Move down", "Move Command To Send down one position", 9300, 840, 1260);
  cmdAddPause = button(page, "Add Pause", "Add a pause (\"Click to continue\") to Commands To Send", 9300, 1440, 1260);
  cmdAddWait =
      button(page, "Add Wait...", "Add a wait interval to Commands To Send (you will be prompted for the interval)",
             9300, 1920, 1260);
  cmdClearMultiple = button(page, "Clear All", "Remove all Commands To Send", 9300, 2820, 1260);

  auto* batchLabel = new QLabel("Batch:", page);
  batchLabel->setGeometry(twipRect(120, 3420, 720, 300));
  cmbBatches = new QComboBox(page);
  cmbBatches->setGeometry(twipRect(840, 3360, 3240, 360));
  cmbBatches->setToolTip("Select a Batch to display");
  batchLabel->setBuddy(cmbBatches);
  cmbBatches->setAccessibleName("Batch");
  cmdSaveBatch = button(page, "Save...", "Save Batch (you will be prompted for the Batch Name)", 4200, 3330, 1200);
  cmdDeleteBatch = button(page, "Delete", "Remove the selected Batch", 5520, 3330, 1200);
  cmdSaveBatch->setAccessibleName("Save batch...");
  cmdDeleteBatch->setAccessibleName("Delete batch");

  connect(cmdAddMult, &QPushButton::clicked, this, [this] { cmdAddMult_Click(); });
  connect(cmdRemoveMult, &QPushButton::clicked, this, [this] { cmdRemoveMult_Click(); });
  connect(cmdMoveUpMult, &QPushButton::clicked, this, [this] { cmdMoveUpMult_Click(); });
  connect(cmdMoveDownMult, &QPushButton::clicked, this, [this] { cmdMoveDownMult_Click(); });
  connect(cmdAddPause, &QPushButton::clicked, this, [this] { cmdAddPause_Click(); });
  connect(cmdAddWait, &QPushButton::clicked, this, [this] { cmdAddWait_Click(); });
  connect(cmdClearMultiple, &QPushButton::clicked, this, [this] { cmdClearMultiple_Click(); });
  connect(cmdSaveBatch, &QPushButton::clicked, this, [this] { cmdSaveBatch_Click(); });
  connect(cmdDeleteBatch, &QPushButton::clicked, this, [this] { cmdDeleteBatch_Click(); });
  // Every choice of the user (mouse, keys, wheel) is an activation, also of
  // the batch already shown; the program's own choices go through
  // chooseBatchItem.
  connect(cmbBatches, &QComboBox::activated, this, [this] { cmbBatches_Click(); });
  // Neither list reacts to a single click.
  connect(lstCommandsAvailable, &QListWidget::itemDoubleClicked, this, [this] { cmdAddMult_Click(); });
  // A double-click in Commands To Send removes that line, just as the left arrow does.
  connect(lstCommandsToSend, &QListWidget::itemDoubleClicked, this, [this] { cmdRemoveMult_Click(); });
  // With this as the filter, frmMain's eventFilter sees these three widgets' events before they
  // do.
  for (QWidget* w : std::initializer_list<QWidget*>{lstCommandsAvailable, lstCommandsToSend, cmbBatches})
    w->installEventFilter(this);
}

// ---------------------------------------------------------------- quick commands

void frmMain::refillQuickCommandLists() {
  cmbMasterQCList->clear();
  lstCommandsAvailable->clear();
  // Both lists are rebuilt from the same names in the same order, so a combo index equals a table
  // column. cmbMasterQCList_Click and cmdDeleteQC_Click both rely on that.
  for (const std::string& name : quickCommandNames(g_)) {
    cmbMasterQCList->addItem(QString::fromStdString(name));
    lstCommandsAvailable->addItem(QString::fromStdString(name));
  }
}

// Returns one bit per table row. On a refusal it returns an empty vector with refused set to true,
// after showing why. followLengthInForce runs first so that SPIWordLength is current before it is
// read.
std::vector<Integer> frmMain::quickCommandEntryBits(bool& refused) {
  followLengthInForce();
  refused = false;
  // The table's rows: the configured length, whatever length is in force.
  const int rows = quickCommandBitRows(g_.QuickCommandArray);
  const int length = g_.SPIWordLength;
  std::vector<Integer> bits(rows, 0);
  if (g_.HexMode != 1) {
    // Rows past the word in force stay 0. With 16 rows and a length of 8, rows 8 to 15 are saved
    // as 0.
    for (int i = 0; i < rows && i < length; ++i) bits[i] = Globals::bitAt(g_.SingleWordBits, i);
    return bits;
  }
  // Hex mode decodes the text box rather than the composed bits. The table's row count is passed
  // as the width to decode to.
  const HexWordEntry entry = readHexWord(txtHexWordToSend->text().toStdString(), rows);
  if (entry.refusal) {
    refused = true;
    switch (*entry.refusal) {
      case HexWordRefusal::Empty: app_.platform.dialogs->message(kNothingToSaveMessage); break;
      case HexWordRefusal::NotHex: refuse(kNotHexMessage); break;
      case HexWordRefusal::TooLong: app_.platform.dialogs->message(kWordTooLongMessage); break;
    }
    return {};
  }
  // The box is rewritten, only when it differs, to the padded form readHexWord gives back, so it
  // shows what will be stored.
  if (entry.padded != txtHexWordToSend->text().toStdString())
    txtHexWordToSend->setText(QString::fromStdString(entry.padded));
  // The decoded word is the composed one too, as far as the length in force has it.
  for (int i = 0; i < rows && i < length; ++i) g_.SingleWordBits[i] = entry.bits[i];
  return entry.bits;
}

void frmMain::cmdSaveQC_Click() {
  // A save that is then refused counts as a change too.
  g_.ConfigChanged = g_.FlagOn;
  // Continuous sending is stopped before the name or the table is looked at.
  cmdStopContinuous_Click();
  const std::string name = cmbMasterQCList->currentText().toStdString();
  if (const auto refusal = quickCommandNameRefusal(name)) {
    app_.platform.dialogs->message(*refusal);
    return;
  }
  std::optional<int> target;
  // Each column already holding this name gets its own question, and any "No" ends the save. With
  // two such columns the user is asked twice and target ends at the later one. With none, target
  // stays empty.
  for (int column : quickCommandColumns(g_, name)) {
    if (app_.platform.dialogs->messageBox(kOverwriteQuickCommandQuestion, {}, platform::MsgButtons::YesNo,
                                          platform::MsgIcon::Exclamation) != platform::MsgAnswer::Yes)
      return;
    target = column;
  }
  bool refused = false;
  const std::vector<Integer> bits = quickCommandEntryBits(refused);
  if (refused) return;
  // The bits are read only after every question has been answered "Yes". A refused hex entry
  // therefore leaves the table as it was.
  storeQuickCommand(g_, target, bits, name);
  refillQuickCommandLists();
}

void frmMain::cmbMasterQCList_Click() {
  // The current index is used as the table column, which rests on the order
  // refillQuickCommandLists keeps.
  const int column = cmbMasterQCList->currentIndex();
  if (column >= 0) loadQuickCommand(column);
}

void frmMain::loadQuickCommand(int column) {
  followLengthInForce();
  // The column is also checked against the table's own count.
  if (column >= quickCommandCount(g_)) return;
  const QuickTable& table = g_.QuickCommandArray;
  if (g_.HexMode == 1) {
    // Hex mode only fills the text box. SingleWordBits and the bit buttons are left as they were.
    txtHexWordToSend->setText(QString::fromStdString(quickCommandHex(table, column)));
    return;
  }
  const int rows = quickCommandBitRows(table);
  const int length = g_.SPIWordLength;
  // Bits at or past the length in force are dropped. Only the first kBitColumns bits have a button
  // to show them.
  const auto show = [&](int i, Integer bit) {
    if (i >= length) return;
    g_.SingleWordBits[i] = bit;
    if (i < kBitColumns) cmdSI_single[i]->setText(bit ? "1" : "0");
  };
  for (int i = 0; i < rows; ++i) {
    const auto bit = quickCommandBit(table.at(i, column));
    // A cell that does not read as a bit is reported and skipped. Each row resets USBFailed, so
    // after the loop it reflects the last row read.
    if (!bit) {
      app_.platform.dialogs->message(kBadQuickCellMessage);
      g_.USBFailed = true;
      continue;
    }
    g_.USBFailed = false;
    show(i, *bit);
  }
  // A longer word in force (a device tab's) has 0 where the command has no bit.
  for (int i = rows; i < length; ++i) show(i, 0);
}

void frmMain::cmbMasterQCList_DblClick() {
  // The command is loaded first, so the word sent is the one that was double-clicked.
  cmbMasterQCList_Click();
  cmdSendOnce_Click();
}

void frmMain::cmbMasterQCList_KeyPress(int keyAscii) {
  if (keyAscii != 13) return;
  // A name that matches a list item sends that command. An index of -1 means typed text that names
  // no command, and that text is saved.
  if (cmbMasterQCList->currentIndex() >= 0) {
    if (sendOnceReady()) cmdSendOnce_Click();
    return;
  }
  // A new name: save it, then load the table's last command, the one just
  // appended.
  cmdSaveQC_Click();
  cmbMasterQCList->setEditText({});
  cmbMasterQCList->setCurrentIndex(cmbMasterQCList->count() - 1);
}

void frmMain::cmdDeleteQC_Click() {
  cmdStopContinuous_Click();
  const int column = cmbMasterQCList->currentIndex();
  if (column < 0) {
    app_.platform.dialogs->message(kNoCommandToDeleteMessage);
    return;
  }
  // The name is read before deleteQuickCommand and the refill change the combo's items.
  const std::string name = cmbMasterQCList->itemText(column).toStdString();
  g_.ConfigChanged = g_.FlagOn;
  deleteQuickCommand(g_, column);
  // Walking from the end keeps the rows not yet visited in place. If rows 1 and 2 both match,
  // taking row 2 leaves row 1 where it was. takeItem hands the item over, hence the delete.
  for (int row = lstCommandsToSend->count() - 1; row >= 0; --row)
    if (lineText(lstCommandsToSend, row) == name) delete lstCommandsToSend->takeItem(row);
  // Every batch loses its lines naming this command too.
  lstBatchList.removeLines(name);
  refillQuickCommandLists();
}

// ---------------------------------------------------------------- Commands To Send

std::vector<std::string> frmMain::commandsToSendLines() const {
  std::vector<std::string> lines;
  // The lines are copied in display order, top to bottom.
  for (int row = 0; row < lstCommandsToSend->count(); ++row) lines.push_back(lineText(lstCommandsToSend, row));
  return lines;
}

void frmMain::appendCommandToSend(const std::string& line) { lstCommandsToSend->addItem(QString::fromStdString(line)); }

void frmMain::cmdAddMult_Click() {
  cmdStopContinuous_Click();
  const int row = selectedRow(lstCommandsAvailable);
  // The line is always appended at the end, whatever is selected in Commands To Send.
  if (row >= 0 && !lineText(lstCommandsAvailable, row).empty())
    appendCommandToSend(lineText(lstCommandsAvailable, row));
}

void frmMain::cmdRemoveMult_Click() {
  cmdStopContinuous_Click();
  const int row = selectedRow(lstCommandsToSend);
  if (row >= 0 && !lineText(lstCommandsToSend, row).empty()) delete lstCommandsToSend->takeItem(row);
  // Afterwards no line is selected, so a second click removes nothing until a line is chosen
  // again.
  lstCommandsToSend->clearSelection();
  lstCommandsToSend->setCurrentRow(-1);
}

void frmMain::cmdMoveUpMult_Click() {
  const int row = selectedRow(lstCommandsToSend);
  // With no selection or the top line selected, the method returns before continuous sending is
  // stopped.
  if (row <= 0) return;
  cmdStopContinuous_Click();
  QListWidgetItem* item = lstCommandsToSend->takeItem(row);
  // The same item object is moved, and the selection follows it. Repeated clicks walk a line
  // upward: row 3 goes to 2, then to 1.
  lstCommandsToSend->insertItem(row - 1, item);
  lstCommandsToSend->setCurrentRow(row - 1);
}

void frmMain::cmdMoveDownMult_Click() {
  const int row = selectedRow(lstCommandsToSend);
  // Nothing happens with no selection or when the last line is selected.
  if (row < 0 || row >= lstCommandsToSend->count() - 1) return;
  cmdStopContinuous_Click();
  QListWidgetItem* item = lstCommandsToSend->takeItem(row);
  lstCommandsToSend->insertItem(row + 1, item);
  lstCommandsToSend->setCurrentRow(row + 1);
}

void frmMain::cmdAddPause_Click() {
  cmdStopContinuous_Click();
  appendCommandToSend(kPauseLine);
}

void frmMain::cmdAddWait_Click() {
  cmdStopContinuous_Click();
  // show() does not block, so this returns before the user has entered an interval.
  frmAddWait& dialog = app_.addWaitForm.get();
  dialog.show();
  dialog.raise();
  dialog.activateWindow();
}

void frmMain::cmdClearMultiple_Click() {
  cmdStopContinuous_Click();
  lstCommandsToSend->clear();
}

// ---------------------------------------------------------------- batches

void frmMain::cmdSaveBatch_Click() {
  cmdStopContinuous_Click();
  // The dialog is opened without blocking. The batch name is asked for there, not here.
  frmSaveBatch& dialog = app_.saveBatchForm.get();
  dialog.show();
  dialog.raise();
  dialog.activateWindow();
}

void frmMain::appendBatchName(const std::string& name) {
  // Adding to an empty drop-down would choose the item at once.
  const QSignalBlocker quiet(cmbBatches);
  const int chosen = cmbBatches->currentIndex();
  cmbBatches->addItem(QString::fromStdString(name));
  // The earlier choice is restored. On an empty drop-down the index goes back to -1 instead of
  // staying on the new item.
  cmbBatches->setCurrentIndex(chosen);
}

void frmMain::chooseBatchItem(int index) {
  // Choosing the batch already shown does not reload it.
  if (index == cmbBatches->currentIndex()) return;
  {
    const QSignalBlocker quiet(cmbBatches);
    cmbBatches->setCurrentIndex(index);
  }
  // The signal was blocked, so the load is run directly, once.
  cmbBatches_Click();
}

void frmMain::clearBatches() {
  lstBatchList.clear();
  const QSignalBlocker quiet(cmbBatches);
  cmbBatches->clear();
}

void frmMain::readBatchItem(int number, const std::string& text) {
  // Only a batch number the store has just created adds a name. Names therefore sit in store
  // order, with batch b at combo index b-1.
  if (lstBatchList.readItem(number, text) == BatchStore::Item::Created) appendBatchName(text);
}

void frmMain::cmbBatches_Click() {
  if (cmbBatches->currentIndex() < 0 || lstBatchList.count() == 0) return;
  cmdStopContinuous_Click();
  // Batches are found by name. A result of 0 means no batch has that name.
  const int b = lstBatchList.find(cmbBatches->currentText().toStdString());
  if (b == 0) {
    app_.platform.dialogs->message(kBatchNotFoundMessage);
    return;
  }
  // Commands To Send is replaced as a whole by the batch's lines.
  lstCommandsToSend->clear();
  for (const std::string& line : lstBatchList.lines(b)) appendCommandToSend(line);
}

void frmMain::cmbBatches_KeyPress(int keyAscii) {
  // Enter sends only when a batch is chosen and sendOnceReady agrees.
  if (keyAscii == 13 && cmbBatches->currentIndex() >= 0 && sendOnceReady()) cmdSendOnce_Click();
}

void frmMain::cmdDeleteBatch_Click() {
  cmdStopContinuous_Click();
  platform::Dialogs& dialogs = *app_.platform.dialogs;
  const std::string name = cmbBatches->currentText().toStdString();
  if (name.empty()) {
    dialogs.message(kNoBatchSelectedMessage);
    return;
  }
  if (lstBatchList.count() == 0) {
    dialogs.message(kNoBatchesMessage);
    return;
  }
  const auto confirmed = [&] {
    return dialogs.messageBox(kDeleteBatchQuestion, kDeleteBatchTitle, platform::MsgButtons::YesNo,
                              platform::MsgIcon::None) == platform::MsgAnswer::Yes;
  };
  // With a single batch, that batch is removed whatever name is shown. Commands To Send keeps its
  // lines.
  if (lstBatchList.count() == 1) {
    if (!confirmed()) return;
    {
      const QSignalBlocker quiet(cmbBatches);
      cmbBatches->removeItem(0);
    }
    lstBatchList.remove(1);
    g_.ConfigChanged = g_.FlagOn;
    return;
  }
  const int b = lstBatchList.find(name);
  if (b == 0) {
    dialogs.message(kBatchDeleteNotFoundMessage);
    return;
  }
  if (!confirmed()) return;
  {
    const QSignalBlocker quiet(cmbBatches);
    // Combo index b-1 matches store batch b, as kept by readBatchItem.
    cmbBatches->removeItem(b - 1);
    cmbBatches->setCurrentIndex(-1);
  }
  // Chosen while the batches are still as they were: the first remaining
  // batch's lines fill Commands To Send.
  chooseBatchItem(0);
  // With batches A, B and C, deleting B leaves the combo as [A, C]. Index 0 is A, found in the
  // still-whole store, and A's lines fill the list before B leaves the store. Deleting A would
  // show B's lines instead.
  lstBatchList.remove(b);
  g_.ConfigChanged = g_.FlagOn;
}

}  // namespace quillet
