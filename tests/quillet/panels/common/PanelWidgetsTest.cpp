// The panels' shared widgets: the painted cell row (layout, clicks, keys and
// what assistive technology sees), list-choice combo boxes and a window's
// activation among the program's windows.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest/QTest>

#include "quillet/panels/common/BitCellRow.h"
#include "quillet/panels/common/ChoiceCombo.h"
#include "quillet/panels/common/FormActivation.h"
#include "tests/quillet/support/QuilletFixture.h"

using quillet::BitCellRow;
using quillet::ChoiceCombo;
using quillet::FormActivation;

namespace {

// Captions with extra spaces; the accessibility test expects the name bit 3 from such a caption.
std::vector<std::string> captions(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back("  bit   " + std::to_string(i));
  return out;
}

class PanelWidgets : public ::testing::Test {
 protected:
  // Every test here builds widgets, so an application object must exist first.
  PanelWidgets() { testing_support::offscreenApplication(); }
};

}  // namespace

TEST_F(PanelWidgets, CellsStandBitZeroRightAndHigherLinesAbove) {
  BitCellRow row(captions(24));
  // Bit 0 is rightmost on its line; bit 16 stands straight above bit 0 and bit 23 above bit 7, so
  // the lower line holds bits 0 to 15.
  EXPECT_GT(row.cellRect(0).x(), row.cellRect(1).x());
  EXPECT_EQ(row.cellRect(16).x(), row.cellRect(0).x());
  EXPECT_LT(row.cellRect(16).y(), row.cellRect(0).y());
  EXPECT_EQ(row.cellRect(23).x(), row.cellRect(7).x());
  // The wider gap between bits 7 and 8.
  EXPECT_GT(row.cellRect(7).left() - row.cellRect(8).right(), row.cellRect(6).left() - row.cellRect(7).right());
  // The size hint covers the upper line as well.
  EXPECT_TRUE(QRect(QPoint(0, 0), row.sizeHint()).contains(row.cellRect(16)));
  // With eight cells there is a single line: bit 7 at the left edge and bit 0 at the top.
  BitCellRow eight(captions(8));
  EXPECT_EQ(eight.cellRect(7).x(), 0);
  EXPECT_EQ(eight.cellRect(0).y(), 0);
}

TEST_F(PanelWidgets, ALongCaptionIsPaintedSmallerUntilItFitsItsCell) {
  BitCellRow row({"Do0", "WD_NOR WINDOW", "SAFE_RES MisMatch", "CYC_IO_0 INVERTED"});
  // A 38 by 36 cell is too small for the three long captions, so each is drawn in a smaller font
  // whose wrapped text fits captionRoom in both width and height.
  row.setCellSize(QSize(38, 36));
  EXPECT_EQ(row.captionStyle(0).font, row.font()) << "a short name keeps the row's font";
  for (int i = 1; i < row.count(); ++i) {
    const BitCellRow::CaptionStyle style = row.captionStyle(i);
    EXPECT_LT(style.font.pointSizeF(), row.font().pointSizeF()) << row.caption(i);
    const QRect room = row.captionRoom(i);
    const QRect needed =
        QFontMetrics(style.font).boundingRect(room, style.flags, QString::fromStdString(row.caption(i)));
    EXPECT_LE(needed.width(), room.width()) << row.caption(i);
    EXPECT_LE(needed.height(), room.height()) << row.caption(i);
  }
  // With a wide cell even the longest caption keeps the row's font and is not wrapped anywhere.
  row.setCellSize(QSize(200, 40));
  EXPECT_EQ(row.captionStyle(3).font, row.font()) << "room enough: the row's font";
  EXPECT_EQ(row.captionStyle(3).flags & Qt::TextWrapAnywhere, 0);
}

TEST_F(PanelWidgets, ClicksAndKeysReachOnlyVisibleCellsOfAClickableRow) {
  BitCellRow row(captions(9));
  // Sized to its hint so that the cell rectangles lie inside the widget and receive the clicks.
  row.resize(row.sizeHint());
  row.setCellHidden(1, true);
  QSignalSpy clicked(&row, &BitCellRow::cellClicked);
  QTest::mouseClick(&row, Qt::LeftButton, {}, row.cellRect(3).center());
  QTest::mouseClick(&row, Qt::LeftButton, {}, row.cellRect(1).center());  // hidden
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked.takeFirst().at(0).toInt(), 3);
  // Right moves to lower bits, skipping the hidden cell.
  QTest::keyClick(&row, Qt::Key_Right);
  // The current cell is 3 after the click; Right moves to 2 and Space clicks it, then Right skips
  // hidden cell 1 and lands on 0.
  QTest::keyClick(&row, Qt::Key_Space);
  QTest::keyClick(&row, Qt::Key_Right);
  QTest::keyClick(&row, Qt::Key_Space);
  ASSERT_EQ(clicked.count(), 2);
  EXPECT_EQ(clicked.at(0).at(0).toInt(), 2);
  EXPECT_EQ(clicked.at(1).at(0).toInt(), 0);
  clicked.clear();
  // A row that is not clickable emits nothing on a click.
  row.setClickable(false);
  QTest::mouseClick(&row, Qt::LeftButton, {}, row.cellRect(3).center());
  EXPECT_EQ(clicked.count(), 0);
  // The row never changes itself on a click.
  EXPECT_EQ(row.cells().value(), 0u);
}

TEST_F(PanelWidgets, DisabledCellsKeepTheirStateButTakeNoClicks) {
  QWidget frame;
  // Parented to frame so that disabling the frame reaches the row.
  auto* row = new BitCellRow(captions(4), &frame);
  row->resize(row->sizeHint());
  // change edits the row's CellRow; bit 2 is set before the cell is disabled.
  row->change([](quillet::CellRow& c) { c.setBit(2, true); });
  row->setCellEnabled(2, false);
  QSignalSpy clicked(row, &BitCellRow::cellClicked);
  QTest::mouseClick(row, Qt::LeftButton, {}, row->cellRect(2).center());
  // Neither the mouse click nor click(2) on the disabled cell emits; click(1) does, once.
  row->click(2);
  row->click(1);
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked.takeFirst().at(0).toInt(), 1);
  EXPECT_TRUE(row->isSet(2));
  QAccessibleInterface* group = QAccessible::queryAccessibleInterface(row);
  // The disabled cell still reports its checked state but offers no action.
  EXPECT_TRUE(group->child(2)->state().disabled);
  EXPECT_TRUE(group->child(2)->state().checked);
  EXPECT_TRUE(group->child(2)->actionInterface()->actionNames().isEmpty());
  EXPECT_FALSE(group->child(1)->state().disabled);
  // A disabled frame makes every cell of its row unusable.
  frame.setEnabled(false);
  row->click(1);
  EXPECT_EQ(clicked.count(), 0);
  EXPECT_TRUE(group->child(1)->state().disabled);
  frame.setEnabled(true);
  row->setCellEnabled(2, true);
  // With frame and cell enabled again, cell 2 emits once more.
  row->click(2);
  EXPECT_EQ(clicked.count(), 1);
  // A caption can change; assistive technology reads the new one.
  row->setCaption(1, "Vaux OV");
  EXPECT_EQ(row->caption(1), "Vaux OV");
  EXPECT_EQ(group->child(1)->text(QAccessible::Name), "Vaux OV");
}

TEST_F(PanelWidgets, AssistiveTechnologySeesNamedCheckedCells) {
  BitCellRow row(captions(4));
  row.setAccessibleName("Test Register");
  // The hidden cell is left out of the accessible children, so children 0, 1 and 2 are cells 0, 1
  // and 3.
  row.setCellHidden(2, true);
  row.change([](quillet::CellRow& c) { c.setBit(3, true); });
  QAccessibleInterface* group = QAccessible::queryAccessibleInterface(&row);
  ASSERT_TRUE(group);
  EXPECT_EQ(group->role(), QAccessible::Grouping);
  EXPECT_EQ(group->text(QAccessible::Name), "Test Register");
  ASSERT_EQ(group->childCount(), 3);
  QAccessibleInterface* last = group->child(2);  // cell 3: the hidden cell 2 is not a child
  ASSERT_TRUE(last);
  EXPECT_EQ(last->text(QAccessible::Name), "bit 3");
  EXPECT_EQ(last->role(), QAccessible::CheckBox);
  EXPECT_TRUE(last->state().checked);
  EXPECT_FALSE(group->child(0)->state().checked);
  EXPECT_EQ(group->indexOfChild(last), 2);
  EXPECT_EQ(last->parent(), group);

  QSignalSpy clicked(&row, &BitCellRow::cellClicked);
  // An enabled, clickable cell offers only the toggle action, and doing it emits cellClicked with
  // the cell's index, as a mouse click does.
  auto* action = group->child(0)->actionInterface();
  ASSERT_TRUE(action);
  EXPECT_EQ(action->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
  action->doAction(QAccessibleActionInterface::toggleAction());
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked.at(0).at(0).toInt(), 0);
  // Once the row is not clickable its cells report read-only and offer no actions.
  row.setClickable(false);
  EXPECT_TRUE(group->child(0)->actionInterface()->actionNames().isEmpty());
  EXPECT_TRUE(group->child(0)->state().readOnly);
}

TEST_F(PanelWidgets, AComboActsOnlyOnAChoiceFromItsList) {
  // showItem and showText change what is shown without emitting chosen.
  ChoiceCombo box({"Off", "6ma", "16ma"}, true);
  QSignalSpy chosen(&box, &ChoiceCombo::chosen);
  box.showItem(2);
  box.showText("Watchdog Mode");
  EXPECT_EQ(chosen.count(), 0);
  // Typed text and Enter: no choice, nothing inserted.
  box.lineEdit()->clear();
  QTest::keyClicks(box.lineEdit(), "6ma");
  QTest::keyClick(box.lineEdit(), Qt::Key_Return);
  QTest::keyClicks(box.lineEdit(), "x");
  QTest::keyClick(box.lineEdit(), Qt::Key_Enter);
  EXPECT_EQ(chosen.count(), 0);
  // The list keeps its three items: typed text is never inserted.
  EXPECT_EQ(box.count(), 3);
  // A choice with the arrow keys, and one through choose().
  QTest::keyClick(&box, Qt::Key_Up);
  box.choose(0);
  ASSERT_EQ(chosen.count(), 2);
  // From item 2, Up chooses item 1; choose(0) then adds 0.
  EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
  EXPECT_EQ(chosen.at(1).at(0).toInt(), 0);
  // An index outside the list is ignored.
  box.choose(7);
  EXPECT_EQ(chosen.count(), 2);
}

TEST_F(PanelWidgets, ModalBoxesAndOtherApplicationsDoNotChangeActivation) {
  QWidget panel, other;
  QDialog box;
  box.setModal(true);
  int activations = 0, deactivations = 0;
  // The first callback runs when the panel gains activation and the second when it loses it.
  auto* watch = new FormActivation(
      &panel, [&] { ++activations; }, [&] { ++deactivations; });
  const auto activate = [](QWidget* w) { QApplication::setActiveWindow(w); };

  activate(&panel);
  EXPECT_EQ(activations, 1);
  activate(&box);  // a message box over the panel
  activate(&panel);
  // Going to a modal box and back counts neither as a loss nor as a fresh gain, and the watch
  // still reports the panel active.
  EXPECT_EQ(deactivations, 0);
  EXPECT_EQ(activations, 1);
  EXPECT_TRUE(watch->active());
  activate(nullptr);  // another application
  activate(&panel);
  // Leaving for another application and coming back counts nothing either.
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(deactivations, 0);

  // Another window of the program does count: one deactivation now, and one more activation on
  // return.
  activate(&other);
  EXPECT_EQ(deactivations, 1);
  activate(&panel);
  EXPECT_EQ(activations, 2);
  // A box, and then the activation goes to another window: that counts.
  activate(&box);
  activate(&other);
  EXPECT_EQ(deactivations, 2);
  EXPECT_FALSE(watch->active());
  // Out of the program and back to another window of it counts as well.
  activate(&panel);
  activate(nullptr);
  activate(&other);
  EXPECT_EQ(deactivations, 3);
  // Ends with no active window.
  activate(nullptr);
}
