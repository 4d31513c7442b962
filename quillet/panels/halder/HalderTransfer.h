#pragma once
// What the Halder panel, its test-mode window and its flag window do to the
// program alike, with or without the panel loaded (the flag window may
// outlive it): force the device's word on the program, and send one Halder
// word in the Halder transfer scope.
#include <functional>
#include <vector>

#include "quillet/core/Globals.h"

namespace quillet {

class QuilletApp;

// HalderPanelActive = 1, word length 32, a fresh 32-element WordToSend,
// SPI type 1 with the configuration dialog's SPI-type tab following.
void SetHalderDeviceParameters(QuilletApp& app);

// One transfer in 32 bits, SPI type 1 and the configured bit order, from a
// fresh word that `build` fills; what was in force comes back afterwards.
// `sent` runs after a transfer that went out, while WordToSend still holds
// the word sent. False when the transfer failed: SendSPI has said why, and
// nothing is shown as sent.
bool SendHalderTransfer(QuilletApp& app, const std::function<void(std::vector<Integer>&)>& build,
                        const std::function<void()>& sent = {});

}  // namespace quillet
