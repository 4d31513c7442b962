/*
 * Bit-bangs one SPI word over the parallel port using the pin tables in Globals. ParallelTransfer
 * sets chip select, clock and data-in levels in DataPortPins and writes them with ToggleDataPort.
 * Each bit follows its SPI type's step list, sampling the status register into StatusSamples. The
 * data-out bit of each sample becomes WordReceived.
 */
#include "quillet/core/ParallelPort.h"

#include <array>

namespace quillet {

namespace {

// Writes one register inside the fast-mode bracket; both questions are asked
// every time, before and after the write.
void writeRegister(platform::PortIo& io, int port, int value) {
  const auto bracket = [&io] {
    const bool nt = io.IsWinNT();
    const bool fast = io.GetFastMode() == 1;
    return nt && fast;
  };
  if (bracket()) io.EnablePorts(port, port);
  io.Outp(port, value);
  if (bracket()) io.DisablePorts(port, port);
}

template <size_t N>
int registerValue(const std::array<PortPin, N>& pins) {
  int value = 0;
  // Row k's level goes to register bit k; e.g. levels 1, 0, 1 in rows 0-2 give 5.
  for (size_t k = 0; k < N; ++k) value += pins[k].level << k;
  return value;
}

// What one bit of each SPI type does, in order: a clock level written, or a
// sample of the status register.
enum class Step : std::uint8_t { None, Low, High, Sample };
using BitSteps = std::array<Step, 3>;
// Indexed by SPI type. Types outside 1..8 use row 0, whose steps clock nothing and sample nothing,
// so WordReceived ends all DOZeroLevel.
constexpr std::array<BitSteps, 9> kBitSteps{{
    {},                                       // any other type: no clock
    {Step::Low, Step::High, Step::Sample},    // 1
    {Step::High, Step::Low, Step::Sample},    // 2
    {Step::High, Step::Low, Step::Sample},    // 3
    {Step::Low, Step::High, Step::Sample},    // 4
    {Step::Sample, Step::Low, Step::High},    // 5: no rising edge after the last bit
    {Step::Sample, Step::High, Step::Low},    // 6
    {Step::Sample, Step::High, Step::Low},    // 7
    {Step::Sample, Step::Low, Step::High},    // 8
}};

}  // namespace

bool ToggleDataPort(Globals& g, platform::PortIo& io) {
  if (g.LPTBaseAddress == 0) return false;
  writeRegister(io, g.LPTBaseAddress, registerValue(g.DataPortPins));
  return true;
}

bool ToggleControlPort(Globals& g, platform::PortIo& io) {
  if (g.LPTBaseAddress == 0) return false;
  writeRegister(io, g.LPTBaseAddress + 2, registerValue(g.ControlPortPins));
  return true;
}

ParallelTransferResult ParallelTransfer(Globals& g, platform::PortIo& io) {
  // A negative length counts as 0: no bit is sent, but chip select is still driven active and
  // back.
  const int length = g.SPIWordLength < 0 ? 0 : g.SPIWordLength;
  g.WordReceived.assign(length, 0);
  g.StatusSamples.assign(length, 0);
  if (g.LPTBaseAddress == 0) return {ParallelTransferResult::Outcome::NoPort};
  for (int i = 0; i < length; ++i) {
    const Integer bit = Globals::bitAt(g.WordToSend, i);
    if (bit != 0 && bit != 1) {
      g.USBFailed = true;
      return {ParallelTransferResult::Outcome::BadElement, i};
    }
  }

  const int type = g.SPIType;
  // References into DataPortPins: changing one changes the row that the next ToggleDataPort
  // writes.
  Integer& cs = g.DataPortPins[g.CSpinBit].level;
  Integer& clk = g.DataPortPins[g.CLKpinBit].level;
  Integer& di = g.DataPortPins[g.DIpinBit].level;
  const int status = g.LPTBaseAddress + 1;
  const auto write = [&] { ToggleDataPort(g, io); };

  cs = g.CSActiveLevel;
  write();
  // Types 5 and 7 sample first, so the clock is preset to the level their first edge leaves: high
  // for 5, low for 7.
  if (type == 5 || type == 7) {
    clk = type == 5 ? g.CLKHighLevel : g.CLKLowLevel;
    write();
  }

  const BitSteps& steps = kBitSteps[type >= 1 && type <= 8 ? type : 0];
  const bool msbFirst = g.MSBFirst == g.FlagOn;
  for (int k = 0; k < length; ++k) {
    const int i = msbFirst ? length - 1 - k : k;
    di = Globals::bitAt(g.WordToSend, i) == 1 ? g.DIOneLevel : g.DIZeroLevel;
    // Type 5 drops the final High of its last bit; with length 8 the eighth bit ends on the Low
    // edge.
    const bool lastOfType5 = type == 5 && k == length - 1;
    for (size_t s = 0; s < steps.size() - (lastOfType5 ? 1 : 0); ++s) {
      switch (steps[s]) {
        case Step::Low: clk = g.CLKLowLevel; write(); break;
        case Step::High: clk = g.CLKHighLevel; write(); break;
        // Stored at bit index i, not step k, so samples are in word order for either bit order.
        case Step::Sample: g.StatusSamples[i] = io.Inp(status); break;
        case Step::None: break;
      }
    }
  }

  // Types 1 and 3 first return the clock to rest with data-in zero while chip select is still
  // active. Type 7 idles chip select before its clock goes back high.
  if (type == 1 || type == 3) {
    clk = type == 1 ? g.CLKLowLevel : g.CLKHighLevel;
    di = g.DIZeroLevel;
    write();
  } else if (type == 7) {
    cs = g.CSIdleLevel;
    write();
  }
  cs = g.CSIdleLevel;
  di = g.DIZeroLevel;
  clk = ClockRestsHigh(type) ? g.CLKHighLevel : g.CLKLowLevel;
  write();

  // Mask of the data-out status bit; e.g. DOpinBit 5 gives 32.
  const int m = 1 << g.DOpinBit;
  for (int i = 0; i < length; ++i)
    g.WordReceived[i] = (g.StatusSamples[i] & m) == m ? g.DOOneLevel : g.DOZeroLevel;
  return {};
}

}  // namespace quillet
