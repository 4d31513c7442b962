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
// file, the recording), CorvinWatchdog.cpp (the watchdog buttons), and one
// file per register group with its tab and handlers.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "quillet/core/Colours.h"
#include "quillet/core/Globals.h"
#include "quillet/panels/common/BitCellRow.h"
#include "quillet/panels/corvin/CorvinWord.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;

namespace quillet {

class ChoiceCombo;
class FormActivation;
class QuilletApp;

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
  // The adapter senders (the main window's), set by the panel's host.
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

  // ------------------------------------------------------------ options
  void opt_vb_Click(int index);

  // ------------------------------------------------------------ watchdog
  void watchdog_Click(int index);
  void wd_current_time_Change();
  // wd_aff(1): "Watch Dog is ON" on red, or "Watch Dog is OFF" on the
  // button face; the colour is kept as data and painted from it.
  void showWatchdogState(bool on);
  std::uint32_t watchdogStateColour() const { return watchdogStateColour_; }
  void Cm_ReadAll_Rl_Click(int index);

  // The panel's part of the adapter-failure reset: hidden (still loaded),
  // its automatic reads off.
  void adapterFailureReset();

  // ------------------------------------------------------------ register groups
  // What every register group repeats: the write of its write row (the data
  // recorded before it is sent, the status row painted from the reply), the
  // read of its low half into its read row (recorded after), and the ">SEQ"
  // rows that append the same commands to the sequence instead.
  void writeRegister(int address, const BitCellRow* row, const std::string& name);
  void readRegisterLow(int address, BitCellRow* readRow, const std::string& name);
  void appendWriteRow(const std::string& name, const BitCellRow* row);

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

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Building the frame.
  void buildFrame();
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
  // Builders of the register groups' controls, wired through handle().
  BitCellRow* writeRow(const std::vector<std::string>& captions, std::function<void(int)> click);
  BitCellRow* readRow(const std::vector<std::string>& captions);
  QGroupBox* optionFrame(const QString& title, std::map<int, QRadioButton*>& options, int first,
                         const std::vector<std::string>& captions, int selected, std::function<void(int)> click);
  QCheckBox* checkBox(std::map<int, QCheckBox*>& boxes, int index, const QString& caption,
                      std::function<void(int)> click);
  // A register's write and ">SEQ" buttons in a row.
  QWidget* writeButtons(QPushButton*& write, const char* caption, QPushButton*& seq, const char* seqCaption,
                        std::function<void()> onWrite, std::function<void()> onSeq);
  // A line of a read page: the read button, its ">SEQ" and the read row.
  void addReadLine(int page, QPushButton*& read, const char* caption, QPushButton*& seq, const char* seqCaption,
                   BitCellRow* row, std::function<void()> onRead, std::function<void()> onSeq);
  // Cell helpers.
  static void setCell(BitCellRow* row, int i, bool on);
  static void toggleCell(BitCellRow* row, int i);
  // The number in two cells, `low` with weight 1.
  static int cellCode(const BitCellRow* row, int low, int high);
  static void select(std::map<int, QRadioButton*>& options, int index);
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

  // Watchdog.
  std::string comboText(int index) const;

  QuilletApp& app_;
  Globals& g_;
  std::unique_ptr<FormActivation> activation_;
  int handlerDepth_ = 0;
  bool deletePending_ = false;
  bool unloaded_ = false;
  bool mirroringRecording_ = false;
  std::uint32_t watchdogStateColour_ = colour::SystemButtonFace;
};

}  // namespace quillet
