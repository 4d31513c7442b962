#pragma once
// The Corvin panel put together with the program: it owns the window's host
// (the window is created and loaded on first touch and unloaded when the
// user closes it) and the test-mode window's, and fills, once, the hooks
// through which the program's core reaches the panel: the echoes of
// SendSPI, the controls the adapter senders read (the test-mode window's
// TXD-low bar too), what a sender's time-out hides and stops there, and the
// openers of the device tab, the page button and ShowTestModeForm. Each
// reaches its window through its host and never loads it; only the openers
// do.
#include "quillet/core/FormHost.h"
#include "quillet/panels/corvin/CorvinC.h"
#include "quillet/panels/corvin/TestMode.h"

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
  // Shown by the main window's ShowTestModeForm.
  FormHost<TestMode> testMode;

 private:
  QuilletApp& app_;
};

}  // namespace quillet
