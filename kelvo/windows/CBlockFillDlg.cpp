/*
 * Builds the Block Fill dialog: three text boxes for start, end and fill value, filled in as 0000,
 * FFFF and 00, and a Begin button that accepts it and a Close button that rejects it. The dialog
 * only gathers text; the caller reads the boxes through the accessors after exec() and parses them
 * itself.
 */
#include "kelvo/windows/CBlockFillDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo {
namespace {

QLineEdit* field(QWidget* parent, const char* text, int limit) {
  auto* edit = new QLineEdit(text, parent);
  // The cap of 4 characters for addresses and 2 for the value limits what can be typed, not what
  // it means; the text is still converted by the caller.
  edit->setMaxLength(limit);
  return edit;
}

}  // namespace

CBlockFillDlg::CBlockFillDlg(QWidget* parent)
    : QDialog(parent), start_(field(this, "0000", 4)), end_(field(this, "FFFF", 4)), fill_(field(this, "00", 2)) {
  setWindowTitle("Block Fill");
  auto* form = new QFormLayout;
  form->addRow("Start Address:", start_);
  form->addRow("End Address:", end_);
  form->addRow("Fill Value:", fill_);
  start_->setAccessibleName("Start Address:");
  end_->setAccessibleName("End Address:");
  fill_->setAccessibleName("Fill Value:");
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* begin = buttons->addButton("Begin Block Fill", QDialogButtonBox::AcceptRole);
  begin->setDefault(true);
  buttons->addButton("Close", QDialogButtonBox::RejectRole);
  buttons->addButton("Help", QDialogButtonBox::HelpRole);  // no help to show
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

}  // namespace kelvo
