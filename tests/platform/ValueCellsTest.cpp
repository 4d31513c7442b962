// Cells that show a value, as assistive technology reads them in-process:
// the name stays what the cell is, the caption goes out through the Text
// interface or the checked state. The events that tell a listening reader
// of a change need a live accessibility bridge: tests/atspi reads them over
// the real bus.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "platform/qt/ValueCells.h"
#include "tests/platform/LabelInk.h"
#include "tests/support/OffscreenApplication.h"

namespace {

class ValueCells : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::offscreenApplication();
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    label = new QLabel("Sent : 25 - 80");
    button = new QPushButton("0");
    flag = new QLabel("CANF0");
    for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(button), static_cast<QWidget*>(flag)})
      layout->addWidget(w);
    QObject::connect(button, &QPushButton::clicked, [this] { button->setText(button->text() == "0" ? "1" : "0"); });
  }
  QAccessibleInterface* of(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }

  std::unique_ptr<QWidget> window;
  QLabel* label = nullptr;
  QPushButton* button = nullptr;
  QLabel* flag = nullptr;
};

TEST_F(ValueCells, ALabelKeepsItsNameAndReadsItsCaptionThroughTheTextInterface) {
  // An interface made before the cell (as a caption set while building does)
  // gives way to the cell's.
  ASSERT_TRUE(of(label));
  platform::makeValueCell(label, "Sent word");
  QAccessibleInterface* cell = of(label);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->role(), QAccessible::StaticText);
  EXPECT_EQ(cell->text(QAccessible::Name), "Sent word");
  QAccessibleTextInterface* text = cell->textInterface();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(0, text->characterCount()), "Sent : 25 - 80");

  label->setText("Sent : 42 - 00");
  EXPECT_EQ(cell->text(QAccessible::Name), "Sent word");
  EXPECT_EQ(text->characterCount(), 14);
  EXPECT_EQ(text->text(0, -1), "Sent : 42 - 00");
  EXPECT_EQ(cell->text(QAccessible::Value), "Sent : 42 - 00");
  // Offsets out of range are held to the caption.
  EXPECT_EQ(text->text(7, 9), "42");
  EXPECT_EQ(text->text(-3, 4), "Sent");
  EXPECT_EQ(text->text(12, 99), "00");
  EXPECT_EQ(text->text(9, 7), "");
  int start = -1, end = -1;
  EXPECT_EQ(text->textAtOffset(8, QAccessible::WordBoundary, &start, &end).trimmed(), "42");
  EXPECT_EQ(start, 7);
  EXPECT_EQ(text->selectionCount(), 0);
  EXPECT_FALSE(cell->state().checkable);

  label->clear();
  EXPECT_EQ(text->characterCount(), 0);
  EXPECT_EQ(text->text(0, -1), "");
}

// Each character's rectangle on the screen is where the label paints it, and
// the character at a point on the screen is the one painted there: framed
// and centred as the received bits, framed and left as the received hex
// word, selectable with a margin as the status panels. The window stands
// away from the screen's corner, so label, window and screen coordinates
// all differ.
TEST_F(ValueCells, EachCharacterIsOnTheScreenWhereTheLabelPaintsIt) {
  QFont fixed("DejaVu Sans Mono");
  fixed.setPixelSize(15);
  QWidget shown;
  auto* bit = new QLabel("1", &shown);
  bit->setAlignment(Qt::AlignCenter);
  bit->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* hex = new QLabel("3CA5 0F", &shown);
  hex->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* status = new QLabel("BULK ERASE", &shown);
  status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  status->setMargin(2);
  status->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QLabel* cells[] = {bit, hex, status};
  for (QLabel* cell : cells) {
    cell->setFont(fixed);
    platform::makeValueCell(cell, "Value");
  }
  bit->setGeometry(20, 30, 22, 22);
  hex->setGeometry(60, 30, 180, 26);
  status->setGeometry(20, 70, 200, 24);
  shown.move(230, 140);
  shown.resize(300, 120);
  shown.show();
  ASSERT_NE(shown.mapToGlobal(QPoint(0, 0)), QPoint(0, 0));

  for (QLabel* cell : cells) {
    QAccessibleTextInterface* text = of(cell)->textInterface();
    ASSERT_TRUE(text);
    const QString caption = cell->text();
    int checked = 0;
    for (int i = 0; i < caption.size(); ++i) {
      const QRect onScreen = text->characterRect(i);
      if (caption[i] == u' ') {
        EXPECT_GT(onScreen.width(), 0);
        continue;
      }
      const auto ink = testing_support::inkOf(*cell, i, shown);
      ASSERT_TRUE(ink && !ink->empty()) << caption.toStdString() << " " << i;
      const QRect inWindow(shown.mapFromGlobal(onScreen.topLeft()), onScreen.size());
      EXPECT_TRUE(inWindow.adjusted(-1, -1, 1, 1).contains(testing_support::bounds(*ink)))
          << caption.toStdString() << " character " << i;
      EXPECT_EQ(text->offsetAtPoint(onScreen.center()), i);
      ++checked;
    }
    EXPECT_GT(checked, 0);
    EXPECT_EQ(text->offsetAtPoint(cell->mapToGlobal(QPoint(-2, -2))), -1);
    EXPECT_TRUE(text->characterRect(static_cast<int>(caption.size())).isNull());
  }
}

TEST_F(ValueCells, AButtonCellIsACheckBoxCheckedWhileItsPredicateHolds) {
  platform::makeToggleCell(button, "Word to Send bit 3", [this] { return button->text() == "1"; });
  QAccessibleInterface* cell = of(button);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->role(), QAccessible::CheckBox);
  EXPECT_EQ(cell->text(QAccessible::Name), "Word to Send bit 3");
  EXPECT_TRUE(cell->state().checkable);
  EXPECT_FALSE(cell->state().checked);
  EXPECT_FALSE(cell->state().readOnly);
  EXPECT_EQ(cell->textInterface(), nullptr);

  // Toggling and pressing both click the button, whose handler decides.
  QAccessibleActionInterface* actions = cell->actionInterface();
  ASSERT_TRUE(actions);
  EXPECT_EQ(actions->actionNames().mid(0, 2),
            (QStringList{QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()}));
  actions->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(button->text(), "1");
  EXPECT_TRUE(cell->state().checked);
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(button->text(), "0");
  EXPECT_FALSE(cell->state().checked);
  EXPECT_EQ(cell->text(QAccessible::Name), "Word to Send bit 3");
}

TEST_F(ValueCells, ACellThatOnlyShowsIsAReadOnlyCheckBoxWithoutActions) {
  bool lit = false;
  platform::makeToggleCell(flag, "CANF0", [&lit] { return lit; });
  QAccessibleInterface* cell = of(flag);
  EXPECT_EQ(cell->role(), QAccessible::CheckBox);
  EXPECT_TRUE(cell->state().readOnly);
  EXPECT_FALSE(cell->state().checked);
  lit = true;
  EXPECT_TRUE(cell->state().checked);
  const QStringList names = cell->actionInterface() ? cell->actionInterface()->actionNames() : QStringList{};
  EXPECT_FALSE(names.contains(QAccessibleActionInterface::toggleAction()));
  EXPECT_FALSE(names.contains(QAccessibleActionInterface::pressAction()));
}

TEST_F(ValueCells, MadeAgainACellTakesItsNewNameAndKind) {
  platform::makeValueCell(label, "Sent word");
  ASSERT_TRUE(of(label)->textInterface());
  bool on = true;
  platform::makeToggleCell(label, "Sent flag", [&on] { return on; });
  QAccessibleInterface* cell = of(label);
  EXPECT_EQ(cell->role(), QAccessible::CheckBox);
  EXPECT_EQ(cell->text(QAccessible::Name), "Sent flag");
  EXPECT_TRUE(cell->state().checked);
  EXPECT_EQ(cell->textInterface(), nullptr);
}

}  // namespace
