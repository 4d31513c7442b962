/*
 * Connects the Strand and PelmarC panel hosts to the running app. The constructor gives each host
 * a factory whose window unloads that same host when it closes. It then installs lambdas into the
 * app's panel hooks, sender hooks and openers. The destructor clears every one of these because
 * each lambda captures this. The hooks reach a window only through ifLoaded, so a hook never
 * creates a panel; only the show methods do.
 */
#include "quillet/panels/strand_pelmar/StrandPelmarPanels.h"

#include <QLabel>
#include <QScrollBar>
#include <QTimer>

#include "quillet/core/QuilletApp.h"
#include "quillet/panels/strand_pelmar/PanelWidgets.h"

namespace quillet {

namespace {
// Brings a host's window to the front; get() is the call that may load the window first, unlike
// the ifLoaded lookups in the hooks.
template <class W>
void showAndRaise(FormHost<W>& host) {
  W& w = host.get();
  w.show();
  w.raise();
  w.activateWindow();
}
}  // namespace

StrandPelmarPanels::StrandPelmarPanels(QuilletApp& app)
    : strand([&app, this] {
        auto* w = new Strand(app);
        // Closing the window unloads its own host, so the next show builds the window again
        // through this factory.
        w->onClose = [this] { strand.unload(); };
        return w;
      }),
      pelmarc([&app, this] {
        auto* w = new PelmarC(app);
        w->onClose = [this] { pelmarc.unload(); };
        return w;
      }),
      app_(app) {
  PanelHooks& hooks = app_.panels;
  hooks.strandSentLabel = [this](const std::string& caption) {
    if (Strand* w = strand.ifLoaded()) w->Label_Liste[0]->setText(QString::fromStdString(caption));
  };
  hooks.pelmarcLabel = [this](int index, const std::string& caption) {
    // count checks the index first, so a caption for a label the window does not have is dropped.
    if (PelmarC* w = pelmarc.ifLoaded(); w && w->Label_Liste.count(index))
      w->Label_Liste[index]->setText(QString::fromStdString(caption));
  };
  hooks.pelmarcReadFlagColour = [this](int index, std::uint32_t colour) {
    if (PelmarC* w = pelmarc.ifLoaded(); w && w->displayReadFlags.count(index))
      w->displayReadFlags[index]->setColour(colour);
  };

  SenderHooks& senders = app_.senderHooks;
  senders.strandHscWd = [this] {
    const Strand* w = strand.ifLoaded();
    // kNoValue is returned while the panel is unloaded, so a sender can tell that apart from a
    // spin-box value.
    return w ? w->HscWd->value() : kNoValue;
  };
  senders.pelmarcWdTime = [this] {
    const PelmarC* w = pelmarc.ifLoaded();
    return w ? w->wd_time->value() : kNoValue;
  };
  senders.pelmarcStopTimerAutoRead = [this] {
    if (PelmarC* w = pelmarc.ifLoaded()) w->timer_auto_read->stop();
  };
  senders.pelmarcHide = [this] {
    if (PelmarC* w = pelmarc.ifLoaded()) w->hide();
  };

  app_.panelOpeners.strand = [this] { showStrand(); };
  app_.panelOpeners.pelmarc = [this] { showPelmarC(); };
}

// Each of the nine lambdas installed by the constructor captures this, so all of them are reset
// here.
StrandPelmarPanels::~StrandPelmarPanels() {
  app_.panels.strandSentLabel = nullptr;
  app_.panels.pelmarcLabel = nullptr;
  app_.panels.pelmarcReadFlagColour = nullptr;
  app_.senderHooks.strandHscWd = nullptr;
  app_.senderHooks.pelmarcWdTime = nullptr;
  app_.senderHooks.pelmarcStopTimerAutoRead = nullptr;
  app_.senderHooks.pelmarcHide = nullptr;
  app_.panelOpeners.strand = nullptr;
  app_.panelOpeners.pelmarc = nullptr;
}

void StrandPelmarPanels::showStrand() { showAndRaise(strand); }
void StrandPelmarPanels::showPelmarC() { showAndRaise(pelmarc); }

}  // namespace quillet
