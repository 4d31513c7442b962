#include "quillet/config/SpiTypePicture.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <vector>

#include "quillet/core/ParallelPort.h"

namespace quillet {

namespace {

constexpr int kBits = 3;
constexpr double kLabelRight = 40, kIdleLeft = 44, kRight = 208;
constexpr double kCsFall = 56, kFirstEdge = 70, kPeriod = 38, kCsRise = 190;
constexpr double kSwing = 9;
constexpr double kRowCs = 24, kRowClk = 62, kRowData = 100;
constexpr double kCross = 4;  // half width of a data crossing

struct Edge {
  double x;
  bool rising;
};

// Both clock edges of every bit, in time order.
std::vector<Edge> clockEdges(bool restsHigh) {
  std::vector<Edge> edges;
  for (int k = 0; k < kBits; ++k) {
    const double first = kFirstEdge + k * kPeriod;
    edges.push_back({first, restsHigh ? false : true});
    edges.push_back({first + kPeriod / 2, restsHigh ? true : false});
  }
  return edges;
}

// Valid on the rising edge for types 1, 4, 6, 7; toggled on the rising edge
// for types 2, 3, 6, 7.
bool validOnRising(int type) { return type == 1 || type == 4 || type == 6 || type == 7; }
bool toggledOnRising(int type) { return type == 2 || type == 3 || type == 6 || type == 7; }

}  // namespace

SpiTypePicture::SpiTypePicture(int spiType, QWidget* parent) : QWidget(parent), type_(spiType) {
  setFixedSize(kWidth, kHeight);
}

void SpiTypePicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), palette().base());
  p.setPen(palette().mid().color());
  p.drawRect(rect().adjusted(0, 0, -1, -1));

  QFont small = font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  p.setFont(small);
  p.setPen(palette().text().color());
  const auto label = [&p](double row, const char* text) {
    p.drawText(QRectF(4, row - 10, kLabelRight - 4, 20), Qt::AlignLeft | Qt::AlignVCenter, text);
  };
  label(kRowCs, "CSB");
  label(kRowClk, "CLK");
  label(kRowData, "DI/DO");

  const bool restsHigh = ClockRestsHigh(type_);
  const std::vector<Edge> edges = clockEdges(restsHigh);
  std::vector<double> samples, toggles;
  for (const Edge& e : edges) {
    if (e.rising == validOnRising(type_)) samples.push_back(e.x);
    if (e.rising == toggledOnRising(type_)) toggles.push_back(e.x);
  }

  // Where the data is valid: dashed marks across clock and data.
  QPen mark(QColor(0x99, 0x99, 0x99), 1, Qt::DashLine);
  p.setPen(mark);
  for (double x : samples) p.drawLine(QPointF(x, kRowClk - kSwing - 4), QPointF(x, kRowData + kSwing + 4));

  QPen trace(QColor(0x00, 0x33, 0x99), 1.5);
  p.setPen(trace);
  p.setBrush(Qt::NoBrush);

  // Chip select: high, low while the word is sent, high again.
  QPainterPath cs;
  cs.moveTo(kIdleLeft, kRowCs - kSwing);
  cs.lineTo(kCsFall, kRowCs - kSwing);
  cs.lineTo(kCsFall, kRowCs + kSwing);
  cs.lineTo(kCsRise, kRowCs + kSwing);
  cs.lineTo(kCsRise, kRowCs - kSwing);
  cs.lineTo(kRight, kRowCs - kSwing);
  p.drawPath(cs);

  // Clock: its rest level, then the edges of the three bits.
  const auto level = [](bool high) { return high ? kRowClk - kSwing : kRowClk + kSwing; };
  QPainterPath clk;
  bool high = restsHigh;
  clk.moveTo(kIdleLeft, level(high));
  for (const Edge& e : edges) {
    clk.lineTo(e.x, level(high));
    high = e.rising;
    clk.lineTo(e.x, level(high));
  }
  clk.lineTo(kRight, level(high));
  p.drawPath(clk);

  // Data: a new bit when chip select falls and on each toggle edge between
  // the first and the last valid edge (just after the edge when both fall
  // together), released when chip select rises.
  std::vector<double> changes{kCsFall};
  for (double x : toggles) {
    if (x < samples.front() || x >= samples.back()) continue;
    const bool onValidEdge = std::find(samples.begin(), samples.end(), x) != samples.end();
    changes.push_back(onValidEdge ? x + 2 * kCross : x);
  }
  changes.push_back(kCsRise);
  const double top = kRowData - kSwing, bottom = kRowData + kSwing;
  QPen idle(palette().mid().color(), 1.5);
  p.setPen(idle);
  p.drawLine(QPointF(kIdleLeft, kRowData), QPointF(changes.front() - kCross, kRowData));
  p.drawLine(QPointF(changes.back() + kCross, kRowData), QPointF(kRight, kRowData));
  p.setPen(trace);
  for (size_t i = 0; i + 1 < changes.size(); ++i) {
    const double a = changes[i], b = changes[i + 1];
    QPainterPath cell;
    cell.moveTo(a - kCross, kRowData);
    cell.lineTo(a + kCross, top);
    cell.lineTo(b - kCross, top);
    cell.lineTo(b + kCross, kRowData);
    cell.lineTo(b - kCross, bottom);
    cell.lineTo(a + kCross, bottom);
    cell.closeSubpath();
    p.drawPath(cell);
  }
}

}  // namespace quillet
