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

  // How many transfers so far found no device to go through (neither the
  // adapter chosen and connected nor a parallel port with an address), each
  // refused with kNoDeviceMessage. Read through NoDeviceWatch.
  std::uint64_t noDeviceRefusals() const { return noDeviceRefusals_; }

 private:
  bool adapterPath();
  bool parallelPath();
  void refuse(const std::string& message);
  void refuseNoDevice();
  void commonEnd();
  void stopContinuous();

  Globals& g_;
  platform::Platform& p_;
  AdapterLink& link_;
  PanelHooks& panels_;
  EngineLinks& links_;
  std::uint64_t noDeviceRefusals_ = 0;
};

// Watches the words that one button or one tick of an automatic read sends
// in a row. Without a device every word would raise the same box; so once a
// transfer since the watch began has found no device (and said so), the
// run stops there, and an automatic read switches itself off.
class NoDeviceWatch {
 public:
  explicit NoDeviceWatch(const SpiEngine& engine) : engine_(engine), before_(engine.noDeviceRefusals()) {}
  // A transfer since the watch began found no device.
  bool noDevice() const { return engine_.noDeviceRefusals() != before_; }

 private:
  const SpiEngine& engine_;
  std::uint64_t before_;
};

}  // namespace quillet
