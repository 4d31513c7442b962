// The main window's device tabs: their pages, the tab change and the page
// buttons that open a device panel again.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>

#include "quillet/core/QuilletApp.h"
#include "quillet/core/TesselTab.h"
#include "quillet/core/Twips.h"
#include "quillet/core/frmMain.h"

namespace quillet {

namespace {
// The frame covers nearly all of the page and is captioned with the device's name.
QGroupBox* pageFrame(QWidget* page, const char* caption) {
  auto* frame = new QGroupBox(caption, page);
  frame->setGeometry(twipRect(120, 60, 10440, 6420));
  return frame;
}

// Every page button sits at the same place in its frame.
QPushButton* pageButton(QGroupBox* frame, const char* caption) {
  auto* button = new QPushButton(caption, frame);
  button->setGeometry(twipRect(3720, 2880, 3000, 480));
  return button;
}
}  // namespace

void frmMain::buildDevicePages() {
  // Pages 3 to 7 are keyed in FrameMain by page number, so showPage looks them up by that number
  // and not by their position in the stack.
  for (int page = 3; page <= 7; ++page) {
    QWidget* w = page == 3 ? new TesselTab(app_,
                                           [this] {
                                             // The Tessel page asks, each time, whether the
                                             // selected tab is a Tessel tab. If no tab record
                                             // exists, the answer is false.
                                             const DeviceTabRecord* r = selectedDeviceTab();
                                             return r && r->Device == DeviceKind::Tessel;
                                           })
                           : new QWidget;
    FrameMain[page] = w;
    FrameMainStack->addWidget(w);
  }
  // The cast holds because page 3 was built as a TesselTab in the loop above.
  tessel = static_cast<TesselTab*>(FrameMain[3]);

  CorvinC_windows = pageButton(pageFrame(FrameMain[4], "CorvinC windows"), "Open CorvinC Window");
  // The Strand page gets a frame but no button.
  pageFrame(FrameMain[5], "Strand Windows");
  open_PelmarC = pageButton(pageFrame(FrameMain[6], "PelmarC"), "Open PelmarC Windows");
  OpenHalderWindow = pageButton(pageFrame(FrameMain[7], "Halder"), "Open Halder Window");
  connect(CorvinC_windows, &QPushButton::clicked, this, [this] { CorvinC_windows_Click(); });
  connect(open_PelmarC, &QPushButton::clicked, this, [this] { open_PelmarC_Click(); });
  connect(OpenHalderWindow, &QPushButton::clicked, this, [this] { OpenHalderWindow_Click(); });

  TabStripMain->setTabToolTip(0, "Use this tab to send SPI messages one at a time");
  TabStripMain->setTabToolTip(1, "Use this tab to send a batch of SPI messages with one click");
  TabStripMain->setAccessibleName("Main tabs");
  // Every index change runs TabStripMain_Click, including changes the program makes. That is why
  // ResetTabs blocks signals.
  connect(TabStripMain, &QTabBar::currentChanged, this, [this] { TabStripMain_Click(); });

  // The senders reach the refresh through the program, so a failure after
  // this window is gone touches nothing.
  QuilletApp& app = app_;
  app_.senderHooks.tesselRefreshOff = [&app] {
    if (frmMain* main = app.mainForm.ifLoaded()) main->tessel->refreshOff();
  };
}

void frmMain::showPage(int page) {
  // Page numbers with no entry in FrameMain are ignored.
  if (const auto it = FrameMain.find(page); it != FrameMain.end()) FrameMainStack->setCurrentWidget(it->second);
}

void frmMain::showSendButtons(bool shown) {
  cmdSendOnce->setVisible(shown);
  cmdSendContinuous->setVisible(shown);
}

void frmMain::putInForce(const std::string& title, Integer wordLength, Integer spiType) {
  labelMainTitle->setText(QString::fromStdString(title));
  g_.SPIWordLength = wordLength;
  // SPIWordLength is set before the word to send is resized to it.
  g_.resizeWordToSend(wordLength);
  g_.SPIType = spiType;
}

// ---------------------------------------------------------------- the strip

void frmMain::addDeviceTab(DeviceKind device) {
  // Positions 3 to 7 have record slots; a tab past them would have none.
  if (TabStripMain->count() >= kLastDeviceTab) return;
  const DeviceTabDefinition& d = deviceTabDefinition(device);
  TabStripMain->addTab(QString::fromUtf8(d.caption));
  // The new tab's 1-based position keys its record. With two fixed tabs and one device tab added,
  // the count is 3 and the record goes to slot 3.
  const int p = TabStripMain->count();
  TabStripMain->setTabToolTip(p - 1, QString::fromUtf8(d.toolTip));
  deviceTabs.set(p, d.record);
}

void frmMain::AddStrandTab() { addDeviceTab(DeviceKind::Strand); }
void frmMain::AddTesselTab() { addDeviceTab(DeviceKind::Tessel); }
void frmMain::AddCorvinCTab() { addDeviceTab(DeviceKind::CorvinC); }
void frmMain::AddPelmarCTab() { addDeviceTab(DeviceKind::PelmarC); }
void frmMain::AddHalderTab() { addDeviceTab(DeviceKind::Halder); }

bool frmMain::IsTabActive(DeviceKind device) const { return deviceTabs.IsTabActive(device, TabStripMain->count()); }

const DeviceTabRecord* frmMain::selectedDeviceTab() const {
  // The 1-based position matches the keys addDeviceTab uses. The tab count is passed so that only
  // tabs present can yield a record, and the result may be null.
  return deviceTabs.at(TabStripMain->currentIndex() + 1, TabStripMain->count());
}

ContinuousStep frmMain::continuousStep() const {
  // The step follows the last handled tab, ActiveMainTab, not the bar's current index.
  return continuousStepFor(g_.ActiveMainTab, deviceTabs, TabStripMain->count());
}

void frmMain::ResetTabs() {
  {
    // Removing the tabs runs no tab change; selecting tab 1 below runs one.
    const QSignalBlocker quiet(TabStripMain);
    for (int n = kLastDeviceTab; n >= kFirstDeviceTab; --n)
      if (TabStripMain->count() == n) TabStripMain->removeTab(n - 1);
    TabStripMain->setCurrentIndex(0);
  }
  TabStripMain_Click();
  // TabStripMain_Click returns early if tab 1 was already active, so page 1 is shown here in every
  // case.
  showPage(1);
}

void frmMain::TabStripMain_Click() {
  const int position = TabStripMain->currentIndex() + 1;
  // Re-selecting the active tab restarts nothing.
  if (position == g_.ActiveMainTab) return;
  Start_USB();
  cmdStopContinuous_Click();
  // Positions 1 and 2 are the fixed single-word and batch tabs.
  if (position <= 2) {
    showPage(position);
    labelMainTitle->setText(QString::fromStdString(g_.PartName + " Quillet"));
    showSendButtons(true);
    // The word length in force may be a device tab's.
    followLengthInForce();
  } else if (const DeviceTabRecord* r = deviceTabs.at(position, TabStripMain->count())) {
    showPage(r->Page);
    putInForce(r->Title, r->WordLength, r->SPIType);
    app_.panelOpeners.show(r->Device);
    // PelmarC keeps the send buttons as they were.
    if (r->Device != DeviceKind::PelmarC) {
      Start_USB();
      showSendButtons(false);
    }
  }
  g_.ActiveMainTab = static_cast<Integer>(position);
}

// ---------------------------------------------------------------- page buttons

void frmMain::CorvinC_windows_Click() {
  app_.panelOpeners.show(DeviceKind::CorvinC);
  Start_USB();
  // Page 4 is the CorvinC page, shown with a 16-bit word.
  showPage(4);
  // Type 2, not the Corvin tab's 1.
  putInForce("CorvinC Quillet", 16, 2);
  showSendButtons(false);
}

void frmMain::OpenHalderWindow_Click() {
  app_.panelOpeners.show(DeviceKind::Halder);
  showPage(7);
  // The Halder page is shown with a 32-bit word and type 1.
  putInForce("Halder Quillet", 32, 1);
  showSendButtons(false);
}

void frmMain::open_PelmarC_Click() { app_.panelOpeners.show(DeviceKind::PelmarC); }

void frmMain::ShowTestModeForm() {
  // Nothing happens when no test-mode opener is set.
  if (app_.panelOpeners.corvinTestMode) app_.panelOpeners.corvinTestMode();
}

}  // namespace quillet
