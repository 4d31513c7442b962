#pragma once
// The Strand panel (also serving the Orrin device): one tab per register
// with its fields and a "SEND" button, the flag cells of every register
// with their read buttons, the adapter's watchdog refresh, the stop-mode
// entry and the automatic read.
#include <functional>
#include <map>

#include "quillet/core/Globals.h"
#include "quillet/panels/common/PanelWindow.h"
#include "quillet/panels/strand_pelmar/StrandCore.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTimer;

namespace quillet {

class ColourCell;
class QuilletApp;

class Strand : public PanelWindow {
 public:
  explicit Strand(QuilletApp& app);

  void Form_Load();
  void Form_Unload(int& cancel);

  // The nine "SEND" buttons.
  void CmdMcr_Click();
  void CmdRcr_Click();
  void CmdCan_Click();
  void CmdIor_Click();
  void CmdWur_Click();
  void CmdTim1_Click();
  void CmdTim2_Click();
  void CmdLpc_Click();
  void CmdIntr_Click();
  // Reads.
  void CmdReadReg_Click(int index);
  void CmdReadAll_Click();
  void CmdEnterStop_Click();
  // Watchdog, options and the automatic read.
  void OptWdEn_Click(int index);
  void HscWd_Change();
  void OptCan_Click(int index);
  void OptRead_Click(int index);
  void Timer_auto_read_Timer();
  void OptSbc_Click(int index);

  // Controls.
  QLabel* LblTitle = nullptr;
  std::map<int, QLabel*> Label_Liste;
  std::map<int, QRadioButton*> OptSbc, OptRead;
  QTabWidget* SSTabGen = nullptr;
  std::map<int, QRadioButton*> OptMcr, OptRcr, OptCan, OptSC, OptIor, OptL01, OptL23, OptWd, OptWdEn, OptTim2, OptLpc,
      OptIntr;
  std::map<int, QGroupBox*> FrmRcr, FrmCan, FrmLpc, FrmStatus;
  QPushButton *CmdMcr = nullptr, *CmdRcr = nullptr, *CmdCan = nullptr, *CmdIor = nullptr, *CmdWur = nullptr,
              *CmdTim1 = nullptr, *CmdTim2 = nullptr, *CmdLpc = nullptr, *CmdIntr = nullptr;
  QPushButton* CmdEnterStop = nullptr;
  QScrollBar* HscWd = nullptr;
  std::map<int, QLabel*> LblWd;
  std::map<int, QPushButton*> CmdReadReg;
  QPushButton* CmdReadAll = nullptr;
  // Flag cells by read register (LblMCR, LblRCR, LblCAN, LblIOR, LblWUR,
  // LblTIM, LblLpc, LblIntr), cell = bit.
  std::map<int, std::map<int, ColourCell*>> flagCells;
  ColourCell* ShpRead = nullptr;
  QTimer* Timer_auto_read = nullptr;

 private:
  void buildCommandTabs(QWidget* parent);
  QWidget* buildMcrTab();
  QWidget* buildRcrTab();
  QWidget* buildCanTab();
  QWidget* buildIorTab();
  QWidget* buildWurTab();
  QWidget* buildTim1Tab();
  QWidget* buildTim2Tab();
  QWidget* buildLpcTab();
  QWidget* buildIntrTab();
  QWidget* buildResponse();

  strand::Variant variant() const;
  bool selected(const std::map<int, QRadioButton*>& array, int index) const;
  // Sends one word in the panel's own format; WordReceived then holds the reply.
  void exchange(std::uint8_t word);
  // The data of a write goes into StrandDataBits, then the word is sent.
  void write(strand::WriteRegister reg, int data);
  void switchWatchdogOn();

  QuilletApp& app_;
  Globals& g_;
  Integer spiType_ = 1;  // the SPI type in force when the panel loaded
  bool tickRunning_ = false;
};

}  // namespace quillet
