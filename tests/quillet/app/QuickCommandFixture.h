#pragma once
// Quillet started on the simulated adapter with a short word configured and
// in force, and the single-word tab, the quick commands and Commands To Send
// driven as a user drives them.
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <algorithm>

#include "quillet/core/QuickCommands.h"
#include "quillet/core/SessionLogList.h"
#include "quillet/core/SimpleCombo.h"
#include "tests/quillet/support/QuilletFixture.h"

namespace testing_support {

class QuickCommandFixture : public QuilletFixture {
 protected:
  void SetUp() override {
    start();
    useLength(8, false);
  }
  // The length configured and in force, with the empty table an apply of it leaves.
  void useLength(int length, bool hex) {
    g().SPIWordLength = static_cast<quillet::Integer>(length);
    g().ConfiguredSPIWordLength = g().SPIWordLength;
    g().SingleWordBits.assign(length + 1, 0);
    g().QuickCommandArray.recreate(length + 1, 2);
    g().QuickCommandArrayEmpty = 1;
    g().HexMode = hex ? 1 : 0;
    g().MSBFirst = g().FlagOn;
    main().showBitColumns(length);
    main().AdjustSPILabels();
    main().refillQuickCommandLists();
  }
  // The bit buttons set to `value`.
  void compose(unsigned value) {
    main().cmdAll0Single_Click();
    for (int i = 0; i < std::min<int>(g().SPIWordLength, 40); ++i)
      if ((value >> i) & 1) main().cmdSI_single_Click(i);
  }
  unsigned composed() {
    unsigned v = 0;
    for (int i = 0; i < g().SPIWordLength; ++i) v |= static_cast<unsigned>(g().SingleWordBits[i] & 1) << i;
    return v;
  }
  // Typed into the box, as a user does: no item is picked afterwards.
  void type(const char* name) {
    QLineEdit* edit = main().cmbMasterQCList->edit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, name);
  }
  void save(const char* name) {
    type(name);
    main().cmdSaveQC_Click();
  }
  std::vector<std::string> boxNames() {
    std::vector<std::string> out;
    for (int i = 0; i < main().cmbMasterQCList->count(); ++i)
      out.push_back(main().cmbMasterQCList->itemText(i).toStdString());
    return out;
  }
  std::vector<quillet::Integer> word(int column) {
    return quillet::quickCommandWord(g().QuickCommandArray, column,
                                     quillet::quickCommandBitRows(g().QuickCommandArray));
  }
  static std::vector<quillet::Integer> bits(int length, unsigned value) {
    std::vector<quillet::Integer> w(length);
    for (int i = 0; i < length; ++i) w[i] = (value >> i) & 1;
    return w;
  }
  void setLines(std::initializer_list<const char*> lines) {
    main().lstCommandsToSend->clear();
    for (const char* line : lines) main().lstCommandsToSend->addItem(line);
  }
  std::vector<std::string> commandsToSend() { return main().commandsToSendLines(); }
  // A double click on a row, as the user gives it.
  static void doubleClick(QListWidget* list, int row) {
    list->doItemsLayout();
    const QPoint at = list->visualItemRect(list->item(row)).center();
    // The press before the double click picks the row, as a real one does.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  }
  void pickQuickCommand(int index) {
    main().cmbMasterQCList->setCurrentIndex(-1);
    main().cmbMasterQCList->setCurrentIndex(index);
  }
  // Continuous sending as its button leaves the others.
  void pretendContinuous() {
    main().cmdSendContinuous->hide();
    main().cmdSendOnce->setEnabled(false);
    main().cmdStopContinuous->show();
  }
  bool continuous() { return !main().cmdStopContinuous->isHidden(); }
};

}  // namespace testing_support
