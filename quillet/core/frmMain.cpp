/*
 * Builds the main window and runs the single-word page's send path. It lays out the title, the
 * main tab strip, a stack holding the single-word page (1) and the batch page (2), the send
 * buttons, the device pages and hidden spare widgets, all in twips. Send Once leads to
 * DoSPISingle. DoSPISingle first brings the bit columns and SingleWordBits in line with
 * SPIWordLength through followLengthInForce. It then fills WordToSend from the bits or the hex
 * entry, lets the engine transfer it, and shows and logs the reply. shownColumns_ and
 * shownHexMode_ record what the page shows, so re-layout happens only when the length or entry
 * mode has changed.
 */
#include "quillet/core/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <algorithm>

#include "platform/qt/ValueCells.h"
#include "quillet/core/Accessibility.h"
#include "quillet/core/ContinuousLog.h"
#include "quillet/core/HexWord.h"
#include "quillet/core/LogText.h"
#include "quillet/core/ParallelPort.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/core/SessionLogFile.h"
#include "quillet/core/SessionLogList.h"
#include "quillet/core/SimpleCombo.h"
#include "quillet/core/Twips.h"

namespace quillet {

namespace {
constexpr int kWindowWidth = 10800;
constexpr int kTitleHeight = 420;
constexpr int kTabTop = kTitleHeight + 60;
// The page starts at 420 + 60 + 420 = 900 twips.
constexpr int kPageTop = kTabTop + 420;
constexpr int kPageHeight = 7440;
// The session log and extra pins of both pages sit under their tab strip.
constexpr int kLogTabsTop = 3900;
constexpr int kLogTop = kLogTabsTop + 360;
// The send buttons sit at 900 + 7440 + 120 = 8460 twips.
constexpr int kButtonsTop = kPageTop + kPageHeight + 120;

// Left edge of bit column i: bit 0 at the right, 240 apart, 120 more between bytes.
int bitLeft(int i) { return 9960 - 240 * i - 120 * (i / 8); }

QFont smaller(QFont f) {
  // Bit numbers use 80% of the font size.
  f.setPointSizeF(f.pointSizeF() * 0.8);
  return f;
}

// A tab strip as tall as its tabs where the font makes them taller than the
// design's, and the frame it switches under it.
void fitTabsHeight(QTabBar* bar) { bar->resize(bar->width(), std::max(bar->height(), bar->sizeHint().height())); }
void placeUnder(QWidget* frame, const QTabBar* bar) {
  // Moves the frame down only when the grown tab strip overlaps it; the frame is never moved up.
  frame->move(frame->x(), std::max(frame->y(), bar->geometry().bottom() + 1));
}
}  // namespace

frmMain::frmMain(QuilletApp& app) : app_(app), g_(app.g) {
  installAccessibility();
  setWindowTitle(kProgramTitle);
  auto* central = new QWidget(this);
  setCentralWidget(central);
  buildMenus();

  labelMainTitle = new QLabel("Generic Quillet", central);
  labelMainTitle->setGeometry(twipRect(120, 60, kWindowWidth - 240, kTitleHeight - 60));
  QFont titleFont = labelMainTitle->font();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
  titleFont.setBold(true);
  labelMainTitle->setFont(titleFont);

  TabStripMain = new QTabBar(central);
  TabStripMain->setGeometry(twipRect(60, kTabTop, kWindowWidth - 120, 420));
  TabStripMain->setExpanding(false);
  TabStripMain->setDrawBase(false);
  // The design holds four device tabs; the load removes them and the
  // configuration adds the ones it enables.
  for (const char* caption :
       {"Send &One Command at a Time", "Send a &Batch of Commands", "Tessel", "Corvin", "Strand", "Halder"})
    TabStripMain->addTab(QString::fromUtf8(caption));

  FrameMainStack = new QStackedWidget(central);
  FrameMainStack->setGeometry(twipRect(60, kPageTop, kWindowWidth - 120, kPageHeight));
  FrameMainStack->setFrameShape(QFrame::StyledPanel);
  for (int page = 1; page <= 2; ++page) {
    auto* w = new QWidget;
    // Pages are keyed 1 and 2, the same numbering as ActiveMainTab.
    FrameMain[page] = w;
    FrameMainStack->addWidget(w);
  }
  buildSingleWordPage(FrameMain[1]);
  buildBatchPage(FrameMain[2]);
  buildSendButtons(central);
  buildDevicePages();
  connectExtraPinRows();

  Text1 = new QLineEdit(central);
  Text2 = new QLineEdit(central);
  Text1->hide();
  Text2->hide();
  Command1 = new QPushButton("s", central);
  Command1->hide();
  Command1->setEnabled(false);

  // The window has a fixed size: the design width by the button row plus 600 twips.
  central->setFixedSize(twips(kWindowWidth), twips(kButtonsTop + 600));

  // These links capture this, so the engine may call them only while this window exists.
  app_.engineLinks.stopContinuous = [this] { cmdStopContinuous_Click(); };
  app_.engineLinks.hideSpareTexts = [this] {
    Text1->hide();
    Text2->hide();
  };
}

QFrame* frmMain::buildLogFrame(QWidget* page, QGroupBox*& frame, SessionLogList*& list, QPushButton*& save,
                               QPushButton*& clear, const char* saveCaption, const char* clearCaption) {
  // The holder lets the Session Log and the Extra Pins frame take the same place and be switched
  // by the sub-tab strip.
  auto* holder = new QFrame(page);
  holder->setGeometry(twipRect(60, kLogTop, 10440, 3120));
  frame = new QGroupBox("Session Log", holder);
  frame->setGeometry(twipRect(0, 0, 10440, 3060));
  list = new SessionLogList(frame);
  list->setAccessibleName("Session Log");
  list->setGeometry(twipRect(120, 300, 8520, 2640));
  QFont mono("Monospace");
  mono.setStyleHint(QFont::TypeWriter);
  list->setFont(mono);
  save = new QPushButton(saveCaption, frame);
  save->setGeometry(twipRect(8820, 300, 1500, 420));
  save->setToolTip("Save the Session Log to a text file");
  clear = new QPushButton(clearCaption, frame);
  clear->setGeometry(twipRect(8820, 840, 1500, 420));
  clear->setToolTip("Clear the Session Log");
  // Both pages' Save and Clear buttons run the single-word handlers, which act on both log lists.
  connect(save, &QPushButton::clicked, this, [this] { cmdSaveLogSingle_Click(); });
  connect(clear, &QPushButton::clicked, this, [this] { cmdClearLogSingle_Click(); });
  return holder;
}

void frmMain::buildSingleWordPage(QWidget* page) {
  frameSPIinSingle = new QGroupBox("SPI In", page);
  frameSPIinSingle->setGeometry(twipRect(60, 60, 10440, 1140));
  frameSPIoutSingle = new QGroupBox("SPI Out", page);
  frameSPIoutSingle->setGeometry(twipRect(60, 1260, 10440, 1140));

  lblSItitle = new QLabel("Word to Send (DI)", frameSPIinSingle);
  lblSOtitle = new QLabel("Word Received (DO)", frameSPIoutSingle);
  for (QLabel* title : {lblSItitle, lblSOtitle}) title->setGeometry(twipRect(120, 360, 1980, 255));

  for (int i = 0; i < kBitColumns; ++i) {
    auto* button = new QPushButton("0", frameSPIinSingle);
    button->setGeometry(twipRect(bitLeft(i), 360, 255, 255));
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, [this, i] { cmdSI_single_Click(i); });
    // A bit button reads as on while its caption is "1".
    platform::makeToggleCell(button, QString("Word to Send bit %1").arg(i), [button] { return button->text() == "1"; });
    cmdSI_single[i] = button;

    auto* received = new QLabel("0", frameSPIoutSingle);
    received->setGeometry(twipRect(bitLeft(i), 360, 255, 255));
    received->setAlignment(Qt::AlignCenter);
    received->setFrameShape(QFrame::Panel);
    received->setFrameShadow(QFrame::Sunken);
    platform::makeValueCell(received, QString("Word Received bit %1").arg(i));
    lblSO_single[i] = received;

    lblInBitsSingle[i] = new QLabel(QString::number(i), frameSPIinSingle);
    lblOutBitsSingle[i] = new QLabel(QString::number(i), frameSPIoutSingle);
    for (QLabel* number : {lblInBitsSingle[i], lblOutBitsSingle[i]}) {
      number->setGeometry(twipRect(bitLeft(i) - 60, 720, 375, 255));
      number->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
      number->setFont(smaller(number->font()));
    }
  }

  lblHexDI = new QLabel("Word to Send (DI):", page);
  lblHexDI->setGeometry(twipRect(240, 420, 2040, 315));
  txtHexWordToSend = new QLineEdit(page);
  txtHexWordToSend->setGeometry(twipRect(2400, 390, 7920, 345));
  txtHexWordToSend->setToolTip("Hex word to send");
  lblHexDI->setBuddy(txtHexWordToSend);
  txtHexWordToSend->setAccessibleName("Word to Send (DI)");
  connect(txtHexWordToSend, &QLineEdit::returnPressed, this, [this] { cmdSendOnce_Click(); });
  lblHexDO = new QLabel("Word Received (DO):", page);
  lblHexDO->setGeometry(twipRect(240, 1620, 2040, 315));
  lblHexWordReceived = new QLabel(page);
  lblHexWordReceived->setGeometry(twipRect(2400, 1590, 7920, 345));
  lblHexWordReceived->setFrameShape(QFrame::Panel);
  lblHexWordReceived->setFrameShadow(QFrame::Sunken);
  platform::makeValueCell(lblHexWordReceived, "Word Received (DO) in hex");
  // The hex entry and hex reply start hidden; layoutEntryMode shows them in hex mode in place of
  // the bit frames.
  for (QWidget* w : std::initializer_list<QWidget*>{lblHexDI, txtHexWordToSend, lblHexDO, lblHexWordReceived})
    w->hide();

  cmdAll1Single = new QPushButton("Set All Bits", page);
  cmdAll1Single->setGeometry(twipRect(120, 2520, 1560, 420));
  cmdAll1Single->setToolTip("Set all SPI In bits to 1");
  cmdAll0Single = new QPushButton("Clear All Bits", page);
  cmdAll0Single->setGeometry(twipRect(1800, 2520, 1560, 420));
  cmdAll0Single->setToolTip("Set all SPI In bits to 0");
  connect(cmdAll1Single, &QPushButton::clicked, this, [this] { cmdAll1Single_Click(); });
  connect(cmdAll0Single, &QPushButton::clicked, this, [this] { cmdAll0Single_Click(); });
  buildQuickCommands(page);

  TabStripLogPinsNow = new QTabBar(page);
  TabStripLogPinsNow->setGeometry(twipRect(60, kLogTabsTop, 6000, 360));
  TabStripLogPinsNow->addTab("Session Log");
  TabStripLogPinsNow->addTab("Extra Pins");
  frameLogPinsNow[1] = buildLogFrame(page, frameSessionLogSingle, lstSessionLogSingle, cmdSaveLogSingle,
                                     cmdClearLogSingle, "Sa&ve", "Cl&ear");
  // The strip is fitted to its tabs before the log frame is placed under it.
  fitTabsHeight(TabStripLogPinsNow);
  placeUnder(frameLogPinsNow[1], TabStripLogPinsNow);

  auto* pins = new QFrame(page);
  // The pins frame copies the log frame's geometry only after placeUnder has moved it, so both
  // take the same spot.
  pins->setGeometry(frameLogPinsNow[1]->geometry());
  pins->setFrameShape(QFrame::StyledPanel);
  frameLogPinsNow[2] = pins;
  for (int k = 0; k < kExtraPinRows; ++k) {
    auto* row = new QFrame(pins);
    const int column = k < 5 ? 0 : 1, line = k < 5 ? k : k - 5;
    row->setGeometry(twipRect(240 + column * 5160, 180 + line * 540, 4920, 480));
    frameSetNowButtons[k] = row;
    lblSetNow[k] = new QLabel("Set Now", row);
    lblSetNow[k]->setGeometry(twipRect(0, 60, 2160, 360));
    optSetHighNow[k] = new QRadioButton("High", row);
    optSetHighNow[k]->setGeometry(twipRect(2280, 60, 1200, 360));
    optSetLowNow[k] = new QRadioButton("Low", row);
    optSetLowNow[k]->setGeometry(twipRect(3540, 60, 1200, 360));
    optSetLowNow[k]->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{lblSetNow[k], optSetHighNow[k], optSetLowNow[k], row}) w->hide();
  }
  pins->hide();
  connect(TabStripLogPinsNow, &QTabBar::currentChanged, this, [this] { TabStripLogPinsNow_Click(); });
}

void frmMain::buildBatchPage(QWidget* page) {
  buildBatchControls(page);

  TabStripLogPins = new QTabBar(page);
  TabStripLogPins->setGeometry(twipRect(60, kLogTabsTop, 6000, 360));
  TabStripLogPins->addTab("Session Log");
  TabStripLogPins->addTab("Extra Pins");
  TabStripLogPins->setTabToolTip(0, "Displays the Session Log");
  TabStripLogPins->setTabToolTip(1, "Allows you to take control of extra pins on the parallel port");
  frameLogPins[1] = buildLogFrame(page, frameSessionLogMult, lstSessionLogMult, cmdSaveLogMult, cmdClearLogMult,
                                  "Sa&ve Log", "Cl&ear Log");
  fitTabsHeight(TabStripLogPins);
  placeUnder(frameLogPins[1], TabStripLogPins);

  auto* pins = new QFrame(page);
  pins->setGeometry(frameLogPins[1]->geometry());
  pins->setFrameShape(QFrame::StyledPanel);
  frameLogPins[2] = pins;
  for (int k = 0; k < kExtraPinRows; ++k) {
    const int column = k < 5 ? 0 : 1, line = k < 5 ? k : k - 5;
    const int left = 240 + column * 5160, top = 180 + line * 540;
    // Rows are named by letter from A: row 0 is "Pin A" and row 3 "Pin D".
    lblPinName[k] = new QLabel(QString("Pin %1").arg(QChar('A' + k)), pins);
    lblPinName[k]->setGeometry(twipRect(left, top + 60, 2160, 360));
    cmdToggleHigh[k] = new QPushButton("High", pins);
    cmdToggleHigh[k]->setGeometry(twipRect(left + 2280, top, 1200, 420));
    cmdToggleLow[k] = new QPushButton("Low", pins);
    cmdToggleLow[k]->setGeometry(twipRect(left + 3540, top, 1200, 420));
    for (QWidget* w : std::initializer_list<QWidget*>{lblPinName[k], cmdToggleHigh[k], cmdToggleLow[k]}) w->hide();
  }
  pins->hide();
  connect(TabStripLogPins, &QTabBar::currentChanged, this, [this] { TabStripLogPins_Click(); });
}

void frmMain::buildSendButtons(QWidget* central) {
  cmdSendOnce = new QPushButton("&Send Once", central);
  cmdSendOnce->setToolTip("Send the command(s) shown once");
  cmdCancelSingle = new QPushButton("Cance&l", central);
  cmdCancelSingle->setToolTip("Cancel Send");
  cmdSendContinuous = new QPushButton("&Continuous", central);
  cmdSendContinuous->setToolTip("Send the command(s) shown continuously");
  cmdStopContinuous = new QPushButton("Sto&p", central);
  cmdStopContinuous->setToolTip("Stop sending continuous SPI words");
  cmdSendOnce->setGeometry(twipRect(6840, kButtonsTop, 1800, 450));
  // Cancel sits exactly over Send Once and Stop over Continuous; the code hides one of each pair.
  cmdCancelSingle->setGeometry(cmdSendOnce->geometry());
  cmdSendContinuous->setGeometry(twipRect(8760, kButtonsTop, 1800, 450));
  cmdStopContinuous->setGeometry(cmdSendContinuous->geometry());
  cmdCancelSingle->hide();
  cmdStopContinuous->hide();
  cmdSendOnce->setDefault(true);
  connect(cmdSendOnce, &QPushButton::clicked, this, [this] { cmdSendOnce_Click(); });
  // The event filter turns Enter on Send Once into a send.
  cmdSendOnce->installEventFilter(this);
  connect(cmdCancelSingle, &QPushButton::clicked, this, [this] { cmdCancelSingle_Click(); });
  connect(cmdStopContinuous, &QPushButton::clicked, this, [this] { cmdStopContinuous_Click(); });
  connect(cmdSendContinuous, &QPushButton::clicked, this, [this] { cmdSendContinuous_Click(); });

  lblConfigNag = new QLabel("(Not Configured)", central);
  lblConfigNag->setGeometry(twipRect(120, kButtonsTop + 60, 2400, 315));
  lblConfigNag->setStyleSheet("color: #c00000;");
}

// ---------------------------------------------------------------- start-up

void frmMain::Form_Load() {
  // One row per bit index 0 to SPIWordLength, two columns.
  g_.QuickCommandArray.recreate(g_.SPIWordLength + 1, 2);
  g_.ActiveMainTab = 1;
  g_.LogPinsTabIndex = 1;
  g_.LogPinsNowTabIndex = 1;
  g_.HexMode = 0;
  g_.USBFailed = false;
  showBitColumns(g_.SPIWordLength);
  app_.configDialog->touch();
  // The configuration dialog is consulted before AdjustSPILabels clears the bits and lays out the
  // page for the length in force.
  app_.configDialog->checkUsbAndRunClick();
  lblConfigNag->hide();
  AdjustSPILabels();
  g_.StrandPanelOpen = 0;
  g_.CorvinCPanelOpen = 0;
  g_.PelmarCPanelOpen = 0;
  // Strips every tab after the second, counting down so each check sees the count left by the one
  // before. With six tabs, passes 6, 5, 4 and 3 each remove the last tab and leave two.
  for (int tab = 7; tab >= 3; --tab)
    if (TabStripMain->count() == tab) TabStripMain->removeTab(tab - 1);
}

void frmMain::closeEvent(QCloseEvent* event) {
  // The close box goes straight to the unload, which ends the program.
  event->accept();
  if (app_.mainForm.ifLoaded() == this) app_.mainForm.unload();
}

void frmMain::changeEvent(QEvent* event) {
  // Back from a panel or a device tab that changed the length in force, the
  // single-word tab shows the word that will be sent.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) followLengthInForce();
  QMainWindow::changeEvent(event);
}

void frmMain::SetSpiWordLength(Integer& length) {
  g_.SPIWordLength = length;
  // The length and WordToSend's size are changed together, so the engine never sees a word of
  // another length.
  g_.resizeWordToSend(length);
}

// ---------------------------------------------------------------- adapter

void frmMain::Start_USB() {
  ConfigDialogLink& dialog = *app_.configDialog;
  switch (app_.adapter.open()) {
    case AdapterLink::OpenResult::NoAdapter:
      dialog.uncheckAndDisableUsb();
      // With no adapter the dialog switches to the parallel layout only when a parallel port was
      // found; a failed open switches it in any case.
      if (g_.ParallelPortFound) dialog.applyLayout(DialogLayout::Parallel);
      return;
    case AdapterLink::OpenResult::OpenFailed:
      dialog.uncheckAndDisableUsb();
      dialog.applyLayout(DialogLayout::Parallel);
      return;
    case AdapterLink::OpenResult::Opened:
      Command1->setVisible(true);
      Command1->setEnabled(true);
      // Command1 is shown and enabled only while its handler runs directly, then disabled again.
      Command1_Click();
      Command1->setEnabled(false);
      dialog.applyLayout(DialogLayout::Usb);
      return;
  }
}

void frmMain::Command1_Click() {
  // The reader is set up before the writer.
  app_.adapter.setUpReader();
  Command1->setEnabled(false);
  Command1->setVisible(false);
  app_.adapter.setUpWriter();
}

bool frmMain::SendSPI() { return app_.engine.SendSPI(); }

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  // Enter: on Send Once it sends, as in the hex entry; in Commands Available
  // it adds the line, in Commands To Send it removes it, in the batch
  // drop-down it sends the batch shown.
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == cmdSendOnce) {
        cmdSendOnce_Click();
        // Returning true consumes the key, so the focused widget gets no Enter of its own.
        return true;
      }
      if (watched == lstCommandsAvailable) {
        cmdAddMult_Click();
        return true;
      }
      if (watched == lstCommandsToSend) {
        cmdRemoveMult_Click();
        return true;
      }
      if (watched == cmbBatches) {
        cmbBatches_KeyPress(13);
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Without a parallel port this returns false and touches nothing.
bool frmMain::ToggleDataPort() { return app_.platform.port && quillet::ToggleDataPort(g_, *app_.platform.port); }

bool frmMain::ToggleControlPort() { return app_.platform.port && quillet::ToggleControlPort(g_, *app_.platform.port); }

// ---------------------------------------------------------------- single-word tab

void frmMain::showBitColumns(int length) {
  // shownColumns_ is clamped to 0 to kBitColumns. The loop compares with the raw length, so a
  // negative length hides every column and an overlong one shows them all.
  shownColumns_ = std::clamp(length, 0, kBitColumns);
  for (int i = 0; i < kBitColumns; ++i) {
    const bool shown = i < length;
    cmdSI_single[i]->setVisible(shown);
    lblSO_single[i]->setVisible(shown);
    lblInBitsSingle[i]->setVisible(shown);
    lblOutBitsSingle[i]->setVisible(shown);
  }
}

void frmMain::followLengthInForce() {
  const int length = std::max<int>(g_.SPIWordLength, 0);
  // SingleWordBits keeps one element per index 0 to length; resizing keeps existing bits and adds
  // zeros.
  if (static_cast<int>(g_.SingleWordBits.size()) != length + 1) g_.SingleWordBits.resize(length + 1, 0);
  if (shownColumns_ != std::min(length, kBitColumns)) {
    showBitColumns(length);
    // Only the bit layout moves its titles with the length, so hex mode needs no re-layout here.
    if (shownHexMode_ == 0) layoutEntryMode();
  }
  showBitCaptions();
}

void frmMain::showBitCaptions() {
  // Captions are rewritten from SingleWordBits, so buttons show the word that will be sent.
  for (int i = 0; i < shownColumns_; ++i) cmdSI_single[i]->setText(Globals::bitAt(g_.SingleWordBits, i) ? "1" : "0");
}

void frmMain::cmdSI_single_Click(int index) {
  // Syncing first means a column that the length in force has dropped is known to be out of the
  // word.
  followLengthInForce();
  QPushButton* button = cmdSI_single.at(index);
  // A column the length in force no longer has is out of the word.
  const bool inWord = index < g_.SPIWordLength;
  if (button->text() == "0") {
    if (inWord) {
      button->setText("1");
      g_.SingleWordBits[index] = 1;
    }
  } else if (button->text() == "1") {
    if (inWord) {
      button->setText("0");
      g_.SingleWordBits[index] = 0;
    }
  } else {
    // Only a caption that is neither "0" nor "1" reaches this message.
    app_.platform.dialogs->message("No Initial Value Set");
  }
  // Any edit of the word clears the quick-command selection.
  cmbMasterQCList->setCurrentIndex(-1);
  // Focus moves to Send Once only while it is enabled and shown, so Enter then sends.
  if (!cmdSendOnce->testAttribute(Qt::WA_Disabled) && !cmdSendOnce->isHidden()) cmdSendOnce->setFocus();
}

void frmMain::cmdAll0Single_Click() { setAllBits(0); }

void frmMain::cmdAll1Single_Click() { setAllBits(1); }

void frmMain::setAllBits(Integer bit) {
  followLengthInForce();
  const int length = g_.SPIWordLength;
  if (g_.HexMode == 1) {
    // All ones is the exact all-ones value of the word: a short top digit
    // is 1, 3 or 7, so the next send is not refused as too long.
    QString text((length + 3) / 4, bit ? 'F' : '0');
    // For example, 10 bits give three digits with top digit 3 ("3FF"), 13 bits give "1FFF", and 8
    // bits stay "FF".
    if (bit && length % 4 != 0 && !text.isEmpty()) text[0] = QChar("137"[length % 4 - 1]);
    txtHexWordToSend->setText(text);
  } else {
    for (int i = std::min(length, kBitColumns) - 1; i >= 0; --i) {
      cmdSI_single[i]->setText(bit ? "1" : "0");
      g_.SingleWordBits[i] = bit;
    }
  }
  cmbMasterQCList->setCurrentIndex(-1);
}

void frmMain::cmdSendOnce_Click() {
  const int tab = g_.ActiveMainTab;
  // The empty-batch check comes before the tab test, so only the batch page reports it.
  if (tab == 2 && lstCommandsToSend->count() == 0) {
    app_.platform.dialogs->message("Nothing to send.");
    return;
  }
  // On a device tab Send Once does nothing.
  if (tab != 1 && tab != 2) return;
  cmdSendContinuous->setEnabled(false);
  cmdSendOnce->hide();
  cmdCancelSingle->show();
  // The list may wait and let the program end meanwhile.
  const QPointer<frmMain> self(this);
  if (tab == 1)
    DoSPISingle();
  else
    DoSPIMultiple();
  if (!self) return;
  cmdSendContinuous->setEnabled(true);
  cmdSendOnce->show();
  cmdCancelSingle->hide();
}

void frmMain::cmdCancelSingle_Click() {
  cmdSendContinuous->setEnabled(true);
  cmdSendOnce->show();
  cmdCancelSingle->hide();
}

void frmMain::AdjustSPILabels() {
  followLengthInForce();
  for (int i = 0; i < shownColumns_; ++i) {
    // Clears both the bit that will be sent and the shown reply for every visible column.
    g_.SingleWordBits[i] = 0;
    cmdSI_single[i]->setText("0");
    lblSO_single[i]->setText("0");
  }
  cmbMasterQCList->setCurrentIndex(-1);
  layoutEntryMode();
}

void frmMain::relayoutKeepingWord() {
  followLengthInForce();
  const int length = g_.SPIWordLength;
  if (g_.HexMode == 1 && shownHexMode_ == 0) {
    // Going into hex mode writes the current bits as hex. Going back parses the text and keeps the
    // old bits if it is refused.
    txtHexWordToSend->setText(QString::fromStdString(hexWordText(g_.SingleWordBits, length)));
  } else if (g_.HexMode == 0 && shownHexMode_ == 1) {
    const HexWordEntry entry = readHexWord(txtHexWordToSend->text().toStdString(), length);
    if (!entry.refusal) std::copy(entry.bits.begin(), entry.bits.end(), g_.SingleWordBits.begin());
    showBitCaptions();
  }
  layoutEntryMode();
}

void frmMain::layoutEntryMode() {
  const bool hex = g_.HexMode == 1;
  shownHexMode_ = hex ? 1 : 0;
  for (QWidget* w : std::initializer_list<QWidget*>{lblHexDI, lblHexDO, txtHexWordToSend, lblHexWordReceived})
    w->setVisible(hex);
  frameSPIinSingle->setVisible(!hex);
  frameSPIoutSingle->setVisible(!hex);
  if (hex) return;
  const int length = g_.SPIWordLength;
  const bool titles = length <= 32;
  // The titles move right as the word shrinks: 20 bits put them at 2160 twips and 8 bits at 6240.
  // Above 32 bits they are hidden.
  const int left = length >= 25 ? 120 : length >= 17 ? 2160 : length >= 9 ? 4200 : 6240;
  for (QLabel* title : {lblSItitle, lblSOtitle}) {
    title->setVisible(titles);
    title->move(twips(titles ? left : 0), title->y());
  }
}

void frmMain::refuse(const std::string& message) {
  app_.platform.dialogs->message(message);
  // Every refusal also ends continuous sending.
  cmdStopContinuous_Click();
}

bool frmMain::logIsFull() const {
  // The log counts as full as soon as either page's list reaches LogCapacity.
  return lstSessionLogSingle->count() >= g_.LogCapacity || lstSessionLogMult->count() >= g_.LogCapacity;
}

// Continuous sending is taken as running while its start button is hidden and Stop shows in its
// place.
bool frmMain::continuousRunning() const { return cmdSendContinuous->isHidden(); }

bool frmMain::parseHexEntry() {
  const int length = g_.SPIWordLength;
  const HexWordEntry entry = readHexWord(txtHexWordToSend->text().toStdString(), length);
  if (entry.refusal) {
    switch (*entry.refusal) {
      case HexWordRefusal::Empty: refuse("Nothing to send!"); break;
      case HexWordRefusal::NotHex: refuse(kNotHexMessage); break;
      case HexWordRefusal::TooLong: refuse(kWordTooLongMessage); break;
    }
    return false;
  }
  // The entry is rewritten to its padded form only when that form differs from the typed text.
  if (entry.padded != txtHexWordToSend->text().toStdString())
    txtHexWordToSend->setText(QString::fromStdString(entry.padded));
  // The parsed bits fill SingleWordBits from index 0; followLengthInForce has already sized it to
  // length + 1.
  std::copy(entry.bits.begin(), entry.bits.end(), g_.SingleWordBits.begin());
  return true;
}

void frmMain::DoSPISingle() {
  followLengthInForce();
  const int length = g_.SPIWordLength;
  g_.resizeWordToSend(length);
  // The full-log refusal applies only while logging is on.
  if (g_.EnableLog == g_.FlagOn && logIsFull()) {
    refuse("The Session Log is full.  Please save or clear the log before continuing.\nThe SPI word will not be sent.");
    return;
  }
  // A refused hex entry has already shown its message and stopped continuous sending.
  if (g_.HexMode == 1 && !parseHexEntry()) return;
  // WordToSend keeps exactly the word length in force; bits the composed
  // word does not have are 0.
  for (int i = 0; i < length; ++i) g_.WordToSend[i] = Globals::bitAt(g_.SingleWordBits, i);
  // A failed transfer has shown its message; it is neither shown as
  // received nor logged as sent.
  if (!SendSPI()) return;
  showReceivedWord();
  logTransfer();
}

void frmMain::showReceivedWord() {
  const int length = g_.SPIWordLength;
  if (g_.HexMode == 1) {
    lblHexWordReceived->setText(QString::fromStdString(hexWordText(g_.WordReceived, length)));
    return;
  }
  for (int i = 0; i < std::min(length, kBitColumns); ++i) {
    const Integer v = Globals::bitAt(g_.WordReceived, i);
    // Any received value other than 0 or 1 shows as "x".
    lblSO_single[i]->setText(v == 0 ? "0" : v == 1 ? "1" : "x");
  }
}

LogPolicy frmMain::currentLogPolicy() const {
  // With no configuration dialog, log-forever counts as not selected.
  const bool logForever = app_.configDialog && app_.configDialog->logForeverSelected();
  return logPolicy(g_, continuousRunning(), logForever);
}

void frmMain::logTransfer(bool mayNoteDisabled, bool mayNoteSuspended) {
  const TransferLogging t = transferLogging(currentLogPolicy(), mayNoteDisabled, mayNoteSuspended);
  // A disabled notice goes before the transfer entry and a suspended notice after it.
  if (t.disabledNotice) addLogLines({kLogDisabledLine, kLogBlankLine});
  if (t.entry) UpdateLog();
  if (t.suspendedNotice) addLogLines({kLogSuspendedLine, kLogBlankLine});
}

void frmMain::logStatusLines(const std::vector<std::string>& lines) {
  if (statusLineLogged(currentLogPolicy())) addLogLines(lines);
}

// ---------------------------------------------------------------- send buttons

void frmMain::cmdStopContinuous_Click() {
  // Ends continuous sending only; a single send in progress keeps its
  // Cancel button.
  cmdStopContinuous->hide();
  // Send Once is enabled again, as continuous sending may have left it disabled.
  cmdSendOnce->setEnabled(true);
  cmdSendContinuous->show();
  // The continuous counter starts again from 1.
  g_.ContinuousCount = 1;
}

// ---------------------------------------------------------------- session log

void frmMain::addLogLines(const std::vector<std::string>& lines) {
  // Both pages' logs always receive the same lines.
  lstSessionLogSingle->addLines(lines);
  lstSessionLogMult->addLines(lines);
}

void frmMain::UpdateLog() {
  addLogLines(transferLogLines(g_.WordToSend, g_.WordReceived, g_.SPIWordLength, g_.HexMode == 1));
}

void frmMain::cmdClearLogSingle_Click() {
  cmdStopContinuous_Click();
  lstSessionLogSingle->clear();
  lstSessionLogMult->clear();
}

void frmMain::cmdSaveLogSingle_Click() {
  cmdStopContinuous_Click();
  if (g_.LogFileName.empty()) {
    // The user is asked for a name only when none is set; a cancelled dialog leaves it empty and
    // the save stops with a message.
    if (auto name = app_.platform.dialogs->saveFile(sessionLogFileDialog(""))) g_.LogFileName = *name;
  }
  if (g_.LogFileName.empty()) {
    app_.platform.dialogs->message("No filename selected.  Cannot Save.");
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The single-word list is written; it holds the same lines as the batch list.
  const bool saved = writeSessionLogFile(g_.LogFileName, lstSessionLogSingle->lines());
  // The wait cursor is restored before any failure message shows.
  QApplication::restoreOverrideCursor();
  if (!saved) app_.platform.dialogs->message(sessionLogWriteFailedMessage(g_.LogFileName));
}

void frmMain::itemSaveLogAs_Click() {
  cmdStopContinuous_Click();
  // A cancelled dialog keeps the name and writes nothing.
  const auto name = app_.platform.dialogs->saveFile(sessionLogFileDialog(g_.LogFileName));
  if (!name) return;
  g_.LogFileName = *name;
  // The new name is then saved through the ordinary save.
  cmdSaveLogSingle_Click();
}

// ---------------------------------------------------------------- sub-tabs

void frmMain::TabStripLogPinsNow_Click() {
  // The index is stored from 1: 1 is the Session Log and 2 the Extra Pins.
  g_.LogPinsNowTabIndex = static_cast<Integer>(TabStripLogPinsNow->currentIndex() + 1);
  frameLogPinsNow[1]->setVisible(g_.LogPinsNowTabIndex == 1);
  frameLogPinsNow[2]->setVisible(g_.LogPinsNowTabIndex == 2);
}

void frmMain::TabStripLogPins_Click() {
  g_.LogPinsTabIndex = static_cast<Integer>(TabStripLogPins->currentIndex() + 1);
  frameLogPins[1]->setVisible(g_.LogPinsTabIndex == 1);
  frameLogPins[2]->setVisible(g_.LogPinsTabIndex == 2);
}

}  // namespace quillet
