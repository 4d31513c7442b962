/*
 * Builds the About and Help windows, each a column of fixed content above an OK button that closes
 * it. About sets a program icon beside a stack of text lines. Help fills a grid with one row per
 * button, its picture on the left and its description on the right.
 */
#include "kelvo/windows/SmallDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "kelvo/windows/Artwork.h"

namespace kelvo {
namespace {

// The button box is a child of the dialog, which owns and deletes it. Its accepted signal is wired
// to QDialog::accept, so pressing OK closes either window with an accepted result.
QDialogButtonBox* okButton(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  return buttons;
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  // The title is whatever application name QApplication holds when the window is built.
  setWindowTitle(QApplication::applicationName());
  auto* icon = new QLabel(this);
  icon->setPixmap(ProgramIcon().pixmap(32, 32));
  // A pixmap alone gives assistive technology nothing to read, so the icon gets a name of its own.
  icon->setAccessibleName("Kelvo");
  auto* texts = new QVBoxLayout;
  for (const char* line : {"Tamric USB In-Circuit Programming", "for Microcontrollers", "Ver 1.3", "2005 Aug"})
    texts->addWidget(new QLabel(line, this));
  auto* row = new QHBoxLayout;
  // Aligned to the top so the icon stays level with the first text line when the text column is
  // taller.
  row->addWidget(icon, 0, Qt::AlignTop);
  // The stretch factor of 1 gives the text column any extra width, so the icon keeps its size.
  row->addLayout(texts, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(okButton(this));
}

CHelpDlg::CHelpDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Help for Vennor Vantrel");
  static const struct {
    const char* button;
    const char* text;
  } kRows[] = {
      {"...", "To Select the Personality File for the MCU being programmed."},
      {"Select File..", "To load the firmware program S-Record file. (*.S19)"},
      {"Blank Check", "Check if the MCU Flash memory is blank."},
      {"Erase FLASH", "Erase the entire MCU Flash Memory."},
      {"Program", "Program the firmware code into MCU Flash."},
      {"Verify", "Compare the loaded S-Record with MCU Flash memory."},
  };
  auto* grid = new QGridLayout;
  int row = 0;
  for (const auto& r : kRows) {
    auto* picture = new QLabel(this);
    picture->setPixmap(ButtonPicture(r.button));
    picture->setAccessibleName(QString("Picture of the button ") + r.button);
    grid->addWidget(picture, row, 0);
    // The row counter advances only after the description is placed, so each picture and its
    // description share a row.
    grid->addWidget(new QLabel(r.text, this), row++, 1);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(okButton(this));
}

}  // namespace kelvo
