#include "quillet/panels/halder/HalderHost.h"

#include "quillet/core/QuilletApp.h"

namespace quillet {

HalderHost::HalderHost(QuilletApp& app)
    : app_(app), host_([this] { return new Halder(app_, [this] { host_.unload(); }); }) {
  app_.panels.halderUpdateSpiWordDisplay = [this] {
    if (Halder* panel = ifLoaded()) panel->UpdateSpiWordDisplay();
  };
  app_.senderHooks.halderWatchdogMode = [this] {
    const Halder* panel = ifLoaded();
    return panel ? panel->watchdogModeIndex() : kNoValue;
  };
  app_.senderHooks.halderWatchdogTiming = [this] {
    const Halder* panel = ifLoaded();
    return panel ? panel->watchdogTimingIndex() : kNoValue;
  };
  app_.panelOpeners.halder = [this] { show(); };
}

HalderHost::~HalderHost() {
  app_.panels.halderUpdateSpiWordDisplay = nullptr;
  app_.senderHooks.halderWatchdogMode = nullptr;
  app_.senderHooks.halderWatchdogTiming = nullptr;
  app_.panelOpeners.halder = nullptr;
}

void HalderHost::show() {
  Halder& panel = host_.get();
  panel.show();
  panel.raise();
  panel.activateWindow();
}

}  // namespace quillet
