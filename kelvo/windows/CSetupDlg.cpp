/*
 * Edits the main window's security key in eight two-digit hex boxes. OnInitDialog shows the stored
 * key, if there is one. Blank Key and Load Key change only the boxes; only OK writes
 * KelvoData::securityKey, clearing it when all the boxes are empty or storing all eight parsed
 * bytes.
 */
#include "kelvo/windows/CSetupDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "kelvo/formats/HexText.h"
#include "kelvo/windows/CManagerDlg.h"
#include "kelvo/windows/FileFilters.h"
#include "platform/qt/TextRoom.h"

namespace kelvo {
namespace {

// Names the box of byte `index` (0-7) as its accessible name does.
std::string emptyKeyByteMessage(std::ptrdiff_t index) {
  // index counts from 0 and the message from 1: index 2 names byte 3.
  return "Security Key byte " + std::to_string(index + 1) + " is empty!";
}

}  // namespace

CSetupDlg::CSetupDlg(CManagerDlg& main) : QDialog(&main), main_(main) {
  setWindowTitle("Setup");
  auto* label = new QLabel("Security Key:", this);
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    auto* text = new QLineEdit(this);
    text->setMaxLength(2);
    text->setFixedWidth(34);
    platform::makeRoomForHex(text, 2);
    text->setAccessibleName(QStringLiteral("Security Key byte %1").arg(i + 1));
    row->addWidget(text);
    texts_[i] = text;
  }
  label->setBuddy(texts_[0]);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* blank = buttons->addButton("Blank Key", QDialogButtonBox::ActionRole);
  QPushButton* load = buttons->addButton("Load Key...", QDialogButtonBox::ActionRole);
  // Not auto-default, so pressing Enter in a key box does not press these buttons.
  for (QPushButton* b : {blank, load}) b->setAutoDefault(false);
  connect(blank, &QPushButton::clicked, this, [this] { OnBlankKey(); });
  connect(load, &QPushButton::clicked, this, [this] { OnLoadKey(); });
  // OK goes through OnOK, which decides whether the window closes.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
}

void CSetupDlg::showKey(const SecurityKey& key) {
  for (std::size_t i = 0; i < texts_.size(); ++i) texts_[i]->setText(QString::fromStdString(ByteHex(key[i])));
}

void CSetupDlg::OnInitDialog() {
  // With no key stored, the boxes stay empty.
  if (const auto& key = main_.data().securityKey) showKey(*key);
}

// All eight boxes show FF; nothing is stored until OK.
void CSetupDlg::OnBlankKey() { showKey({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}); }

void CSetupDlg::OnLoadKey() {
  platform::Dialogs& dialogs = *main_.platform().dialogs;
  const auto path = dialogs.openFile(FileFilter(kSRecordFilter));
  if (!path) return;
  // A file that yields no key leaves the boxes as they were.
  if (const auto key = ReadKeyFile(*path, main_.data().personality, dialogs)) showKey(*key);
}

void CSetupDlg::OnOK() {
  platform::Dialogs& dialogs = *main_.platform().dialogs;
  const auto empty = [](QLineEdit* t) { return t->text().trimmed().isEmpty(); };
  // Eight empty texts state no key: the key goes back to unset.
  if (std::all_of(texts_.begin(), texts_.end(), empty)) {
    main_.data().securityKey.reset();
    accept();
    return;
  }
  // A key with a byte missing is no key: the window stays open at that byte.
  if (const auto missing = std::find_if(texts_.begin(), texts_.end(), empty); missing != texts_.end()) {
    dialogs.messageBox(emptyKeyByteMessage(missing - texts_.begin()), "Error", platform::MsgButtons::OK,
                       platform::MsgIcon::None);
    (*missing)->setFocus();
    return;
  }
  SecurityKey key;
  // Each of the eight boxes holds text at this point, so every byte of the key gets a value.
  for (std::size_t i = 0; i < texts_.size(); ++i) key[i] = HexToByte(texts_[i]->text().toStdString(), dialogs);
  main_.data().securityKey = key;
  accept();
}

}  // namespace kelvo
