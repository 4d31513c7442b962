#include "kelvo/windows/MemoryMapView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace kelvo {
namespace {

QColor toQColor(const Rgb& c) { return QColor(c.red, c.green, c.blue); }

// Assistive technology reads the painted map as a chart: its name, and its
// section labels as the description.
QAccessibleInterface* mapInterface(const QString&, QObject* object) {
  if (auto* map = dynamic_cast<MemoryMapView*>(object)) return new QAccessibleWidget(map, QAccessible::Chart);
  return nullptr;
}

}  // namespace

MemoryMapView::MemoryMapView(QWidget* parent)
    : QWidget(parent), image_(kLabelWidth + kMapWidth, kHeight, QImage::Format_RGB32) {
  static const bool installed = (QAccessible::installFactory(mapInterface), true);
  (void)installed;
  setFixedSize(image_.size());
  setAccessibleName("Memory map");
  image_.fill(palette().color(QPalette::Window));
}

MapArea MemoryMapView::mapArea() const {
  // Measured as the map's top to the edge below its last row, plus one.
  const QRect map = mapRect();
  const int edgeBelow = map.top() + map.height();
  return {map.top(), edgeBelow - map.top() + 1};
}

namespace {

// Rows top .. bottom - 1 across the map; nothing for a band of no rows.
void fillBand(QPainter& painter, const QRect& map, const Band& rows, const QColor& colour) {
  if (rows.bottom > rows.top)
    painter.fillRect(QRect(map.left(), rows.top, map.width(), rows.bottom - rows.top), colour);
}

}  // namespace

void MemoryMapView::draw(const MapDrawing& drawing) {
  QPainter painter(&image_);
  const QColor grey = toQColor(kMapBackground);
  painter.fillRect(mapRect(), grey);
  painter.fillRect(labelRect(), grey);
  const QRect map = mapRect();
  for (const Band& bar : drawing.bars) fillBand(painter, map, bar, toQColor(kSectionBar));
  painter.setPen(Qt::black);
  painter.setFont(labelFont());
  labels_.clear();
  QStringList described;
  for (const MapLabel& label : drawing.labels) {
    const DrawnLabel drawn{QString::fromStdString(label.text),
                           QRect(0, label.rows.top, kLabelWidth, label.rows.bottom - label.rows.top)};
    painter.drawText(drawn.rect, Qt::AlignCenter, drawn.text);
    described << drawn.text;
    labels_.push_back(drawn);
  }
  setAccessibleDescription(described.join(", "));
  // A redraw during a paint is shown by that paint; asking for another one
  // would repaint for ever.
  if (!painting_) update();
}

QFont MemoryMapView::labelFont() {
  QFont font;
  font.setPixelSize(11);
  return font;
}

void MemoryMapView::fill(const Band& rows, const Rgb& colour) {
  QPainter painter(&image_);
  fillBand(painter, mapRect(), rows, toQColor(colour));
  repaint();  // a flow runs on the GUI thread: show each piece as it is done
}

void MemoryMapView::paintEvent(QPaintEvent*) {
  painting_ = true;
  if (beforePaint) beforePaint();
  painting_ = false;
  QPainter(this).drawImage(0, 0, image_);
}

}  // namespace kelvo
