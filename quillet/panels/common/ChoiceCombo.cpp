/*
 * Wraps a combo box so that only a user's pick from the list emits `chosen`. Code can set the
 * shown item or text without a signal, and choose() plays a user's pick from code. In an editable
 * box, an event filter on the line edit swallows Return and Enter.
 */
#include "quillet/panels/common/ChoiceCombo.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace quillet {

ChoiceCombo::ChoiceCombo(const std::vector<std::string>& items, bool editable, QWidget* parent) : QComboBox(parent) {
  setInsertPolicy(QComboBox::NoInsert);
  setSizeAdjustPolicy(QComboBox::AdjustToContents);
  for (const auto& item : items) addItem(QString::fromStdString(item));
  if (editable) {
    setEditable(true);
    setCompleter(nullptr);
    // The filter sits on the line edit because that is the widget that receives typed keys.
    lineEdit()->installEventFilter(this);
  }
  // activated is emitted only on user interaction, never by setCurrentIndex, so code-driven
  // changes never reach `chosen`.
  connect(this, &QComboBox::activated, this, &ChoiceCombo::chosen);
}

void ChoiceCombo::showItem(int index) {
  // Blocks every signal of the box for this scope, so currentIndexChanged listeners hear nothing
  // either.
  const QSignalBlocker quiet(this);
  setCurrentIndex(index);
}

void ChoiceCombo::showText(const std::string& text) {
  if (isEditable()) setEditText(QString::fromStdString(text));
}

void ChoiceCombo::choose(int index) {
  // Out-of-range indexes, -1 included, neither change the box nor emit.
  if (index < 0 || index >= count()) return;
  showItem(index);
  emit chosen(index);
}

bool ChoiceCombo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Returning true consumes the key, so Enter never reaches the line edit or the box.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  }
  return QComboBox::eventFilter(watched, event);
}

}  // namespace quillet
