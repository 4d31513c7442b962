#pragma once
// The Halder panel: the device's registers as rows of bit cells on one tab
// per register, its 32-bit word display, the adapter's watchdog refresh and
// the device's fixed commands. A thin window over the Halder core
// (HalderWord, HalderRegisters, HalderRam): every transfer builds one
// HalderWord and goes out through SendSPI in the Halder transfer scope
// (32 bits, SPI type 1, the configured bit order, a fresh 32-element word;
// what was in force is put back afterwards).
//
// While it is the active window it forces 32 bits and SPI type 1 on the
// program (SetDeviceParameters) and puts the configured values back when
// another window of the program becomes active or it unloads.
//
// The controls are reached by their names: buttons(), cellRows(),
// options() and combos() are keyed by the control names the register
// tables use ("Btn_Read_Init_reg", "Init_Reg", "VDDrstD_Option",
// "Combo_Periodic_Scan").
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "quillet/core/Globals.h"
#include "quillet/panels/halder/HalderWord.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;

namespace quillet {

class BitCellRow;
class ChoiceCombo;
class FormActivation;
class HalderSequence;
class QuilletApp;

namespace halder {
struct ComboTable;
struct FlagRow;
struct OptionGroup;
struct RegisterTab;
}  // namespace halder

inline constexpr const char* kHalderTestModeMarker = "C:\\HalderTM.TXT";
inline constexpr const char* kWatchdogOnCaption = "Watch Dog is ON";
inline constexpr const char* kWatchdogOffCaption = "Watch Dog is OFF";
inline constexpr const char* kWatchdogChoiceMessage = "Please set watchdog mode and timing values.";

class Halder : public QWidget {
  Q_OBJECT

 public:
  // `unload` is what closing the window does (its host's unload).
  explicit Halder(QuilletApp& app, std::function<void()> unload = {});
  ~Halder() override;

  // ---- Lifecycle
  void Form_Load();
  void Form_Activate();
  void Form_Deactivate();
  void Form_Unload(int& cancel);
  // Forces 32 bits and SPI type 1 and marks the panel active, as the
  // test-mode and flag windows do (SetHalderDeviceParameters).
  void SetDeviceParameters();

  // ---- Word model, on WordToSend as it stands
  void ClearWordToSend();
  void SetReadCmd();
  void SetWriteCmd();
  void SetFlagsCmd();
  void SetSpiAddress(std::int32_t shiftedAddress);
  void SetSpiData(const std::string& text);
  void UpdateSpiWordSent();
  void UpdateSpiWordDisplay();

  // One Halder transfer in the Halder transfer scope: `build` fills the
  // fresh word, SendSPI sends it, the sent-word caption shows it (unless
  // showSent is false). False when the transfer failed: SendSPI has said
  // why, and nothing is shown as sent.
  bool SendHalderWord(const std::function<void(std::vector<Integer>&)>& build, bool showSent = true);
  bool SendHalderWord(halder::Command command, int address, std::uint32_t data = 0, bool showSent = true);

  // ---- RAM A and RAM B tabs
  void HexCheck(int& key);
  void HexRAM_A_KeyPress(int key);
  void HexRAM_B_KeyPress(int key);
  void SetBitsRAM_A_Click();
  void SetBitsRAM_B_Click();
  void WriteRAM_A_Click();
  void WriteRAM_B_Click();
  void ReadRAM_A_Click();
  void ReadRAM_B_Click();
  void RAM_A_Click(int index);
  void RAM_B_Click(int index);

  // ---- Register tabs built on the common pattern, by register address
  // (the buttons, cells, option buttons and combo boxes of those tabs run
  // these). Read and Write return false when the transfer failed.
  bool RegisterRead(int address);
  bool RegisterWrite(int address);
  void FlagRead(const std::string& flagRow);
  void CellClick(int address, int index);
  void OptionClick(const std::string& optionArray, int index);
  void ComboClick(const std::string& combo, int index);
  void SeqRead(int address);
  void SeqWrite(int address);

  // ---- SPE_MODE and INIT: the secured mode changes
  void Btn_GotoResetMode_Click();
  void Btn_GotoInitMode_Click();
  void Btn_GotoFlashMode_Click();
  void Btn_ResetSgInputs_Click();
  void Btn_GotoInitModeWithWD_Click();
  void Btn_Goto_Init_and_Send_Init_Click();
  void InvertRandomCode();
  void SelectModeBits(int mode);

  // ---- W/D Refresh tab: the adapter's watchdog refresh and fixed words
  void Btn_Write_WD_Refresh_Click();
  void Btn_Out_of_WD_Inhibit_Click();
  void Btn_Ack_Safe_Cond_Click();
  void Btn_INT_Request_Click();
  void Btn_Start_Watchdog_Click();
  void Btn_Stop_Watchdog_Click();
  void Check_UseSpiDongleForWD_Click();
  // MODE tab: the wake-up word and the refresh.
  void Btn_Wakeup_Via_SPI_Write_Click();
  void Btn_Write_WD_Refresh2_Click();

  // ---- The flag and test-mode windows
  void Btn_Read_Flags_Click();
  void Btn_Test_Mode_Click();

  // What the command sequence, the flag window and the test-mode window
  // give the panel; a button whose slot is empty is disabled.
  void setSequenceAppender(std::function<void(const std::string& command, const std::string& value)> append);
  void setFlagWindowOpener(std::function<void()> open);
  void setTestModeWindow(std::function<void()> open, std::function<void()> hideIfLoaded);

  // Read by the adapter's watchdog sender: list index, -1 for none chosen.
  int watchdogModeIndex() const;
  int watchdogTimingIndex() const;

  // ---- Controls
  QPushButton* button(const std::string& name) const { return buttons_.at(name); }
  BitCellRow* cells(const std::string& name) const { return cellRows_.at(name); }
  QRadioButton* option(const std::string& array, int index) const { return options_.at(array).at(index); }
  ChoiceCombo* combo(const std::string& name) const { return combos_.at(name); }
  const std::map<std::string, QPushButton*>& buttons() const { return buttons_; }

  QTabWidget* tab_Halder = nullptr;
  QTabWidget* RegisterTabs = nullptr;
  HalderSequence* SequencePage = nullptr;  // "Sequencial Mode"
  QLabel* SPIWordSent = nullptr;
  QLabel* SPIWordRcvd = nullptr;
  QLineEdit* HexRAM_A = nullptr;
  QLineEdit* HexRAM_B = nullptr;
  QLabel* Watchdog_Status = nullptr;
  QCheckBox* Check_UseSpiDongleForWD = nullptr;

  // False from the load to the unload; a sequence run stops when it is set.
  bool PanelUnloaded = true;
  // The panel's last transfer went out and brought its reply.
  bool LastTransferDone = false;
  // The marker file was found when the panel loaded.
  bool TestModeMarkerFound = false;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct RamTab {
    int address;
    std::string write, read;  // cell arrays
    QLineEdit* hex;
  };

  // Building, one part per register tab group.
  QWidget* buildWordDisplay();
  QWidget* buildRamTab(RamTab& tab, const char* label, const std::string& suffix);
  QWidget* buildPatternTab(int address);
  QGroupBox* buildRegisterFrame(const halder::RegisterTab& tab, QWidget* page);
  QGroupBox* buildFlagFrame(const std::vector<halder::FlagRow>& rows, QWidget* page);
  void buildOptionFrames(const halder::RegisterTab& tab, QWidget* page, std::vector<QVBoxLayout*>& columns);
  void buildComboFrames(const halder::RegisterTab& tab, QWidget* page, std::vector<QVBoxLayout*>& columns);
  QWidget* buildWatchdogTab();
  QGroupBox* buildModeSelectionFrame(QWidget* page);
  QPushButton* addButton(const std::string& name, const QString& caption, QWidget* parent,
                         const std::function<void()>& click);
  // A "> Seq" button; `line` is the sequence line it adds, which also names
  // it for assistive technology.
  QPushButton* addSeqButton(const std::string& name, const std::string& line, QWidget* parent,
                            const std::function<void()>& click);
  // Names each button after its caption and its frame ("Read - INIT Register").
  void nameButtonsByFrame();
  BitCellRow* addCellRow(const std::string& name, const std::vector<std::string>& captions, QWidget* parent);

  // Handlers shared by both RAM tabs and by the fixed commands.
  void ramKeyPress(const RamTab& tab, int key);
  void ramSetBits(const RamTab& tab);
  void ramWrite(const RamTab& tab);
  void ramRead(const RamTab& tab);
  void ramCellClick(const RamTab& tab, int index);
  void sendFixedWord(int address, std::uint32_t data);
  bool securedModeChange(int mode);
  void setCode(int address, const std::vector<int>& cellsHighFirst, const std::string& code);
  void appendSequenceRow(const std::string& command, const std::string& value);
  void RestoreDeviceParameters();
  void UpdateSpiWordRcvd();
  void selectConfiguredSpiTypeTab();
  void setWatchdogStatus(const char* caption, std::uint32_t colour);
  const halder::RegisterTab& patternTab(int address) const;

  QuilletApp& app_;
  Globals& g_;
  std::function<void()> unload_;
  FormActivation* activation_ = nullptr;
  std::map<std::string, QPushButton*> buttons_;
  std::map<std::string, BitCellRow*> cellRows_;
  std::map<std::string, std::map<int, QRadioButton*>> options_;
  std::map<std::string, ChoiceCombo*> combos_;
  std::vector<RamTab> ramTabs_;
  // The register tables behind the controls, by control name.
  std::map<std::string, std::pair<int, const halder::OptionGroup*>> optionGroups_;
  std::map<std::string, std::pair<int, const halder::ComboTable*>> comboTables_;
  std::map<std::string, const halder::FlagRow*> flagRows_;
  std::function<void(const std::string&, const std::string&)> appendSequence_;
  std::function<void()> openFlagWindow_, openTestModeWindow_, hideTestModeWindow_;
};

}  // namespace quillet
