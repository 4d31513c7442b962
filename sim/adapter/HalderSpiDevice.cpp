/*
 * Passes each 32-bit word to the Halder model and returns its reply, unless a scripted reply is
 * queued.
 */
#include "sim/adapter/HalderSpiDevice.h"

namespace sim {

DataBytes HalderSpiDevice::exchange(int bits, const DataBytes& sent) {
  if (bits != 32) return {};
  const auto word = static_cast<std::uint32_t>(wordFromData(32, sent));
  // The reply is taken before apply, so it reflects the state the word found rather than the one
  // it leaves.
  const DataBytes answer = dataFromWord(32, model.replyTo(word));
  model.apply(word);
  if (replies.empty()) return answer;
  const DataBytes scripted = replies.front();
  replies.pop_front();
  return scripted;
}

}  // namespace sim
