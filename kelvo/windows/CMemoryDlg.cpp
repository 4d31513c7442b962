/*
 * Runs the memory window over the main window's KelvoData: it reads the device's sections into the
 * read-back buffers and lists them as rows, lets one row be edited through an address box and
 * sixteen byte boxes, fills a range, writes the buffers back with progress, and saves them as a
 * file. It keeps no memory of its own; every row text is rebuilt from the buffers through ListRow
 * and MemoryRowText. Each device action opens a KeyedSession and stops when its check fails. Use
 * run() rather than exec(), so that the first check and read happen before the window shows.
 */
#include "kelvo/windows/CMemoryDlg.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "kelvo/core/TargetMemory.h"
#include "kelvo/formats/HexText.h"
#include "kelvo/formats/MemoryDump.h"
#include "kelvo/windows/Buttons.h"
#include "kelvo/windows/CBlockFillDlg.h"
#include "kelvo/windows/CManagerDlg.h"
#include "kelvo/windows/FileFilters.h"
#include "kelvo/windows/StatusBars.h"
#include "platform/qt/TextRoom.h"
#include "platform/qt/ReplaceFile.h"

namespace kelvo {
namespace {

// The wait cursor for one scope, restored on every path.
struct BusyCursor {
  // Override cursors stack, so the restore in the destructor undoes only this one push, on returns
  // and on exceptions alike.
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

CMemoryDlg::CMemoryDlg(CManagerDlg& main)
    : QDialog(&main),
      main_(main),
      list_(new QListWidget(this)),
      address_(new QLineEdit(this)),
      status_(new CStatusBar1("Status", {120, 160, 0}, this)),
      progress_(new QProgressBar(this)) {
  setWindowTitle("Memory");
  list_->setAccessibleName("Memory");
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // At least three quarters of the width of 80 'W's in the fixed font, and at least 16 text lines
  // high.
  list_->setMinimumWidth(list_->fontMetrics().horizontalAdvance(QString(80, 'W')) * 3 / 4);
  list_->setMinimumHeight(list_->fontMetrics().height() * 16);
  // Selecting a row copies its address and bytes into the boxes below.
  connect(list_, &QListWidget::currentRowChanged, this, [this] { OnSelectRow(); });

  auto* edits = new QGridLayout;
  auto* addressLabel = new QLabel("Address", this);
  addressLabel->setBuddy(address_);
  address_->setMaxLength(4);
  address_->setFixedWidth(56);
  platform::makeRoomForHex(address_, 4);
  address_->setAccessibleName("Address");
  edits->addWidget(addressLabel, 0, 0);
  edits->addWidget(address_, 1, 0);
  for (int i = 0; i < 16; ++i) {
    // Column i is labelled with its offset in hex: i = 10 gives "+A", the byte at that offset in
    // each row.
    const QString column = "+" + QString::number(i, 16).toUpper();
    auto* text = new QLineEdit(this);
    text->setMaxLength(2);
    text->setFixedWidth(30);
    platform::makeRoomForHex(text, 2);
    text->setAccessibleName("Byte " + column);
    edits->addWidget(new QLabel(column, this), 0, i + 1, Qt::AlignHCenter);
    edits->addWidget(text, 1, i + 1);
    bytes_[static_cast<std::size_t>(i)] = text;
  }
  edits->addWidget(AddButton(this, "Modify", [this] { OnModify(); }), 1, 17);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddButton(this, "Done", [this] { accept(); }));
  buttons->addWidget(AddButton(this, "Update", [this] { OnUpdate(); }));
  buttons->addWidget(AddButton(this, "Block Fill...", [this] { OnBlockFill(); }));
  buttons->addWidget(AddButton(this, "Help", nullptr));  // no help to show
  buttons->addWidget(AddButton(this, "Save to File...", [this] { OnSaveToFile(); }));
  buttons->addStretch(1);
  buttons->addWidget(AddButton(this, "Read From Device", [this] { OnReadFromDevice(); }));

  progress_->setAccessibleName("Write-back progress");
  progress_->setRange(0, 100);
  progress_->setTextVisible(false);
  // Over the status bar's second panel.
  status_->placeInPanel(2, progress_);
  status_->namePanel(3, "Write-back percent");
  // The percent panel gets room for each text from PercentText(0) through PercentText(100), so no
  // value is cut off during write-back.
  std::vector<std::string> percents;
  for (unsigned percent = 0; percent <= 100; ++percent) percents.push_back(PercentText(percent));
  status_->makeRoomFor(3, percents);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(edits);
  layout->addLayout(buttons);
  layout->addWidget(status_);
}

QPushButton* CMemoryDlg::button(const QString& caption) const { return FindButton(*this, caption); }

bool CMemoryDlg::OnInitDialog() {
  setProgress(0);
  status_->setPanelText(3, "");
  {
    const KeyedSession session(main_.data(), *main_.platform().dialogs);
    if (!session.passed()) return false;
  }
  OnReadFromDevice();
  return true;
}

int CMemoryDlg::run() { return OnInitDialog() ? exec() : QDialog::Rejected; }

void CMemoryDlg::OnReadFromDevice() {
  KelvoData& data = main_.data();
  const KeyedSession session(data, *main_.platform().dialogs);
  if (!session.passed()) return;
  const BusyCursor cursor;
  ReadSections(data, *main_.platform().dialogs);
  rebuildList();
}

void CMemoryDlg::rebuildList() {
  const KelvoData& data = main_.data();
  list_->clear();
  // The row count comes from the read-back buffers, and each text is built from the data, so the
  // list is only a view of them.
  for (std::size_t i = 0; i < ListRowCount(data.readBack); ++i)
    list_->addItem(QString::fromStdString(MemoryRowText(ListRow(data, i))));
}

void CMemoryDlg::OnSelectRow() {
  const int index = list_->currentRow();
  // currentRow is -1 when the list is empty or has just been cleared; the boxes are left alone
  // then.
  if (index < 0) return;
  const MemoryRow row = ListRow(main_.data(), static_cast<std::size_t>(index));
  address_->setText(QString::fromStdString(AddressHex(row.address)));
  for (std::size_t i = 0; i < bytes_.size(); ++i) bytes_[i]->setText(QString::fromStdString(ByteHex(row.bytes[i])));
}

void CMemoryDlg::OnModify() {
  std::array<std::string, 16> texts;
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = bytes_[i]->text().toStdString();
  const ModifyResult result = ModifyRow(main_.data(), address_->text().toStdString(), texts, *main_.platform().dialogs);
  // When the row is locked, it is shown again from the data, so the boxes drop the edits that were
  // refused.
  if (result.kind == ModifyResult::VectorLocked) OnSelectRow();
  // Only a changed row touches the list, and only its own item, at the index ModifyRow reports.
  if (result.kind != ModifyResult::Changed) return;
  const int index = static_cast<int>(result.listIndex);
  // item() gives null for an index outside the list, and then nothing is updated.
  if (QListWidgetItem* item = list_->item(index))
    item->setText(QString::fromStdString(MemoryRowText(ListRow(main_.data(), result.listIndex))));
}

void CMemoryDlg::OnBlockFill() {
  CBlockFillDlg fill(this);
  // Close leaves the buffers untouched.
  if (fill.exec() != QDialog::Accepted) return;
  platform::Dialogs& dialogs = *main_.platform().dialogs;
  const std::uint32_t start = HexToUInt(fill.startText()->text().toStdString(), dialogs);
  const std::uint32_t end = HexToUInt(fill.endText()->text().toStdString(), dialogs);
  const std::uint8_t value = HexToByte(fill.fillText()->text().toStdString(), dialogs);
  // A fill can change many rows, so the whole list is rebuilt afterwards.
  BlockFill(main_.data(), start, end, value);
  rebuildList();
}

void CMemoryDlg::OnUpdate() {
  KelvoData& data = main_.data();
  platform::Dialogs& dialogs = *main_.platform().dialogs;
  const KeyedSession session(data, dialogs);
  if (!session.passed()) return;
  const BusyCursor cursor;
  // The bar starts at 0, the callback reports the steps in between, and 100 is set at the end
  // whatever value came last.
  setProgress(0);
  WriteBackMemory(data, dialogs, [this](unsigned percent) { setProgress(percent); });
  setProgress(100);
}

void CMemoryDlg::setProgress(unsigned percent) {
  progress_->setValue(static_cast<int>(percent));
  progress_->repaint();
  status_->setPanelText(3, QString::fromStdString(PercentText(percent)));
}

void CMemoryDlg::OnSaveToFile() {
  platform::Dialogs& dialogs = *main_.platform().dialogs;
  platform::FileDialogRequest request = FileFilter(kSRecordFilter);
  // A name typed without an extension gets .S19.
  request.defaultExt = "S19";
  const auto path = dialogs.saveFile(request);
  if (!path) return;
  // The old file is replaced only by a whole new one.
  if (!platform::replaceFile(*path, MemoryFileText(main_.data())))
    dialogs.messageBox("Can not open file to save \n", "", platform::MsgButtons::OK, platform::MsgIcon::None);
}

}  // namespace kelvo
