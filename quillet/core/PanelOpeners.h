#pragma once
// The one place where the main window shows a device panel: selecting a
// device tab (TabStripMain_Click) and the page buttons ("Open CorvinC
// Window", "Open PelmarC Windows", "Open Halder Window") go through show().
// Each panel's layer registers its opener once, when the program is put
// together; an opener makes the panel visible, loading it first when it is
// not loaded (running its load effects), e.g.
//
//   app.panelOpeners.corvin = [&host] { host.show(); };
//
// Tessel has no panel window: its controls are on the main window's page.
#include <functional>

#include "quillet/core/DeviceTabs.h"

namespace quillet {

struct PanelOpeners {
  std::function<void()> corvin;
  std::function<void()> strand;
  std::function<void()> pelmarc;
  std::function<void()> halder;
  // The Corvin test-mode window (TestMode).
  std::function<void()> corvinTestMode;

  // Shows the panel of `device`; nothing for Tessel or an unregistered panel.
  void show(DeviceKind device) const {
    const std::function<void()>* opener = nullptr;
    switch (device) {
      case DeviceKind::CorvinC: opener = &corvin; break;
      case DeviceKind::Strand: opener = &strand; break;
      case DeviceKind::PelmarC: opener = &pelmarc; break;
      case DeviceKind::Halder: opener = &halder; break;
      case DeviceKind::Tessel: break;
    }
    if (opener && *opener) (*opener)();
  }
};

}  // namespace quillet
