#pragma once
// The Halder panel's "Sequencial Mode" page: a command sequence of named
// Halder commands with their values, filled by the register tabs' "> Seq"
// buttons and "Insert Wait (ms)", edited, saved to and loaded from a
// sequence file, and run row by row with an optional loop. A thin layer
// over the sequence core (HalderRun) and the panel's own word operations
// and command buttons.
//
// A run yields to the event loop after every row and throughout its waits,
// so the panel stays usable meanwhile; what would change the rows under it
// (LOAD, CLEAR lists, Move Up, Move Down, Remove Selected Line, Insert Wait
// (ms)) is disabled until it ends. A run ends as soon as the panel unloads
// or the program ends (a wait ends, no further row runs), and the panel's
// window is destroyed only once the run has returned.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "quillet/core/Globals.h"
#include "quillet/panels/halder/HalderRun.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quillet {

class Halder;
class HeldDeletion;
class QuilletApp;

inline constexpr const char* kHalderCommandsHeading = "Commands";
inline constexpr const char* kHalderValueHeading = "Value in Hex (data only)";
inline constexpr const char* kHalderReadBackHeading = "Value in Hexadecimal";
inline constexpr const char* kHalderMoveMessage = "Please select a valid command to move.";
inline constexpr const char* kHalderWaitMessage = "Enter a numeric value for the wait time.";

class HalderSequence : public QWidget {
  Q_OBJECT

 public:
  HalderSequence(QuilletApp& app, Halder& panel);

  // A "> Seq" button's row, at the end of the sequence whatever is selected.
  void appendRow(const std::string& command, const std::string& value);

  // ---- Handlers
  void Cm_Run_Seq_Click();
  void Cm_CLEAR_lists_Click();
  void Cm_LOAD_Seq_Click();
  void Cm_SAVE_Seq_Click();
  void cm_MoveUp_Click();
  void cm_MoveDown_Click();
  void Cm_Remove_Line_Click();
  void Cm_Wait_Click();
  void Ch_Loop_Click();
  void Cm_Stop_Loop_Click() { StopLoop = true; }
  void Text_Wait_Click();
  void Val_loop_Click(int index);

  // Runs the button of a button row, or works out the word a read, write
  // or unknown row sends (PendingWord) and sets SendPending.
  void CovertNameToSpiWord(const std::string& name, std::int64_t row);

  bool running() const { return running_; }

  // ---- Controls
  QListWidget* List1 = nullptr;  // index column with the marker of the row being run
  QListWidget* List_Commands = nullptr;
  QListWidget* List_Value = nullptr;
  QListWidget* List_Val_read = nullptr;  // the data bits of each executed row's reply
  QPushButton* Cm_Run_Seq = nullptr;
  QPushButton* Cm_CLEAR_lists = nullptr;
  QPushButton* Cm_LOAD_Seq = nullptr;
  QPushButton* Cm_SAVE_Seq = nullptr;
  QPushButton* cm_MoveUp = nullptr;
  QPushButton* cm_MoveDown = nullptr;
  QPushButton* Cm_Remove_Line = nullptr;
  QPushButton* Cm_Wait = nullptr;
  QLineEdit* Text_Wait = nullptr;
  QGroupBox* Fr_Loop = nullptr;
  QCheckBox* Ch_Loop = nullptr;
  std::map<int, QLineEdit*> Val_loop;  // 0 start, 1 stop
  QLabel* Label_Start = nullptr;
  QLabel* Label_Stop = nullptr;
  QPushButton* Cm_Stop_Loop = nullptr;

  // The word a row still has to send when SendPending is set.
  bool SendPending = false;
  std::uint32_t PendingWord = 0;
  // "Stop Loop" pressed since the last RUN.
  bool StopLoop = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildEditingControls();
  QGroupBox* buildLoopFrame();
  QPushButton* addButton(const QString& caption, const QString& name, void (HalderSequence::*click)());
  // Runs a handler as one event of the window: a window unloaded while it
  // runs (it may yield or wait in a box) is destroyed once it has returned.
  void handle(const std::function<void()>& handler);

  void resetLists();
  // Entries for rows 0 to 50, or to the last row of a longer sequence; the
  // marker on row 1 when `markFirstRow`.
  void fillIndexColumn(bool markFirstRow);
  // The marker on row `row`, the column grown to reach it.
  void markRow(std::int64_t row);
  void selectRow(int row);
  void moveSelectedRow(int step);
  void setRunning(bool running);

  void RunSequence(std::int64_t first, std::int64_t last);
  // Runs one row that is not a wait; the reply's word, nullopt when its
  // last transfer failed.
  std::optional<std::uint32_t> runRow(const std::string& command, std::int64_t row);
  void runButton(halder::ButtonRow button);
  // False when the run ended during the wait.
  bool waitOnClock(std::int64_t ms);
  // The panel unloaded, or the program is ending.
  bool runEnded() const;

  QuilletApp& app_;
  Globals& g_;
  Halder& panel_;
  bool running_ = false;
  std::int64_t markedRow_ = -1;
  HeldDeletion* heldDeletion_;  // owned by the window
};

}  // namespace quillet
