#pragma once
// The main window: the tab strip with the single-word and batch pages, the
// session log, the extra-pin rows, the four send buttons, the adapter's open
// and pipe set-up, and the File and Log menus.
#include <QMainWindow>
#include <QPointer>
#include <map>
#include <string>
#include <vector>

#include "quillet/core/BatchStore.h"
#include "quillet/core/ContinuousLog.h"
#include "quillet/core/DeviceTabs.h"
#include "quillet/core/Globals.h"

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;

namespace quillet {

struct ListCommand;
class QuilletApp;
class SessionLogList;
class SimpleCombo;
class TesselTab;

inline constexpr int kBitColumns = 40;
inline constexpr int kExtraPinRows = 9;

class frmMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit frmMain(QuilletApp& app);

  void Form_Load();
  void Form_Unload(int& cancel);

  // Menu and start-up. The configuration file's handlers and the About box
  // belong to the configuration layer, which registers them with the app.
  void itemOpen_Click();
  void itemSave_Click();
  void itemSaveAs_Click();
  void itemUpdateDongle_Click();
  void itemExit_Click();
  void itemPortOptions_Click();
  void itemQuilletHelp_Click();
  void itemAbout_Click();
  void SetSpiWordLength(Integer& length);

  // The adapter.
  void Start_USB();
  void Command1_Click();

  // The SPI engine; true when the transfer happened.
  bool SendSPI();

  // The parallel port's data and control registers from DataPortPins and
  // ControlPortPins; false when no port is there to write.
  bool ToggleDataPort();
  bool ToggleControlPort();

  // Single-word tab.
  void cmdSI_single_Click(int index);
  void cmdAll0Single_Click();
  void cmdAll1Single_Click();
  void cmdSendOnce_Click();
  void cmdCancelSingle_Click();
  void AdjustSPILabels();
  // The layout of AdjustSPILabels for an apply that keeps the word length:
  // the composed word stays, carried over into the entry mode now in force.
  void relayoutKeepingWord();
  void DoSPISingle();
  // Shows or hides the bit columns 0..39 for the word length in force.
  void showBitColumns(int length);
  // Keeps the composed word (SingleWordBits, the bit buttons and their
  // columns) sized to the word length in force, whoever changed it (an
  // apply, a device tab, a panel): bits below both lengths are kept, new
  // ones are 0. Every handler that reads or writes the word runs it first,
  // so what the tab shows is what is sent.
  void followLengthInForce();

  // Send buttons, the command-list runner and continuous sending.
  void cmdStopContinuous_Click();
  // Runs Commands To Send once, top to bottom. The line count taken at the
  // start bounds the pass; each line is read again when its turn comes (the
  // pass ends when it is gone), so nothing a wait lets run (Stop, Cancel,
  // edits, a tab change, Exit) leaves it holding a stale line or word.
  void DoSPIMultiple();
  // Repeats the active tab's send (the single word, the command list, or
  // nothing on a device tab other than the Tessel tab) until Stop.
  void cmdSendContinuous_Click();
  // The main-window widget's own loss of the input focus stops continuous
  // sending; the window's deactivation (every message box) does not.
  void Form_LostFocus();

  // Quick commands: the table is Globals::QuickCommandArray (layout and
  // operations in QuickCommands.h); the two name lists mirror it.
  void cmdSaveQC_Click();
  void cmdDeleteQC_Click();
  void cmbMasterQCList_Click();
  void cmbMasterQCList_DblClick();
  void cmbMasterQCList_KeyPress(int keyAscii);
  // Empties both name lists and fills them again from the table, in column
  // order, with nothing picked and the box's field empty. The configuration
  // file's reader runs it once it has stored the commands it read.
  void refillQuickCommandLists();

  // Batch tab: Commands To Send (lstCommandsToSend, one line per item) and
  // the named batches (lstBatchList, their names in cmbBatches in batch
  // order).
  void cmdAddMult_Click();
  void cmdRemoveMult_Click();
  void cmdMoveUpMult_Click();
  void cmdMoveDownMult_Click();
  void cmdAddPause_Click();
  void cmdAddWait_Click();
  void cmdClearMultiple_Click();
  void cmdSaveBatch_Click();
  void cmdDeleteBatch_Click();
  void cmbBatches_Click();
  void cmbBatches_KeyPress(int keyAscii);
  std::vector<std::string> commandsToSendLines() const;
  void appendCommandToSend(const std::string& line);
  // What the configuration file's reader does with the batches: destroys
  // every batch and empties the drop-down; reads one "[BatchItem]", a new
  // batch's name going into the drop-down.
  void clearBatches();
  void readBatchItem(int number, const std::string& text);
  // Appends a batch's name to cmbBatches without choosing it; chooses item
  // `index` as the user would, running cmbBatches_Click when it changes.
  void appendBatchName(const std::string& name);
  void chooseBatchItem(int index);
  BatchStore lstBatchList;

  // Extra pins: the set-now rows of the single-word tab (row k) and the
  // batch tab's buttons that append a set line to Commands To Send.
  void optSetHighNow_Click(int row);
  void optSetLowNow_Click(int row);
  void cmdToggleHigh_Click(int row);
  void cmdToggleLow_Click(int row);

  // Session log.
  void UpdateLog();
  void addLogLines(const std::vector<std::string>& lines);  // to both lists
  void cmdClearLogSingle_Click();
  void cmdSaveLogSingle_Click();
  void itemSaveLogAs_Click();

  // Sub-tabs of the two pages.
  void TabStripLogPinsNow_Click();
  void TabStripLogPins_Click();

  // Device tabs: rebuilt by the configuration apply and the configuration
  // file; selecting one shows its page and its panel (see PanelOpeners.h).
  void ResetTabs();
  void AddStrandTab();
  void AddTesselTab();
  void AddCorvinCTab();
  void AddPelmarCTab();
  void AddHalderTab();
  bool IsTabActive(DeviceKind device) const;
  void TabStripMain_Click();
  void CorvinC_windows_Click();
  void OpenHalderWindow_Click();
  void open_PelmarC_Click();
  void ShowTestModeForm();
  // The record of the selected main tab when it is a device tab, else null.
  const DeviceTabRecord* selectedDeviceTab() const;
  // What one step of continuous sending sends on the active main tab.
  ContinuousStep continuousStep() const;
  DeviceTabs deviceTabs;

  // Controls (public so that the dialogs and tests reach them by name).
  QLabel* labelMainTitle = nullptr;
  QTabBar* TabStripMain = nullptr;
  QStackedWidget* FrameMainStack = nullptr;
  std::map<int, QWidget*> FrameMain;
  std::map<int, QPushButton*> cmdSI_single;
  std::map<int, QLabel*> lblSO_single, lblInBitsSingle, lblOutBitsSingle;
  QGroupBox* frameSPIinSingle = nullptr;
  QGroupBox* frameSPIoutSingle = nullptr;
  QLabel* lblSItitle = nullptr;
  QLabel* lblSOtitle = nullptr;
  QLabel* lblHexDI = nullptr;
  QLineEdit* txtHexWordToSend = nullptr;
  QLabel* lblHexDO = nullptr;
  QLabel* lblHexWordReceived = nullptr;
  QPushButton* cmdAll1Single = nullptr;
  QPushButton* cmdAll0Single = nullptr;
  SimpleCombo* cmbMasterQCList = nullptr;
  QPushButton* cmdSaveQC = nullptr;
  QPushButton* cmdDeleteQC = nullptr;
  QPushButton* cmdSendOnce = nullptr;
  QPushButton* cmdCancelSingle = nullptr;
  QPushButton* cmdSendContinuous = nullptr;
  QPushButton* cmdStopContinuous = nullptr;
  QLabel* lblConfigNag = nullptr;
  QLineEdit* Text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  QPushButton* Command1 = nullptr;

  // Device pages: the Tessel tab (page 3) and the page buttons.
  TesselTab* tessel = nullptr;
  QPushButton* CorvinC_windows = nullptr;
  QPushButton* open_PelmarC = nullptr;
  QPushButton* OpenHalderWindow = nullptr;

  // Sub-tabs: the session log and the extra pins on each page.
  QTabBar* TabStripLogPinsNow = nullptr;
  QTabBar* TabStripLogPins = nullptr;
  std::map<int, QFrame*> frameLogPinsNow, frameLogPins;
  QGroupBox* frameSessionLogSingle = nullptr;
  QGroupBox* frameSessionLogMult = nullptr;
  SessionLogList* lstSessionLogSingle = nullptr;
  SessionLogList* lstSessionLogMult = nullptr;
  QPushButton* cmdSaveLogSingle = nullptr;
  QPushButton* cmdClearLogSingle = nullptr;
  QPushButton* cmdSaveLogMult = nullptr;
  QPushButton* cmdClearLogMult = nullptr;

  // Extra-pin rows 0..8.
  std::map<int, QFrame*> frameSetNowButtons;
  std::map<int, QLabel*> lblSetNow, lblPinName;
  std::map<int, QRadioButton*> optSetHighNow, optSetLowNow;
  std::map<int, QPushButton*> cmdToggleHigh, cmdToggleLow;

  // Batch page.
  QListWidget* lstCommandsAvailable = nullptr;
  QListWidget* lstCommandsToSend = nullptr;
  QPushButton* cmdAddMult = nullptr;
  QPushButton* cmdRemoveMult = nullptr;
  QPushButton* cmdMoveUpMult = nullptr;
  QPushButton* cmdMoveDownMult = nullptr;
  QPushButton* cmdAddPause = nullptr;
  QPushButton* cmdAddWait = nullptr;
  QPushButton* cmdClearMultiple = nullptr;
  QComboBox* cmbBatches = nullptr;
  QPushButton* cmdSaveBatch = nullptr;
  QPushButton* cmdDeleteBatch = nullptr;

  QAction* itemOpen = nullptr;
  QAction* itemSave = nullptr;
  QAction* itemSaveAs = nullptr;
  QAction* itemUpdateDongle = nullptr;
  QAction* itemExit = nullptr;
  QAction* itemPortOptions = nullptr;
  QAction* itemQuilletHelp = nullptr;
  QAction* itemAbout = nullptr;
  QAction* itemSaveLog = nullptr;
  QAction* itemSaveLogAs = nullptr;
  QAction* itemClearLog = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildMenus();
  // "Save configuration before exiting?", asked at most once on the way out.
  void askToSaveBeforeExit();
  void buildSingleWordPage(QWidget* page);
  void buildBatchPage(QWidget* page);
  void buildSendButtons(QWidget* central);
  void buildQuickCommands(QWidget* page);
  void buildBatchControls(QWidget* page);
  void connectExtraPinRows();
  void buildDevicePages();
  void addDeviceTab(DeviceKind device);
  void showPage(int page);
  void showSendButtons(bool shown);
  void putInForce(const std::string& title, Integer wordLength, Integer spiType);
  QFrame* buildLogFrame(QWidget* page, QGroupBox*& frame, SessionLogList*& list, QPushButton*& save,
                        QPushButton*& clear, const char* saveCaption, const char* clearCaption);
  void refuse(const std::string& message);
  void setAllBits(Integer bit);
  bool logIsFull() const;
  bool continuousRunning() const;
  // No send is running: the idle buttons, or neither Cancel nor Stop shown
  // (a device tab hides the send buttons as it stops the run).
  bool sendButtonsIdle() const;
  bool sendOnceReady() const;
  // The window is still the program's loaded main window and the program is
  // not ending: a runner checks it after everything that can yield.
  static bool stillRunning(const QPointer<frmMain>& self);
  LogPolicy currentLogPolicy() const;
  void showReceivedWord();
  void logTransfer(bool mayNoteDisabled = true, bool mayNoteSuspended = true);
  void logStatusLines(const std::vector<std::string>& lines);
  // One line of a pass; false ends the pass.
  bool runListLine(const ListCommand& command, bool firstLine, bool lastLine, const QPointer<frmMain>& self);
  bool runWait(const ListCommand& command, const QPointer<frmMain>& self);
  void runSetLine(const ListCommand& command, const QPointer<frmMain>& self);
  void setPinNow(int row, bool high);
  void loadQuickCommand(int column);
  std::vector<Integer> quickCommandEntryBits(bool& refused);
  bool parseHexEntry();
  void layoutEntryMode();
  void showBitCaptions();

  int shownColumns_ = -1;  // bit columns laid out by showBitColumns
  int shownHexMode_ = -1;  // entry mode laid out by layoutEntryMode

  QuilletApp& app_;
  Globals& g_;
  bool exitQuestionAsked_ = false;
};

}  // namespace quillet
