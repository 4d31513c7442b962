// What a screen reader or an automation tool finds in Kelvo's windows, by
// walking Qt's accessibility tree from each window down: every control
// carries a name.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QSet>
#include <utility>

#include "kelvo/windows/CBlockFillDlg.h"
#include "kelvo/windows/CMemoryDlg.h"
#include "kelvo/windows/CSetupDlg.h"
#include "kelvo/windows/MemoryMapView.h"
#include "kelvo/windows/SmallDialogs.h"
#include "kelvo/windows/StatusBars.h"
#include "tests/kelvo/KelvoWindowFixture.h"

namespace {

// The roles a user acts on or reads a value from.
const QSet<QAccessible::Role> kControls = {
    QAccessible::PushButton,  QAccessible::EditableText, QAccessible::ComboBox, QAccessible::List,
    QAccessible::ProgressBar, QAccessible::Chart,        QAccessible::Graphic,  QAccessible::StatusBar,
};

// "role <role> at <path>" of every control below `node` without a name. A
// combo box's drop-down list is part of the named combo box.
void collectUnnamed(QAccessibleInterface* node, const std::string& path, std::vector<std::string>& unnamed) {
  if (!node) return;
  if (kControls.contains(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty())
    unnamed.push_back("role " + std::to_string(node->role()) + " at " + path);
  if (node->role() == QAccessible::ComboBox) return;
  for (int i = 0; i < node->childCount(); ++i) collectUnnamed(node->child(i), path + "/" + std::to_string(i), unnamed);
}

// Every interface below `root` with this role.
void collectRole(QAccessibleInterface* node, QAccessible::Role role, std::vector<QAccessibleInterface*>& found) {
  if (!node) return;
  if (node->role() == role) found.push_back(node);
  for (int i = 0; i < node->childCount(); ++i) collectRole(node->child(i), role, found);
}

class WindowAccessibility : public kelvo_test::KelvoWindowFixture {
 protected:
  // The labels a reader finds in the window that read a text through the
  // Text interface: their names and texts, in the window's order.
  std::vector<std::pair<QString, QString>> labelTexts(QWidget& window) {
    window.show();
    std::vector<QAccessibleInterface*> labels;
    collectRole(QAccessible::queryAccessibleInterface(&window), QAccessible::StaticText, labels);
    std::vector<std::pair<QString, QString>> texts;
    for (QAccessibleInterface* label : labels)
      if (QAccessibleTextInterface* text = label->textInterface())
        texts.emplace_back(label->text(QAccessible::Name), text->text(0, text->characterCount()));
    window.hide();
    return texts;
  }
  std::vector<std::string> unnamedIn(QWidget& window) {
    window.show();  // interfaces of hidden widgets are left out of the tree
    std::vector<std::string> unnamed;
    collectUnnamed(QAccessible::queryAccessibleInterface(&window), window.windowTitle().toStdString(), unnamed);
    window.hide();
    return unnamed;
  }
};

TEST_F(WindowAccessibility, EveryControlOfEveryWindowHasAName) {
  started();
  window->data().securityKey = kelvo::SecurityKey{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(unnamedIn(*window), std::vector<std::string>{});

  kelvo::CSetupDlg setup(*window);
  setup.OnInitDialog();
  EXPECT_EQ(unnamedIn(setup), std::vector<std::string>{});

  kelvo::CMemoryDlg memory(*window);
  ASSERT_TRUE(memory.OnInitDialog());
  EXPECT_EQ(unnamedIn(memory), std::vector<std::string>{});

  kelvo::CBlockFillDlg fill(window.get());
  EXPECT_EQ(unnamedIn(fill), std::vector<std::string>{});
  kelvo::CAboutDlg about(window.get());
  EXPECT_EQ(unnamedIn(about), std::vector<std::string>{});
  kelvo::CHelpDlg help(window.get());
  EXPECT_EQ(unnamedIn(help), std::vector<std::string>{});
}

TEST_F(WindowAccessibility, TheMemoryMapReadsAsAChartOfItsSections) {
  started();
  window->show();
  std::vector<QAccessibleInterface*> charts;
  collectRole(QAccessible::queryAccessibleInterface(window.get()), QAccessible::Chart, charts);
  ASSERT_EQ(charts.size(), 1u);
  EXPECT_EQ(charts[0]->text(QAccessible::Name), "Memory map");
  EXPECT_EQ(charts[0]->text(QAccessible::Description), "8000, FDFF, FE00 - FFFF");
  window->hide();
}

TEST_F(WindowAccessibility, TheStatusPanelsThatShowValuesAreNamedLabelsWithTheirText) {
  started();
  window->data().securityKey = kelvo::SecurityKey{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  window->statusBar()->setPanelText(2, "BULK ERASE");
  window->statusBar()->setPanelText(4, "Done Successfully...");
  window->addressBar()->setSimpleText("$FFFF");
  EXPECT_EQ(labelTexts(*window),
            (std::vector<std::pair<QString, QString>>{
                {"Address", "$FFFF"}, {"Action", "BULK ERASE"}, {"Result", "Done Successfully..."}}));

  kelvo::CMemoryDlg memory(*window);
  ASSERT_TRUE(memory.OnInitDialog());
  memory.statusBar()->setPanelText(3, "40%");
  EXPECT_EQ(labelTexts(memory), (std::vector<std::pair<QString, QString>>{{"Write-back percent", "40%"}}));
}

}  // namespace
