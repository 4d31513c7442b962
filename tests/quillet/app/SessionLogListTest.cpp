// The log list: appends select the last line and scroll it into view.
#include <QScrollBar>
#include <QTest>

#include "quillet/core/SessionLogList.h"
#include "tests/quillet/support/QuilletFixture.h"

TEST(SessionLogList, AppendsSelectTheLastLineAndKeepItInView) {
  testing_support::offscreenApplication();
  quillet::SessionLogList list;
  list.resize(300, 200);
  list.show();
  EXPECT_EQ(list.selectedIndex(), -1);
  // A hundred appends of two lines give 200 lines. The selection ends on index 199 and the scroll
  // bar is at a nonzero maximum.
  for (int i = 0; i < 100; ++i) list.addLines({"line " + std::to_string(i), " "});
  EXPECT_EQ(list.count(), 200);
  EXPECT_EQ(list.selectedIndex(), 199);
  QScrollBar* bar = list.verticalScrollBar();
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_GT(bar->maximum(), 0);

  // Keyboard navigation still moves the selection and scrolls: Home goes to the top and Down moves
  // on by one.
  QTest::keyClick(&list, Qt::Key_Home);
  EXPECT_EQ(list.selectedIndex(), 0);
  EXPECT_EQ(bar->value(), 0);
  QTest::keyClick(&list, Qt::Key_Down);
  EXPECT_EQ(list.selectedIndex(), 1);
  // A click just inside the viewport's top edge selects row 0.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(5, 2));
  EXPECT_EQ(list.selectedIndex(), 0);

  // Clearing removes the selection and the scroll range; End on the empty list selects nothing.
  list.clear();
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.selectedIndex(), -1);
  EXPECT_EQ(bar->maximum(), 0);
  QTest::keyClick(&list, Qt::Key_End);
  EXPECT_EQ(list.selectedIndex(), -1);
}
