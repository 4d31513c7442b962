// The Halder sequence page: its layout, the lists with their file (SAVE,
// LOAD, CLEAR lists) and the hand editing of the rows.
#include "quillet/panels/halder/HalderSequence.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "quillet/core/QuilletApp.h"
#include "quillet/panels/common/HeldDeletion.h"
#include "quillet/panels/common/SequenceFile.h"
#include "quillet/panels/halder/Halder.h"

namespace quillet {

namespace {

// Asked by CLEAR lists; only a Yes answer clears.
constexpr const char* kClearQuestion = "Clear the sequence?";
// The text that the wait box starts with.
constexpr const char* kInitialWait = "6";

// Gives an empty string for a row outside the list, so SAVE writes an empty value for a command
// that has no value item.
std::string textOf(const QListWidget* list, int row) {
  const QListWidgetItem* item = row >= 0 && row < list->count() ? list->item(row) : nullptr;
  return item ? item->text().toStdString() : std::string();
}

void selectWhole(QLineEdit* box) { box->setSelection(0, static_cast<int>(box->text().size())); }

}  // namespace

HalderSequence::HalderSequence(QuilletApp& app, Halder& panel)
    : app_(app), g_(app.g), panel_(panel), heldDeletion_(new HeldDeletion(&panel)) {
  setAccessibleName("Sequencial Mode");
  auto* columns = new QHBoxLayout(this);

  auto* lists = new QGridLayout;
  lists->setHorizontalSpacing(2);
  // An empty heading adds no label, so the index and command columns have nothing above their
  // lists.
  const auto list = [&](QListWidget*& w, int column, const char* heading, const char* name, int width) {
    w = new QListWidget(this);
    w->setMinimumWidth(width);
    w->setAccessibleName(name);
    w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (*heading) lists->addWidget(new QLabel(heading, this), 0, column, Qt::AlignHCenter);
    lists->addWidget(w, 1, column);
  };
  list(List1, 0, "", "Row index", 70);
  List1->setMaximumWidth(90);
  list(List_Commands, 1, "", "Commands", 200);
  list(List_Value, 2, "MOSI", "MOSI values", 170);
  list(List_Val_read, 3, "MISO", "MISO read-back", 150);
  lists->setColumnStretch(1, 2);
  lists->setColumnStretch(2, 1);
  lists->setColumnStretch(3, 1);
  lists->setRowStretch(1, 1);
  columns->addLayout(lists, 1);
  columns->addWidget(buildEditingControls());

  // The four columns show the same rows side by side: they scroll
  // together, and a command and its value are selected together.
  const QListWidget* all[] = {List1, List_Commands, List_Value, List_Val_read};
  // 4 lists give 12 one-way links. Each link sets the other bar only when its value differs, so
  // moving one list's bar moves the other three, and a bar that already matches is not set again.
  for (const QListWidget* from : all)
    for (const QListWidget* to : all)
      if (from != to)
        connect(from->verticalScrollBar(), &QScrollBar::valueChanged, to->verticalScrollBar(), [to](int value) {
          if (to->verticalScrollBar()->value() != value) to->verticalScrollBar()->setValue(value);
        });
  connect(List_Commands, &QListWidget::currentRowChanged, this, [this](int row) {
    // The blocker keeps List_Value's own currentRowChanged handler from firing back into
    // List_Commands.
    const QSignalBlocker block(List_Value);
    List_Value->setCurrentRow(row);
  });
  connect(List_Value, &QListWidget::currentRowChanged, this, [this](int row) {
    const QSignalBlocker block(List_Commands);
    List_Commands->setCurrentRow(row);
  });

  resetLists();
  fillIndexColumn(true);
}

QPushButton* HalderSequence::addButton(const QString& caption, const QString& name, void (HalderSequence::*click)()) {
  auto* b = new QPushButton(caption, this);
  b->setAccessibleName(name);
  // Every button's click runs inside handle, so the panel is held while the handler runs. The
  // member pointer lets one helper wire up all the buttons.
  connect(b, &QPushButton::clicked, this, [this, click] { handle([this, click] { (this->*click)(); }); });
  return b;
}

QWidget* HalderSequence::buildEditingControls() {
  auto* side = new QWidget(this);
  auto* v = new QVBoxLayout(side);
  v->setContentsMargins(0, 0, 0, 0);
  Cm_Run_Seq = addButton("RUN", "Run the sequence", &HalderSequence::Cm_Run_Seq_Click);
  Cm_CLEAR_lists = addButton("CLEAR lists", "Clear the sequence", &HalderSequence::Cm_CLEAR_lists_Click);
  Cm_LOAD_Seq = addButton("LOAD", "Load a sequence", &HalderSequence::Cm_LOAD_Seq_Click);
  Cm_SAVE_Seq = addButton("SAVE", "Save the sequence", &HalderSequence::Cm_SAVE_Seq_Click);
  cm_MoveUp = addButton("Move Up", "Move the selected row up", &HalderSequence::cm_MoveUp_Click);
  cm_MoveDown = addButton("Move Down", "Move the selected row down", &HalderSequence::cm_MoveDown_Click);
  Cm_Remove_Line = addButton("Remove Selected Line", "Remove Selected Line", &HalderSequence::Cm_Remove_Line_Click);
  Cm_Wait = addButton("Insert Wait (ms)", "Insert Wait (ms)", &HalderSequence::Cm_Wait_Click);
  Text_Wait = new QLineEdit(kInitialWait, side);
  Text_Wait->setAccessibleName("Wait time (ms)");
  Text_Wait->setMaximumWidth(80);
  // Through eventFilter, a mouse release in this box selects its whole text.
  Text_Wait->installEventFilter(this);

  auto* files = new QGridLayout;
  files->addWidget(Cm_Run_Seq, 0, 0);
  files->addWidget(Cm_CLEAR_lists, 0, 1);
  files->addWidget(Cm_LOAD_Seq, 1, 0);
  files->addWidget(Cm_SAVE_Seq, 1, 1);
  files->addWidget(cm_MoveUp, 2, 0);
  files->addWidget(cm_MoveDown, 2, 1);
  files->addWidget(Cm_Remove_Line, 3, 0, 1, 2);
  v->addLayout(files);
  auto* wait = new QHBoxLayout;
  wait->addWidget(Cm_Wait);
  wait->addWidget(Text_Wait);
  v->addLayout(wait);
  v->addWidget(buildLoopFrame());
  v->addStretch();
  return side;
}

QGroupBox* HalderSequence::buildLoopFrame() {
  Fr_Loop = new QGroupBox("Loop", this);
  auto* grid = new QGridLayout(Fr_Loop);
  Ch_Loop = new QCheckBox("Loop Enable", Fr_Loop);
  Ch_Loop->setAccessibleName("Loop Enable");
  Label_Start = new QLabel("Start", Fr_Loop);
  Label_Stop = new QLabel("Stop", Fr_Loop);
  Val_loop[0] = new QLineEdit("Start Index", Fr_Loop);
  Val_loop[1] = new QLineEdit("Stop Index", Fr_Loop);
  Val_loop[0]->setAccessibleName("Loop start row");
  Val_loop[1]->setAccessibleName("Loop stop row");
  for (auto& [index, box] : Val_loop) {
    box->setMaximumWidth(90);
    // Like the wait box, each loop box selects its whole text on a mouse release.
    box->installEventFilter(this);
  }
  Cm_Stop_Loop = addButton("Stop Loop", "Stop Loop", &HalderSequence::Cm_Stop_Loop_Click);
  grid->addWidget(Ch_Loop, 0, 0, 1, 2);
  grid->addWidget(Label_Start, 1, 0);
  grid->addWidget(Val_loop[0], 1, 1);
  grid->addWidget(Label_Stop, 2, 0);
  grid->addWidget(Val_loop[1], 2, 1);
  grid->addWidget(Cm_Stop_Loop, 3, 0, 1, 2);
  connect(Ch_Loop, &QCheckBox::toggled, this, [this] { handle([this] { Ch_Loop_Click(); }); });
  // Called directly so the loop controls start hidden, to match the unticked box.
  Ch_Loop_Click();
  return Fr_Loop;
}

// ---------------------------------------------------------------- handlers

// The window is held while a handler of this page is on the stack.
void HalderSequence::handle(const std::function<void()>& handler) { heldDeletion_->run(handler); }

bool HalderSequence::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == Text_Wait) Text_Wait_Click();
    for (const auto& [index, box] : Val_loop)
      if (watched == box) Val_loop_Click(index);
  }
  // The event is still passed to the base filter, so the box's own click handling goes on after
  // the text is selected.
  return QWidget::eventFilter(watched, event);
}

void HalderSequence::Text_Wait_Click() { selectWhole(Text_Wait); }
void HalderSequence::Val_loop_Click(int index) { selectWhole(Val_loop.at(index)); }

void HalderSequence::Ch_Loop_Click() {
  const bool on = Ch_Loop->isChecked();
  for (QWidget* w :
       std::initializer_list<QWidget*>{Val_loop.at(0), Val_loop.at(1), Label_Start, Label_Stop, Cm_Stop_Loop})
    w->setVisible(on);
}

// ---------------------------------------------------------------- lists

void HalderSequence::resetLists() {
  // Row 0 of each list holds its heading. List1 is left to fillIndexColumn.
  for (QListWidget* list : {List_Commands, List_Value, List_Val_read}) list->clear();
  List_Commands->addItem(kHalderCommandsHeading);
  List_Value->addItem(kHalderValueHeading);
  List_Val_read->addItem(kHalderReadBackHeading);
}

void HalderSequence::fillIndexColumn(bool markFirstRow) {
  List1->clear();
  // At least 51 entries, and more for a longer list: 60 command rows give entries 0 to 59.
  const int rows = std::max(halder::kIndexRows, List_Commands->count());
  for (int k = 0; k < rows; ++k) List1->addItem(QString::fromStdString(halder::indexText(k)));
  // The old marked item no longer exists after the clear, so there is nothing to restore.
  markedRow_ = -1;
  if (markFirstRow) markRow(1);
}

void HalderSequence::markRow(std::int64_t row) {
  // Puts the previously marked entry back to its plain text before the marker moves.
  if (markedRow_ >= 0 && markedRow_ < List1->count())
    List1->item(static_cast<int>(markedRow_))->setText(QString::fromStdString(halder::indexText(markedRow_)));
  while (List1->count() <= row) List1->addItem(QString::fromStdString(halder::indexText(List1->count())));
  List1->item(static_cast<int>(row))->setText(QString::fromStdString(halder::indexText(row) + halder::kRunningMarker));
  markedRow_ = row;
}

void HalderSequence::appendRow(const std::string& command, const std::string& value) {
  // No read-back item is added, so List_Val_read keeps only its heading until a run fills it in.
  List_Commands->addItem(QString::fromStdString(command));
  List_Value->addItem(QString::fromStdString(value));
}

void HalderSequence::setRunning(bool running) {
  running_ = running;
  // SAVE, Stop Loop and the loop box stay usable during a run. Only these buttons are disabled.
  for (QWidget* w : std::initializer_list<QWidget*>{Cm_Run_Seq, Cm_LOAD_Seq, Cm_CLEAR_lists, cm_MoveUp, cm_MoveDown,
                                                    Cm_Remove_Line, Cm_Wait})
    w->setEnabled(!running);
}

void HalderSequence::Cm_CLEAR_lists_Click() {
  // Checked here as well as through the disabled button, because the handler can be called
  // directly.
  if (running_) return;
  const auto answer =
      app_.platform.dialogs->messageBox(kClearQuestion, {}, platform::MsgButtons::YesNo, platform::MsgIcon::None);
  if (answer != platform::MsgAnswer::Yes) return;
  resetLists();
  fillIndexColumn(true);
}

void HalderSequence::Cm_SAVE_Seq_Click() {
  std::vector<SequenceRow> rows;
  // Starts at row 0, so the heading row is written as the file's first record.
  for (int k = 0; k < List_Commands->count(); ++k) rows.push_back({textOf(List_Commands, k), textOf(List_Value, k)});
  saveSequenceThroughDialog(*app_.platform.dialogs, rows);
}

void HalderSequence::Cm_LOAD_Seq_Click() {
  if (running_) return;
  const auto opened = openSequenceThroughDialog(*app_.platform.dialogs);
  if (!opened) return;
  const SequenceFileLoad& load = opened->load;
  // An Empty load leaves the lists untouched, but its message is still shown below.
  if (load.outcome != SequenceFileLoad::Outcome::Empty) {
    // The lists are replaced once the file's first record was read; the
    // index column stays.
    for (QListWidget* list : {List_Commands, List_Value, List_Val_read}) list->clear();
    // Only the read-back heading is put back. Row 0 of commands and values is the file's first
    // record, which SAVE writes from the heading row.
    List_Val_read->addItem(kHalderReadBackHeading);
    for (const SequenceRow& row : load.rows) appendRow(row.name, row.value);
    // The index column is not refilled here. markRow grows it when a run reaches a row beyond its
    // end.
    selectRow(List_Commands->count() - 1);
  }
  if (const auto message = sequenceLoadMessage(opened->path, load)) app_.platform.dialogs->message(*message);
}

// ---------------------------------------------------------------- editing

void HalderSequence::selectRow(int row) {
  // The blockers stop the two mirror handlers from firing, so both rows are set here explicitly.
  const QSignalBlocker commands(List_Commands), values(List_Value);
  List_Commands->setCurrentRow(row);
  List_Value->setCurrentRow(row);
}

void HalderSequence::moveSelectedRow(int step) {
  if (running_) return;
  const int r = List_Commands->currentRow();
  const int target = r + step;
  // Never the heading row, nor past either end.
  if (r < 1 || target < 1 || target >= List_Commands->count() || target >= List_Value->count()) {
    app_.platform.dialogs->message(kHalderMoveMessage);
    return;
  }
  {
    const QSignalBlocker commands(List_Commands), values(List_Value);
    // takeItem removes the row and insertItem puts it back at the target. The blockers keep the
    // current-row changes in between quiet.
    for (QListWidget* list : {List_Commands, List_Value}) list->insertItem(target, list->takeItem(r));
  }
  selectRow(target);
}

void HalderSequence::cm_MoveUp_Click() { moveSelectedRow(-1); }
void HalderSequence::cm_MoveDown_Click() { moveSelectedRow(1); }

void HalderSequence::Cm_Remove_Line_Click() {
  if (running_) return;
  const int r = List_Commands->currentRow();
  // Ignores no selection (-1) and the heading row 0.
  if (r < 1) return;
  {
    const QSignalBlocker commands(List_Commands), values(List_Value);
    for (QListWidget* list : {List_Commands, List_Value})
      if (r < list->count()) delete list->takeItem(r);
  }
  // Clears the selection in both lists, so a second click removes nothing.
  selectRow(-1);
}

void HalderSequence::Cm_Wait_Click() {
  if (running_) return;
  const QString text = Text_Wait->text();
  // The text is checked with isDecimalNumber: "12" is inserted, while "1 2" and a TAB-led "\t5"
  // show the message.
  if (!halder::isDecimalNumber(text.toStdString())) {
    app_.platform.dialogs->message(kHalderWaitMessage);
    return;
  }
  // Above the selected row (which moves down with its value), or at the
  // end when none is selected.
  const int r = List_Commands->currentRow();
  const QSignalBlocker commands(List_Commands), values(List_Value);
  // Inserting at r pushes the selected row down. With no selection, the row is appended.
  List_Commands->insertItem(r < 0 ? List_Commands->count() : r, halder::kWaitRow);
  // min() appends the value when the value list is shorter than the selected row index.
  List_Value->insertItem(r < 0 ? List_Value->count() : std::min(r, List_Value->count()), text);
}

}  // namespace quillet
