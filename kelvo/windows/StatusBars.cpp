/*
 * Builds the status bars from sunken labels whose text can be selected with the mouse. CStatusBar1
 * keeps its labels in a vector and maps the windows' 1-based panel numbers onto it, while
 * CStatusBar2 wraps a single label. The text setters repaint at once, so each step shows while a
 * flow holds the GUI thread. The room-making methods measure the widest candidate text in the
 * label's own font and widen the label or the whole bar to fit it.
 */
#include "kelvo/windows/StatusBars.h"

#include <QHBoxLayout>
#include <QLabel>

#include "platform/qt/TextRoom.h"
#include "platform/qt/ValueCells.h"

namespace kelvo {
namespace {

// Each panel is a label parented to the bar. The label's frame and margin count in the width that
// LabelWidthFor computes.
QLabel* sunkenPanel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setMargin(2);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

CStatusBar1::CStatusBar1(const QString& accessibleName, const std::vector<int>& panelWidths, QWidget* parent)
    : QFrame(parent) {
  setAccessibleName(accessibleName);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  for (const int width : panelWidths) {
    QLabel* label = sunkenPanel(this);
    // A positive width fixes the panel. Zero, or any negative width, makes the panel expand over
    // whatever the fixed panels leave.
    if (width > 0)
      label->setFixedWidth(width);
    else
      label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(label);
    panels_.push_back(label);
  }
}

// Panel numbers start at 1, so index 1 is element 0. Because at() is used, index 0 or a number
// above panelCount() throws std::out_of_range.
QLabel* CStatusBar1::panel(int index) const { return panels_.at(static_cast<std::size_t>(index - 1)); }

void CStatusBar1::setPanelText(int index, const QString& text) {
  QLabel* label = panel(index);
  label->setText(text);
  label->repaint();  // flows run on the GUI thread: show each step as it happens
}

void CStatusBar1::namePanel(int index, const QString& name) { platform::makeValueCell(panel(index), name); }

QString CStatusBar1::panelText(int index) const { return panel(index)->text(); }

void CStatusBar1::makeRoomFor(int index, const std::vector<std::string>& texts) {
  QLabel* label = panel(index);
  // The width is measured in the panel's own font, so a larger desktop font widens the panel
  // instead of cutting the value.
  platform::widenTo(label, platform::labelWidthFor(label, platform::widestText(label->font(), texts)));
}

void CStatusBar1::placeInPanel(int index, QWidget* widget) {
  // The layout is installed on the label itself, so the widget sits inside the panel and follows
  // its geometry as the bar resizes.
  auto* inside = new QHBoxLayout(panel(index));
  inside->setContentsMargins(0, 2, 0, 0);
  inside->addWidget(widget);
}

// Geometry is relative to the parent, so these values are measured within the bar, not the window.
int CStatusBar1::panelLeft(int index) const { return panel(index)->geometry().left(); }
int CStatusBar1::panelWidth(int index) const { return panel(index)->geometry().width(); }

// text_ is built in the initializer list with the bar as its parent, so it exists before the
// constructor body names it and lays it out.
CStatusBar2::CStatusBar2(const QString& accessibleName, QWidget* parent) : QFrame(parent), text_(sunkenPanel(this)) {
  setAccessibleName(accessibleName);
  platform::makeValueCell(text_, accessibleName);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(text_);
}

void CStatusBar2::setSimpleText(const QString& text) {
  text_->setText(text);
  text_->repaint();
}

QString CStatusBar2::simpleText() const { return text_->text(); }

void CStatusBar2::makeRoomFor(const std::vector<std::string>& texts) {
  // The label fills the bar, so the bar itself is widened. Its frame margins and the row layout's
  // margins are added to the label's need.
  const QMargins margins = contentsMargins() + layout()->contentsMargins();
  platform::widenTo(this, platform::labelWidthFor(text_, platform::widestText(text_->font(), texts)) + margins.left() +
                              margins.right());
}

}  // namespace kelvo
