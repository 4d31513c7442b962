#pragma once
// A register's bit cells on screen: one custom-painted widget per row that
// paints a CellRow. Bit 0 stands at the right end and each higher bit one
// place to its left, with a wider gap between bits 7 and 8; rows of more
// than 16 cells (or the cells per line set) go on in lines above (bit 16
// above bit 0). A hidden cell
// keeps its place and its value but is neither painted nor clickable; a
// disabled cell (or any cell of a disabled row) shows its state greyed and
// takes no clicks.
//
// The row does not change itself on a click: it emits cellClicked and the
// window's handler decides. Assistive technology sees the row as a group of
// check-box cells named by their captions, checked while lit (any colour
// but the window colour: a set cell, or a received 1 on a read row); a clickable
// cell can be toggled through it (the same cellClicked as a mouse click).
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "quillet/panels/common/CellRow.h"

namespace quillet {

class BitCellRow : public QWidget {
  Q_OBJECT

 public:
  explicit BitCellRow(const std::vector<std::string>& captions, QWidget* parent = nullptr);
  ~BitCellRow() override;

  const CellRow& cells() const { return cells_; }
  bool isSet(int i) const { return cells_.isSet(i); }
  // Changes the cells and repaints the row.
  void change(const std::function<void(CellRow&)>& edit);

  int count() const { return cells_.size(); }
  const std::string& caption(int i) const { return captions_.at(i); }
  void setCaption(int i, const std::string& caption);
  void setCellHidden(int i, bool hidden);
  bool cellHidden(int i) const { return i >= 0 && i < count() && hidden_[i]; }
  void setCellEnabled(int i, bool enabled);
  bool cellEnabled(int i) const { return i >= 0 && i < count() && !disabled_[i]; }
  void setClickable(bool on) { clickable_ = on; }
  bool clickable() const { return clickable_; }
  void setCellSize(QSize size);
  // Cells per line (16 at first); further cells go on in lines above.
  void setCellsPerLine(int perLine);

  // The cell drawn at a point of the widget; -1 for none or a hidden cell.
  int cellAt(const QPoint& point) const;
  QRect cellRect(int i) const;
  // Where cell i's caption is painted, and how: in the row's font, made
  // smaller until the caption fits (a long bit name would otherwise lose
  // its ends), with the text flags it fits with.
  struct CaptionStyle {
    QFont font;
    int flags;
  };
  QRect captionRoom(int i) const;
  CaptionStyle captionStyle(int i) const;
  // What a click on cell i does: cellClicked for a visible, enabled cell of
  // a clickable, enabled row, nothing otherwise.
  void click(int i);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 signals:
  void cellClicked(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  friend class BitCellRowAccessible;
  int columns() const;
  int lines() const;
  void moveFocusCell(int step);

  CellRow cells_;
  std::vector<std::string> captions_;
  std::vector<bool> hidden_;
  std::vector<bool> disabled_;
  bool clickable_ = true;
  QSize cell_{58, 40};
  int perLine_ = 16;
  int focusCell_ = 0;
  // Accessibility ids of the cells' interfaces, made when first asked for.
  mutable std::vector<unsigned> cellIds_;
};

}  // namespace quillet
