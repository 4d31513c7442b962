/*
 * Checks PanelTransferScope, which for its lifetime puts a panel's word length, SPI type and bit
 * order into the state, together with a zeroed word of that length. On destruction it puts back
 * what was in force before. Nested scopes unwind innermost first, and each leaves the word at the
 * length then in force.
 */
#include "quillet/core/PanelTransfer.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// This state differs from every case's format, so a restore that is left out shows up.
Globals stateInForce() {
  Globals g;
  g.SPIWordLength = 12;
  g.SPIType = 5;
  g.MSBFirst = g.FlagOff;
  g.WordToSend = {1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1};
  return g;
}

TEST(PanelTransferScope, SendsFromAFreshWordInThePanelsFormatAndPutsBackWhatWasInForce) {
  struct Case {
    PanelWordFormat format;
  } cases[] = {{{16, 2, true}}, {{32, 1, false}}, {{8, 7, true}}};
  for (const auto& c : cases) {
    Globals g = stateInForce();
    const Globals before = g;
    {
      PanelTransferScope scope(g, c.format);
      EXPECT_EQ(g.SPIWordLength, c.format.length);
      EXPECT_EQ(g.SPIType, c.format.spiType);
      EXPECT_EQ(g.MSBFirst, c.format.msbFirst ? g.FlagOn : g.FlagOff);
      EXPECT_EQ(scope.word(), std::vector<Integer>(c.format.length, 0));
      // A write into the scope's word must not outlast the scope.
      scope.word().back() = 0xA5;
    }
    EXPECT_EQ(g.SPIWordLength, before.SPIWordLength);
    EXPECT_EQ(g.SPIType, before.SPIType);
    EXPECT_EQ(g.MSBFirst, before.MSBFirst);
    EXPECT_EQ(g.WordToSend, before.WordToSend);
  }
}

TEST(PanelTransferScope, NestedScopesUnwindInOrderAndTheWordKeepsTheLengthInForce) {
  Globals g = stateInForce();
  g.WordToSend.resize(3);  // a word left off-length by older code
  {
    PanelTransferScope outer(g, {16, 2, true});
    {
      PanelTransferScope inner(g, {32, 1, false});
      EXPECT_EQ(g.WordToSend.size(), 32u);
    }
    EXPECT_EQ(g.SPIWordLength, 16);
    // After the inner scope ends, the word has 16 entries again, the length the outer scope set.
    EXPECT_EQ(g.WordToSend.size(), 16u);
  }
  EXPECT_EQ(g.SPIWordLength, 12);
  // The three bits left from before, 1 0 1, come back padded with zeros to the 12-bit length.
  EXPECT_EQ(g.WordToSend, (std::vector<Integer>{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace quillet
