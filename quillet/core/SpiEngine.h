#pragma once
// SendSPI: the one road by which every SPI word is sent and received. It
// takes WordToSend, chooses the transport, performs one transfer of
// SPIWordLength bits, leaves the received bits in WordReceived and echoes
// the transfer into the open device panel.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/Platform.h"
#include "quillet/core/AdapterLink.h"
#include "quillet/core/Globals.h"
#include "quillet/core/PanelHooks.h"

namespace quillet {

// Message texts of the engine.
inline constexpr const char* kNoDeviceMessage = "No device available to send SPI Data.";
inline constexpr const char* kUsbTooLongMessage = "USB Mode only supports 40 bits maximum at this time.";
inline constexpr const char* kType8OnUsbMessage = "SPI Type 8 cannot be used with the USB adapter.";

// What the engine needs of the windows above it; the main window fills it.
struct EngineLinks {
  std::function<bool()> usbChosen;       // the configuration dialog's ChkSerialPort is checked
  std::function<void()> stopContinuous;  // cmdStopContinuous_Click
  std::function<void()> hideSpareTexts;  // hide Text1 and Text2
};

class SpiEngine {
 public:
  SpiEngine(Globals& g, platform::Platform& p, AdapterLink& link, PanelHooks& panels, EngineLinks& links)
      : g_(g), p_(p), link_(link), panels_(panels), links_(links) {}

  // True when the transfer happened; a failure has shown its message and
  // leaves WordReceived all 0 with no echo.
  bool SendSPI();

  // How many words so far did not go through: no device to take them, the
  // parallel path's refusal of an element, no reply from the adapter, or a
  // length or SPI type the adapter cannot take. Each is counted before its
  // box is shown, so a handler run inside the box's event loop sees it
  // already. Read through FailedWordWatch.
  std::uint64_t failedWords() const { return failedWords_; }

 private:
  bool adapterPath();
  bool parallelPath();
  void refuse(const std::string& message);
  void commonEnd();
  void stopContinuous();

  Globals& g_;
  platform::Platform& p_;
  AdapterLink& link_;
  PanelHooks& panels_;
  EngineLinks& links_;
  std::uint64_t failedWords_ = 0;
};

// Watches the words that one button or one tick of an automatic read sends
// in a row. Whatever made one word fail (no device, the port's refusal, an
// adapter that does not answer) makes the next fail too, each with the same
// box; so once a word since the watch began has failed (and said so), the
// run stops there, and an automatic read switches itself off.
class FailedWordWatch {
 public:
  explicit FailedWordWatch(const SpiEngine& engine) : engine_(engine), before_(engine.failedWords()) {}
  // A word since the watch began failed.
  bool failed() const { return engine_.failedWords() != before_; }

 private:
  const SpiEngine& engine_;
  std::uint64_t before_;
};

}  // namespace quillet
