#pragma once
// Paints a widget's background from an &HBBGGRR colour or one of the
// system colours of Colours.h (taken from the application's palette, the
// desktop colour as a fixed dark blue), with a text colour that stays
// readable on it.
#include <QColor>
#include <QPalette>
#include <QWidget>
#include <cstdint>

#include "quillet/core/Colours.h"

namespace quillet {

inline QColor toQColor(std::uint32_t c) {
  if (colour::isSystem(c)) {
    const QPalette palette;
    switch (c) {
      case colour::SystemDesktop: return QColor(58, 110, 165);
      case colour::SystemButtonFace: return palette.color(QPalette::Button);
      default: return palette.color(QPalette::Base);
    }
  }
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

inline void paintBackground(QWidget* w, std::uint32_t c) {
  const QColor background = toQColor(c);
  QPalette palette = w->palette();
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::WindowText, background.lightness() < 128 ? Qt::white : Qt::black);
  w->setPalette(palette);
  w->setAutoFillBackground(true);
}

}  // namespace quillet
