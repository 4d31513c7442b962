#include "quillet/core/PanelTransfer.h"

#include <utility>

namespace quillet {

PanelTransferScope::PanelTransferScope(Globals& g, const PanelWordFormat& format)
    : g_(g), length_(g.SPIWordLength), type_(g.SPIType), msbFirst_(g.MSBFirst), word_(std::move(g.WordToSend)) {
  g_.SPIWordLength = format.length;
  g_.SPIType = format.spiType;
  g_.MSBFirst = format.msbFirst ? g_.FlagOn : g_.FlagOff;
  g_.resizeWordToSend(format.length);
}

PanelTransferScope::~PanelTransferScope() {
  g_.SPIWordLength = length_;
  g_.SPIType = type_;
  g_.MSBFirst = msbFirst_;
  g_.WordToSend = std::move(word_);
  // Keep the invariant even if the word in force was already off-length.
  g_.WordToSend.resize(length_ < 0 ? 0 : length_, 0);
}

}  // namespace quillet
