#pragma once
// The names with which sequence rows (and the recording) name Corvin
// commands, and what each name does when a sequence runs. A register row's
// name is the register's word followed by " Write", " Read Low",
// " Read High", " Read Flag Low" or " Read Flag High"; names are compared
// exactly, case and blanks included.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillet::corvin {

enum class Op { Write, ReadLow, ReadHigh, ReadFlagLow, ReadFlagHigh };

// "MUX Write", "Timer 0 Read Low", ...: the row name of an operation on a
// register that has a sequence word (every address but the RAM registers
// 1-4; the Special Mode register's reads are "Spe Mode ...").
std::string rowName(int address, Op op);

// Names of the rows that are not register operations.
inline constexpr const char* kSpecialModeRow = "Special Mode";
inline constexpr const char* kWaitRow = "Wait";
inline constexpr const char* kWriteRamRow = "Write RAM";  // recorded only; a sequence does not run it
inline constexpr const char* kStartWatchdogRow = "Start Watchdog";
inline constexpr const char* kStopWatchdogRow = "Stop Watchdog";
inline constexpr const char* kStartWatchdogCurrentRow = "Start Watchdog Current";
inline constexpr const char* kStopWatchdogCurrentRow = "Stop Watchdog Current";
inline constexpr const char* kOneSimpleWatchdogRow = "One Simple Watchdog";

// A "Special Mode" row's value for a secured write of `written` (the
// recording's line for "Read and Write"): the mode it goes to, bits 7-6, as
// the one hex digit ">Seq Read and write" writes. A run reads it as that
// mode and writes it with the inverse of the random word it reads then, as
// the word of the recorded write is good only for the random word it was
// made from.
std::string specialModeValue(std::uint8_t written);

// The sequence lists' header row.
inline constexpr const char* kCommandsHeader = "Commands";
inline constexpr const char* kValueHeaderAtOpen = "Value in Hex";
inline constexpr const char* kValueHeader = "Value in Hexa";

// The adapter watchdog's modes (also row names) and periods, in the order of
// their codes; the watchdog current's low times.
inline constexpr std::array<const char*, 4> kWatchdogModes{"Simple WD", "Enhanced 1", "Enhanced 2", "Enhanced 4"};
inline constexpr std::array<const char*, 10> kWatchdogPeriods{"1ms",  "2ms",   "3ms",   "5ms", "10ms",
                                                              "50ms", "100ms", "500ms", "1s",  "5s"};
inline constexpr std::array<const char*, 9> kWatchdogCurrentLowTimes{"30 ms", "50 ms", "100 ms", "200 ms", "500 ms",
                                                                     "1 s",   "2 s",   "5 s",    "10 s"};

// decod_wd_time: the period code of a period text, nullopt for any other text.
std::optional<int> watchdogPeriodCode(std::string_view text);

// Decod_Name: what a row does when a sequence runs.
struct RowAction {
  enum class Kind {
    Register,        // send `command` with the row's value as data byte
    SpecialMode,     // read-invert-write of the Special Mode register
    Wait,            // pause for the row's value in ms
    WatchdogMode,    // start the adapter watchdog in `watchdogMode`
    WatchdogButton,  // run the panel's watchdog button `watchdogButton`
    Unknown          // outside the vocabulary: command byte 0
  };
  Kind kind = Kind::Unknown;
  std::uint8_t command = 0;  // Register: before any parity bit
  bool isWrite = false;      // Register: a write, whose bit 0 carries the parity bit
  int watchdogMode = 0;      // 0..3
  int watchdogButton = 0;    // 0, 2, 4, 6 or 12
};
RowAction decodeRow(std::string_view name);

}  // namespace quillet::corvin
