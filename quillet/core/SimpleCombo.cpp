/*
 * Puts a line edit above an always-shown list widget and keeps current_ as the single picked row.
 * List clicks and setCurrentIndex both go through pick, which moves the list, the field and the
 * signal together, while typing in the field drops the pick. The list's own signals are blocked
 * whenever the code moves the list itself, so each change emits currentIndexChanged once, from
 * here. Enter in either part becomes enterPressed.
 */
#include "quillet/core/SimpleCombo.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

namespace quillet {

SimpleCombo::SimpleCombo(QWidget* parent) : QWidget(parent), edit_(new QLineEdit(this)), list_(new QListWidget(this)) {
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  setFocusProxy(edit_);
  // Only the user's row changes arrive here; code-driven ones are blocked.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { pick(row); });
  connect(list_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { emit itemDoubleClicked(list_->row(item)); });
  // textEdited fires for typing only, not setText, so pick putting an item's text in the field
  // does not undo the pick.
  connect(edit_, &QLineEdit::textEdited, this, [this] {
    // A typed name is no item of the list.
    if (current_ < 0) return;
    current_ = -1;
    {
      // Blocked so the row change does not come back through pick.
      const QSignalBlocker quiet(list_);
      list_->setCurrentRow(-1);
      list_->clearSelection();
    }
    emit currentIndexChanged(-1);
  });
  connect(edit_, &QLineEdit::returnPressed, this, &SimpleCombo::enterPressed);
  // The filter turns Enter in the list into enterPressed.
  list_->installEventFilter(this);
}

int SimpleCombo::count() const { return list_->count(); }

void SimpleCombo::addItem(const QString& text) { list_->addItem(text); }

QString SimpleCombo::itemText(int index) const {
  const QListWidgetItem* item = list_->item(index);
  return item ? item->text() : QString();
}

void SimpleCombo::clear() {
  {
    const QSignalBlocker quiet(list_);
    list_->clear();
  }
  edit_->clear();
  // Signals only when an item was picked before.
  if (current_ != -1) {
    current_ = -1;
    emit currentIndexChanged(-1);
  }
}

void SimpleCombo::setCurrentIndex(int index) { pick(index >= 0 && index < count() ? index : -1); }

void SimpleCombo::pick(int index) {
  // The same index emits nothing.
  if (index == current_) return;
  // Read before current_ changes; itemText(-1) is an empty string.
  const QString was = itemText(current_);
  current_ = index;
  {
    const QSignalBlocker quiet(list_);
    list_->setCurrentRow(index);
    if (index < 0) list_->clearSelection();
  }
  if (index >= 0)
    edit_->setText(itemText(index));
  else if (edit_->text() == was)
    edit_->clear();
  emit currentIndexChanged(index);
}

QString SimpleCombo::currentText() const { return edit_->text(); }

void SimpleCombo::setEditText(const QString& text) { edit_->setText(text); }

void SimpleCombo::setAccessibleName(const QString& name) {
  QWidget::setAccessibleName(name);
  edit_->setAccessibleName(name);
  list_->setAccessibleName(name + " list");
}

bool SimpleCombo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      emit enterPressed();
      // Consumed so the list does not handle the key as well.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void SimpleCombo::resizeEvent(QResizeEvent* event) {
  const int editHeight = edit_->sizeHint().height();
  edit_->setGeometry(0, 0, width(), editHeight);
  // The list takes the remaining height, never less than zero.
  list_->setGeometry(0, editHeight, width(), std::max(height() - editHeight, 0));
  QWidget::resizeEvent(event);
}

}  // namespace quillet
