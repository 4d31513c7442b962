#pragma once
// A page that the screen may be too small for. It scrolls inside its window
// both ways, with scroll bars shown where it is cut, and asks for room for
// all of itself: a window laid out around such pages, opened with
// openLargeEnough, is as large as its largest page, as far as the screen
// allows, and scrolls where the screen is smaller.
#include <QScrollArea>

namespace platform {

class ScrolledPage : public QScrollArea {
 public:
  explicit ScrolledPage(QWidget* page, QWidget* parent = nullptr);

  // The whole page (a plain scroll area asks for a few lines of text only).
  QSize sizeHint() const override;
};

// Forgets the size hints that the window's layouts kept from while its
// pages were being filled (a scroll area does not pass its page's growth on
// to the layout around it), so that the window's sizeHint asks for every
// page whole.
void refreshSizeHints(QWidget* window);

// Gives the window the size its layout asks for (or `wanted`), bounded by
// the screen it opens on; each time it is shown, the window with its frame
// is kept within the screen.
void openLargeEnough(QWidget* window, QSize wanted);
// Only the size: `wanted`, bounded by the screen, with room for the scroll
// bar a page cut the other way shows; for a window grown after opening.
void resizeWithinScreen(QWidget* window, QSize wanted);
void openLargeEnough(QWidget* window);

// The window's whole content is `page`, scrolled; it opens large enough.
void setScrolledPage(QWidget* window, QWidget* page);

}  // namespace platform
