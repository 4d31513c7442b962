#pragma once
// The Halder flag window: the device's seven flag words on one page, read
// all at once by "Read All" (HalderFlagReads gives the reads and their
// rows). The cells only show. Its words go out in the Halder transfer
// scope; the Halder panel's sent-word caption shows the last one while the
// panel is loaded.
//
// Its load and every activation force the Halder word on the program
// (SetHalderDeviceParameters); it restores nothing itself. The window may
// stay open after the panel has unloaded. Closing it unloads it, so the
// next one starts with clear cells.
#include <functional>
#include <map>
#include <string>

#include "quillet/panels/common/PanelWindow.h"

class QPushButton;

namespace quillet {

class BitCellRow;
class QuilletApp;

class HalderReadFlags : public PanelWindow {
 public:
  // `updateSpiWordSent` shows the word sent on the Halder panel.
  HalderReadFlags(QuilletApp& app, std::function<void()> updateSpiWordSent);
  ~HalderReadFlags() override;

  void Form_Load();
  void Form_Activate();
  void Form_Unload(int&) {}

  void Btn_Read_All_Flags_Click();

  QPushButton* Btn_Read_All_Flags = nullptr;
  // By cell array: "Regulator_Flag", "CAN1_Flags".
  BitCellRow* cells(const std::string& name) const { return cellRows_.at(name); }

 private:
  QuilletApp& app_;
  std::function<void()> updateSpiWordSent_;
  std::map<std::string, BitCellRow*> cellRows_;
};

}  // namespace quillet
