#pragma once
// The PelmarC panel (also serving the PelmarB and PelmarA): one tab per
// write register with a "SEND" button, the status reads with their flag
// cells and the interrupt-source text, the low-power entry with its
// wake-up choices, the adapter's watchdog refresh with its period, the
// device variants and the automatic read.
#include <array>
#include <functional>
#include <map>

#include "quillet/core/Globals.h"
#include "quillet/panels/common/PanelWindow.h"
#include "quillet/panels/strand_pelmar/PelmarCCore.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTimer;

namespace quillet {

class ChoiceCombo;
class ColourCell;
class QuilletApp;

class PelmarC : public PanelWindow {
 public:
  explicit PelmarC(QuilletApp& app);

  void Form_Load();
  void Form_Unload(int& cancel);

  // Writes (the "SEND" buttons).
  void CmdMcr_Click();
  void CmdWucr_Click();
  void CmdLincr_Click();
  void CmdHscr_Click();
  void CmdLscr_Click();
  void CmdTimcr_Click();
  void CmdAmuxcr_Click();
  void CmdCfr_Click();
  void CmdImr_Click();
  void OptCswd_Click(int index);

  // Status reads, interrupt decode, automatic read.
  void read_VSR();
  void read_WUSR();
  void read_LINSR();
  void read_HSSR();
  void read_LSSR();
  void read_WDSR();
  void read_ISR();
  void CmdReadReg2_Click(int index);
  void CmdReadAll_Click();
  void decod_ISR();
  void OptRead_Click(int index);
  void timer_auto_read_Timer();
  void show_rstint();

  // Low-power entry.
  void OptMcr_Click(int index);
  void CmdSelectWakeUp_Click();
  void Command6_Click();
  void WakeUpModeOpt_Click(int index);
  void WakeUpModeCheck_Click(int index);
  void CheckWucr_Click(int index);
  void OptHscr_Click(int index);
  void CheckCfr_Click(int index);
  void WU_opt_x8_Click();
  void CyclicSenseCombo_Click();
  void CmdMcr2_Click();
  void wd_en_Click(int index);

  // Adapter watchdog refresh.
  void wd_time_Change();
  void OptTimcr_Click(int index);
  void CmdSelectWDClear_Click();
  void Command7_Click();
  void WDConfResistor_Change();

  // Variants.
  void Pelmar_Click(int index);

  // Controls.
  std::map<int, QLabel*> Label_Liste;
  std::map<int, QRadioButton*> Pelmar;
  std::map<int, ColourCell*> displayReadFlags;  // 0..34
  QTabWidget* SSTab2 = nullptr;
  // MCR tab.
  QGroupBox *frameMode = nullptr, *frameHighVoltage = nullptr;
  std::map<int, QRadioButton*> OptMcr;
  std::map<int, QCheckBox*> wd_en;
  QScrollBar* wd_time = nullptr;
  std::map<int, QLabel*> wd_aff;
  QPushButton *CmdMcr = nullptr, *CmdSelectWakeUp = nullptr, *CmdSelectWDClear = nullptr;
  QGroupBox* wakeUpModeSelectFrame = nullptr;
  std::map<int, QRadioButton*> WakeUpModeOpt;
  ChoiceCombo* CyclicSenseCombo = nullptr;
  QCheckBox* WU_opt_x8 = nullptr;
  QGroupBox* Frame29 = nullptr;
  QLabel* Label9 = nullptr;
  std::map<int, QCheckBox*> WakeUpModeCheck;
  QPushButton *CmdMcr2 = nullptr, *Command6 = nullptr;
  QGroupBox* Frame32 = nullptr;
  QLabel* WDPeriod = nullptr;
  QLineEdit* WDConfResistor = nullptr;
  QPushButton* Command7 = nullptr;
  // Register tabs.
  std::map<int, QCheckBox*> CheckWucr, CheckCfr, CheckImr;
  std::map<int, QRadioButton*> OptLincr, OptHscr, OptLscr, OptCswd, OptTimcr, OptAmuxcr, OptCfr;
  std::map<int, QGroupBox*> FrameTimcr;
  QLabel *Label1 = nullptr, *Label14 = nullptr;
  QPushButton *CmdWucr = nullptr, *CmdLincr = nullptr, *CmdHscr = nullptr, *CmdLscr = nullptr, *CmdTimcr = nullptr,
              *CmdAmuxcr = nullptr, *CmdCfr = nullptr, *CmdImr = nullptr;
  // Response.
  std::map<int, QPushButton*> CmdReadReg2;
  QPushButton* CmdReadAll = nullptr;
  std::map<int, QRadioButton*> OptRead;
  std::map<int, ColourCell*> ShpRead;
  QTimer* timer_auto_read = nullptr;

  // Panel state.
  int WdPrescalerFactor = 1;
  int WdBasePeriod = 0;

 private:
  void buildTopRow(QLayout* root);
  QWidget* buildMcrTab();
  QWidget* buildWakeUpView();
  QWidget* buildWatchdogClearView();
  QWidget* buildWucrTab();
  QWidget* buildLincrTab();
  QWidget* buildSwitchTab(std::map<int, QRadioButton*>& options, const char* sw, QPushButton*& send,
                          const std::function<void()>& click, const std::function<void(int)>& optionClick);
  QWidget* buildTimcrTab();
  QWidget* buildAmuxcrTab();
  QWidget* buildCfrTab();
  QWidget* buildImrTab();
  QWidget* buildResponse();

  pelmarc::Variant variant() const;
  bool on(const std::map<int, QRadioButton*>& options, int index) const;
  // One word in the panel's format; WordReceived then holds the reply.
  void exchange(int address, int data);
  // Paints the address's flag row (and thermal-shutdown cell) from the reply.
  void paintReply(int address);
  void read(int address);
  void showNormalView(bool normal);
  // `wd_en`(0): enabled or not, ticked or not (a change runs its handler).
  void setWatchdogBox(bool enabled, bool checked);

  QuilletApp& app_;
  Globals& g_;
  bool tickRunning_ = false;
};

}  // namespace quillet
