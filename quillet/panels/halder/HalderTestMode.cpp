/*
 * Builds the Halder test-mode window and carries out its buttons and cell clicks. The constructor
 * lays out two fixed-word buttons beside one framed row for each entry of TestModeRows. Each row
 * holds Read, an optional Write and a BitCellRow, and every control is kept by name in buttons_ or
 * cellRows_. Each handler looks up its row by register address, builds a 32-bit word and passes it
 * to send, which splits the word into command, address and data for SendHalderTransfer. A
 * successful Read paints the row's cells from the global received word. Write sends whatever the
 * cells hold, so the cells are the only copy of a register's value.
 */
#include "quillet/panels/halder/HalderTestMode.h"

#include <QGridLayout>
#include <algorithm>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

#include "platform/qt/ScrolledPage.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/panels/common/BitCellRow.h"
#include "quillet/panels/common/FormActivation.h"
#include "quillet/panels/halder/HalderTestRegisters.h"
#include "quillet/panels/halder/HalderTransfer.h"

namespace quillet {

using halder::TestModeRow;

HalderTestMode::HalderTestMode(QuilletApp& app, std::function<void()> updateSpiWordSent)
    : app_(app), updateSpiWordSent_(std::move(updateSpiWordSent)) {
  setWindowTitle("Halder Test Mode");
  setAccessibleName("Halder Test Mode");

  auto* page = new QWidget;
  auto* pageLayout = new QVBoxLayout(page);
  auto* registers = new QGroupBox("Test Mode Registers", page);
  auto* grid = new QGridLayout(registers);
  // The two fixed words stand left of the rows, level with the Passcode and
  // TM0 rows.
  QPushButton* passcode =
      addButton("Btn_Send_Passcode", "Send Passcode", "Send Passcode", [this] { Btn_Send_Passcode_Click(); });
  QPushButton* oscillator = addButton("Btn_7MHz_Always_On", "7MHz Oscillator Always On", "7MHz Oscillator Always On",
                                      [this] { Btn_7MHz_Always_On_Click(); });
  // Some room around the longer caption.
  oscillator->setMinimumWidth(oscillator->sizeHint().width() + 2 * fontMetrics().averageCharWidth());
  grid->addWidget(passcode, 0, 0, Qt::AlignVCenter);
  grid->addWidget(oscillator, 1, 0, Qt::AlignVCenter);
  // Every row's buttons as wide as the widest, so that the cells line up.
  rowButtonWidth_ = std::max(QPushButton("Read").sizeHint().width(), QPushButton("Write").sizeHint().width());
  int line = 0;
  // Rows fill column 1 from the top in table order, so the first two rows sit level with the two
  // fixed words in column 0. The stretch on column 2 takes up the spare width.
  for (const TestModeRow& row : halder::TestModeRows()) grid->addWidget(buildRow(row), line++, 1);
  grid->setColumnStretch(2, 1);
  pageLayout->addWidget(registers);
  pageLayout->addStretch();
  platform::setScrolledPage(this, page);

  // Owned by the window; its deactivation restores nothing.
  new FormActivation(
      this, [this] { Form_Activate(); }, nullptr);
}

HalderTestMode::~HalderTestMode() = default;

QWidget* HalderTestMode::buildRow(const TestModeRow& row) {
  const int address = row.address;
  const QString frameCaption = QString::fromStdString(row.frame);
  auto* frame = new QGroupBox(frameCaption);
  // Inside the registers' frame it would be read by that one's title.
  frame->setAccessibleName(frameCaption);
  auto* layout = new QHBoxLayout(frame);
  QPushButton* read =
      addButton("Btn_Read_" + row.stem, "Read", "Read - " + frameCaption, [this, address] { RowRead(address); });
  read->setFixedWidth(rowButtonWidth_);
  layout->addWidget(read);
  if (row.writable) {
    QPushButton* write =
        addButton("Btn_Write_" + row.stem, "Write", "Write - " + frameCaption, [this, address] { RowWrite(address); });
    write->setFixedWidth(rowButtonWidth_);
    layout->addWidget(write);
  } else {
    // A read-only row reserves the width of a Write button plus one spacing, so its cells start
    // where a writable row's cells do.
    layout->addSpacing(rowButtonWidth_ + layout->spacing());
  }
  auto* cells = new BitCellRow(row.captions, frame);
  cells->setObjectName(QString::fromStdString(row.name));
  cells->setAccessibleName(frameCaption);
  cells->setClickable(row.writable);
  // The click is routed by address, and CellClick checks the row again, so a read-only row ignores
  // it.
  connect(cells, &BitCellRow::cellClicked, this, [this, address](int i) { CellClick(address, i); });
  cellRows_[row.name] = cells;
  layout->addWidget(cells);
  layout->addStretch();
  return frame;
}

QPushButton* HalderTestMode::addButton(const std::string& name, const QString& caption, const QString& accessibleName,
                                       const std::function<void()>& click) {
  auto* b = new QPushButton(caption);
  b->setObjectName(QString::fromStdString(name));
  b->setAccessibleName(accessibleName);
  connect(b, &QPushButton::clicked, this, [click] { click(); });
  buttons_[name] = b;
  return b;
}

// ---------------------------------------------------------------- lifecycle

void HalderTestMode::Form_Load() { SetHalderDeviceParameters(app_); }
void HalderTestMode::Form_Activate() { SetHalderDeviceParameters(app_); }

// ---------------------------------------------------------------- handlers

bool HalderTestMode::send(std::uint32_t word) {
  return SendHalderTransfer(
      app_,
      [word](std::vector<Integer>& w) {
        // The top two bits are the command, the next six bits the address, and the word masked by
        // kDataMask the data. For example, 0x81000005 gives command 2 and address 1.
        halder::BuildWord(w, static_cast<halder::Command>(word >> 30), static_cast<int>(word >> 24) & 0x3F,
                          word & halder::kDataMask);
      },
      updateSpiWordSent_);
}

void HalderTestMode::Btn_Send_Passcode_Click() {
  const platform::Settings* settings = app_.platform.settings;
  // If there is no settings store, or the stored code is not exactly six hex digits, the user gets
  // the not-configured message and nothing is sent.
  const auto code = settings ? halder::TestModeCode(settings->value(halder::kSettingTestModeCode)) : std::nullopt;
  if (!code) return app_.platform.dialogs->message(halder::kCodeNotConfiguredMessage);
  send(halder::PasscodeWord(*code));
}

void HalderTestMode::Btn_7MHz_Always_On_Click() { send(halder::kOscillatorAlwaysOnWord); }

void HalderTestMode::RowRead(int address) {
  const TestModeRow& row = halder::TestModeRowOf(address);
  // A failed transfer leaves the cells as they were. Otherwise the cells are painted from the
  // reply held in the globals, up to the row's cell count.
  if (!send(row.readWord())) return;
  const std::vector<Integer>& reply = app_.g.WordReceived;
  cells(row.name)->change([&](CellRow& c) { c.paintFrom(reply, row.count()); });
}

void HalderTestMode::RowWrite(int address) {
  const TestModeRow& row = halder::TestModeRowOf(address);
  // Nothing is read back afterwards, so the cells keep the value that was sent.
  send(row.writeWord(cells(row.name)->cells().value()));
}

void HalderTestMode::CellClick(int address, int index) {
  const TestModeRow& row = halder::TestModeRowOf(address);
  // The writable flag is checked here as well as through setClickable, so a direct call on a
  // read-only row changes nothing.
  if (row.writable) cells(row.name)->change([index](CellRow& c) { c.toggle(index); });
}

}  // namespace quillet
