/*
 * Sends one SPI word. The USB adapter is used when the dialog's USB box is checked and an adapter
 * is connected, the parallel port when one was found, and otherwise the word is refused. Failures
 * count a failed word, stop a continuous run through the links and show a message. The adapter
 * path builds its frame from Globals and echoes the sent and received words on open device panels.
 * commonEnd refreshes the panels after a success on either path.
 */
#include "quillet/core/SpiEngine.h"

#include "quillet/core/AdapterFrame.h"
#include "quillet/core/Colours.h"
#include "quillet/core/ParallelPort.h"

namespace quillet {

void SpiEngine::stopContinuous() {
  if (links_.stopContinuous) links_.stopContinuous();
}

void SpiEngine::refuse(const std::string& message) {
  // Counted before the box, so a handler run inside its event loop sees it.
  ++failedWords_;
  p_.dialogs->message(message);
  stopContinuous();
}

bool SpiEngine::SendSPI() {
  // A negative length counts as 0. Both buffers are zeroed before any path runs, so a failed send
  // leaves zeros.
  const int length = g_.SPIWordLength < 0 ? 0 : g_.SPIWordLength;
  g_.WordReceived.assign(length, 0);
  g_.StatusSamples.assign(length, 0);

  // An unset usbChosen link counts as not chosen.
  const bool usb = links_.usbChosen && links_.usbChosen() && g_.USBConnected;
  bool done = false;
  if (usb) {
    done = adapterPath();
  } else if (g_.ParallelPortFound) {
    done = parallelPath();
  } else {
    // Also stops a continuous run, so it does not raise one box per step.
    refuse(kNoDeviceMessage);
    return false;
  }
  if (done) commonEnd();
  return done;
}

bool SpiEngine::adapterPath() {
  const int length = g_.SPIWordLength;
  // An overlong word is refused before anything is shown or sent.
  if (length > kMaxAdapterWordLength) {
    refuse(kUsbTooLongMessage);
    return false;
  }
  // Type 8 would encode as mode 7, the adapter's irreversible switch to its
  // firmware-update mode: only the explicit request may send that.
  if (g_.SPIType == 8 && !g_.FirmwareUpdateRequest) {
    refuse(kType8OnUsbMessage);
    return false;
  }

  // The sent-word echoes are shown before the exchange, so they stay even when it times out.
  if (links_.hideSpareTexts) links_.hideSpareTexts();
  if (g_.CorvinCPanelOpen == 1 && panels_.corvinLabel) {
    const std::string sent = corvinSentEcho(g_.WordToSend);
    for (int i : {0, 1, 2}) panels_.corvinLabel(i, sent);
  }
  if (g_.StrandPanelOpen == 1 && panels_.strandSentLabel) panels_.strandSentLabel(strandSentEcho(g_.WordToSend));
  if (g_.PelmarCPanelOpen == 1 && panels_.pelmarcLabel) panels_.pelmarcLabel(0, pelmarcSentEcho(g_.WordToSend));

  TransferFrameFields f;
  f.length = length;
  f.msbFirst = g_.MSBFirst == g_.FlagOn;
  f.spiType = g_.SPIType;
  f.setNow = g_.SetNowState == g_.FlagOn;
  f.extraPins = g_.ExtraPinBits[0];
  f.control3 = (g_.ExtraPinBits[1] & 1) != 0;
  f.trigger = g_.TriggerNextFrame;
  f.csActiveHigh = g_.CSActiveLevel == 1;
  f.diOneHigh = g_.DIOneLevel == 1;
  f.doHighIsOne = g_.DOOneLevel == 1;
  f.baudCode = g_.SPIBaudCode;
  f.pelmarcOpen = g_.PelmarCPanelOpen == 1;
  f.pelmarcStopWD = g_.PelmarCStopWD;
  f.firmwareUpdate = g_.FirmwareUpdateRequest;
  // These one-shot flags are cleared once copied into the frame, so the next word does not repeat
  // them even if this exchange fails.
  g_.TriggerNextFrame = false;
  g_.FirmwareUpdateRequest = false;

  const auto reply = link_.exchange(buildTransferFrame(f, g_.WordToSend));
  if (!reply) {
    ++failedWords_;  // before the box, as every refusal
    stopContinuous();
    link_.reportTimeout();
    return false;
  }
  // Unpacked with the same length and bit order the frame was sent with.
  g_.WordReceived = unpackTransferReply(*reply, length, f.msbFirst);
  g_.USBAckReceived = false;

  if (g_.CorvinCPanelOpen == 1 && panels_.corvinLabel) {
    const std::string received = corvinReceivedEcho(g_.WordReceived);
    for (int i : {3, 7, 8}) panels_.corvinLabel(i, received);
  }
  if (g_.PelmarCPanelOpen == 1) {
    if (panels_.pelmarcLabel) panels_.pelmarcLabel(1, pelmarcReadEcho(g_.WordReceived));
    // Labels 24 to 27 show received bits 4 to 7: FlagSet when the bit is 1, else Highlight.
    if (panels_.pelmarcReadFlagColour)
      for (int k = 4; k <= 7; ++k)
        panels_.pelmarcReadFlagColour(k + 20,
                                      Globals::bitAt(g_.WordReceived, k) == 1 ? colour::FlagSet : colour::Highlight);
  }
  return true;
}

bool SpiEngine::parallelPath() {
  if (!p_.port) {
    refuse(kNoDeviceMessage);
    return false;
  }
  const ParallelTransferResult result = ParallelTransfer(g_, *p_.port);
  switch (result.outcome) {
    // Only a clocked transfer succeeds; every other outcome refuses.
    case ParallelTransferResult::Outcome::Clocked: return true;
    case ParallelTransferResult::Outcome::NoPort:
      // No apply has set a port address yet: nothing is written to port 0.
      refuse(kNoDeviceMessage);
      return false;
    case ParallelTransferResult::Outcome::BadElement:
      g_.USBFailed = true;
      refuse(std::string(kBadElementLine) + "\n" + kCheckCableMessage);
      return false;
  }
  return false;
}

void SpiEngine::commonEnd() {
  if (g_.CorvinCPanelOpen == 1 && panels_.corvinLabel) panels_.corvinLabel(3, corvinReceivedEcho(g_.WordReceived));
  // The Halder display is refreshed only when exactly 32 bits came back.
  if (g_.HalderPanelActive == 1 && panels_.halderUpdateSpiWordDisplay && g_.WordReceived.size() == 32)
    panels_.halderUpdateSpiWordDisplay();
}

}  // namespace quillet
