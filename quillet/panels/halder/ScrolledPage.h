#pragma once
// The page of a Halder window that the screen may be too small for: it
// scrolls inside the window, and the window opens as large as the page
// asks, as far as the screen allows.
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace quillet {

inline void setScrolledPage(QWidget* window, QWidget* page) {
  auto* area = new QScrollArea(window);
  area->setWidget(page);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  auto* outer = new QVBoxLayout(window);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(area);
  QSize size = page->sizeHint() + QSize(2, 2);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    size = size.boundedTo(screen->availableGeometry().size());
  window->resize(size);
}

}  // namespace quillet
