/*
 * Builders for the Strand and PelmarC windows. ColourCell keeps its colour value as its state and
 * repaints itself from it. The option and check builders store each widget in an index map and
 * wire it to a handler that receives that index. selectedIndex reads the option maps back.
 */
#include "quillet/panels/strand_pelmar/PanelWidgets.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "quillet/core/ColourPaint.h"

namespace quillet {

// The font is shrunk to 85%, and the minimum height follows that smaller font, because the
// vertical size policy is fixed.
ColourCell::ColourCell(const QString& caption, std::uint32_t colour, bool flag, QWidget* parent)
    : QLabel(caption, parent), colour_(colour), flag_(flag) {
  setAlignment(Qt::AlignCenter);
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  QFont small = font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  setFont(small);
  setMinimumHeight(fontMetrics().height() + 10);
  setAccessibleName(caption);
  setCaption(caption);
  paintState();
}

void ColourCell::setColour(std::uint32_t colour) {
  colour_ = colour;
  paintState();
}

void ColourCell::setCaption(const QString& caption) {
  setText(caption);
  // A flag cell is named after its flag, which a device variant changes; an
  // indicator keeps its name whatever it shows.
  if (flag_) setAccessibleName(caption);
  // The width fits the caption plus 10 pixels, and never goes below 36.
  setMinimumWidth(std::max(36, fontMetrics().horizontalAdvance(caption) + 10));
}

// Only a flag cell gets a spoken state; any colour other than FlagSet or Highlight is described as
// "Not read".
void ColourCell::paintState() {
  paintBackground(this, colour_);
  if (flag_)
    setAccessibleDescription(colour_ == colour::FlagSet ? "High" : colour_ == colour::Highlight ? "Low" : "Not read");
}

QGroupBox* captionedFrame(const QString& caption, QWidget* parent) {
  auto* frame = new QGroupBox(caption, parent);
  // The layout becomes the frame's own; callers reach it through frame->layout().
  new QVBoxLayout(frame);
  return frame;
}

QRadioButton* addOption(std::map<int, QRadioButton*>& array, int index, const QString& caption, QLayout* layout,
                        std::function<void(int)> click, bool checked) {
  auto* option = new QRadioButton(caption);
  option->setChecked(checked);
  array[index] = option;
  layout->addWidget(option);
  // The handler is connected only after setChecked, so the design state does not run `click`.
  // toggled also fires on the option being switched off, which the `on` test filters out, so each
  // selection runs only the newly chosen option's click.
  if (click)
    QObject::connect(option, &QRadioButton::toggled, option, [click, index](bool on) {
      if (on) click(index);
    });
  return option;
}

QCheckBox* addCheck(std::map<int, QCheckBox*>& array, int index, const QString& caption, QLayout* layout,
                    std::function<void(int)> click, bool checked) {
  auto* box = new QCheckBox(caption);
  box->setChecked(checked);
  array[index] = box;
  layout->addWidget(box);
  // The handler runs on every change, both ticking and unticking.
  if (click) QObject::connect(box, &QCheckBox::toggled, box, [click, index](bool) { click(index); });
  return box;
}

int selectedIndex(const std::map<int, QRadioButton*>& array, int first, int last) {
  // Indices missing from the map are skipped, and the lowest checked index wins.
  for (int i = first; i <= last; ++i)
    if (const auto it = array.find(i); it != array.end() && it->second->isChecked()) return i;
  return -1;
}

void nameSendButtons(QTabWidget* tabs) {
  for (int i = 0; i < tabs->count(); ++i)
    for (QPushButton* b : tabs->widget(i)->findChildren<QPushButton*>())
      if (b->text() == "SEND") b->setAccessibleName("SEND " + tabs->tabText(i));
}

QTimer* autoReadTimer(QObject* parent, std::function<void()> tick) {
  auto* timer = new QTimer(parent);
  timer->setInterval(500);
  // The tick is tied to `parent`, so it stops firing once the parent is destroyed. The timer is
  // returned not yet started.
  QObject::connect(timer, &QTimer::timeout, parent, std::move(tick));
  return timer;
}

}  // namespace quillet
