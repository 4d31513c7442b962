#include "quillet/panels/halder/HalderHost.h"

#include "quillet/core/QuilletApp.h"

namespace quillet {

HalderHost::HalderHost(QuilletApp& app)
    : app_(app), host_([this] { return new Halder(app_, [this] { host_.unload(); }); }) {
  app_.panels.halderUpdateSpiWordDisplay = [this] {
    if (Halder* panel = ifLoaded()) panel->UpdateSpiWordDisplay();
  };
}

HalderHost::~HalderHost() { app_.panels.halderUpdateSpiWordDisplay = nullptr; }

void HalderHost::show() {
  Halder& panel = host_.get();
  panel.show();
  panel.raise();
  panel.activateWindow();
}

}  // namespace quillet
