// What a screen reader or an automation tool finds in the main window, by
// walking Qt's accessibility tree from the window down.
#include <QAccessible>
#include <QRadioButton>

#include "quillet/core/SessionLogList.h"
#include "tests/quillet/support/QuilletFixture.h"

using testing_support::QuilletFixture;

namespace {

// Every interface below `root` (itself included) with this name and role.
void findAll(QAccessibleInterface* root, const QString& name, QAccessible::Role role,
             std::vector<QAccessibleInterface*>& found) {
  // A null interface, such as a child asked for past the end, ends that branch. The walk is depth
  // first with each parent before its children, so `found` comes out in tree order.
  if (!root) return;
  if (root->role() == role && root->text(QAccessible::Name) == name) found.push_back(root);
  for (int i = 0; i < root->childCount(); ++i) findAll(root->child(i), name, role, found);
}

// Each test starts the program in SetUp, and every search walks down from the main window's
// accessible interface.
class Accessibility : public QuilletFixture {
 protected:
  void SetUp() override { start(); }
  std::vector<QAccessibleInterface*> find(const QString& name, QAccessible::Role role) {
    std::vector<QAccessibleInterface*> found;
    findAll(QAccessible::queryAccessibleInterface(&main()), name, role, found);
    return found;
  }
  // Records a failure naming the control when the name and role do not match exactly one
  // interface, so a duplicate fails as well as a missing one. It still returns the first match or
  // null, so callers assert on the result before using it.
  QAccessibleInterface* one(const QString& name, QAccessible::Role role) {
    const auto found = find(name, role);
    EXPECT_EQ(found.size(), 1u) << name.toStdString();
    return found.empty() ? nullptr : found.front();
  }
  // The row texts in child order; `list` must not be null.
  std::vector<QString> rows(QAccessibleInterface* list) {
    std::vector<QString> texts;
    for (int i = 0; i < list->childCount(); ++i) texts.push_back(list->child(i)->text(QAccessible::Name));
    return texts;
  }
};

TEST_F(Accessibility, TheSessionLogsAreListsOfTheirRows) {
  // Setting bits 0, 2, 5 and 7 and writing bit 7 first gives 1 0 1 0 0 1 0 1, the "10100101" in
  // the log rows below.
  for (int bit : {0, 2, 5, 7}) main().cmdSI_single_Click(bit);
  main().DoSPISingle();
  const auto lists = find("Session Log", QAccessible::List);
  // The search must find exactly two lists with this name, and each is checked for the same five
  // rows.
  ASSERT_EQ(lists.size(), 2u);
  const std::vector<QString> entry{"SPI Word Sent:", "  10100101", "SPI Word Received:", "  10100101", " "};
  for (QAccessibleInterface* list : lists) {
    EXPECT_EQ(rows(list), entry);
    // The last row, the blank separator at index 4, is the selected one and the row before it is
    // not. Asking for a child past the end gives null.
    QAccessibleInterface* last = list->child(4);
    EXPECT_EQ(last->role(), QAccessible::ListItem);
    EXPECT_TRUE(last->state().selected);
    EXPECT_FALSE(list->child(3)->state().selected);
    EXPECT_EQ(list->indexOfChild(last), 4);
    EXPECT_EQ(last->parent(), list);
    EXPECT_EQ(list->child(5), nullptr);
  }
  // Rows follow the list through a clear and new lines.
  main().cmdClearLogSingle_Click();
  // The interfaces found before the clear are used again here, so the rows they report must follow
  // later changes to the list.
  for (QAccessibleInterface* list : lists) EXPECT_EQ(list->childCount(), 0);
  main().addLogLines({"Done Waiting", " "});
  for (QAccessibleInterface* list : lists) EXPECT_EQ(rows(list), (std::vector<QString>{"Done Waiting", " "}));
}

TEST_F(Accessibility, BitCellsAreNamedByRoleAndNumberWithTheirValue) {
  // A bit to send is a check box, checked while it is 1; a received bit is a
  // label whose text (the Text interface, which the AT-SPI bridge exports) is
  // the bit.
  QAccessibleInterface* sendBit = one("Word to Send bit 7", QAccessible::CheckBox);
  QAccessibleInterface* receivedBit = one("Word Received bit 7", QAccessible::StaticText);
  ASSERT_TRUE(sendBit && receivedBit);
  ASSERT_TRUE(receivedBit->textInterface());
  // Offsets 0 to -1 ask the Text interface for the whole text.
  const auto shown = [](QAccessibleInterface* a) { return a->textInterface()->text(0, -1); };
  EXPECT_TRUE(sendBit->state().checkable);
  EXPECT_FALSE(sendBit->state().checked);
  // Pressed through its accessible action, the cell toggles the bit.
  ASSERT_TRUE(sendBit->actionInterface());
  // The toggle action checks the box and also writes 1 into SingleWordBits[7].
  sendBit->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(sendBit->state().checked);
  EXPECT_EQ(g().SingleWordBits[7], 1);
  // The received cell stays "0" until a transfer. After it, bit 7 reads "1" and bit 6, which was
  // not set, reads "0".
  EXPECT_EQ(shown(receivedBit), "0");
  main().DoSPISingle();
  EXPECT_EQ(shown(receivedBit), "1");
  EXPECT_EQ(shown(one("Word Received bit 6", QAccessible::StaticText)), "0");
  // The press action toggles the bit back to 0, and the accessible name does not change with the
  // state.
  sendBit->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_FALSE(sendBit->state().checked);
  EXPECT_EQ(g().SingleWordBits[7], 0);
  EXPECT_EQ(sendBit->text(QAccessible::Name), "Word to Send bit 7");
  // All forty of each row have their names.
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(find(QString("Word to Send bit %1").arg(i), QAccessible::CheckBox).size(), 1u) << i;
    EXPECT_EQ(find(QString("Word Received bit %1").arg(i), QAccessible::StaticText).size(), 1u) << i;
  }
}

TEST_F(Accessibility, TheHexBoxAndTheExtraPinOptionsAreNamed) {
  QAccessibleInterface* hexBox = one("Word to Send (DI)", QAccessible::EditableText);
  ASSERT_TRUE(hexBox);
  // The Value text tracks the line edit.
  main().txtHexWordToSend->setText("A5");
  EXPECT_EQ(hexBox->text(QAccessible::Value), "A5");
  QAccessibleInterface* hexReceived = one("Word Received (DO) in hex", QAccessible::StaticText);
  ASSERT_TRUE(hexReceived && hexReceived->textInterface());
  // The received hex label is empty before any transfer. After a transfer in hex mode it shows
  // "A5", the word that was typed.
  EXPECT_EQ(hexReceived->textInterface()->text(0, -1), "");
  g().HexMode = 1;
  main().DoSPISingle();
  EXPECT_EQ(hexReceived->textInterface()->text(0, -1), "A5");
  EXPECT_EQ(hexReceived->text(QAccessible::Name), "Word Received (DO) in hex");
  // The start-up apply over the adapter gives every pin a row.
  for (const char* pin : {"Data 0", "Data 3", "Control 3"}) {
    const QString name(pin);
    QAccessibleInterface* high = one(name + " High", QAccessible::RadioButton);
    QAccessibleInterface* low = one(name + " Low", QAccessible::RadioButton);
    ASSERT_TRUE(high && low) << pin;
    EXPECT_TRUE(low->state().checked) << pin;
    EXPECT_FALSE(high->state().checked) << pin;
    EXPECT_EQ(find(name + " High", QAccessible::Button).size(), 1u) << pin;  // the batch tab's button
  }
}

// one() fails on a duplicate as well as on a missing control, so each name here must be unique for
// its role.
TEST_F(Accessibility, TheQuickCommandsAndTheBatchTabsControlsAreNamed) {
  ASSERT_TRUE(one("Quick Commands", QAccessible::EditableText));
  ASSERT_TRUE(one("Quick Commands list", QAccessible::List));
  for (const char* list : {"Commands Available", "Commands To Send"}) ASSERT_TRUE(one(list, QAccessible::List)) << list;
  for (const char* button :
       {"Add to Commands To Send", "Remove from Commands To Send", "Move up", "Move down", "Add Pause", "Add Wait...",
        "Clear All", "Save batch...", "Delete batch", "Save quick command", "Delete quick command"})
    EXPECT_TRUE(one(button, QAccessible::Button)) << button;
  EXPECT_TRUE(one("Batch", QAccessible::ComboBox));
}

}  // namespace
