#include "quillet/panels/strand_pelmar/StrandPelmarPanels.h"

#include "quillet/core/QuilletApp.h"

namespace quillet {

StrandPelmarPanels::StrandPelmarPanels(QuilletApp& app)
    : strand([&app, this] {
        auto* w = new Strand(app);
        w->onClose = [this] { strand.unload(); };
        return w;
      }),
      pelmarc([&app, this] {
        auto* w = new PelmarC(app);
        w->onClose = [this] { pelmarc.unload(); };
        return w;
      }) {}

}  // namespace quillet
