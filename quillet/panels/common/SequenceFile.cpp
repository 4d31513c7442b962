#include "quillet/panels/common/SequenceFile.h"

#include <QFile>

#include "platform/base/TextFile.h"
#include "platform/qt/ReplaceFile.h"
#include "quillet/core/CodePage.h"

namespace quillet {

namespace {

constexpr const char* kLineEnd = "\r\n";

// Reads the records of a sequence file one by one.
class RecordReader {
 public:
  explicit RecordReader(std::string_view bytes) : s_(bytes) {}

  // More data: anything but line ends left (a file's last line end, or
  // blank lines after it, do not make a record).
  bool more() const { return s_.find_first_not_of("\r\n", pos_) != std::string_view::npos; }

  struct Record {
    std::string text;
    int line = 0;  // line on which it begins
    bool afterComma = false;
    bool endedByComma = false;
  };

  Record next() {
    Record r;
    r.line = line_;
    r.afterComma = afterComma_;
    if (pos_ < s_.size() && s_[pos_] == '"') {
      // Quoted: to the closing quote, commas and line ends included; what
      // follows the quote up to the record's end is dropped.
      const std::size_t close = s_.find('"', pos_ + 1);
      const std::size_t end = close == std::string_view::npos ? s_.size() : close;
      for (std::size_t i = pos_ + 1; i < end; ++i) countLine(i);
      r.text.assign(s_.substr(pos_ + 1, end - pos_ - 1));
      pos_ = close == std::string_view::npos ? s_.size() : close + 1;
      skipTo(r, false);
    } else {
      skipTo(r, true);
    }
    afterComma_ = r.endedByComma;
    return r;
  }

 private:
  // Moves to the record's end (a comma, a line end or the end of data),
  // keeping the text on the way when `keep`, and past the delimiter.
  void skipTo(Record& r, bool keep) {
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      if (c == ',') {
        ++pos_;
        r.endedByComma = true;
        return;
      }
      if (c == '\r' || c == '\n') {
        pos_ += (c == '\r' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '\n') ? 2 : 1;
        ++line_;
        return;
      }
      if (keep) r.text += c;
      ++pos_;
    }
  }

  void countLine(std::size_t i) {
    if (s_[i] == '\n' || (s_[i] == '\r' && (i + 1 >= s_.size() || s_[i + 1] != '\n'))) ++line_;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  int line_ = 1;
  bool afterComma_ = false;
};

}  // namespace

std::string sequenceFileLine(const SequenceRow& row) {
  const std::string record = utf8ToWindows1252(row.name) + '\t' + utf8ToWindows1252(row.value) + '\t';
  // Unquoted, a comma or line end would end the record early.
  if (record.find_first_of(",\r\n") == std::string::npos) return record + kLineEnd;
  return '"' + record + '"' + kLineEnd;
}

std::string sequenceFileText(const std::vector<SequenceRow>& rows) {
  std::string text = std::string(kSequenceFileFirstLine) + kLineEnd;
  for (const SequenceRow& row : rows) text += sequenceFileLine(row);
  return text;
}

SequenceFileLoad parseSequenceFile(std::string_view bytes) {
  using Outcome = SequenceFileLoad::Outcome;
  SequenceFileLoad load;
  RecordReader reader(bytes);
  if (!reader.more()) {
    load.outcome = Outcome::Empty;
    return load;
  }
  reader.next();  // the first line: its content is not checked
  for (int records = 1; reader.more(); ++records) {
    const RecordReader::Record r = reader.next();
    const auto stop = [&](Outcome why) {
      load.outcome = why;
      load.stopLine = r.line;
      return load;
    };
    if (records == kSequenceFileMaxRecords) return stop(Outcome::RecordLimit);
    const std::size_t t1 = r.text.find('\t');
    const std::size_t t2 = t1 == std::string::npos ? std::string::npos : r.text.find('\t', t1 + 1);
    // A record short of its two TABs adds nothing, so the two lists never
    // fall out of step.
    if (t2 == std::string::npos) return stop(r.endedByComma || r.afterComma ? Outcome::Comma : Outcome::NotARow);
    load.rows.push_back({windows1252ToUtf8(std::string_view(r.text).substr(0, t1)),
                         windows1252ToUtf8(std::string_view(r.text).substr(t1 + 1, t2 - t1 - 1))});
  }
  return load;
}

bool writeSequenceFile(const std::string& path, const std::vector<SequenceRow>& rows) {
  return platform::replaceFile(path, sequenceFileText(rows));
}

bool appendSequenceLine(const std::string& path, const SequenceRow& row) {
  QFile file(QString::fromStdString(path));
  if (!file.exists() || !file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
  const std::string line = sequenceFileLine(row);
  const bool written = file.write(line.data(), static_cast<qint64>(line.size())) == static_cast<qint64>(line.size());
  file.close();
  return written && file.error() == QFileDevice::NoError;
}

std::optional<std::string> readSequenceFile(const std::string& path) { return platform::readTextFile(path); }

std::optional<std::string> sequenceLoadMessage(const std::string& path, const SequenceFileLoad& load) {
  using Outcome = SequenceFileLoad::Outcome;
  std::string why;
  switch (load.outcome) {
    case Outcome::Complete: return std::nullopt;
    case Outcome::Empty: return path + " holds no sequence. The lists are unchanged.";
    case Outcome::Comma: why = "a comma splits the line, and sequence lines cannot hold one"; break;
    case Outcome::NotARow: why = "the line is not a command, a TAB, a value and a TAB"; break;
    case Outcome::RecordLimit:
      why = "a sequence file holds at most " + std::to_string(kSequenceFileMaxRecords - 1) + " rows";
      break;
  }
  const std::size_t n = load.rows.size();
  return "Loading stopped at line " + std::to_string(load.stopLine) + " of " + path + ": " + why + ". " +
         std::to_string(n) + (n == 1 ? " row was" : " rows were") + " loaded.";
}

std::string sequenceReadFailedMessage(const std::string& path) {
  return "The sequence file " + path + " could not be read.";
}

std::string sequenceWriteFailedMessage(const std::string& path) {
  return "The sequence could not be written to " + path + ". The file was left as it was.";
}

platform::FileDialogRequest sequenceDialog(const char* title) {
  platform::FileDialogRequest r;
  r.title = title;
  r.filter = kSequenceFileFilter;
  return r;
}

void saveSequenceThroughDialog(platform::Dialogs& dialogs, const std::vector<SequenceRow>& rows) {
  const auto path = dialogs.saveFile(sequenceDialog("Save Sequence"));
  if (!path) return;
  if (!writeSequenceFile(*path, rows)) dialogs.message(sequenceWriteFailedMessage(*path));
}

std::optional<OpenedSequence> openSequenceThroughDialog(platform::Dialogs& dialogs) {
  const auto path = dialogs.openFile(sequenceDialog("Load sequence"));
  if (!path) return std::nullopt;
  const auto bytes = readSequenceFile(*path);
  if (!bytes) {
    dialogs.message(sequenceReadFailedMessage(*path));
    return std::nullopt;
  }
  return OpenedSequence{*path, parseSequenceFile(*bytes)};
}

}  // namespace quillet
