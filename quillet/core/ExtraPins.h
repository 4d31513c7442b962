#pragma once
// The extra output pins and their levels. Pure.
//
// Over the adapter a pin is named "Data 0" to "Data 4" or "Control 0" to
// "Control 3" and told apart by the last three characters of that name; its
// level is a bit of ExtraPinBits, which every transfer frame carries. On the
// parallel port a pin is a named row of DataPortPins or ControlPortPins;
// control-register bits 0, 1 and 3 are inverted at the connector, so a pin
// there set high writes 0.
#include <optional>
#include <string>

#include "quillet/core/Globals.h"

namespace quillet {

inline constexpr const char* kPinNotFoundHighMessage = "Pin Name not found!";
inline constexpr const char* kPinNotFoundLowMessage = "Error: Pin Name not found!";

// The ExtraPinBits bit a row's name stands for, by its last three characters
// ("a 0" .. "a 4" Data0-4, "l 0" .. "l 3" Control0-3).
struct ExtraPinBit {
  int byte = 0;
  int bit = 0;
};
std::optional<ExtraPinBit> adapterPinBit(const std::string& name);

// Sets the adapter pin's bit; false (no bit changed) for a name that ends
// in none of them.
bool setAdapterPin(Globals& g, const std::string& name, bool high);

// Sets every data-register row of that name; only when there is none, every
// control-register row of it. Which register changed, if any.
enum class ParallelPinRegister { None, Data, Control };
ParallelPinRegister setParallelPin(Globals& g, const std::string& name, bool high);

// Whether a row's pin is high now, as its High/Low options show it: over
// the adapter from ExtraPinBits; on the parallel port from the first
// data-register row of that name, else the control register's. Low when
// the name is unknown.
bool adapterPinIsHigh(const Globals& g, const std::string& name);
bool parallelPinIsHigh(const Globals& g, const std::string& name);

// "Set HIGH: Data 3" (log), "* Set HIGH: Data 3" (Commands To Send), and
// "Set HIGH: Data 3 (already high)" (a list line whose pin is already there).
std::string setPinLogLine(bool high, const std::string& name);
std::string setPinCommandLine(bool high, const std::string& name);
std::string pinAlreadyLine(bool high, const std::string& name);

}  // namespace quillet
