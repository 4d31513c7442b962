/*
 * Builds the two window hosts with factories that create the Corvin window or the test-mode window
 * when first asked for. Each factory wires the window's close callback to unload its own host. The
 * constructor then fills the app's label, sender and opener hooks with lambdas that reach the
 * windows through those hosts. Every hook except the two openers goes through ifLoaded, so it does
 * nothing, or answers kNoValue, while its window is not loaded. The destructor clears each hook
 * again.
 */
#include "quillet/panels/corvin/CorvinPanelHost.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>

#include "quillet/core/QuilletApp.h"
#include "quillet/panels/common/ChoiceCombo.h"

namespace quillet {

CorvinPanelHost::CorvinPanelHost(QuilletApp& app)
    : form([&app, this] {
        auto* w = new CorvinC(app);
        // Closing unloads the window through the host, so the next get() builds a fresh one.
        w->onClose = [this] { form.unload(); };
        w->send_wd = [&app] { return app.senders.send_wd(); };
        w->send_wd_current = [&app] { return app.senders.send_wd_current(); };
        return w;
      }),
      testMode([&app, this] {
        auto* w = new TestMode(app);
        w->onClose = [this] { testMode.unload(); };
        return w;
      }),
      app_(app) {
  app_.panels.corvinLabel = [this](int index, const std::string& caption) {
    // The count test keeps an index with no label from reaching Label_Liste[index]; such a caption
    // is dropped.
    if (CorvinC* w = form.ifLoaded(); w && w->Label_Liste.count(index))
      w->Label_Liste[index]->setText(QString::fromStdString(caption));
  };

  SenderHooks& senders = app_.senderHooks;
  senders.corvinLoaded = [this] { return form.loaded(); };
  senders.corvinWdConfig = [this](int index) {
    const CorvinC* w = form.ifLoaded();
    // Answers kNoValue both when the window is not loaded and when it has no wd_config entry for
    // index.
    return w && w->wd_config.count(index) ? w->wd_config.at(index)->currentIndex() : kNoValue;
  };
  senders.corvinWdCurrentTime = [this] {
    const CorvinC* w = form.ifLoaded();
    return w ? w->wd_current_time->value() : kNoValue;
  };
  senders.corvinWdAff1 = [this](const std::string& caption, std::uint32_t colour) {
    if (CorvinC* w = form.ifLoaded()) w->setWatchdogLabel(caption, colour);
  };
  senders.corvinHide = [this] {
    if (CorvinC* w = form.ifLoaded()) w->hide();
  };
  senders.corvinClearReadAuto = [this](int index) {
    if (CorvinC* w = form.ifLoaded(); w && w->read_auto.count(index)) w->read_auto.at(index)->setChecked(false);
  };
  senders.corvinStopTimerAuto = [this] {
    if (CorvinC* w = form.ifLoaded()) w->timer_auto->stop();
  };
  app_.panelOpeners.corvin = [this] { show(); };
  app_.panelOpeners.corvinTestMode = [this] {
    // get() creates the test-mode window on first use; unlike the senders, this opener may load
    // it.
    TestMode& w = testMode.get();
    w.show();
    w.raise();
    w.activateWindow();
  };
  senders.trimmingTxd = [this] {
    const TestMode* w = testMode.ifLoaded();
    return w ? w->trimming_txd->value() : kNoValue;
  };
}

// Each hook set in the constructor captures this, so every one is cleared to keep the app from
// calling into a destroyed host.
CorvinPanelHost::~CorvinPanelHost() {
  app_.panels.corvinLabel = nullptr;
  SenderHooks& senders = app_.senderHooks;
  senders.corvinLoaded = nullptr;
  senders.corvinWdConfig = nullptr;
  senders.corvinWdCurrentTime = nullptr;
  senders.corvinWdAff1 = nullptr;
  senders.corvinHide = nullptr;
  senders.corvinClearReadAuto = nullptr;
  senders.corvinStopTimerAuto = nullptr;
  app_.panelOpeners.corvin = nullptr;
  app_.panelOpeners.corvinTestMode = nullptr;
  senders.trimmingTxd = nullptr;
}

void CorvinPanelHost::show() {
  CorvinC& w = form.get();
  w.show();
  w.raise();
  w.activateWindow();
}

}  // namespace quillet
