#pragma once
// Output to the PC parallel port and the SPI transfer bit-banged over it.
// Pure: everything goes through the program-wide state and a PortIo; the
// caller shows the messages and stops continuous sending.
#include "platform/base/PortIo.h"
#include "quillet/core/Globals.h"

namespace quillet {

// First line of the bad-element message; the second is the engine's
// "Check the USB cable and restart program".
inline constexpr const char* kBadElementLine = "WordToSend(i) is neither a 1 or a 0!!!";

// The clock rests high between words in SPI types 3, 4, 7 and 8.
inline bool ClockRestsHigh(int spiType) { return spiType == 3 || spiType == 4 || spiType == 7 || spiType == 8; }

// Writes DataPortPins' levels to the data register (LPTBaseAddress), inside
// the EnablePorts/DisablePorts bracket when IsWinNT and fast mode is 1.
// Returns false and writes nothing while no port address is set (0).
bool ToggleDataPort(Globals& g, platform::PortIo& io);
// The same for ControlPortPins' four rows and the control register
// (LPTBaseAddress + 2).
bool ToggleControlPort(Globals& g, platform::PortIo& io);

struct ParallelTransferResult {
  enum class Outcome {
    Clocked,     // the word went out; WordReceived and StatusSamples are filled
    NoPort,      // no port address set: nothing written ("No device available ...")
    BadElement,  // WordToSend(badIndex) is not 0 or 1: nothing written, USBFailed set
  };
  Outcome outcome = Outcome::Clocked;
  int badIndex = -1;
  bool clocked() const { return outcome == Outcome::Clocked; }
};

// One SPI word of SPIWordLength bits over the parallel port in SPIType 1 to 8
// and the MSBFirst order: chip select, clock and data-in written through
// ToggleDataPort, data-out sampled from the status register. Re-creates
// WordReceived and StatusSamples (SPIWordLength elements, all 0) first.
// The whole word is checked before the first write, so a refused word leaves
// every line as it was, chip select idle.
ParallelTransferResult ParallelTransfer(Globals& g, platform::PortIo& io);

}  // namespace quillet
