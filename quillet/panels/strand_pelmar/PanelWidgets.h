#pragma once
// Widgets and builders shared by the Strand and PelmarC windows: colour
// cells whose state is their colour value, option and check-box arrays
// wired to their click handlers.
#include <QLabel>
#include <cstdint>
#include <functional>
#include <map>

#include "quillet/panels/common/TickGuard.h"

class QCheckBox;
class QGroupBox;
class QLayout;
class QRadioButton;
class QTabWidget;
class QTimer;
class QWidget;

namespace quillet {

// A label whose background colour is its state, kept as data so that
// handlers can read it back. Assistive technology reads a flag cell by its
// caption, the flag's name, with the state as its description ("High",
// "Low", "Not read"); an indicator keeps the name it was given (an indicator
// whose caption is a value is made a value cell, platform/qt/ValueCells).
class ColourCell : public QLabel {
 public:
  // A flag cell tells its state in words; an indicator (`flag` false) does not.
  ColourCell(const QString& caption, std::uint32_t colour, bool flag = true, QWidget* parent = nullptr);
  std::uint32_t colour() const { return colour_; }
  void setColour(std::uint32_t colour);
  void setCaption(const QString& caption);

 private:
  void paintState();
  std::uint32_t colour_;
  bool flag_;
};

// A frame with a caption and a vertical layout.
QGroupBox* captionedFrame(const QString& caption, QWidget* parent = nullptr);

// Adds option button `index` of an array to `layout`; selecting it (by the
// user or from code) runs `click(index)`.
// `checked` is its design state, set before the handler is wired.
QRadioButton* addOption(std::map<int, QRadioButton*>& array, int index, const QString& caption, QLayout* layout,
                        std::function<void(int)> click = {}, bool checked = false);
// Adds check box `index`; every change of its value runs `click(index)`.
QCheckBox* addCheck(std::map<int, QCheckBox*>& array, int index, const QString& caption, QLayout* layout,
                    std::function<void(int)> click = {}, bool checked = false);

// The index of the selected option among first..last, -1 for none.
int selectedIndex(const std::map<int, QRadioButton*>& array, int first, int last);

// Names each register tab's "SEND" button after its tab ("SEND MCR"), so
// assistive technology tells them apart.
void nameSendButtons(QTabWidget* tabs);

// A panel's automatic-read timer: every 500 ms, stopped at first.
QTimer* autoReadTimer(QObject* parent, std::function<void()> tick);

}  // namespace quillet
