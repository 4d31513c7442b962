#pragma once
// The Corvin panel put together with the program: it owns the window's host
// (the window is created and loaded on first touch and unloaded when the
// user closes it) and fills, once, the hooks through which the program's
// core reaches the panel: the echoes of SendSPI, the controls the adapter
// senders read, what a sender's time-out hides and stops there, and the
// opener of the device tab and page button. Each reaches the window through
// the host and never loads it; only the opener does.
#include "quillet/core/FormHost.h"
#include "quillet/panels/corvin/CorvinC.h"

namespace quillet {

class QuilletApp;

class CorvinPanelHost {
 public:
  explicit CorvinPanelHost(QuilletApp& app);
  ~CorvinPanelHost();
  CorvinPanelHost(const CorvinPanelHost&) = delete;
  CorvinPanelHost& operator=(const CorvinPanelHost&) = delete;

  // Makes the panel visible, loading it first when it is not loaded.
  void show();

  FormHost<CorvinC> form;

 private:
  QuilletApp& app_;
};

}  // namespace quillet
