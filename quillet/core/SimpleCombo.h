#pragma once
// A combo box whose list is always open under its edit field: the field is
// where a new name is typed, the list where a name is picked (click),
// picked and used (double click) or used (Enter). Picking an item puts its
// text into the field; typing leaves no item picked.
#include <QWidget>

class QLineEdit;
class QListWidget;

namespace quillet {

class SimpleCombo final : public QWidget {
  Q_OBJECT

 public:
  explicit SimpleCombo(QWidget* parent = nullptr);

  int count() const;
  void addItem(const QString& text);
  QString itemText(int index) const;
  // Empties the list and the field.
  void clear();
  // The picked item, -1 for none.
  int currentIndex() const { return current_; }
  // Picks an item (its text goes into the field); -1 picks none, emptying a
  // field that held the picked item's text. currentIndexChanged follows a
  // change only.
  void setCurrentIndex(int index);
  QString currentText() const;
  void setEditText(const QString& text);
  // Names both parts for assistive technology.
  void setAccessibleName(const QString& name);

  QLineEdit* edit() const { return edit_; }
  QListWidget* list() const { return list_; }

 signals:
  void currentIndexChanged(int index);
  void itemDoubleClicked(int index);
  void enterPressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void pick(int index);

  QLineEdit* edit_;
  QListWidget* list_;
  int current_ = -1;
};

}  // namespace quillet
