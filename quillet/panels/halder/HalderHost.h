#pragma once
// Where the Halder panel lives in a running Quillet: its FormHost, and the
// hooks through which the core reaches it: the SPI engine's word display,
// the watchdog sender's two lists and the main window's opener (its device
// tab and "Open Halder Window"). Every hook but the opener goes through the
// host without loading the panel: while the panel is not loaded, the
// display does nothing and the lists have no value.
//
// It also holds the panel's test-mode and flag windows, each created on
// first touch (the panel's "Test Mode" and "Read All Flags") and unloaded
// when the user closes it; the panel's unload only hides a loaded test-mode
// window. The windows show their sent words on the panel while it is loaded.
#include "quillet/core/FormHost.h"
#include "quillet/panels/halder/Halder.h"
#include "quillet/panels/halder/HalderReadFlags.h"
#include "quillet/panels/halder/HalderTestMode.h"

namespace quillet {

class QuilletApp;

class HalderHost {
 public:
  explicit HalderHost(QuilletApp& app);
  ~HalderHost();
  HalderHost(const HalderHost&) = delete;
  HalderHost& operator=(const HalderHost&) = delete;

  Halder& form() { return host_.get(); }
  Halder* ifLoaded() const { return host_.ifLoaded(); }
  // Makes the panel visible and active, loading it first when needed.
  void show();
  void unload() { host_.unload(); }

  FormHost<HalderTestMode> testMode;
  FormHost<HalderReadFlags> readFlags;

 private:
  void connectWindows(Halder& panel);
  void updateSpiWordSent();

  QuilletApp& app_;
  FormHost<Halder> host_;
};

}  // namespace quillet
