#pragma once
// The Corvin panel: the register panel of the Corvin family of system basis
// chips. Three outer tabs: "Registers and Flags" (the status row, one tab
// per register group, the read tabs), "Sequencial Mode" (the command
// sequence lists, their file, the adapter watchdog frames) and "Diagram".
// While the panel is loaded the SPI engine is in the panel's word mode (16
// bits, SPI type 2); every Corvin word goes through exchange(), whatever is
// in force.
//
// The window is split by feature: CorvinC.cpp (frame, lifecycle, the word
// exchange, status row, panning), CorvinSequence.cpp (sequence lists, their
// file, the recording), CorvinSequenceRun.cpp (running the sequence),
// CorvinSequenceEditing.cpp (editing it by hand), CorvinWatchdog.cpp (the
// watchdog buttons), one file per register group with its tab and
// handlers, CorvinDiagramTab.cpp (the mode diagram),
// CorvinVariantOptions.cpp (the device options) and CorvinTestModeEntry.cpp
// (the way into the test-mode window).
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "quillet/core/Colours.h"
#include "quillet/core/Globals.h"
#include "quillet/panels/common/BitCellRow.h"
#include "quillet/panels/corvin/CorvinDiagram.h"
#include "quillet/panels/corvin/CorvinFields.h"
#include "quillet/panels/corvin/CorvinReads.h"
#include "quillet/panels/corvin/CorvinRun.h"
#include "quillet/panels/corvin/CorvinVariants.h"
#include "quillet/panels/corvin/CorvinWord.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTimer;

namespace quillet {

class ChoiceCombo;
class FormActivation;
class HeldDeletion;
class QuilletApp;

// The marker file that offers the adapter-version options and the test mode.
inline constexpr const char* kCorvinMarkerFile = "C:\\CorvinCVBopt.txt";

class CorvinC : public QWidget {
 public:
  explicit CorvinC(QuilletApp& app);
  ~CorvinC() override;

  // ------------------------------------------------------------ lifecycle
  void Form_Load();
  void Form_Activate();
  void Form_Unload(int& cancel);
  // Run when the user closes the window: its host unloads it.
  std::function<void()> onClose;
  // The adapter senders (the main window's), set by the panel's host; each
  // says whether the adapter acknowledged its command.
  std::function<bool()> send_wd;
  std::function<bool()> send_wd_current;

  void Enter_Word_Mode();
  void HScroll1_Change();
  void VScroll1_Change();

  // Runs a handler as one event of the window: a window unloaded while a
  // handler runs (it may wait in a message box or yield) is destroyed only
  // once the outermost handler has returned. Every control's handler runs
  // through it.
  void handle(const std::function<void()>& handler);
  // The panel was unloaded while a handler still runs.
  bool unloaded() const { return unloaded_; }

  // ------------------------------------------------------------ words
  // Send_SPI: exchanges Cmd_Byte and Data_Byte and leaves the reply in
  // Reply_Low and Reply_High.
  void Send_SPI();
  // One Corvin word through the engine; true when the transfer happened
  // (WordReceived then holds the reply).
  bool exchange(int command, int data);
  void Send_Read_Low(int command);
  void Send_Read_High(int command);
  void Update_Miso_Write();
  void Update_Miso_Read();
  // The command byte of a write of `address` with `data`: the parity bit
  // is worked out while parity is on and is 0 while it is off.
  std::uint8_t writeCommandFor(int address, std::uint8_t data);
  // HEXA_check: the key filter of the hex entry boxes; returns the key that
  // takes effect (0: refused, with the beep and the message).
  int HEXA_check(int keyAscii);

  // ------------------------------------------------------------ recording
  // save_log: appends one recorded line. A line that cannot be written
  // says so, naming the file, and switches the recording off.
  void save_log(const std::string& command, const std::string& value);
  // Records the command while recording is on.
  void record(const std::string& command, const std::string& value);
  bool TesterPresenceFichier() const;
  void read_auto_Click(int index);

  // ------------------------------------------------------------ sequences
  // Appends a row at the end of List_Commands and List_Value.
  void appendRow(const std::string& command, const std::string& value);
  void Cm_SAVE_Seq_Click();
  void Cm_LOAD_Seq_Click();
  void Cm_CLEAR_lists_Click();
  void Ch_FirstCondition_Click();
  void Ch_SecondCondition_Click();
  void Cm_PassCondition1_Click() { Condition1Passed = true; }
  void Cm_PassCondition2_Click() { Condition2Passed = true; }

  // ------------------------------------------------------------ sequence runs
  // RUN: the rows from 1 on, broken by the stop conditions' waits.
  void Cm_Run_Seq_Click();
  // Runs rows from..to; false when the run must end (the panel was
  // unloaded, a row's value does not fit, or a row's word failed).
  bool Run_Seq_Lines(std::int64_t from, std::int64_t to);
  void Cm_Stop_Loop_Click() { StopLoop = true; }
  void Ch_Loop_Click();
  void Val_loop_Change(int index);
  bool running() const { return running_; }

  // ------------------------------------------------------------ sequence editing
  void List_Commands_Click();
  void Cm_Wait_Click();
  void Text_Wait_Click();
  void Cm_Remove_Line_Click();
  // A drag of List_Commands starts while only the left button is held; a
  // drop on it at height y (in its viewport) moves the dragged row there.
  void List_Commands_MouseMove(Qt::MouseButtons buttons);
  void List_Commands_DragDrop(const QObject* source, int y);
  void List_Value_Click();
  // "Change Value" (watchdog 15): the value editor into the selected row.
  void Change_Value();

  // ------------------------------------------------------------ options
  void opt_vb_Click(int index);

  // ------------------------------------------------------------ watchdog
  void watchdog_Click(int index);
  void wd_current_time_Change();
  // wd_aff(1): "Watch Dog is ON" on red, or "Watch Dog is OFF" on the
  // button face; the colour is kept as data and painted from it.
  void showWatchdogState(bool on);
  void setWatchdogLabel(const std::string& caption, std::uint32_t colour);
  std::uint32_t watchdogStateColour() const { return watchdogStateColour_; }
  void Cm_ReadAll_Rl_Click(int index);

  // ------------------------------------------------------------ register groups
  // What every register group repeats: the write of its write row (the data
  // recorded before it is sent, unless the name is empty; the status row
  // painted from the reply), a read into a read row (the status row's reply
  // half and cells firstCell .. firstCell + 7 painted, a received 1 in the
  // row's colour `one`, then recorded; false when the transfer failed, and
  // nothing is painted then), and the ">SEQ" rows that append the same
  // commands to the sequence instead (a read's value is "80" for a high half).
  void writeRegister(int address, const BitCellRow* row, const std::string& name);
  bool readRegister(const corvin::Read& read, BitCellRow* row, std::uint32_t one, int firstCell = 0);
  void appendWriteRow(const std::string& name, const BitCellRow* row);
  void appendReadRow(const corvin::Read& read);

  // MUX (address 0, tab "Amux").
  void R_MUX_Click(int index);
  void Ch_Mux_Click(int index);
  void Mux_W_Click(int index);
  void Cm_MUX_W_Click();
  void Seq_MUX_W_Click();
  void Cm_Mux_Rl_Click();
  void Seq_Mux_Rl_Click();

  // RAM A to D (addresses 1-4): one staging row and its hex entry box.
  void RAM_Click(int index);
  void Cm_Write_RAM_Click(int index);
  void Cm_Read_RAM_Click(int index);
  void Cm_RAM_Rl_All_Click();
  void Val_Hex_RAM_Click();
  // A character key in the entry box; returns the key that took effect (0: none).
  int Val_Hex_RAM_KeyPress(int keyAscii);
  void Val_Hex_RAM_Validate();
  void Cm_OK_val_hexa_Click();
  void Hex_To_RAM_Bits();

  // INIT VREG (address 5).
  void R_Init_Vreg_Click(int index);
  void Ch_INIT_VREG_Click(int index);
  void INIT_Vreg_W_Click(int index);
  void Cm_Init_Vreg_W_Click();
  void Cm_Init_Reg_Rl_Click();
  void Seq_Init_Vreg_W_Click();
  void Seq_Init_Reg_Rl_Click();
  // INIT WATCHDOG (address 6).
  void R_Init_Wd_Click(int index);
  void Ch_Init_Wdog_Click(int index);
  void Init_Wdog_W_Click(int index);
  void Cm_Init_Wdog_W_Click();
  void Cm_Init_Wdog_Rl_Click();
  void Seq_Init_Wdog_W_Click();
  void Seq_Init_Wdog_Rl_Click();
  // INIT LIN I/O (address 7).
  void R_Init_Lin_Click(int index);
  void Ch_Init_LIN_IO_Click(int index);
  void Init_Lin_W_Click(int index);
  void Cm_Init_Lin_Io_W_Click();
  void Cm_Init_Lin_Io_Rl_Click();
  void Seq_Init_Lin_Io_Click();
  void Seq_Init_Lin_Io_Rl_Click();
  // INIT MISC (address 8), with the SPI parity switch.
  void R_Init_Misc_Click(int index);
  void Ch_Init_Misc_Click(int index);
  void Init_Misc_W_Click(int index);
  void Cm_Init_Misc_W_Click();
  void Cm_Init_Misc_Rl_Click();
  void Seq_Init_Misc_W_Click();
  void Seq_Init_Misc_Rl_Click();

  // Special Mode (address 9, tab "Secured Mode").
  void R_Spe_Mode_Click(int index);
  void Spe_Mode_W_Click(int index);
  // The read; false when its transfer failed.
  bool Cm_Spe_Mode_Rl_Click();
  void Cm_Spe_Mode_Rl_b_Click() { Cm_Spe_Mode_Rl_Click(); }
  void Cm_Spe_Mode_W_Click(int index);
  void Seq_Spe_Mode_W_Click();
  void Seq_Spe_Mode_Rl_Click();

  // Runs a read's own handler, as its button does.
  void runRead(const corvin::Read& read);
  // The device chosen with the device options.
  corvin::Variant variant() const;

  // Timer 0, 1, 2 (addresses 10-12, tab "Timers").
  void Combo_Imcu_Stp_Click() { timerComboClick(corvin::TimerCombo::ImcuStp); }
  void Combo_Wd_Click() { timerComboClick(corvin::TimerCombo::Wd); }
  void Combo_Cyc_Sense_Click() { timerComboClick(corvin::TimerCombo::CycSense); }
  void Combo_Cyc_Int_Click() { timerComboClick(corvin::TimerCombo::CycInt); }
  void Combo_Wd_Stp_Click() { timerComboClick(corvin::TimerCombo::WdStp); }
  void Combo_Fwu_Click() { timerComboClick(corvin::TimerCombo::Fwu); }
  void Cm_Timer0_W_Click() { timerWrite(0); }
  void Cm_Timer1_W_Click() { timerWrite(1); }
  void Cm_Timer2_W_Click() { timerWrite(2); }
  void Seq_Timer_W_Click(int index);
  void Cm_Timer0_Rl_Click() { timerRead(0); }
  void Cm_Timer1_Rl_Click() { timerRead(1); }
  void Cm_Timer2_Rl_Click() { timerRead(2); }
  // WD refresh (address 13).
  void Wd_Refresh_W_Click(int index);
  void Cm_Wd_Refresh_W_Click();
  void Seq_Wd_Refresh_W_Click();
  void Cm_Wd_Refresh_Rl_Click();
  // Mode (address 14, tab "Mode+RM") and its low-power options.
  void Mode_Rm_W_Click(int index);
  void s_mode_Click(int index);
  void opt_s_mode_Click(int index);
  void Cm_Mode_RM_W_Click(int index);
  void Seq_Mode_RM_W_Click();
  void Cm_Mode_Rm_Rl_Click();
  void Cm_Mode_Rm_Rh_Click();
  // Regulator (address 15, tab "Vreg").
  void Ch_Reg_Click(int index);
  void R_Reg_Click(int index);
  void Regulator_W_Click(int index);
  void Cm_Regulator_W_Click();
  void Seq_Regulator_W_Click();
  void Cm_Regulateur_Rl_Click();
  // CAN (address 16).
  void R_Can_Click(int index);
  void Can_W_Click(int index);
  void Cm_Can_W_Click();
  void Seq_Can_W_Click();
  void Cm_CAN_Rl_Click();
  void Cm_CAN_Rh_Click();
  // I/O (address 17).
  void R_I_O_Click(int index);
  void IO_W_Click(int index);
  void Cm_Io_W_Click();
  void Seq_Io_W_Click();
  void Cm_Io_Rl_Click();
  void Cm_I0_Rh_Click();
  // Interrupts (address 18) and the device identification.
  void Ch_interrupts_Click(int index);
  void Interrupts_W_Click(int index);
  void Cm_Interrupts_W_Click();
  void Seq_Interrupts_W_Click();
  void Cm_interrupts_Rl_Click();
  void Cm_Interrupts_Rh_Click();
  // LIN 0 and LIN 1 (addresses 19, 20, tab "Lin").
  void Ch_Lin_Click(int index);
  void R_Lin0_Click(int index);
  void R_Lin1_Click(int index);
  void Lin0_W_Click(int index);
  void Lin1_W_Click(int index);
  void Cm_Lin0_W_Click();
  void Cm_Lin1_W_Click();
  void Seq_Lin0_W_Click();
  void Seq_Lin1_W_Click();
  void Cm_Lin0_Rl_Click();
  void Cm_Lin1_Rl_Click();
  void CM_Lin0_Rh_Click();
  void Cm_Lin1_Rh_Click();
  // Flag reads (tab "Flag High and Low"): Cm_RFl 0-6 and Cm_RFh 0-4 read
  // the flags of addresses 14 to 20 (18); the ">SEQ" buttons add their rows.
  void Cm_RFl_Click(int index);
  void Cm_RFh_Click(int index);
  void Seq_RFl_Click(int index);
  void Seq_RFh_Click(int index);
  // "Read all" and ">All" of the three read tabs (Cm_ReadAll_Rl_Click: 0
  // "Read all", 1 "General Flags", 2 ">All" of the low tab).
  void Cm_ReadAll_Rh_Click();
  void Seq_All_Rh_Click();
  void Cm_ReadAll_RFl_Click();
  void Seq_All_RFl_Click();
  // The automatic read: one pass of the ticked reads.
  void timer_auto_Timer();

  // ------------------------------------------------------------ diagram
  // Tab "Diagram": the transition buttons Send_pre_prog(0-6), their option
  // boxes pre_prog_box(0-16), the mode poll on timer_auto_pre.
  void Send_pre_prog_Click(int index);
  void pre_prog_box_Click(int index);
  // A tab change of tab_CorvinC(index): leaving "Diagram" ends the poll.
  void tab_CorvinC_Click(int index);
  void timer_auto_pre_Timer();
  // The back colour of a button or of the "Normal Request" box, and
  // whether transition line lin_pre(line) is shown; both kept as data.
  std::uint32_t diagramColour(corvin::DiagramElement element) const;
  bool lineShown(int line) const;
  std::map<int, QPushButton*> Send_pre_prog;
  std::map<int, QCheckBox*> pre_prog_box;
  std::map<int, QLabel*> read_pre_prog;
  QTimer* timer_auto_pre = nullptr;

  // ------------------------------------------------------------ test mode
  // "Test Mode...": shows the test-mode window; there only while the
  // marker file exists.
  QPushButton* Cm_Test_Mode = nullptr;
  void Cm_Test_Mode_Click();

  // ------------------------------------------------------------ state
  bool ParityOn = false;
  std::uint8_t ParityBit = 0;
  Integer ReadBit = 1;
  bool PickLoopStart = true;
  bool StopLoop = false;
  bool Condition1Passed = false, Condition2Passed = false;
  bool SeqRowsEnabled = true;
  bool LogCommands = false;
  std::string RecordFileName;
  Integer Cmd_Byte = 0, Data_Byte = 0, Reply_Low = 0, Reply_High = 0;
  // Characters in Val_Hex_RAM when its last key was pressed, before the key.
  Integer HexEntryLength = 0;

  // ------------------------------------------------------------ controls
  QWidget* Picture1 = nullptr;
  std::map<int, QGroupBox*> vb_otp;
  std::map<int, QRadioButton*> opt_vb;
  QScrollBar* HScroll1 = nullptr;
  QScrollBar* VScroll1 = nullptr;
  std::map<int, QTabWidget*> tab_CorvinC;
  BitCellRow* Reg_W = nullptr;
  std::map<int, QLabel*> Label_Liste;
  std::map<int, QPushButton*> watchdog;
  std::map<int, QPushButton*> Cm_ReadAll_Rl;
  std::map<int, QCheckBox*> read_auto;
  std::map<int, ChoiceCombo*> wd_config;
  QScrollBar* wd_current_time = nullptr;
  std::map<int, QLabel*> wd_aff;
  std::map<int, QGroupBox*> wd_refresh;

  // Sequencial Mode.
  QListWidget* List1 = nullptr;
  QListWidget* List_Commands = nullptr;
  QListWidget* List_Value = nullptr;
  QListWidget* List_Val_read1 = nullptr;
  QListWidget* List_Val_read0 = nullptr;
  QPushButton* Cm_SAVE_Seq = nullptr;
  QPushButton* Cm_LOAD_Seq = nullptr;
  QPushButton* Cm_CLEAR_lists = nullptr;
  std::map<int, QGroupBox*> frame_Condition;
  QCheckBox* Ch_FirstCondition = nullptr;
  QCheckBox* Ch_SecondCondition = nullptr;
  QLineEdit* Text_FirstCondition = nullptr;
  QLineEdit* Text_SecondCondition = nullptr;
  std::map<int, QRadioButton*> R_Condition1, R_Condition2;
  QPushButton* Cm_PassCondition1 = nullptr;
  QPushButton* Cm_PassCondition2 = nullptr;
  std::map<int, QLineEdit*> Val_loop;
  QPushButton *Cm_Run_Seq = nullptr, *Cm_Remove_Line = nullptr, *Cm_Wait = nullptr, *Cm_Stop_Loop = nullptr;
  QLineEdit* Text_Wait = nullptr;
  QGroupBox* Fr_Loop = nullptr;
  QCheckBox* Ch_Loop = nullptr;

  // The register group pages of tab_CorvinC(1), by caption order, and the
  // three read pages of tab_CorvinC(2).
  std::map<int, QWidget*> registerPage;
  std::map<int, QWidget*> readPage;

  // MUX.
  BitCellRow* Mux_W = nullptr;
  BitCellRow* Mux_Rl = nullptr;
  std::map<int, QRadioButton*> R_MUX;
  std::map<int, QCheckBox*> Ch_Mux;
  std::map<int, QGroupBox*> frame_div;
  QPushButton *Cm_MUX_W = nullptr, *Seq_MUX_W = nullptr, *Cm_Mux_Rl = nullptr, *Seq_Mux_Rl = nullptr;
  // RAM.
  BitCellRow* RAM = nullptr;
  BitCellRow *RAM_A = nullptr, *RAM_B = nullptr, *RAM_C = nullptr, *RAM_D = nullptr;
  QLineEdit* Val_Hex_RAM = nullptr;
  QPushButton* Cm_OK_val_hexa = nullptr;
  std::map<int, QPushButton*> Cm_Write_RAM, Cm_Read_RAM;
  QPushButton* Cm_RAM_Rl_All = nullptr;
  // INIT VREG.
  BitCellRow* INIT_Vreg_W = nullptr;
  BitCellRow* Init_Reg_Rl = nullptr;
  std::map<int, QRadioButton*> R_Init_Vreg;
  std::map<int, QCheckBox*> Ch_INIT_VREG;
  std::map<int, QGroupBox*> init_vreg_frame;
  QPushButton *Cm_Init_Vreg_W = nullptr, *Seq_Init_Vreg_W = nullptr, *Cm_Init_Reg_Rl = nullptr,
              *Seq_Init_Reg_Rl = nullptr;
  // INIT WATCHDOG, and the disabled copy of its mode on the "WD refresh" tab.
  BitCellRow* Init_Wdog_W = nullptr;
  BitCellRow* Init_Wdog_Rl = nullptr;
  std::map<int, QRadioButton*> R_Init_Wd, R_Wd_Refresh;
  std::map<int, QCheckBox*> Ch_Init_Wdog;
  QPushButton *Cm_Init_Wdog_W = nullptr, *Seq_Init_Wdog_W = nullptr, *Cm_Init_Wdog_Rl = nullptr,
              *Seq_Init_Wdog_Rl = nullptr;
  // INIT LIN I/O.
  BitCellRow* Init_Lin_W = nullptr;
  BitCellRow* Init_Lin_Rl = nullptr;
  std::map<int, QRadioButton*> R_Init_Lin;
  std::map<int, QCheckBox*> Ch_Init_LIN_IO;
  std::map<int, QGroupBox*> init_lin_frame;
  QPushButton *Cm_Init_Lin_Io_W = nullptr, *Seq_Init_Lin_Io = nullptr, *Cm_Init_Lin_Io_Rl = nullptr,
              *Seq_Init_Lin_Io_Rl = nullptr;
  // INIT MISC.
  BitCellRow* Init_Misc_W = nullptr;
  BitCellRow* Init_Misc_Rl = nullptr;
  std::map<int, QRadioButton*> R_Init_Misc;
  std::map<int, QCheckBox*> Ch_Init_Misc;
  QPushButton *Cm_Init_Misc_W = nullptr, *Seq_Init_Misc_W = nullptr, *Cm_Init_Misc_Rl = nullptr,
              *Seq_Init_Misc_Rl = nullptr;
  // Special Mode.
  BitCellRow* Spe_Mode_W = nullptr;
  BitCellRow* Spe_Mode_Rl = nullptr;
  BitCellRow* Spe_Mode_Rl_b = nullptr;
  std::map<int, QRadioButton*> R_Spe_Mode;
  std::map<int, QPushButton*> Cm_Spe_Mode_W;
  QPushButton *Cm_Spe_Mode_Rl_b = nullptr, *Seq_Spe_Mode_W = nullptr, *Cm_Spe_Mode_Rl = nullptr,
              *Seq_Spe_Mode_Rl = nullptr;
  // Timers.
  std::map<int, QGroupBox*> timer_cnfg_frame;
  ChoiceCombo *Combo_Imcu_Stp = nullptr, *Combo_Wd = nullptr, *Combo_Cyc_Sense = nullptr, *Combo_Cyc_Int = nullptr,
              *Combo_Wd_Stp = nullptr, *Combo_Fwu = nullptr;
  BitCellRow *Timer0_W = nullptr, *Timer1_W = nullptr, *Timer2_W = nullptr;
  BitCellRow *Timer0_Rl = nullptr, *Timer1_Rl = nullptr, *Timer2_Rl = nullptr;
  QPushButton *Cm_Timer0_W = nullptr, *Cm_Timer1_W = nullptr, *Cm_Timer2_W = nullptr;
  std::map<int, QPushButton*> Seq_Timer_W;
  QPushButton *Cm_Timer0_Rl = nullptr, *Cm_Timer1_Rl = nullptr, *Cm_Timer2_Rl = nullptr;
  QPushButton *Seq_Timer0_Rl = nullptr, *Seq_Timer1_Rl = nullptr, *Seq_Timer2_Rl = nullptr;
  // WD refresh.
  BitCellRow* Wd_Refresh_W = nullptr;
  BitCellRow* Wd_Refresh_Rl = nullptr;
  QGroupBox* wd_frame = nullptr;
  QPushButton *Cm_Wd_Refresh_W = nullptr, *Seq_Wd_Refresh_W = nullptr, *Cm_Wd_Refresh_Rl = nullptr,
              *Seq_Wd_Refresh_Rl = nullptr;
  // Mode: write cells, low-power options, the read rows and, beside the
  // read-high cells, the mode names (labels 8-13) and the device
  // identification text (label 14).
  BitCellRow* Mode_Rm_W = nullptr;
  BitCellRow* Mode_Rm_Rl = nullptr;
  BitCellRow* Mode_Rm_Rh = nullptr;
  std::map<int, QLabel*> Mode_Rm_Rh_Label;
  std::map<int, QRadioButton*> s_mode;
  std::map<int, QCheckBox*> opt_s_mode;
  std::map<int, QPushButton*> Cm_Mode_RM_W;
  QPushButton *Seq_Mode_RM_W = nullptr, *Cm_Mode_Rm_Rl = nullptr, *Seq_Mode_Rm_Rl = nullptr, *Cm_Mode_Rm_Rh = nullptr,
              *Seq_Mode_Rm_Rh = nullptr;
  // Regulator.
  BitCellRow* Regulator_W = nullptr;
  BitCellRow* Regulateur_Rl = nullptr;
  std::map<int, QRadioButton*> R_Reg;
  std::map<int, QCheckBox*> Ch_Reg;
  std::map<int, QGroupBox*> frame_reg;
  QPushButton *Cm_Regulator_W = nullptr, *Seq_Regulator_W = nullptr, *Cm_Regulateur_Rl = nullptr,
              *Seq_Regulateur_Rl = nullptr;
  // CAN.
  BitCellRow* Can_W = nullptr;
  BitCellRow *CAN_Rl = nullptr, *CAN_Rh = nullptr;
  std::map<int, QRadioButton*> R_Can;
  std::map<int, QGroupBox*> can_cfg_frame;
  QPushButton *Cm_Can_W = nullptr, *Seq_Can_W = nullptr, *Cm_CAN_Rl = nullptr, *Seq_CAN_Rl = nullptr,
              *Cm_CAN_Rh = nullptr, *Seq_Can_Rh = nullptr;
  // I/O.
  BitCellRow* IO_W = nullptr;
  BitCellRow *IO_Rl = nullptr, *IO_Rh = nullptr;
  std::map<int, QRadioButton*> R_I_O;
  std::map<int, QGroupBox*> i_o_frame;
  QPushButton *Cm_Io_W = nullptr, *Seq_Io_W = nullptr, *Cm_Io_Rl = nullptr, *Seq_IO_Rl = nullptr, *Cm_I0_Rh = nullptr,
              *Seq_IO_Rh = nullptr;
  // Interrupts.
  BitCellRow* Interrupts_W = nullptr;
  BitCellRow *Interrupts_Rl = nullptr, *interrupts_Rh = nullptr;
  std::map<int, QCheckBox*> Ch_interrupts;
  QPushButton *Cm_Interrupts_W = nullptr, *Seq_Interrupts_W = nullptr, *Cm_interrupts_Rl = nullptr,
              *Seq_Interrupts_Rl = nullptr, *Cm_Interrupts_Rh = nullptr, *Seq_Interrupts_Rh = nullptr;
  // LIN 0 and LIN 1.
  BitCellRow *Lin0_W = nullptr, *Lin1_W = nullptr;
  BitCellRow *Lin0_Rl = nullptr, *Lin1_Rl = nullptr, *Lin0_Rh = nullptr, *Lin1_Rh = nullptr;
  std::map<int, QRadioButton*> R_Lin0, R_Lin1;
  std::map<int, QCheckBox*> Ch_Lin;
  QPushButton *Cm_Lin0_W = nullptr, *Seq_Lin0_W = nullptr, *Cm_Lin1_W = nullptr, *Seq_Lin1_W = nullptr;
  QPushButton *Cm_Lin0_Rl = nullptr, *Seq_Lin0_Rl = nullptr, *Cm_Lin1_Rl = nullptr, *Seq_Lin1_Rl = nullptr;
  QPushButton *CM_Lin0_Rh = nullptr, *Seq_Lin0_Rh = nullptr, *Cm_Lin1_Rh = nullptr, *Seq_Lin1_Rh = nullptr;
  // Flag reads; the Interrupts flags are one row of 16 (cells 8-15 the high half).
  BitCellRow *Mode_Rm_RFl = nullptr, *Mode_Rm_RFh = nullptr, *Regulator_RFl = nullptr, *Regulator_RFh = nullptr,
             *CAN_RFl = nullptr, *CAN_RFh = nullptr, *IO_RFl = nullptr, *IO_RFh = nullptr, *Interrupts_RFl = nullptr,
             *Lin0_RFl = nullptr, *Lin1_RFl = nullptr;
  std::map<int, QPushButton*> Cm_RFl, Cm_RFh, Seq_RFl, Seq_RFh;
  // Read all.
  QPushButton *Cm_ReadAll_Rh = nullptr, *Seq_All_Rh = nullptr, *Cm_ReadAll_RFl = nullptr, *Seq_All_RFl = nullptr;
  QTimer* timer_auto = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Building the frame.
  void buildFrame();
  // The window opens as large as its largest page, within the screen. The
  // outer tab control fills it but for the band above it (the device frame
  // and the panning bars) and the band below it (the adapter-version
  // frame), each as high as the design's or as its frame needs; the frames
  // at the tab control's foot keep their distance to it when the window is
  // taller or shorter than the design, and "Test Mode..." keeps to the top
  // right in a window narrower than the design.
  void openLargeEnough();
  void fitToWindow();
  // The window is never smaller than its bands need: the device frame
  // whole with "Test Mode..." beside it while that is shown, the
  // adapter-version frame, the panning bars, and between the bands the tab
  // control at its least size (its pages scroll).
  void keepBandsWhole();
  // How far the unpanned foot of the outer tab control lies below the
  // design's.
  int footShift() const;
  void placeFootFrames();
  // The design's client area, the outer tab control's place and the
  // adapter-version frame's top, in twips.
  static constexpr int kClientWidth = 15540, kClientHeight = 10890;
  static constexpr int kOuterTop = 540, kOuterWidth = 15495, kOuterHeight = 9975;
  static constexpr int kVersionFrameTop = 10500;
  QWidget* buildRegistersTab();
  // The register groups' controls on their register and read pages.
  void buildRegisterGroups();
  void buildMuxPage();
  void buildRamPage();
  void buildInitVregPage();
  void buildInitWdogPage();
  void buildInitLinPage();
  void buildInitMiscPage();
  void buildSpecialModePage();
  void buildTimersPage();
  void buildWdRefreshPage();
  void buildModePage();
  void buildRegulatorPage();
  void buildCanPage();
  void buildIoPage();
  void buildInterruptsPage();
  void buildLinPage();
  void buildFlagPage();
  // The "Read all" line at the top of each read tab, and the automatic read's timer.
  void buildReadAllHeaders();
  // Builders of the register groups' controls, wired through handle().
  BitCellRow* writeRow(const std::vector<std::string>& captions, std::function<void(int)> click);
  BitCellRow* readRow(const std::vector<std::string>& captions);
  QGroupBox* optionFrame(const QString& title, std::map<int, QRadioButton*>& options, int first,
                         const std::vector<std::string>& captions, int selected, std::function<void(int)> click);
  QCheckBox* checkBox(std::map<int, QCheckBox*>& boxes, int index, const QString& caption,
                      std::function<void(int)> click);
  // A register's write and ">SEQ" buttons in a row.
  // `what` names the register for assistive technology where the caption does not.
  QWidget* writeButtons(QPushButton*& write, const char* caption, QPushButton*& seq, const char* seqCaption,
                        std::function<void()> onWrite, std::function<void()> onSeq, const QString& what = {});
  // A line of a read page: the automatic-read box read_auto(autoBox), the
  // read button, its ">SEQ" and the read row (none for nullptr); `name`
  // tells assistive technology which read it is (default: the caption).
  void addReadLine(int page, QPushButton*& read, const char* caption, QPushButton*& seq, const char* seqCaption,
                   BitCellRow* row, std::function<void()> onRead, std::function<void()> onSeq, int autoBox,
                   const QString& name = {});
  // A line of a read page across its columns: a note or another widget.
  void addReadNote(int page, const QString& text);
  void addReadNote(int page, QWidget* widget);
  // Cell helpers.
  static void setCell(BitCellRow* row, int i, bool on);
  static void toggleCell(BitCellRow* row, int i);
  // The number in two cells, `low` with weight 1.
  static int cellCode(const BitCellRow* row, int low, int high);
  static void select(std::map<int, QRadioButton*>& options, int index);
  // An option of an array chosen: its code into its field's cells.
  static void optionClick(BitCellRow* row, corvin::OptionFields fields, int index);
  // The option of the field holding `cell` that the cells now describe.
  static void selectHeld(std::map<int, QRadioButton*>& options, const BitCellRow* row, corvin::OptionFields fields,
                         int cell);
  static void setBox(std::map<int, QCheckBox*>& boxes, int index, bool ticked);
  QWidget* buildSequenceTab();
  QWidget* buildDiagramTab();
  QGroupBox* buildWatchdogFrame();
  QGroupBox* buildWatchdogCurrentFrame(int frame, int firstButton);
  void buildConditionFrames(QWidget* parent);
  QLabel* echoLabel(int index, const char* caption, QWidget* parent);
  // A button whose click runs `handler` through handle().
  QPushButton* button(const QString& caption, QWidget* parent, std::function<void()> handler);
  void onClick(QPushButton* b, std::function<void()> handler);

  // Sequences.
  void resetLists(const char* valueHeader, const char* readHeaderSuffix);
  void fillRowNumbers();
  void recordingBoxChanged(int index);
  void switchRecordingOff();

  // Sequence runs and editing.
  void buildEditingControls(QWidget* page, QGridLayout* lists);
  QGroupBox* buildLoopFrame();
  void connectLoopBoxes();
  // The loop's Start and Stop boxes and its red label, as data and back.
  corvin::LoopFields loopFields() const;
  void showLoopFields(const corvin::LoopFields& fields);
  void setRunning(bool running);
  // The run must end: the panel is being unloaded, or the program ends.
  bool runEnded() const;
  bool runRow(const corvin::RowStep& step);
  bool waitOnTimer1(std::int64_t ms);
  bool waitForCondition(int condition);
  void markNextRow(std::int64_t row);
  void listReply(const QString& high, const QString& low);

  // Watchdog.
  std::string comboText(int index) const;

  // Registers 10 to 20.
  static constexpr int kReadLowPage = 0, kReadHighPage = 1, kFlagPage = 2;
  BitCellRow* timerRow(int timer) const;
  void timerComboClick(corvin::TimerCombo combo);
  void timerWrite(int timer);
  void timerRead(int timer);
  void linCellClick(int lin, int index);
  BitCellRow* flagLowRow(int button) const;
  // Runs the reads of a "Read all" button with its one test of USBFailed.
  void runReadAll(const corvin::ReadAllPlan& plan);

  // Diagram.
  QWidget* buildDiagramCanvas();
  void resetDiagramColours();
  void paintDiagram();
  // Device options 2-7: the enabled states and captions of the device.
  void applyVariant(corvin::Variant v);
  void setGroupEnabled(corvin::VariantGroup group, bool enabled);
  void setVariantCaption(corvin::VariantCaption cell, const char* caption);
  // "Test Mode...", shown while the marker file exists.
  void buildTestModeEntry();
  void showTestModeEntry();

  QuilletApp& app_;
  Globals& g_;
  std::unique_ptr<FormActivation> activation_;
  HeldDeletion* heldDeletion_;  // owned by the window
  bool unloaded_ = false;
  bool footFramesPanned_ = false;       // VScroll1 has put both option frames at the foot
  int topGrowth_ = 0, footGrowth_ = 0;  // the bands' growth beyond the design (pixels)
  bool mirroringRecording_ = false;
  bool tickRunning_ = false;
  bool running_ = false;
  std::uint32_t watchdogStateColour_ = colour::SystemButtonFace;
  // Diagram: Send_pre_prog(0-6) and the "Normal Request" box, the lines
  // shown, the canvas that paints them; a poll or transition under way.
  std::array<std::uint32_t, 8> diagramColours_{};
  std::array<bool, corvin::kDiagramLines> linesShown_{};
  QWidget* diagramCanvas_ = nullptr;
  bool diagramRunning_ = false;
};

}  // namespace quillet
