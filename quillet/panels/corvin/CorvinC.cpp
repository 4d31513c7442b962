/*
 * Implements the CorvinC panel window. Every handler runs through handle(), so a deferred deletion
 * waits until the handler returns. Load and each activation write this panel's SPI word format
 * into the shared globals g_; unload restores the configured word. Register writes and reads go
 * through exchange(), then mirror the received word into bit-cell rows. The scroll bars pan the
 * tab control and the foot frames in the window's design units.
 */
#include "quillet/panels/corvin/CorvinC.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include "quillet/core/NumberText.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/core/Twips.h"
#include "quillet/panels/common/FormActivation.h"
#include "quillet/panels/common/HeldDeletion.h"
#include "quillet/panels/corvin/CorvinText.h"

namespace quillet {

namespace {

constexpr const char* kUnloadQuestion = "Save the sequence before exit?";
constexpr const char* kUnloadTitle = "Quit CorvinC - CorvinB - CorvinA Interface";
// Index of the sequence tab in tab_CorvinC[0]; the unload question is asked only while it is
// showing.
constexpr int kSequenceTab = 1;

// The window's coordinate scale: one unit is this many twips on each axis;
// at 96 dots per inch a pixel is 15 twips.
constexpr double kTwipsPerUnitX = 0.46890413761138916;
constexpr double kTwipsPerUnitY = 0.9635880589485168;
// Converts design units to pixels with rounding; 1000 units give lround(468.9 / 15) = 31 pixels
// across and lround(963.6 / 15) = 64 pixels down.
int unitsToPixelsX(double units) { return static_cast<int>(std::lround(units * kTwipsPerUnitX / 15.0)); }
int unitsToPixelsY(double units) { return static_cast<int>(std::lround(units * kTwipsPerUnitY / 15.0)); }

}  // namespace

// heldDeletion_ exists before buildFrame connects any handler. Activation runs Form_Activate
// through handle; deactivation runs nothing.
CorvinC::CorvinC(QuilletApp& app) : app_(app), g_(app.g), heldDeletion_(new HeldDeletion(this)) {
  buildFrame();
  activation_ = std::make_unique<FormActivation>(
      this, [this] { handle([this] { Form_Activate(); }); }, nullptr);
}

CorvinC::~CorvinC() = default;

// ---------------------------------------------------------------- handlers

void CorvinC::handle(const std::function<void()>& handler) { heldDeletion_->run(handler); }

void CorvinC::onClick(QPushButton* b, std::function<void()> handler) {
  // Each click runs inside HeldDeletion::run, so a deleteLater issued while the handler waits in a
  // box is carried out only after it returns.
  connect(b, &QPushButton::clicked, this, [this, handler = std::move(handler)] { handle(handler); });
}

QPushButton* CorvinC::button(const QString& caption, QWidget* parent, std::function<void()> handler) {
  auto* b = new QPushButton(caption, parent);
  onClick(b, std::move(handler));
  return b;
}

// ---------------------------------------------------------------- lifecycle

void CorvinC::Form_Load() {
  RAM->change([](CellRow& cells) { cells.clear(); });
  HexEntryLength = 0;
  ParityBit = 0;
  ReadBit = 1;
  PickLoopStart = true;
  StopLoop = false;
  Condition1Passed = false;
  Condition2Passed = false;
  SeqRowsEnabled = true;
  Enter_Word_Mode();
  // Only the marker file's existence counts; a folder of that name does not.
  const bool marker = app_.FileExists(kCorvinMarkerFile);
  // Only the marker file's existence shows these three widgets.
  for (QWidget* w :
       {static_cast<QWidget*>(vb_otp[0]), static_cast<QWidget*>(opt_vb[0]), static_cast<QWidget*>(opt_vb[1])})
    w->setVisible(marker);
  showTestModeEntry();
}

void CorvinC::Form_Activate() {
  Enter_Word_Mode();
  showTestModeEntry();
}

void CorvinC::Enter_Word_Mode() {
  // The word buffer is resized to the new length before the SPI type changes. The config dialog's
  // tab is synced only when that dialog exists.
  g_.CorvinCPanelOpen = 1;
  g_.SPIWordLength = corvin::kWordFormat.length;
  g_.resizeWordToSend(g_.SPIWordLength);
  g_.SPIType = corvin::kWordFormat.spiType;
  if (app_.configDialog) app_.configDialog->selectSpiTypeTab(g_.SPIType);
}

void CorvinC::Form_Unload(int&) {
  if (tab_CorvinC.at(0)->currentIndex() == kSequenceTab) {
    const auto answer = app_.platform.dialogs->messageBox(kUnloadQuestion, kUnloadTitle, platform::MsgButtons::YesNo,
                                                          platform::MsgIcon::None);
    if (answer == platform::MsgAnswer::Yes) {
      // After a Yes, sequence rows and the watchdog are left as they are.
      Cm_SAVE_Seq_Click();  // the adapter's watchdog refresh keeps running
    } else {
      SeqRowsEnabled = false;  // a running sequence steps over its remaining rows
      // Only the No branch disables the remaining rows and calls the watchdog with 2.
      watchdog_Click(2);
    }
  }
  // A sequence run under way ends with the unload, and the automatic read
  // stops: nothing of the window runs on while it waits to be destroyed.
  unloaded_ = true;
  timer_auto->stop();
  g_.CorvinCPanelOpen = 0;
  // Restores the shared configured word after the panel-open flag is cleared, undoing
  // Enter_Word_Mode.
  g_.restoreConfiguredWord();
}

void CorvinC::closeEvent(QCloseEvent* event) {
  event->accept();
  if (onClose) onClose();
}

// ---------------------------------------------------------------- panning

void CorvinC::HScroll1_Change() {
  // The tab control moves left by the scroll value, and the version frames keep their design
  // offsets from it. With h = 1000, the tab goes to x = -31 and vb_otp[0] to x = -23.
  const double h = HScroll1->value();
  tab_CorvinC.at(0)->move(unitsToPixelsX(-h), tab_CorvinC.at(0)->y());
  vb_otp.at(0)->move(unitsToPixelsX(255.916 - h), vb_otp.at(0)->y());
  vb_otp.at(1)->move(unitsToPixelsX(12795.79 - h), vb_otp.at(1)->y());
}

void CorvinC::VScroll1_Change() {
  const double v = VScroll1->value();
  tab_CorvinC.at(0)->move(tab_CorvinC.at(0)->x(), unitsToPixelsY(-v));
  // From now on, the foot frames follow the vertical scroll instead of their design position.
  footFramesPanned_ = true;
  placeFootFrames();
}

void CorvinC::placeFootFrames() {
  // Where the design puts them, moved with the tab control's foot where the
  // window is taller or shorter than the design.
  if (!footFramesPanned_) {
    // Before any vertical scroll, only frame 0 is placed.
    vb_otp.at(0)->move(vb_otp.at(0)->x(), twips(kVersionFrameTop) + footShift());
    return;
  }
  // At v = 0 this is lround(10336.37 * 0.9636 / 15) = 664 plus footShift(), and both frames share
  // it.
  const int top = unitsToPixelsY(10336.37 - VScroll1->value()) + footShift();
  for (int i : {0, 1}) vb_otp.at(i)->move(vb_otp.at(i)->x(), top);
}

// ---------------------------------------------------------------- words

bool CorvinC::exchange(int command, int data) {
  // Succeeds or fails with the engine's SendSPI; the caller decides whether to mirror the reply.
  return corvin::exchangeWord(
      g_, [this] { return app_.engine.SendSPI(); }, command, data);
}

void CorvinC::Send_SPI() {
  // The result is ignored; the reply is read from WordReceived either way.
  exchange(Cmd_Byte, Data_Byte);
  // A failed transfer leaves WordReceived all 0, so both bytes read 0.
  const corvin::Reply reply = corvin::replyOf(g_.WordReceived);
  Reply_Low = reply.low;
  Reply_High = reply.high;
}

void CorvinC::Send_Read_Low(int command) {
  // The reply is mirrored only after a successful transfer.
  if (exchange(command, corvin::kReadLow)) Update_Miso_Read();
}

void CorvinC::Send_Read_High(int command) {
  if (exchange(command, corvin::kReadHigh)) Update_Miso_Read();
}

void CorvinC::Update_Miso_Write() {
  Reg_W->change([this](CellRow& row) { row.paintFrom(g_.WordReceived, 16); });
}

void CorvinC::Update_Miso_Read() {
  // Bits 0-7 of a read reply are the register's content, not flags.
  Reg_W->change([this](CellRow& row) {
    // Only cells 8 to 15 change, leaving the row's low cells as they were.
    for (int k = 8; k < 16; ++k) row.setBit(k, Globals::bitAt(g_.WordReceived, k) == 1);
  });
}

std::uint8_t CorvinC::writeCommandFor(int address, std::uint8_t data) {
  // ParityBit is updated only with parity on; otherwise it keeps its last value.
  if (ParityOn) ParityBit = corvin::parityBitFor(data);
  return corvin::writeCommand(address, corvin::writeParityBit(ParityOn, data));
}

int CorvinC::HEXA_check(int keyAscii) {
  const corvin::KeyCheck k = corvin::checkKey(corvin::KeyFilter::Hexa, keyAscii);
  // A refused key beeps and shows the bad-hex message. The caller still gets whatever key checkKey
  // returned.
  if (k.refused) {
    app_.platform.dialogs->beep();
    app_.platform.dialogs->message(corvin::kBadHexMessage);
  }
  return k.key;
}

// ---------------------------------------------------------------- register groups

void CorvinC::setCell(BitCellRow* row, int i, bool on) {
  row->change([&](CellRow& cells) { cells.setBit(i, on); });
}

void CorvinC::toggleCell(BitCellRow* row, int i) {
  row->change([&](CellRow& cells) { cells.toggle(i); });
}

int CorvinC::cellCode(const BitCellRow* row, int low, int high) {
  // Two cells give a code from 0 to 3: the low cell counts 1 and the high cell 2, so both set
  // gives 3.
  return (row->isSet(low) ? 1 : 0) + (row->isSet(high) ? 2 : 0);
}

void CorvinC::select(std::map<int, QRadioButton*>& options, int index) { options.at(index)->setChecked(true); }

void CorvinC::setBox(std::map<int, QCheckBox*>& boxes, int index, bool ticked) { boxes.at(index)->setChecked(ticked); }

void CorvinC::writeRegister(int address, const BitCellRow* row, const std::string& name) {
  // Only the low 8 bits go out; a row value of 0x1A5 sends 0xA5.
  const auto data = static_cast<std::uint8_t>(row->cells().value());
  const std::uint8_t command = writeCommandFor(address, data);
  // An empty name records nothing.
  if (!name.empty()) record(name, hexText(data));  // before the transfer: a failed one keeps its line
  if (exchange(command, data)) Update_Miso_Write();
}

bool CorvinC::readRegister(const corvin::Read& read, BitCellRow* row, std::uint32_t one, int firstCell) {
  // On success, reply bits 0 to 7 colour cells firstCell to firstCell+7: `one` for a set bit,
  // SystemWindow for a clear one. The read is recorded whether or not it succeeded.
  const bool done = exchange(corvin::commandOf(read), corvin::dataOf(read));
  if (done) {
    Update_Miso_Read();
    row->change([&](CellRow& cells) {
      for (int k = 0; k < 8; ++k)
        cells.setColour(firstCell + k, Globals::bitAt(g_.WordReceived, k) == 1 ? one : colour::SystemWindow);
    });
  }
  record(corvin::nameOf(read), corvin::valueOf(read));
  return done;
}

void CorvinC::optionClick(BitCellRow* row, corvin::OptionFields fields, int index) {
  const corvin::OptionField* field = corvin::fieldOfOption(fields, index);
  // An option index outside every field changes nothing.
  if (!field) return;
  const auto value = static_cast<std::uint8_t>(row->cells().value());
  row->change([&](CellRow& cells) { cells.setValue(corvin::withOption(value, *field, index)); });
}

void CorvinC::selectHeld(std::map<int, QRadioButton*>& options, const BitCellRow* row, corvin::OptionFields fields,
                         int cell) {
  // A cell outside every field selects nothing.
  if (const corvin::OptionField* field = corvin::fieldOfCell(fields, cell))
    select(options, corvin::optionHeld(*field, static_cast<std::uint8_t>(row->cells().value())));
}

void CorvinC::appendWriteRow(const std::string& name, const BitCellRow* row) {
  appendRow(name, hexText(row->cells().value()));
}

// ---------------------------------------------------------------- options

void CorvinC::opt_vb_Click(int index) {
  // Device-variant options are handled first. After them only indexes 0 and 1, the adapter
  // versions, act; any other index does nothing.
  if (const auto device = corvin::variantOfOption(index)) return applyVariant(*device);
  if (index != 0 && index != 1) return;
  // The adapter version: the sequence tab's stop conditions, trigger row
  // and adapter-watchdog frames exist only on the adapter for CorvinC.
  const bool forCorvinC = index == 1;
  frame_Condition.at(0)->setVisible(forCorvinC);
  wd_aff.at(4)->setVisible(forCorvinC);
  Val_loop.at(3)->setVisible(forCorvinC);
  wd_refresh.at(1)->setVisible(forCorvinC);
  wd_refresh.at(0)->setVisible(forCorvinC);
  // frame_Condition[1] is only hidden here and never shown.
  if (!forCorvinC) frame_Condition.at(1)->setVisible(false);
}

}  // namespace quillet
