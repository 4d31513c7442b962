#include "platform/qt/ScrolledPage.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace platform {

namespace {

// The window, its frame included, within the screen: as small as it must
// be, and moved in from an edge it runs past.
void keepOnScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  const QSize frame = window->frameGeometry().size() - window->size();
  const QSize room = available.size() - frame;
  if (window->width() > room.width() || window->height() > room.height())
    window->resize(window->size().boundedTo(room));
  const QRect now = window->frameGeometry();
  const QPoint inside(
      std::clamp(now.x(), available.left(), std::max(available.left(), available.right() + 1 - now.width())),
      std::clamp(now.y(), available.top(), std::max(available.top(), available.bottom() + 1 - now.height())));
  if (inside != now.topLeft()) window->move(inside);
}

// Keeps a window within the screen each time it is shown: the frame's size
// is known only once the window system shows it.
class KeepOnScreen final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) keepOnScreen(static_cast<QWidget*>(watched));
    return false;
  }
};

void forgetSizeHints(QLayout* layout) {
  for (int i = 0; i < layout->count(); ++i)
    if (QLayout* inner = layout->itemAt(i)->layout()) forgetSizeHints(inner);
  layout->invalidate();
}

}  // namespace

ScrolledPage::ScrolledPage(QWidget* page, QWidget* parent) : QScrollArea(parent) {
  setWidget(page);
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  // Never scrolled where no bar is shown: a focused control near the cut
  // edge is brought into view by a scroll the user can undo.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QSize ScrolledPage::sizeHint() const {
  const int frame = 2 * frameWidth();
  const QWidget* page = widget();
  if (!page) return QScrollArea::sizeHint();
  return page->sizeHint().expandedTo(page->minimumSizeHint()) + QSize(frame, frame);
}

void resizeWithinScreen(QWidget* window, QSize wanted) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    const QSize room = screen->availableGeometry().size();
    // Cut one way, the pages show a scroll bar that takes room the other.
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
    if (wanted.width() > room.width()) wanted.rheight() += bar;
    if (wanted.height() > room.height()) wanted.rwidth() += bar;
    wanted = wanted.boundedTo(room);
  }
  window->resize(wanted);
  // A shown window grows from where it stands: it may now run past an edge.
  if (window->isVisible()) keepOnScreen(window);
}

void openLargeEnough(QWidget* window, QSize wanted) {
  resizeWithinScreen(window, wanted);
  window->installEventFilter(new KeepOnScreen(window));
}

void refreshSizeHints(QWidget* window) {
  // A widget not shown yet tells no layout of its change: each layout,
  // nested ones too, forgets what it kept.
  for (QWidget* w : window->findChildren<QWidget*>()) {
    w->updateGeometry();
    if (QLayout* layout = w->layout()) forgetSizeHints(layout);
  }
  if (QLayout* layout = window->layout()) layout->activate();
}

void openLargeEnough(QWidget* window) {
  refreshSizeHints(window);
  openLargeEnough(window, window->sizeHint());
}

void setScrolledPage(QWidget* window, QWidget* page) {
  auto* outer = new QVBoxLayout(window);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(new ScrolledPage(page, window));
  openLargeEnough(window);
}

}  // namespace platform
