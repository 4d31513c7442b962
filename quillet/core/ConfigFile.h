#pragma once
// The configuration file (*.spi): a header line, 55 setting lines in a fixed
// order, then the quick commands, Commands To Send and the batches. Every
// line holds two fields, a key and a value, joined by one comma: a text
// between double quotes, a 16-bit integer in decimal, or #TRUE#/#FALSE#.
// The file is in the Windows-1252 code page with CR LF line ends; LF-only
// lines are read too. Texts here are UTF-8.
//
// This is the format alone: which control each setting line fills, and
// what the lines after "[ApplyNow]" do to the lists, is the reader's
// business (quillet/config/ConfigFileMenu).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Dialogs.h"
#include "quillet/core/Globals.h"

namespace quillet {

inline constexpr const char* kConfigHeaderKey = "Quillet Configuration File (Version 3.x.x)";
inline constexpr const char* kConfigHeaderKeyV2 = "Quillet Configuration File";
inline constexpr const char* kConfigHeaderValue = "Verification Line";
inline constexpr const char* kApplyNowText = "This applies the Config Form changes above";
inline constexpr const char* kQuickCommandKey = "[QuickCommand]";
inline constexpr const char* kCommandToSendKey = "[CommandToSend]";
inline constexpr const char* kBatchItemKey = "[BatchItem]";

inline constexpr const char* kInvalidFileFormatMessage = "Invalid File Format.";
inline constexpr const char* kNothingToOpenMessage = "No filename selected.  Nothing to open.";
inline constexpr const char* kCannotSaveMessage = "No filename selected.  Cannot Save.";

// The open ("Open Configuration") and save ("Save Configuration") dialogs.
platform::FileDialogRequest configFileOpenDialog();
platform::FileDialogRequest configFileSaveDialog(const std::string& proposedName);

// ---------------------------------------------------------------- fields

// A value as read, by its written form.
struct ConfigValue {
  enum class Form { Text, Number, Boolean };
  Form form = Form::Text;
  std::string text;  // a text's characters; a number or Boolean as written
  double number = 0;
  bool boolean = false;
};

// The value as a 16-bit integer: a number rounded half to even, a Boolean
// as -1 or 0, a text only when it is all a number; nullopt when it does not
// convert or does not fit.
std::optional<Integer> integerOf(const ConfigValue& value);
// The value as a Boolean: #TRUE#/#FALSE#, a number other than 0, or a text
// "True"/"False" (any case) or holding a number; nullopt otherwise.
std::optional<bool> booleanOf(const ConfigValue& value);

// A line's key and value. A quoted key ends at its next quotation mark; an
// unquoted one at the comma. A quoted value runs to the last quotation mark
// of the line, so a text holding `"` or `,` reads back whole. No value:
// the line has no comma after its key.
struct ConfigLine {
  std::string key;
  std::optional<ConfigValue> value;
};
ConfigLine splitConfigLine(std::string_view line);

// The file's lines, code page converted: split at LF, one CR before it
// dropped. A final line without its line end counts; an empty file has
// no lines.
std::vector<std::string> configFileLines(std::string_view bytes);

enum class ConfigVersion { Invalid, V2, V3 };
// By the key of the first line.
ConfigVersion configVersion(const std::string& firstLine);

// ---------------------------------------------------------------- setting rows

enum class FieldForm { Text, Integer, Boolean };

enum class SettingKind {
  PartName,
  EnableTab,  // index: 0 Strand, 1 Tessel, 2 CorvinC, 3 Halder, 4 PelmarC (file order)
  WordLength,
  HardCodeLPT,  // index 0 &H3BC, 1 &H378, 2 &H278
  BinaryMode,
  SerialMode,
  Pin,       // index 0 CS, 1 DI, 2 DO, 3 CLK
  Positive,  // index 0 CS, 1 DI, 2 DO
  MSBFirst,
  SPIType,
  ExtraPinEnable,  // index 0-4 Data0-4, 5-8 Control0-3
  ExtraPinName,
  ExtraPinAssignment,
  EnableLog,
  LogOption,  // index 0 off, 1 forever, 2 fixed number
  MessageLimit,
  BaudRate,
  ApplyNow,
};

struct SettingRow {
  const char* key;
  FieldForm form;
  SettingKind kind;
  int index;
};

// The 55 setting lines in file order.
inline constexpr int kSettingRowCount = 55;
const std::array<SettingRow, kSettingRowCount>& settingRows();

// What the setting lines hold when written.
struct ConfigSettings {
  std::string partName;
  std::array<Integer, 5> enableTab{};  // file order, as SettingKind::EnableTab
  std::string wordLength;
  std::array<Integer, 3> hardCodeLPT{};
  bool binaryMode = false;
  Integer serialMode = 0;
  std::array<std::string, 4> pins;  // CS, DI, DO, CLK
  std::array<bool, 3> positive{};   // CS, DI, DO
  bool msbFirst = false;
  Integer spiType = 1;
  struct ExtraPin {
    Integer enabled = 0;
    std::string name, assignment;
  };
  std::array<ExtraPin, 9> extraPins;  // Data0-4, Control0-3
  Integer enableLog = 0;
  std::array<bool, 3> logOption{};  // off, forever, fixed number
  std::string messageLimit;
  Integer baudCode = 0;
};

// Everything a file holds.
struct ConfigFileContents {
  ConfigSettings settings;
  // Quick commands: columns 0 to quickCommandCount - 1 of the table, each
  // written with exactly quickCommandBits bits (a missing cell as 0).
  const QuickTable* quickCommands = nullptr;
  int quickCommandCount = 0;
  int quickCommandBits = 0;
  std::vector<std::string> commandsToSend;
  std::vector<std::vector<std::string>> batches;  // each: its name, then its lines
};

// The whole file in the code page, CR LF after every line. A text cannot
// hold a line end in this format: an LF in a text, and a CR right before
// one, are written as blanks; a lone CR is written as it is and reads back
// as itself.
std::string formatConfigurationFile(const ConfigFileContents& contents);

// ---------------------------------------------------------------- reading

// One line after the header, its value converted for its row.
struct ConfigRecord {
  enum class Kind { Skip, Setting, QuickCommand, CommandToSend, BatchItem };
  Kind kind = Kind::Skip;
  const SettingRow* row = nullptr;  // Setting
  std::string text;                 // Text rows; the value of the list lines
  Integer number = 0;               // Integer rows
  bool flag = false;                // Boolean rows
};
// Keys compare exactly; "[SIpin]", "[SOpin]", "[SIpositive]" and
// "[SOpositive]" read as the DI and DO rows. A line is skipped when its key
// is unknown, it has no value, or the value does not convert or lies
// outside what its control takes (a check box 0 or 1, an SPI type 1 to 8).
ConfigRecord readConfigRecord(std::string_view line);

// A "[QuickCommand]" value split into `bits` bit pieces and the name (the
// rest of the text, blanks included), split at single blanks. Cell k is bit
// k: the leading number of its piece, 0 for none; a piece whose number is
// not a 16-bit whole number is kept as its text, which no load takes for a
// bit. Nothing when there are fewer than bits + 1 pieces or the name is
// empty.
struct QuickCommandPieces {
  std::vector<QuickCell> bits;  // element k = bit k
  std::string name;
};
std::optional<QuickCommandPieces> splitQuickCommand(const std::string& value, int bits);

// A "[BatchItem]" value: the batch number before the first blank and the
// line's text after it. Nothing without a blank or a whole number.
struct BatchItemPieces {
  Integer batch = 0;
  std::string text;
};
std::optional<BatchItemPieces> splitBatchItem(const std::string& value);

// Version-2 files: a quick command named "* x" becomes "+ x".
std::string v2QuickCommandName(const std::string& name);
// A Commands To Send line "* x" becomes "+ x", "Pause" becomes "* Pause",
// "Trigger" is dropped (nothing); any other line stays.
std::optional<std::string> v2CommandToSend(const std::string& line);

}  // namespace quillet
