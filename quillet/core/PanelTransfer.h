#pragma once
// A device panel's transfer runs in the panel's own word format: its word
// length, SPI type and bit order, from a fresh word of that length. What was
// in force before (length, type, bit order and the word itself) is put back
// when the scope ends, on every path. So two panels open at once can never
// send each other's stray bits, index past a word another window shortened,
// or send with a length or bit order the panel's words were not built for.
//
//   {
//     PanelTransferScope scope(app.g, kCorvinWord);
//     scope.word()[8] = command;
//     scope.word()[0] = data;
//     if (!app.engine.SendSPI()) return;   // WordReceived holds the reply
//   }
#include <vector>

#include "quillet/core/Globals.h"

namespace quillet {

struct PanelWordFormat {
  Integer length;   // bits, 1..160
  Integer spiType;  // 1..8
  // Panels that put whole bytes into elements need most significant bit
  // first, the only order in which such words pack correctly.
  bool msbFirst;
};

class PanelTransferScope {
 public:
  PanelTransferScope(Globals& g, const PanelWordFormat& format);
  ~PanelTransferScope();
  PanelTransferScope(const PanelTransferScope&) = delete;
  PanelTransferScope& operator=(const PanelTransferScope&) = delete;

  // The fresh word (format.length elements, all 0), i.e. WordToSend.
  std::vector<Integer>& word() { return g_.WordToSend; }

 private:
  Globals& g_;
  Integer length_, type_, msbFirst_;
  std::vector<Integer> word_;
};

}  // namespace quillet
