// Each character's box as the label paints it: labels of every kind a value
// cell is (aligned each way, with margin, indent and frame, wrapped, reading
// right to left, selectable) are painted offscreen, and each box is checked
// against the ink the label lays down: all the caption's ink lies in the
// boxes, and the ink of each character alone lies in its own box.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLabel>
#include <memory>
#include <sstream>

#include "platform/qt/CaptionGeometry.h"
#include "tests/platform/LabelInk.h"
#include "tests/support/OffscreenApplication.h"

namespace {

using testing_support::bounds;
using testing_support::changedPixels;
using testing_support::shot;

// A fixed-pitch font gives every character a twin (see LabelInk.h); the
// proportional one is the program's own.
QFont fixedFont() {
  QFont font("DejaVu Sans Mono");
  font.setPixelSize(16);
  return font;
}

struct Label {
  const char* name;
  QString caption;
  QSize size;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  int margin = 0;
  int indent = -1;
  int frame = QFrame::NoFrame;  // shape | shadow
  bool wordWrap = false;
  bool selectable = false;
  Qt::LayoutDirection direction = Qt::LeftToRight;
  bool fixedPitch = true;
};

void PrintTo(const Label& label, std::ostream* out) { *out << label.name; }

// Arabic letters that join no neighbour (and keep within the font's ascent
// and descent): a caption that reads right to left and whose letters each
// have their own place.
const QString kArabic = QString::fromUtf8("\u062F\u0627\u0630 \u0627\u062F\u062F");

const Label kLabels[] = {
    {"LeftTop", "Sent : 42 - 00", {220, 40}, Qt::AlignLeft | Qt::AlignTop},
    {"LeftInASunkenPanel", "3CA5", {200, 30}, Qt::AlignLeft | Qt::AlignVCenter, 0, -1, QFrame::Panel | QFrame::Sunken},
    {"CentredInABox", "0", {28, 24}, Qt::AlignCenter, 0, -1, QFrame::Box},
    {"RightBottomWithMarginAndIndent", "Read : 86", {200, 50}, Qt::AlignRight | Qt::AlignBottom, 3, 7},
    {"RightInAPanel", "500", {60, 20}, Qt::AlignRight | Qt::AlignVCenter, 0, -1, QFrame::Panel},
    {"TopWithIndentInAFrame", "TH = 5 ms", {180, 60}, Qt::AlignLeft | Qt::AlignTop, 2, 9, QFrame::Box},
    {"CentredWithTrailingBlanks", "Sent :   ", {200, 30}, Qt::AlignCenter},
    {"RightWithTrailingBlanks", "Rcvd  ", {200, 30}, Qt::AlignRight | Qt::AlignVCenter},
    {"TwoLines", "SPI Word\nSent 4500", {200, 60}, Qt::AlignRight | Qt::AlignVCenter},
    {"Tab", "ab\tcd", {200, 30}},
    {"CentredTab", "ab\tcd", {200, 30}, Qt::AlignCenter},
    {"CarriageReturnAndLineFeed", "Read\r12\r\nSent 34", {200, 60}, Qt::AlignLeft | Qt::AlignTop},
    {"Wrapped",
     "Watch Dog is OFF and the period is 500 ms",
     {130, 120},
     Qt::AlignLeft | Qt::AlignTop,
     0,
     -1,
     QFrame::NoFrame,
     true},
    {"WrappedCentred", "No CAN BUS failure on CANH or CANL", {120, 110}, Qt::AlignCenter, 0, -1, QFrame::Panel, true},
    {"WrappedPastTheBottom",
     "one two three four five six seven",
     {60, 40},
     Qt::AlignLeft | Qt::AlignTop,
     0,
     -1,
     QFrame::NoFrame,
     true},
    {"RightToLeftText", kArabic, {200, 30}, Qt::AlignLeft | Qt::AlignVCenter},
    {"BothDirections", "Mode " + kArabic + " 12", {260, 30}, Qt::AlignRight | Qt::AlignVCenter},
    {"InARightToLeftWindow",
     "Sent : 42",
     {200, 30},
     Qt::AlignLeft | Qt::AlignVCenter,
     2,
     -1,
     QFrame::Panel,
     false,
     false,
     Qt::RightToLeft},
    {"Proportional",
     "Sent : 42 - 00 Watch Dog",
     {260, 30},
     Qt::AlignHCenter | Qt::AlignVCenter,
     0,
     -1,
     QFrame::NoFrame,
     false,
     false,
     Qt::LeftToRight,
     false},
    {"ProportionalWrapped",
     "Received : 20 - 00 and 3CA5",
     {110, 80},
     Qt::AlignRight | Qt::AlignTop,
     1,
     -1,
     QFrame::Box,
     true,
     false,
     Qt::LeftToRight,
     false},
    // Selectable, as the status panels and the device identification are.
    {"SelectableSunkenPanel",
     "BULK ERASE",
     {200, 26},
     Qt::AlignLeft | Qt::AlignVCenter,
     2,
     -1,
     QFrame::Panel | QFrame::Sunken,
     false,
     true},
    {"SelectableCentred", "5V - CorvinCD - v2.0", {260, 50}, Qt::AlignCenter, 0, -1, QFrame::NoFrame, false, true},
    {"SelectableRightBottom",
     "Done\nSuccessfully",
     {200, 70},
     Qt::AlignRight | Qt::AlignBottom,
     4,
     3,
     QFrame::Box,
     false,
     true},
    {"SelectableCarriageReturnAndLineFeed",
     "Done\r\nSent 12\rRcvd",
     {200, 80},
     Qt::AlignLeft | Qt::AlignTop,
     0,
     -1,
     QFrame::NoFrame,
     false,
     true},
    {"SelectableTab", "ab\tcd", {240, 30}, Qt::AlignLeft | Qt::AlignVCenter, 0, -1, QFrame::NoFrame, false, true},
    {"SelectableWrapped",
     "Watch Dog is OFF and the period is 500 ms",
     {130, 120},
     Qt::AlignLeft | Qt::AlignTop,
     0,
     -1,
     QFrame::NoFrame,
     true,
     true},
    {"SelectableWrappedPastTheBottom",
     "one two three four five six seven",
     {60, 40},
     Qt::AlignLeft | Qt::AlignTop,
     0,
     -1,
     QFrame::NoFrame,
     true,
     true},
    {"SelectableInARightToLeftWindow",
     "Sent : 42",
     {200, 30},
     Qt::AlignLeft | Qt::AlignVCenter,
     2,
     -1,
     QFrame::Panel,
     false,
     true,
     Qt::RightToLeft},
    {"SelectableRightToLeftText",
     kArabic,
     {200, 30},
     Qt::AlignLeft | Qt::AlignVCenter,
     0,
     -1,
     QFrame::NoFrame,
     false,
     true},
    {"SelectableProportional",
     "Address 0x1F00",
     {200, 30},
     Qt::AlignLeft | Qt::AlignVCenter,
     2,
     -1,
     QFrame::Panel | QFrame::Sunken,
     false,
     true,
     Qt::LeftToRight,
     false},
};

class CaptionGeometryOfALabel : public ::testing::TestWithParam<Label> {
 protected:
  void SetUp() override {
    testing_support::offscreenApplication();
    const Label& c = GetParam();
    label = std::make_unique<QLabel>(c.caption);
    if (c.fixedPitch) label->setFont(fixedFont());
    label->setAlignment(c.alignment);
    label->setMargin(c.margin);
    label->setIndent(c.indent);
    label->setFrameStyle(c.frame);
    label->setWordWrap(c.wordWrap);
    if (c.selectable) label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setLayoutDirection(c.direction);
    label->setFixedSize(c.size);
    label->show();
  }

  std::unique_ptr<QLabel> label;
};

std::string where(const QRect& r) {
  std::ostringstream out;
  out << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
  return out.str();
}

TEST_P(CaptionGeometryOfALabel, EachBoxHoldsTheInkOfItsCharacter) {
  const QString caption = label->text();
  if (GetParam().fixedPitch) { ASSERT_TRUE(QFontInfo(label->font()).fixedPitch()) << "no fixed-pitch font"; }
  const platform::CaptionGeometry geometry(*label);

  // All the caption's ink lies in the boxes (one pixel of anti-aliasing
  // aside): no character is painted where no box says.
  const QImage painted = shot(*label);
  label->setText(QString());
  const std::vector<QPoint> ink = changedPixels(painted, shot(*label));
  label->setText(caption);
  ASSERT_FALSE(ink.empty());
  int outside = 0;
  for (QPoint p : ink) {
    bool inABox = false;
    for (int i = 0; i < caption.size() && !inABox; ++i)
      inABox = geometry.characterRect(i).adjusted(-1, -1, 1, 1).contains(p);
    outside += inABox ? 0 : 1;
  }
  EXPECT_EQ(outside, 0) << "of " << ink.size() << " pixels of ink, in " << where(bounds(ink));

  // The ink of each character lies in its own box; a character not painted
  // has no box.
  int isolated = 0;
  for (int i = 0; i < caption.size(); ++i) {
    const QRect box = geometry.characterRect(i);
    const auto own = testing_support::inkOf(*label, i, *label);
    if (!own) continue;
    ++isolated;
    if (box.isNull()) {
      EXPECT_TRUE(own->empty()) << "character " << i << " is painted at " << where(bounds(*own)) << " but has no box";
      continue;
    }
    // A character the label paints lies at least partly in it; one cut by
    // its edge may show none of its ink.
    EXPECT_TRUE(box.intersects(label->rect())) << "character " << i << " at " << where(box);
    if (label->rect().contains(box)) { EXPECT_FALSE(own->empty()) << "character " << i; }
    if (own->empty()) continue;
    EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(bounds(*own)))
        << "character " << i << " '" << QString(caption[i]).toStdString() << "': box " << where(box) << ", ink "
        << where(bounds(*own));
    // The character at the box's centre is this one.
    EXPECT_EQ(geometry.offsetAt(box.center()), i);
  }
  EXPECT_GT(isolated, 0);
}

TEST_P(CaptionGeometryOfALabel, BoxesDoNotOverlapAndAPointOutsideThemIsNoCharacter) {
  const platform::CaptionGeometry geometry(*label);
  const QString caption = label->text();
  for (int i = 0; i < caption.size(); ++i) {
    const QRect box = geometry.characterRect(i);
    if (box.isNull() || caption[i] == u'\n' || caption[i] == u'\r') continue;
    // A blank where a line wraps takes no room.
    if (caption[i] != u' ') { EXPECT_GT(box.width(), 0) << "character " << i; }
    EXPECT_GE(box.height(), label->fontMetrics().ascent()) << "character " << i;
    for (int j = i + 1; j < caption.size(); ++j)
      EXPECT_FALSE(box.intersects(geometry.characterRect(j))) << "characters " << i << " and " << j;
  }
  EXPECT_TRUE(geometry.characterRect(-1).isNull());
  EXPECT_TRUE(geometry.characterRect(static_cast<int>(caption.size())).isNull());
  EXPECT_EQ(geometry.offsetAt({-3, -3}), -1);
  EXPECT_EQ(geometry.offsetAt({label->width() + 3, label->height() / 2}), -1);
}

INSTANTIATE_TEST_SUITE_P(Labels, CaptionGeometryOfALabel, ::testing::ValuesIn(kLabels),
                         [](const ::testing::TestParamInfo<Label>& info) { return std::string(info.param.name); });

// Captions whose characters on the screen are not those of the text have no
// boxes; an empty caption has none either.
TEST(CaptionGeometry, RichTextMnemonicsAndEmptyCaptionsHaveNoBoxes) {
  testing_support::offscreenApplication();
  QWidget window;
  auto* rich = new QLabel("<b>42</b>", &window);
  auto* buddy = new QLabel(&window);
  auto* mnemonic = new QLabel("&Value", &window);
  mnemonic->setBuddy(buddy);
  auto* plainBuddy = new QLabel("Value", &window);
  plainBuddy->setBuddy(buddy);
  auto* empty = new QLabel(&window);
  for (QLabel* l : {rich, mnemonic, plainBuddy, empty}) l->resize(100, 30);
  EXPECT_TRUE(platform::CaptionGeometry(*rich).characterRect(0).isNull());
  EXPECT_TRUE(platform::CaptionGeometry(*mnemonic).characterRect(1).isNull());
  EXPECT_FALSE(platform::CaptionGeometry(*plainBuddy).characterRect(1).isNull());
  EXPECT_TRUE(platform::CaptionGeometry(*empty).characterRect(0).isNull());
  EXPECT_EQ(platform::CaptionGeometry(*empty).offsetAt({5, 5}), -1);
  rich->setTextFormat(Qt::PlainText);
  EXPECT_FALSE(platform::CaptionGeometry(*rich).characterRect(0).isNull());
}

}  // namespace
