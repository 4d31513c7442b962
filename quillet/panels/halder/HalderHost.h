#pragma once
// Where the Halder panel lives in a running Quillet: its FormHost, and the
// hooks through which the core reaches it: the SPI engine's word display,
// the watchdog sender's two lists and the main window's opener (its device
// tab and "Open Halder Window"). Every hook but the opener goes through the
// host without loading the panel: while the panel is not loaded, the
// display does nothing and the lists have no value.
#include "quillet/core/FormHost.h"
#include "quillet/panels/halder/Halder.h"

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

 private:
  QuilletApp& app_;
  FormHost<Halder> host_;
};

}  // namespace quillet
