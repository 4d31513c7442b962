#pragma once
// The command-sequence file of the device panels (also the Corvin panel's
// recording file): text lines ending in CR LF, fields separated by one TAB,
// in the Windows-1252 code page of the program's text files (rows hold
// UTF-8, as the program's texts do).
//
//   Command<TAB>Value
//   <row 0 name><TAB><row 0 value><TAB>        the lists' header row
//   <row 1 name><TAB><row 1 value><TAB>
//   ...
//
// Reading goes by records, not lines: a record ends at a line end or at a
// comma, so a comma inside a line splits it; a record that starts with a
// double quote runs to the closing quote (commas and line ends included)
// and loses its quotes. A file holds at most 1001 records, its first line
// included.
//
// Writing quotes nothing, except a row whose name or value holds a comma or
// a line end: its line is written as one quoted record, so it reads back
// whole. Every row a load gives back is so written in a form that loads to
// the same row (a load never gives a TAB in a field, nor a quotation mark in
// a row that needs quoting).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Dialogs.h"

namespace quillet {

struct SequenceRow {
  std::string name;
  std::string value;
  bool operator==(const SequenceRow&) const = default;
};

inline constexpr const char* kSequenceFileFirstLine = "Command\tValue";
inline constexpr int kSequenceFileMaxRecords = 1001;
inline constexpr const char* kSequenceFileFilter = "Sequence file (*.txt)|*.txt";

// One row's line: name TAB value TAB CR LF, the name and value quoted
// together ("name TAB value TAB") when either holds a comma, CR or LF.
std::string sequenceFileLine(const SequenceRow& row);
// The whole file: the first line, then one line per row (row 0 first).
std::string sequenceFileText(const std::vector<SequenceRow>& rows);

struct SequenceFileLoad {
  enum class Outcome {
    Complete,    // every record read
    Empty,       // not even a first record: nothing to load
    Comma,       // stopped at a record a comma cut short (or began)
    NotARow,     // stopped at a record without its two TABs
    RecordLimit  // stopped after the last record a file may hold
  };
  Outcome outcome = Outcome::Complete;
  // The rows read before any stop, in file order; row 0 is the file's second
  // line. A record that stops the load adds nothing.
  std::vector<SequenceRow> rows;
  int stopLine = 0;  // line (from 1) on which the stopping record begins
};

// Reads the file's bytes; never reads out of bounds on any input.
SequenceFileLoad parseSequenceFile(std::string_view bytes);

// Replaces the file with the rows, only once the whole text is written: a
// failed write keeps the old file. False on any failure.
bool writeSequenceFile(const std::string& path, const std::vector<SequenceRow>& rows);
// Appends one row's line to the file (which must exist). False on any failure.
bool appendSequenceLine(const std::string& path, const SequenceRow& row);
// The file's bytes; nullopt when it cannot be read.
std::optional<std::string> readSequenceFile(const std::string& path);

// What the user is told after a load: nothing when every record was read;
// for an empty file, that the lists stay as they were; for a stop, where it
// stopped, why, and how many rows came in.
std::optional<std::string> sequenceLoadMessage(const std::string& path, const SequenceFileLoad& load);
std::string sequenceReadFailedMessage(const std::string& path);
std::string sequenceWriteFailedMessage(const std::string& path);

// A sequence file dialog: the title, and the sequence files' filter.
platform::FileDialogRequest sequenceDialog(const char* title);

// A panel's SAVE: asks for the file ("Save Sequence") and writes the rows;
// a failed write is told. Cancel writes nothing.
void saveSequenceThroughDialog(platform::Dialogs& dialogs, const std::vector<SequenceRow>& rows);

// A panel's LOAD: asks for the file ("Load sequence") and reads it; nullopt
// when cancelled or unreadable (told). The panel fills its lists from the
// rows, then shows sequenceLoadMessage, if any.
struct OpenedSequence {
  std::string path;
  SequenceFileLoad load;
};
std::optional<OpenedSequence> openSequenceThroughDialog(platform::Dialogs& dialogs);

}  // namespace quillet
