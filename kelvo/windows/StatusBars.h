#pragma once
// Kelvo's status bars, widgets of our own: CStatusBar1 shows a row of
// sunken text panels (numbered from 1, as the windows address them),
// CStatusBar2 a single text. The bar carries the accessible name. A panel
// that shows a value is named for what it is and lends its text to the
// Text interface (CStatusBar2's text is named as its bar); any other panel
// reads as its text.
#include <QFrame>
#include <QString>
#include <string>
#include <vector>

class QLabel;

namespace kelvo {

class CStatusBar1 : public QFrame {
 public:
  // One panel per width (pixels; 0 stretches the panel over what is left).
  CStatusBar1(const QString& accessibleName, const std::vector<int>& panelWidths, QWidget* parent = nullptr);

  int panelCount() const { return static_cast<int>(panels_.size()); }
  // Panel `index` shows a value: assistive technology reads it as `name`
  // with its text.
  void namePanel(int index, const QString& name);
  void setPanelText(int index, const QString& text);
  QString panelText(int index) const;
  // The panel's left edge and width within the bar.
  int panelLeft(int index) const;
  int panelWidth(int index) const;
  // Widens the panel, as far as it needs, to show the widest of the texts
  // whole.
  void makeRoomFor(int index, const std::vector<std::string>& texts);
  // Lays a widget over the panel, 2 pixels below its top down to its bottom.
  void placeInPanel(int index, QWidget* widget);
  // The label that is panel `index`.
  QLabel* panel(int index) const;

 private:
  std::vector<QLabel*> panels_;
};

class CStatusBar2 : public QFrame {
 public:
  explicit CStatusBar2(const QString& accessibleName, QWidget* parent = nullptr);
  void setSimpleText(const QString& text);
  QString simpleText() const;
  // Widens the bar, as far as it needs, to show the widest of the texts whole.
  void makeRoomFor(const std::vector<std::string>& texts);
  // The label that shows the text.
  QLabel* label() const { return text_; }

 private:
  QLabel* text_;
};

}  // namespace kelvo
