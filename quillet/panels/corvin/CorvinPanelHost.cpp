#include "quillet/panels/corvin/CorvinPanelHost.h"

#include "quillet/core/QuilletApp.h"

namespace quillet {

CorvinPanelHost::CorvinPanelHost(QuilletApp& app)
    : form([&app, this] {
        auto* w = new CorvinC(app);
        w->onClose = [this] { form.unload(); };
        return w;
      }) {}

}  // namespace quillet
