#pragma once
// A program state as the parallel apply leaves it with the dialog's default
// pins (CS "2", DI "3", CLK "4", DO "12", chip select active low), and a
// rendering of the simulated port's log as the lines saw it.
#include <string>

#include "quillet/core/Globals.h"
#include "quillet/core/ParallelPort.h"
#include "quillet/core/ParallelSetup.h"
#include "sim/port/SimPort.h"

namespace parallel_test {

constexpr int kBase = 0x378;

inline void applyDefaults(quillet::Globals& g, int spiType, bool msbFirst, int wordLength) {
  g.LPTBaseAddress = kBase;
  g.ParallelPortFound = true;
  g.CSpinBit = quillet::ConvertPin("2");
  g.DIpinBit = quillet::ConvertPin("3");
  g.CLKpinBit = quillet::ConvertPin("4");
  g.DOpinBit = quillet::ConvertPin("12");
  g.CLKHighLevel = 1, g.CLKLowLevel = 0;
  g.CSActiveLevel = 0, g.CSIdleLevel = 1;
  g.DIOneLevel = 1, g.DIZeroLevel = 0;
  g.DOOneLevel = 1, g.DOZeroLevel = 0;
  g.SPIType = spiType;
  g.MSBFirst = msbFirst ? g.FlagOn : g.FlagOff;
  g.SPIWordLength = wordLength;
  g.resizeWordToSend(wordLength);
  quillet::SetPortPinTables(g, {});
  quillet::SetRestingLevels(g);
}

// Data-register writes as "C<cs>K<clk>D<di>" and status samples as "S",
// separated by blanks; other calls are left out.
inline std::string renderLines(const sim::SimPort& port) {
  std::string out;
  for (const auto& c : port.log()) {
    std::string token;
    if (c.op == sim::PortCall::Op::Outp && c.a == kBase)
      token = "C" + std::to_string(c.b & 1) + "K" + std::to_string((c.b >> 2) & 1) + "D" + std::to_string((c.b >> 1) & 1);
    else if (c.op == sim::PortCall::Op::Inp && c.a == kBase + 1)
      token = "S";
    else
      continue;
    out += (out.empty() ? "" : " ") + token;
  }
  return out;
}

}  // namespace parallel_test
