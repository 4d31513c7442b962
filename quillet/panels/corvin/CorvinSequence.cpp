// The Corvin panel's sequence lists, their file (SAVE, LOAD, CLEAR lists),
// the stop-condition frames' boxes and the recording of executed commands.
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>

#include "platform/base/Platform.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/panels/common/SequenceFile.h"
#include "quillet/panels/corvin/CorvinC.h"
#include "quillet/panels/corvin/CorvinVocabulary.h"

namespace quillet {

namespace {

constexpr const char* kClearQuestion = "Clear the sequence?";

std::string textOf(const QListWidgetItem* item) { return item ? item->text().toStdString() : std::string(); }

std::string recordingFailedMessage(const std::string& path, bool creating) {
  return creating ? "The recording file " + path + " could not be created. Recording is switched off."
                  : "The command could not be recorded in " + path + ". Recording is switched off.";
}

}  // namespace

// ---------------------------------------------------------------- lists

void CorvinC::resetLists(const char* valueHeader, const char* readHeaderSuffix) {
  for (QListWidget* list : {List_Commands, List_Value, List_Val_read1, List_Val_read0}) list->clear();
  List_Commands->addItem(corvin::kCommandsHeader);
  List_Value->addItem(valueHeader);
  List_Val_read1->addItem(QString("MSB in binary %1").arg(readHeaderSuffix));
  List_Val_read0->addItem(QString("LSB in binary %1").arg(readHeaderSuffix));
}

void CorvinC::fillRowNumbers() {
  List1->clear();
  for (int k = 0; k < corvin::kRowNumberEntries; ++k) {
    std::string text = corvin::rowNumberText(k);
    if (k == 1) text += corvin::kNextRowMarker;
    List1->addItem(QString::fromStdString(text));
  }
}

void CorvinC::appendRow(const std::string& command, const std::string& value) {
  List_Commands->addItem(QString::fromStdString(command));
  List_Value->addItem(QString::fromStdString(value));
}

void CorvinC::Cm_SAVE_Seq_Click() {
  std::vector<SequenceRow> rows;
  for (int k = 0; k < List_Commands->count(); ++k)
    rows.push_back({textOf(List_Commands->item(k)), textOf(List_Value->item(k))});
  saveSequenceThroughDialog(*app_.platform.dialogs, rows);
}

void CorvinC::Cm_LOAD_Seq_Click() {
  if (running_) return;  // not under a running sequence
  const auto opened = openSequenceThroughDialog(*app_.platform.dialogs);
  if (!opened) return;
  const SequenceFileLoad& load = opened->load;
  if (load.outcome != SequenceFileLoad::Outcome::Empty) {
    // The lists are replaced once the file's first record was read; the row
    // numbers, the loop fields and the stop conditions stay.
    for (QListWidget* list : {List_Commands, List_Value, List_Val_read1, List_Val_read0}) list->clear();
    List_Val_read1->addItem("MSB in binary (hexa)");
    List_Val_read0->addItem("LSB in binary (hexa)");
    for (const SequenceRow& row : load.rows) appendRow(row.name, row.value);
    {
      // Each row is selected as it comes in, and each selection is a loop
      // pick: they are made below, all at once.
      const QSignalBlocker picks(List_Commands);
      List_Commands->setCurrentRow(List_Commands->count() - 1);
    }
    List_Value->setCurrentRow(List_Value->count() - 1);
    corvin::LoopFields fields = loopFields();
    corvin::pickLoadedRows(fields, List_Commands->count());
    showLoopFields(fields);
  }
  if (const auto message = sequenceLoadMessage(opened->path, load)) app_.platform.dialogs->message(*message);
}

void CorvinC::Cm_CLEAR_lists_Click() {
  if (running_) return;  // not under a running sequence
  const auto answer =
      app_.platform.dialogs->messageBox(kClearQuestion, {}, platform::MsgButtons::YesNo, platform::MsgIcon::None);
  if (answer != platform::MsgAnswer::Yes) return;
  resetLists(corvin::kValueHeader, "(hexa)");
  fillRowNumbers();
}

// ---------------------------------------------------------------- conditions

void CorvinC::Ch_FirstCondition_Click() {
  const bool on = Ch_FirstCondition->isChecked();
  Text_FirstCondition->setVisible(on);
  R_Condition1.at(0)->setVisible(on);
  R_Condition1.at(1)->setVisible(on);
  frame_Condition.at(1)->setVisible(on);
}

void CorvinC::Ch_SecondCondition_Click() {
  const bool on = Ch_SecondCondition->isChecked();
  Text_SecondCondition->setVisible(on);
  R_Condition2.at(0)->setVisible(on);
  R_Condition2.at(1)->setVisible(on);
}

// ---------------------------------------------------------------- recording

void CorvinC::recordingBoxChanged(int index) {
  // The two "Store commands in file" boxes mirror each other; the mirrored
  // change asks for no second file.
  if (mirroringRecording_) return;
  const bool on = read_auto.at(index)->isChecked();
  mirroringRecording_ = true;
  read_auto.at(index == 39 ? 40 : 39)->setChecked(on);
  mirroringRecording_ = false;
  LogCommands = on;
  if (!on) return;

  platform::FileDialogRequest request = sequenceDialog("Auto-Save Sequence");
  const auto path = app_.platform.dialogs->saveFile(request);
  if (!path) {
    // Cancelled: recording goes on into the file named last; with none
    // named yet there is nothing to record into.
    if (RecordFileName.empty()) switchRecordingOff();
    return;
  }
  RecordFileName = *path;
  if (!writeSequenceFile(RecordFileName, {{corvin::kCommandsHeader, corvin::kValueHeader}})) {
    app_.platform.dialogs->message(recordingFailedMessage(RecordFileName, true));
    switchRecordingOff();
  }
}

void CorvinC::switchRecordingOff() {
  mirroringRecording_ = true;
  for (int i : {39, 40}) read_auto.at(i)->setChecked(false);
  mirroringRecording_ = false;
  LogCommands = false;
}

void CorvinC::save_log(const std::string& command, const std::string& value) {
  if (appendSequenceLine(RecordFileName, {command, value})) return;
  app_.platform.dialogs->message(recordingFailedMessage(RecordFileName, false));
  switchRecordingOff();
}

void CorvinC::record(const std::string& command, const std::string& value) {
  if (LogCommands) save_log(command, value);
}

bool CorvinC::TesterPresenceFichier() const { return !RecordFileName.empty() && platform::fileExists(RecordFileName); }

}  // namespace quillet
