#pragma once
// The Halder test-mode window: the access register, the test-mode
// registers TM0 to TM3 and the fuse registers as rows of bit cells, each
// with "Read" (and "Write"), and two fixed words: the test-mode access code
// and "7MHz Oscillator Always On". A thin window over the core
// (HalderTestRegisters); its words go out in the Halder transfer scope, and
// the Halder panel's sent-word caption follows them while the panel is
// loaded.
//
// Its load and every activation force the Halder word on the program
// (SetHalderDeviceParameters); it restores nothing itself: the panel's own
// deactivation or unload does. A register's value lives only in its cells;
// closing the window unloads it, so the next one starts with clear cells.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "quillet/panels/common/PanelWindow.h"

class QPushButton;

namespace quillet {

class BitCellRow;
class QuilletApp;

namespace halder {
struct TestModeRow;
}

class HalderTestMode : public PanelWindow {
 public:
  // `updateSpiWordSent` shows the word sent on the Halder panel.
  HalderTestMode(QuilletApp& app, std::function<void()> updateSpiWordSent);
  ~HalderTestMode() override;

  void Form_Load();
  void Form_Activate();
  void Form_Unload(int&) {}

  void Btn_Send_Passcode_Click();
  void Btn_7MHz_Always_On_Click();
  // A row's "Read" and "Write" and a click on one of its cells, by the
  // row's register address.
  void RowRead(int address);
  void RowWrite(int address);
  void CellClick(int address, int index);

  // By control name: "Btn_Read_TM0", "Btn_Send_Passcode"; "TM_Fuse_Address".
  QPushButton* button(const std::string& name) const { return buttons_.at(name); }
  BitCellRow* cells(const std::string& name) const { return cellRows_.at(name); }
  const std::map<std::string, QPushButton*>& buttons() const { return buttons_; }

 private:
  QWidget* buildRow(const halder::TestModeRow& row);
  QPushButton* addButton(const std::string& name, const QString& caption, const QString& accessibleName,
                         const std::function<void()>& click);
  bool send(std::uint32_t word);

  QuilletApp& app_;
  std::function<void()> updateSpiWordSent_;
  int rowButtonWidth_ = 0;
  std::map<std::string, QPushButton*> buttons_;
  std::map<std::string, BitCellRow*> cellRows_;
};

}  // namespace quillet
