#pragma once
// The memory map on the main window: the label area and the map area side
// by side, painted from an image that DrawMemoryMap and FillMapRange draw
// into. The map is the map area shrunk by 5 pixels on every side.
#include <QImage>
#include <QWidget>
#include <functional>
#include <vector>

#include "kelvo/core/MemoryMap.h"

namespace kelvo {

class MemoryMapView : public QWidget {
 public:
  static constexpr int kLabelWidth = 84;
  static constexpr int kMapWidth = 56;
  static constexpr int kHeight = 409;  // a map of 400 rows

  explicit MemoryMapView(QWidget* parent = nullptr);

  MapArea mapArea() const;
  // Grey areas, the section bars and their labels.
  void draw(const MapDrawing& drawing);
  void fill(const Band& rows, const Rgb& colour);
  const QImage& image() const { return image_; }

  // The font the section labels are painted in, and the labels as last
  // drawn: each text centred in its rectangle of the view.
  static QFont labelFont();
  struct DrawnLabel {
    QString text;
    QRect rect;
  };
  const std::vector<DrawnLabel>& labels() const { return labels_; }

  // Runs before each paint (the main window redraws the map there while its
  // redraw-on-paint flag is on). What it draws goes into this paint, without
  // asking for another.
  std::function<void()> beforePaint;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect labelRect() const { return {0, 0, kLabelWidth, kHeight}; }
  QRect mapPicture() const { return {kLabelWidth, 0, kMapWidth, kHeight}; }
  QRect mapRect() const { return mapPicture().adjusted(kMapInset, kMapInset, -kMapInset, -kMapInset); }

  QImage image_;
  std::vector<DrawnLabel> labels_;
  bool painting_ = false;
};

}  // namespace kelvo
