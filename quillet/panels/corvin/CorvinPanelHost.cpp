#include "quillet/panels/corvin/CorvinPanelHost.h"

#include <QLabel>

#include "quillet/core/QuilletApp.h"

namespace quillet {

CorvinPanelHost::CorvinPanelHost(QuilletApp& app)
    : form([&app, this] {
        auto* w = new CorvinC(app);
        w->onClose = [this] { form.unload(); };
        return w;
      }),
      app_(app) {
  app_.panels.corvinLabel = [this](int index, const std::string& caption) {
    if (CorvinC* w = form.ifLoaded(); w && w->Label_Liste.count(index))
      w->Label_Liste[index]->setText(QString::fromStdString(caption));
  };
}

CorvinPanelHost::~CorvinPanelHost() { app_.panels.corvinLabel = nullptr; }

}  // namespace quillet
