// The Corvin panel's hand editing of its sequence: the loop rows picked by
// selecting rows, "Insert Wait", "Remove Selected Line", dragging a row
// (its value moves with it) and the value editor with "Change Value"; and
// the controls of the sequence tab that run and edit the sequence.
#include <QCheckBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/qt/ValueCells.h"
#include "quillet/core/ColourPaint.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/panels/common/ChoiceCombo.h"
#include "quillet/panels/corvin/CorvinC.h"
#include "quillet/panels/corvin/CorvinVocabulary.h"

namespace quillet {

namespace {

constexpr const char* kWaitPrompt = "Value";
constexpr const char* kDefaultWait = "10";
constexpr const char* kConfigureWatchdog = "Please configure WatchDog";

// Runs `filter` on the events of the object it is installed on.
class EventHook final : public QObject {
 public:
  EventHook(QObject* parent, std::function<bool(QEvent*)> filter) : QObject(parent), filter_(std::move(filter)) {}
  bool eventFilter(QObject*, QEvent* event) override { return filter_(event); }

 private:
  std::function<bool(QEvent*)> filter_;
};

constexpr std::uint32_t kRed = 0x0000FF;

void paintBack(QLabel* label, bool red) { paintBackground(label, red ? kRed : colour::SystemButtonFace); }

// The row of `list` at height y of its viewport; past the last row, the
// number of rows.
int rowAtHeight(const QListWidget* list, int y) {
  const QModelIndex index = list->indexAt(QPoint(1, y));
  return index.isValid() ? index.row() : list->count();
}

}  // namespace

// ---------------------------------------------------------------- controls

void CorvinC::buildEditingControls(QWidget* page, QGridLayout* lists) {
  auto* run = new QWidget(page);
  auto* runRow = new QHBoxLayout(run);
  runRow->setContentsMargins(0, 0, 0, 0);
  Cm_Run_Seq = button("RUN", run, [this] { Cm_Run_Seq_Click(); });
  Cm_Run_Seq->setAccessibleName("Run the sequence");
  Cm_Remove_Line = button("Remove Selected Line", run, [this] { Cm_Remove_Line_Click(); });
  runRow->addWidget(Cm_Run_Seq);
  runRow->addWidget(Cm_Remove_Line);
  runRow->addStretch();
  lists->addWidget(run, 3, 0, 1, 2);

  auto* wait = new QWidget(page);
  auto* waitRow = new QHBoxLayout(wait);
  waitRow->setContentsMargins(0, 0, 0, 0);
  Cm_Wait = button("Insert Wait", wait, [this] { Cm_Wait_Click(); });
  Label_Liste[4] = new QLabel("Wait ms", wait);
  Text_Wait = new QLineEdit(kWaitPrompt, wait);
  Text_Wait->setMaximumWidth(80);
  Text_Wait->setAccessibleName("Wait ms");
  Text_Wait->installEventFilter(new EventHook(Text_Wait, [this](QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) handle([this] { Text_Wait_Click(); });
    return false;
  }));
  waitRow->addWidget(Cm_Wait);
  waitRow->addWidget(Label_Liste[4]);
  waitRow->addWidget(Text_Wait);
  waitRow->addStretch();
  lists->addWidget(wait, 4, 0, 1, 2);

  // The value editor below the value list: a box, or the period list for a
  // watchdog period.
  auto* editor = new QWidget(page);
  auto* editorLayout = new QVBoxLayout(editor);
  editorLayout->setContentsMargins(0, 0, 0, 0);
  Val_loop[2] = new QLineEdit("00", editor);
  Val_loop[2]->setAccessibleName("New value");
  wd_config[3] = new ChoiceCombo({corvin::kWatchdogPeriods.begin(), corvin::kWatchdogPeriods.end()}, true, editor);
  wd_config[3]->showItem(-1);
  wd_config[3]->showText("WatchDog timer");
  wd_config[3]->setAccessibleName("New watchdog period");
  wd_config[3]->hide();
  editorLayout->addWidget(Val_loop[2]);
  editorLayout->addWidget(wd_config[3]);
  lists->addWidget(editor, 3, 2);
  watchdog[15] = button("Change Value", page, [this] { watchdog_Click(15); });
  lists->addWidget(watchdog[15], 4, 2);
  lists->addWidget(buildLoopFrame(), 3, 3, 2, 2);

  connect(List_Commands, &QListWidget::currentRowChanged, this, [this] { handle([this] { List_Commands_Click(); }); });
  connect(List_Value, &QListWidget::currentRowChanged, this, [this] { handle([this] { List_Value_Click(); }); });

  // Dragging a command row within its list.
  List_Commands->setDragEnabled(true);
  List_Commands->setAcceptDrops(true);
  List_Commands->setDragDropMode(QAbstractItemView::DragDrop);
  List_Commands->setDefaultDropAction(Qt::CopyAction);
  List_Commands->viewport()->installEventFilter(new EventHook(List_Commands, [this](QEvent* e) {
    switch (e->type()) {
      case QEvent::MouseMove: {
        const Qt::MouseButtons buttons = static_cast<QMouseEvent*>(e)->buttons();
        handle([this, buttons] { List_Commands_MouseMove(buttons); });
        return false;
      }
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(e);
        if (drag->source() != List_Commands || running_) {
          drag->ignore();
        } else {
          drag->setDropAction(Qt::CopyAction);
          drag->accept();
        }
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(e);
        const QObject* source = drop->source();
        const int y = static_cast<int>(drop->position().y());
        handle([this, source, y] { List_Commands_DragDrop(source, y); });
        // Copy, so the list does not remove the dragged row a second time.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
      }
      default: return false;
    }
  }));
}

QGroupBox* CorvinC::buildLoopFrame() {
  Fr_Loop = new QGroupBox("Loop");
  auto* grid = new QGridLayout(Fr_Loop);
  grid->setContentsMargins(6, 2, 6, 2);
  grid->setVerticalSpacing(2);
  Ch_Loop = new QCheckBox("Loop Enable", Fr_Loop);
  Label_Liste[5] = new QLabel("Start", Fr_Loop);
  Label_Liste[6] = new QLabel("Stop", Fr_Loop);
  Val_loop[0] = new QLineEdit("Start Index", Fr_Loop);
  Val_loop[1] = new QLineEdit("Stop Index", Fr_Loop);
  Val_loop[0]->setAccessibleName("Loop start row");
  Val_loop[1]->setAccessibleName("Loop stop row");
  Cm_Stop_Loop = button("Stop Loop", Fr_Loop, [this] { Cm_Stop_Loop_Click(); });
  paintBack(Label_Liste[5], true);
  paintBack(Label_Liste[6], false);
  // The red label names the box the next selection fills.
  platform::makeToggleCell(Label_Liste[5], "Next selection fills Start", [this] { return PickLoopStart; });
  platform::makeToggleCell(Label_Liste[6], "Next selection fills Stop", [this] { return !PickLoopStart; });
  grid->addWidget(Ch_Loop, 0, 0, 1, 2);
  grid->addWidget(Cm_Stop_Loop, 0, 2, 1, 2);
  grid->addWidget(Label_Liste[5], 1, 0);
  grid->addWidget(Val_loop[0], 1, 1);
  grid->addWidget(Label_Liste[6], 1, 2);
  grid->addWidget(Val_loop[1], 1, 3);
  for (QWidget* w :
       std::initializer_list<QWidget*>{Val_loop[0], Val_loop[1], Label_Liste[5], Label_Liste[6], Cm_Stop_Loop})
    w->hide();
  connect(Ch_Loop, &QCheckBox::toggled, this, [this] { handle([this] { Ch_Loop_Click(); }); });
  return Fr_Loop;
}

void CorvinC::connectLoopBoxes() {
  // The trigger row's box, made with the adapter's extras, opens at "00".
  Val_loop.at(3)->setText("00");
  for (auto& [index, box] : Val_loop)
    connect(box, &QLineEdit::textChanged, this, [this, i = index] { handle([this, i] { Val_loop_Change(i); }); });
}

// ---------------------------------------------------------------- editing

corvin::LoopFields CorvinC::loopFields() const {
  return {Val_loop.at(0)->text().toStdString(), Val_loop.at(1)->text().toStdString(), PickLoopStart};
}

void CorvinC::showLoopFields(const corvin::LoopFields& fields) {
  // Start first: the Stop it may raise meanwhile is then set as it ends.
  Val_loop.at(0)->setText(QString::fromStdString(fields.start));
  Val_loop.at(1)->setText(QString::fromStdString(fields.stop));
  PickLoopStart = fields.nextSetsStart;
  // The red label names the box the next selection fills.
  paintBack(Label_Liste.at(5), fields.nextSetsStart);
  paintBack(Label_Liste.at(6), !fields.nextSetsStart);
}

void CorvinC::List_Commands_Click() {
  const int r = List_Commands->currentRow();
  if (r < 0) return;
  corvin::LoopFields fields = loopFields();
  corvin::pickLoopRow(fields, r);
  showLoopFields(fields);
}

void CorvinC::Text_Wait_Click() { Text_Wait->clear(); }

void CorvinC::Cm_Wait_Click() {
  if (running_) return;
  if (Text_Wait->text().isEmpty() || Text_Wait->text() == kWaitPrompt) Text_Wait->setText(kDefaultWait);
  const QString value = Text_Wait->text();
  if (const auto c = corvin::forbiddenCharacter(value.toStdString())) {
    app_.platform.dialogs->message(corvin::forbiddenCharacterMessage(*c));
    return;
  }
  const int selected = List_Commands->currentRow();
  const int position = selected < 0 ? List_Commands->count() : selected;
  // The selection stays on its row, now one further down.
  const QSignalBlocker commands(List_Commands), values(List_Value);
  List_Commands->insertItem(position, corvin::kWaitRow);
  List_Value->insertItem(std::min(position, List_Value->count()), value);
}

void CorvinC::Cm_Remove_Line_Click() {
  if (running_) return;
  const int row = List_Commands->currentRow();
  if (row < 0) return;
  // The row goes from both lists and leaves nothing selected.
  const QSignalBlocker commands(List_Commands), values(List_Value);
  delete List_Commands->takeItem(row);
  if (row < List_Value->count()) delete List_Value->takeItem(row);
  List_Commands->setCurrentRow(-1);
  List_Value->setCurrentRow(-1);
}

void CorvinC::List_Commands_MouseMove(Qt::MouseButtons buttons) {
  if (buttons != Qt::LeftButton || running_) return;
  // The value row of the row about to be dragged.
  List_Value->setCurrentRow(List_Commands->currentRow());
}

void CorvinC::List_Commands_DragDrop(const QObject* source, int y) {
  if (running_ || source != List_Commands || List_Commands->count() == 0) return;
  const int dragged = List_Commands->currentRow();
  int target = rowAtHeight(List_Commands, y);
  if (dragged < 0 || target == dragged) return;
  target = std::min(target, List_Commands->count() - 1);
  {
    const QSignalBlocker commands(List_Commands), values(List_Value);
    List_Commands->insertItem(target, List_Commands->takeItem(dragged));
    // The value moves with its command, to the same row.
    if (dragged < List_Value->count()) {
      QListWidgetItem* value = List_Value->takeItem(dragged);
      List_Value->insertItem(std::min(target, List_Value->count()), value);
    }
  }
  List_Commands->setCurrentRow(target);
  List_Value->setCurrentRow(target);
}

void CorvinC::List_Value_Click() {
  const QListWidgetItem* item = List_Value->currentItem();
  if (!item) return;
  const QString text = item->text();
  ChoiceCombo* periods = wd_config.at(3);
  if (const auto code = corvin::watchdogPeriodCode(text.toStdString())) {
    periods->showItem(*code);
    periods->show();
    Val_loop.at(2)->hide();
  } else {
    periods->hide();
    Val_loop.at(2)->show();
    Val_loop.at(2)->setText(text);
  }
}

void CorvinC::Change_Value() {
  if (running_) return;
  const int row = List_Value->currentRow();
  if (row < 1) return;  // never the header row
  ChoiceCombo* periods = wd_config.at(3);
  QString value;
  if (periods->isHidden()) {
    value = Val_loop.at(2)->text();
    if (const auto c = corvin::forbiddenCharacter(value.toStdString())) {
      app_.platform.dialogs->message(corvin::forbiddenCharacterMessage(*c));
      return;
    }
  } else if (periods->currentIndex() >= 0) {
    value = periods->itemText(periods->currentIndex());
  } else {
    app_.platform.dialogs->message(kConfigureWatchdog);
    return;
  }
  List_Value->item(row)->setText(value);
}

}  // namespace quillet
