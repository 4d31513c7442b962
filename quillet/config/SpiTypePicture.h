#pragma once
// The timing picture of one SPI type: chip select, clock and data lines over
// three bits, the data changing on the type's toggle edges and dashed marks
// on the edges where it is valid.
#include <QWidget>

namespace quillet {

class SpiTypePicture final : public QWidget {
 public:
  static constexpr int kWidth = 213, kHeight = 125;
  SpiTypePicture(int spiType, QWidget* parent);
  int spiType() const { return type_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int type_;
};

}  // namespace quillet
