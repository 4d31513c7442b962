#pragma once
// A combo box that acts only when the user chooses an item from its list
// (with the mouse or the arrow keys): `chosen` then carries the item's
// index. In an editable one, typed text and Enter change nothing: no item
// is inserted, nothing is completed, no choice is made. Setting the shown
// item or text from code (showItem, showText) never emits `chosen`.
#include <QComboBox>
#include <string>
#include <vector>

namespace quillet {

class ChoiceCombo : public QComboBox {
  Q_OBJECT

 public:
  ChoiceCombo(const std::vector<std::string>& items, bool editable, QWidget* parent = nullptr);

  void showItem(int index);
  void showText(const std::string& text);  // editable boxes only
  // What a user's choice of item `index` does.
  void choose(int index);

 signals:
  void chosen(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace quillet
