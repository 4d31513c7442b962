/*
 * Ties the Halder panel and its two side windows into the running app. Each FormHost gets a
 * factory that runs when the window is first needed. Four app hooks are installed here and cleared
 * in the destructor. Only the opener loads the panel; the other three reach it through ifLoaded. A
 * panel is connected to its windows as it is created, and the windows report their sent words back
 * through updateSpiWordSent.
 */
#include "quillet/panels/halder/HalderHost.h"

#include "quillet/core/QuilletApp.h"

namespace quillet {

HalderHost::HalderHost(QuilletApp& app)
    : testMode([this] {
        auto* w = new HalderTestMode(app_, [this] { updateSpiWordSent(); });
        // Closing a side window unloads it from its host, so the next open creates a new one.
        w->onClose = [this] { testMode.unload(); };
        return w;
      }),
      readFlags([this] {
        auto* w = new HalderReadFlags(app_, [this] { updateSpiWordSent(); });
        w->onClose = [this] { readFlags.unload(); };
        return w;
      }),
      app_(app),
      host_([this] {
        auto* panel = new Halder(app_, [this] { host_.unload(); });
        connectWindows(*panel);
        return panel;
      }) {
  app_.panels.halderUpdateSpiWordDisplay = [this] {
    if (Halder* panel = ifLoaded()) panel->UpdateSpiWordDisplay();
  };
  app_.senderHooks.halderWatchdogMode = [this] {
    const Halder* panel = ifLoaded();
    // kNoValue while the panel is not loaded.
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

namespace {
// Raising and activating brings an already open window in front of the others.
void showActive(QWidget& w) {
  w.show();
  w.raise();
  w.activateWindow();
}
}  // namespace

void HalderHost::connectWindows(Halder& panel) {
  panel.setFlagWindowOpener([this] { showActive(readFlags.get()); });
  panel.setTestModeWindow([this] { showActive(testMode.get()); },
                          [this] {
                            if (HalderTestMode* w = testMode.ifLoaded()) w->hide();
                          });
}

void HalderHost::updateSpiWordSent() {
  if (Halder* panel = ifLoaded()) panel->UpdateSpiWordSent();
}

void HalderHost::show() { showActive(host_.get()); }

}  // namespace quillet
