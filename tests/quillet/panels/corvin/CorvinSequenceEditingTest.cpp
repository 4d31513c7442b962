// The hand editing of the Corvin panel's sequence: the loop rows picked by
// selecting rows, "Insert Wait", "Remove Selected Line", dragging a row with
// its value, the value editor and "Change Value", and none of it while a
// run goes on.
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>
#include <fstream>

#include "quillet/panels/common/ChoiceCombo.h"
#include "tests/quillet/panels/corvin/CorvinFixture.h"

using quillet::CorvinC;
using testing_support::CorvinFixture;

namespace {
using Texts = std::vector<std::string>;
// This red background marks the loop field that the next selected row fills.
const QColor kRed(0xFF, 0, 0);
}  // namespace

// Every test starts from the fixture's panel, its scripted dialogs and its clock. These helpers
// build rows and read the loop marker labels.
class CorvinEditing : public CorvinFixture {
 protected:
  // Header row "h"/"hv", then rows "A".."" with values "a"..
  CorvinC& withRows(int n) {
    CorvinC& w = panel();
    // Both lists are cleared and every row is appended to both, so their indexes stay in step. For
    // example, withRows(3) gives h, A, B, C beside hv, a, b, c.
    w.List_Commands->clear();
    w.List_Value->clear();
    w.appendRow("h", "hv");
    for (int i = 0; i < n; ++i) w.appendRow(std::string(1, char('A' + i)), std::string(1, char('a' + i)));
    return w;
  }
  // The height, in List_Commands' viewport, of the middle of its row `row`.
  static int heightOf(CorvinC& w, int row) {
    // The rectangle is in viewport coordinates, the same space in which the drops below give their
    // height.
    return w.List_Commands->visualItemRect(w.List_Commands->item(row)).center().y();
  }
  // The Window colour role is where the red marker shows.
  static QColor back(const QLabel* label) { return label->palette().color(QPalette::Window); }
  // The red label as assistive technology reads it: a checked box.
  static bool marked(QLabel* label) { return QAccessible::queryAccessibleInterface(label)->state().checked; }
};

// Label_Liste[5] marks Start and Label_Liste[6] marks Stop. On a fresh panel Start's label is red
// and checked. Selecting row 3 fills Start and moves both the red and the checked state to Stop's
// label, whose accessible name announces it.
TEST_F(CorvinEditing, SelectedRowsFillStartThenStopAndStopNeverStaysBelowStart) {
  CorvinC& w = withRows(8);
  EXPECT_EQ(back(w.Label_Liste[5]), kRed) << "the next selection sets Start";
  EXPECT_TRUE(marked(w.Label_Liste[5]));
  EXPECT_FALSE(marked(w.Label_Liste[6]));
  w.List_Commands->setCurrentRow(3);
  EXPECT_EQ(back(w.Label_Liste[6]), kRed);
  EXPECT_NE(back(w.Label_Liste[5]), kRed);
  EXPECT_FALSE(marked(w.Label_Liste[5]));
  EXPECT_TRUE(marked(w.Label_Liste[6]));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(w.Label_Liste[6])->text(QAccessible::Name),
            "Next selection fills Stop");
  // Picking 7 fills Stop and hands the marker back to Start; picking 5 then replaces only Start.
  w.List_Commands->setCurrentRow(7);
  EXPECT_EQ(w.Val_loop[0]->text(), "3");
  EXPECT_EQ(w.Val_loop[1]->text(), "7");
  EXPECT_EQ(back(w.Label_Liste[5]), kRed);
  w.List_Commands->setCurrentRow(5);
  EXPECT_EQ(w.Val_loop[0]->text(), "5");
  EXPECT_EQ(w.Val_loop[1]->text(), "7");

  // 7 and then 3: Stop is raised to Start at once, as is a Stop typed below it.
  w.List_Commands->setCurrentRow(6);  // Stop: the next selection sets Start
  // Row 6 filled Stop, so 7 now fills Start, and 3 is below it and is raised to 7 in Stop.
  w.List_Commands->setCurrentRow(7);
  w.List_Commands->setCurrentRow(3);
  EXPECT_EQ(w.Val_loop[0]->text(), "7");
  EXPECT_EQ(w.Val_loop[1]->text(), "7");
  // A Stop typed below Start is raised the moment the text is set.
  w.Val_loop[1]->setText("2");
  EXPECT_EQ(w.Val_loop[1]->text(), "7");
  w.Val_loop[0]->setText("not a number");
  w.Val_loop[1]->setText("also not");
  // Both texts read as 0, so Stop is not below Start and keeps what was typed.
  EXPECT_EQ(w.Val_loop[1]->text(), "also not") << "texts that are not numbers count as 0";

  // The loop's fields show only while "Loop Enable" is ticked, keeping their texts.
  EXPECT_TRUE(w.Val_loop[0]->isHidden());
  // Ticking shows both fields, both marker labels and "Stop Loop"; unticking hides them again
  // without clearing the typed texts.
  w.Ch_Loop->setChecked(true);
  for (QWidget* c : std::initializer_list<QWidget*>{w.Val_loop[0], w.Val_loop[1], w.Label_Liste[5], w.Label_Liste[6],
                                                    w.Cm_Stop_Loop})
    EXPECT_FALSE(c->isHidden());
  w.Ch_Loop->setChecked(false);
  EXPECT_TRUE(w.Cm_Stop_Loop->isHidden());
  EXPECT_EQ(w.Val_loop[0]->text(), "not a number");
}

TEST_F(CorvinEditing, ALoadSelectsEachRowItAddsSoEachRowIsALoopPick) {
  CorvinC& w = panel();
  const testing_support::TempDir files;
  const std::string path = files.file("three.txt");
  // The load leaves four rows in the lists, the last one (row 3) selected. Its picks are those of
  // pickLoadedRows with 4: Start 2, Stop 3, and the marker back on Start.
  std::ofstream(path, std::ios::binary) << "Command\tValue\r\nCommands\tValue in Hexa\t\r\n"
                                           "MUX Read Low\t\t\r\nWait\t10\t\r\nCAN Read Low\t\t\r\n";
  dialogs.file(path);
  w.Cm_LOAD_Seq->click();
  dialogs.take();
  EXPECT_EQ(w.List_Commands->currentRow(), 3);
  EXPECT_EQ(w.List_Value->currentRow(), 3);
  EXPECT_EQ(w.Val_loop[0]->text(), "2");
  EXPECT_EQ(w.Val_loop[1]->text(), "3");
  EXPECT_EQ(back(w.Label_Liste[5]), kRed) << "the next selection fills Start";
  EXPECT_NE(back(w.Label_Liste[6]), kRed);
  // Row 1 fills Start and Stop keeps 3, leaving the marker on Stop.
  w.List_Commands->setCurrentRow(1);
  EXPECT_EQ(w.Val_loop[0]->text(), "1");
  EXPECT_EQ(w.Val_loop[1]->text(), "3");

  // Loaded again after that pick, the rows' picks begin with Stop.
  dialogs.file(path);
  w.Cm_LOAD_Seq->click();
  dialogs.take();
  EXPECT_EQ(w.Val_loop[0]->text(), "3");
  EXPECT_EQ(w.Val_loop[1]->text(), "3");
  EXPECT_EQ(back(w.Label_Liste[6]), kRed) << "the next selection fills Stop";
}

TEST_F(CorvinEditing, InsertWaitGoesBeforeTheSelectedRowOrAtTheEnd) {
  CorvinC& w = withRows(5);
  w.show();
  // The panel is shown and the Wait tab opened, so the box can take a real mouse click.
  w.tab_CorvinC[0]->setCurrentIndex(1);
  EXPECT_EQ(w.Text_Wait->text(), "Value");
  w.List_Commands->setCurrentRow(4);
  const QString start = w.Val_loop[0]->text();
  // The box still shows "Value" and inserts a Wait of 10, which it then shows. With row 4 (D)
  // selected the Wait lands at row 4, before D.
  w.Cm_Wait->click();
  EXPECT_EQ(w.Text_Wait->text(), "10");
  EXPECT_EQ(texts(w.List_Commands), (Texts{"h", "A", "B", "C", "Wait", "D", "E"}));
  EXPECT_EQ(texts(w.List_Value), (Texts{"hv", "a", "b", "c", "10", "d", "e"}));
  EXPECT_EQ(w.Val_loop[0]->text(), start) << "inserting picks no loop row";

  QTest::mouseClick(w.Text_Wait, Qt::LeftButton);
  EXPECT_EQ(w.Text_Wait->text(), "") << "a click into the box empties it";
  w.Text_Wait->setText("250");
  // With no row selected, the Wait goes to the end of both lists.
  w.List_Commands->setCurrentRow(-1);
  w.Cm_Wait->click();
  EXPECT_EQ(texts(w.List_Commands).back(), "Wait");
  EXPECT_EQ(texts(w.List_Value).back(), "250");
  // With the header row selected, the Wait goes above it, and the two lists keep the same count.
  w.List_Commands->setCurrentRow(0);
  w.Cm_Wait->click();
  EXPECT_EQ(texts(w.List_Commands).front(), "Wait") << "before the header row";
  EXPECT_EQ(w.List_Value->count(), w.List_Commands->count());
}

TEST_F(CorvinEditing, TextsASequenceFileCannotKeepAreRefusedNamingTheCharacter) {
  // Each text is tried in Text_Wait with Insert Wait and in the value editor with watchdog[15],
  // the button that applies it. Each button shows the message once, and neither list gains or
  // changes a row.
  CorvinC& w = withRows(2);
  w.List_Value->setCurrentRow(1);
  struct {
    const char* text;
    const char* named;
  } cases[] = {{"1,5", "a comma"}, {"1\t5", "a TAB"}, {"1\n5", "an LF"}, {"1\r5", "a CR"}};
  for (const auto& c : cases) {
    const std::string message = std::string("The value holds ") + c.named +
                                ", which a sequence file cannot keep in a value. Please enter the value without it.";
    w.Text_Wait->setText(c.text);
    w.Cm_Wait->click();
    w.Val_loop[2]->setText(c.text);
    w.watchdog[15]->click();
    EXPECT_EQ(dialogs.takeMessages(), (Texts{message, message})) << c.named;
  }
  EXPECT_EQ(texts(w.List_Commands), (Texts{"h", "A", "B"}));
  EXPECT_EQ(texts(w.List_Value), (Texts{"hv", "a", "b"}));
}

TEST_F(CorvinEditing, RemoveSelectedLineTakesTheRowFromBothLists) {
  CorvinC& w = withRows(3);
  // Removal goes by List_Commands' selection and takes the same index from List_Value, after which
  // no row is selected.
  w.Cm_Remove_Line->click();
  EXPECT_EQ(w.List_Commands->count(), 4) << "nothing selected: nothing removed";
  w.List_Commands->setCurrentRow(2);
  w.Cm_Remove_Line->click();
  EXPECT_EQ(texts(w.List_Commands), (Texts{"h", "A", "C"}));
  EXPECT_EQ(texts(w.List_Value), (Texts{"hv", "a", "c"}));
  EXPECT_EQ(w.List_Commands->currentRow(), -1);
  w.List_Commands->setCurrentRow(0);
  w.Cm_Remove_Line->click();
  EXPECT_EQ(texts(w.List_Commands), (Texts{"A", "C"})) << "the header row goes like any other";
  EXPECT_EQ(texts(w.List_Value), (Texts{"a", "c"}));
}

TEST_F(CorvinEditing, DraggingARowMovesItsValueWithIt) {
  // Each case starts from the order the case before it left. The panel is shown and the tab opened
  // so that rows have real positions to drop on.
  CorvinC& w = withRows(4);
  w.show();
  w.tab_CorvinC[0]->setCurrentIndex(1);
  QApplication::processEvents();
  struct {
    int dragged;
    int dropAt;  // row under the drop; -1 below the last row
    Texts commands, values;
  } cases[] = {
      {3, 1, {"h", "C", "A", "B", "D"}, {"hv", "c", "a", "b", "d"}},
      {1, 1, {"h", "C", "A", "B", "D"}, {"hv", "c", "a", "b", "d"}},  // onto itself: nothing moves
      {1, -1, {"h", "A", "B", "D", "C"}, {"hv", "a", "b", "d", "c"}},
      {4, 0, {"C", "h", "A", "B", "D"}, {"c", "hv", "a", "b", "d"}},  // above the header row
  };
  for (const auto& c : cases) {
    w.List_Commands->setCurrentRow(c.dragged);
    // A mouse move with only the left button held starts the drag and selects the dragged row's
    // value as well.
    w.List_Commands_MouseMove(Qt::LeftButton);
    EXPECT_EQ(w.List_Value->currentRow(), c.dragged) << "the dragged row's value is selected";
    // A height just above the viewport's bottom edge falls below the last row, which moves the row
    // to the end, index 4.
    const int y = c.dropAt < 0 ? w.List_Commands->viewport()->height() - 2 : heightOf(w, c.dropAt);
    w.List_Commands_DragDrop(w.List_Commands, y);
    EXPECT_EQ(texts(w.List_Commands), c.commands) << c.dragged << " to " << c.dropAt;
    EXPECT_EQ(texts(w.List_Value), c.values) << c.dragged << " to " << c.dropAt;
    // After a drop, both lists select the moved row at its new index.
    const int moved = c.dropAt < 0 ? 4 : c.dropAt;
    EXPECT_EQ(w.List_Commands->currentRow(), moved);
    EXPECT_EQ(w.List_Value->currentRow(), moved);
  }

  // Another control's drag, and a move with another button, change nothing.
  const Texts before = texts(w.List_Commands);
  w.List_Commands->setCurrentRow(2);
  w.List_Value->setCurrentRow(0);
  // A right button, alone or with the left, starts no drag, so List_Value keeps row 0. A drop
  // whose source is List_Value moves nothing.
  w.List_Commands_MouseMove(Qt::RightButton);
  w.List_Commands_MouseMove(Qt::LeftButton | Qt::RightButton);
  EXPECT_EQ(w.List_Value->currentRow(), 0);
  w.List_Commands_DragDrop(w.List_Value, heightOf(w, 0));
  EXPECT_EQ(texts(w.List_Commands), before);

  // The value list scrolled elsewhere plays no part: the value goes where its command goes.
  w.List_Commands->clear();
  w.List_Value->clear();
  for (int i = 0; i < 60; ++i) w.appendRow("C" + std::to_string(i), "v" + std::to_string(i));
  // The drop height is read in List_Commands only. Even with List_Value scrolled to the bottom,
  // moving row 3 to row 1 puts v3 at 1 and pushes v1 to 2.
  w.List_Value->scrollToBottom();
  w.List_Commands->setCurrentRow(3);
  w.List_Commands_DragDrop(w.List_Commands, heightOf(w, 1));
  EXPECT_EQ(w.List_Commands->item(1)->text(), "C3");
  EXPECT_EQ(w.List_Value->item(1)->text(), "v3");
  EXPECT_EQ(w.List_Value->item(2)->text(), "v1");
}

TEST_F(CorvinEditing, TheValueEditorOffersAPeriodListForPeriodsAndAppliesToTheSelectedRow) {
  CorvinC& w = withRows(0);
  w.appendRow("MUX Write", "3C");
  w.appendRow("Simple WD", "10ms");
  w.appendRow("Enhanced 1", "10MS");
  // wd_config[3] is the period list. It replaces Val_loop[2] only while the selected value matches
  // a period text exactly, case included, and Val_loop[2] starts at "00".
  quillet::ChoiceCombo* periods = w.wd_config[3];
  EXPECT_EQ(w.Val_loop[2]->text(), "00");
  EXPECT_TRUE(periods->isHidden());

  w.List_Value->setCurrentRow(2);
  EXPECT_FALSE(periods->isHidden());
  EXPECT_TRUE(w.Val_loop[2]->isHidden());
  EXPECT_EQ(periods->currentText(), "10ms");
  // Choosing item 8 and applying writes "1s" into the selected row 2.
  periods->choose(8);
  w.watchdog[15]->click();
  EXPECT_EQ(w.List_Value->item(2)->text(), "1s");

  w.List_Value->setCurrentRow(3);  // differs from a period text in case
  EXPECT_TRUE(periods->isHidden());
  EXPECT_EQ(w.Val_loop[2]->text(), "10MS");
  // Val_loop[2] shows the selected row's value, and applying replaces only that value.
  w.List_Value->setCurrentRow(1);
  EXPECT_EQ(w.Val_loop[2]->text(), "3C");
  w.Val_loop[2]->setText("7F");
  w.watchdog[15]->click();
  EXPECT_EQ(texts(w.List_Value), (Texts{"hv", "7F", "1s", "10MS"}));
  EXPECT_EQ(texts(w.List_Commands), (Texts{"h", "MUX Write", "Simple WD", "Enhanced 1"})) << "names never change";

  // The header row is never changed.
  w.List_Value->setCurrentRow(0);
  w.Val_loop[2]->setText("x");
  w.watchdog[15]->click();
  EXPECT_EQ(w.List_Value->item(0)->text(), "hv");

  // The period list shown with no period chosen.
  w.List_Value->setCurrentRow(2);
  // With no period chosen and only a placeholder text shown, applying just asks to configure the
  // watchdog and keeps "1s".
  periods->showItem(-1);
  periods->showText("WatchDog timer");
  w.watchdog[15]->click();
  EXPECT_EQ(dialogs.takeMessages(), Texts{"Please configure WatchDog"});
  EXPECT_EQ(w.List_Value->item(2)->text(), "1s");
}

TEST_F(CorvinEditing, NothingChangesTheRowsWhileARunGoesOn) {
  // The clock's onYield hook fires during the run's waits, and tried makes it act only once. It
  // presses every editing button and calls their handlers directly. None of it shows a dialog or
  // changes a row, and dragging stays off while the run goes on.
  CorvinC& w = withRows(0);
  w.appendRow("Wait", "100");
  w.appendRow("Wait", "100");
  w.List_Commands->setCurrentRow(1);
  w.List_Value->setCurrentRow(1);
  // Val_loop[2] holds a value so that Change Value would have something to apply.
  w.Val_loop[2]->setText("5");
  bool tried = false;
  clock.onYield = [&] {
    if (tried) return;
    tried = true;
    for (QPushButton* b : {w.Cm_LOAD_Seq, w.Cm_CLEAR_lists, w.Cm_Remove_Line, w.Cm_Wait, w.watchdog[15], w.Cm_Run_Seq})
      b->click();
    w.Cm_Wait_Click();
    w.Cm_Remove_Line_Click();
    w.Change_Value();
    w.List_Commands_DragDrop(w.List_Commands, 0);
    w.Cm_Run_Seq_Click();
    EXPECT_FALSE(w.List_Commands->dragEnabled());
    // The ">SEQ" buttons still add their rows at the end.
    w.watchdog[13]->click();
  };
  w.Cm_Run_Seq->click();
  // Resetting the hook keeps later clock yields from pressing anything.
  clock.onYield = nullptr;
  EXPECT_TRUE(tried);
  EXPECT_TRUE(dialogs.nothingShown());
  EXPECT_EQ(texts(w.List_Commands), (Texts{"h", "Wait", "Wait", "One Simple Watchdog"}));
  EXPECT_EQ(texts(w.List_Value), (Texts{"hv", "100", "100", ""}));
  // Once the run ends, dragging and Remove Selected Line are enabled again.
  EXPECT_TRUE(w.List_Commands->dragEnabled());
  EXPECT_TRUE(w.Cm_Remove_Line->isEnabled());
}
