#pragma once
// The Corvin panel put together with the program: it owns the window's host
// (the window is created and loaded on first touch and unloaded when the
// user closes it) and fills the hooks through which the program's core
// reaches the panel.
#include "quillet/core/FormHost.h"
#include "quillet/panels/corvin/CorvinC.h"

namespace quillet {

class QuilletApp;

class CorvinPanelHost {
 public:
  explicit CorvinPanelHost(QuilletApp& app);
  CorvinPanelHost(const CorvinPanelHost&) = delete;
  CorvinPanelHost& operator=(const CorvinPanelHost&) = delete;

  FormHost<CorvinC> form;
};

}  // namespace quillet
