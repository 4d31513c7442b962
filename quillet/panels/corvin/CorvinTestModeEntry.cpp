// "Test Mode...": the Corvin panel's way into the test-mode window. Like the
// adapter-version options it is offered only where the marker file exists,
// and it is looked for again at every activation, so a marker made while
// the panel is open shows the button the next time the panel comes up.
#include <QPushButton>

#include "quillet/core/QuilletApp.h"
#include "quillet/core/frmMain.h"
#include "quillet/panels/corvin/CorvinC.h"

namespace quillet {

void CorvinC::buildTestModeEntry() {
  // Top right, beside the device frame, where it stays while the panel pans
  // (fitToWindow places it).
  Cm_Test_Mode = button("Test Mode...", this, [this] { Cm_Test_Mode_Click(); });
  Cm_Test_Mode->setToolTip("Open the Corvin test-mode window");
  Cm_Test_Mode->hide();
}

void CorvinC::showTestModeEntry() {
  Cm_Test_Mode->setVisible(app_.FileExists(kCorvinMarkerFile));
  Cm_Test_Mode->raise();  // above the tabs when they are panned up
  keepBandsWhole();
}

void CorvinC::Cm_Test_Mode_Click() {
  if (frmMain* main = app_.mainForm.ifLoaded()) main->ShowTestModeForm();
}

}  // namespace quillet
