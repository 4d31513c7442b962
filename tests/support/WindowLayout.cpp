/*
 * Checks a laid-out window for text that does not fit its control, for controls cut off by their
 * parents, and for windows larger than or outside the screen. It can also list scroll bars in
 * view, and can repeat these checks on every tab page. layoutFaults walks each visible widget of
 * the window, skipping Qt's internal parts. It dispatches by class to checks that measure text in
 * the widget's font against the rectangle the style gives, then checks where each control sits.
 * forEveryPage selects each enabled tab in turn, settling events after every switch, and restores
 * the tabs afterwards. OffscreenScreen must be built before offscreenApplication first runs, since
 * that reads the platform variable set here.
 */
#include "tests/support/WindowLayout.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <set>
#include <unistd.h>

namespace testing_support {

OffscreenScreen::OffscreenScreen(QSize size) {
  // The process id and the size are in the name, so concurrent test processes and screens of
  // different sizes each write their own file.
  file_ = (std::filesystem::temp_directory_path() /
           ("quillet-screen-" + std::to_string(::getpid()) + "-" + std::to_string(size.width()) + "x" +
            std::to_string(size.height()) + ".json"))
              .string();
  QFile out(QString::fromStdString(file_));
  if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
    out.write(QString(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96}]})")
                  .arg(size.width())
                  .arg(size.height())
                  .toUtf8());
  // offscreenApplication keeps a value starting with "offscreen:", so this screen is used only if
  // it is set before the application exists. The variable is set even when the file could not be
  // written.
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file_).c_str());
}

OffscreenScreen::~OffscreenScreen() {
  std::error_code ec;
  std::filesystem::remove(file_, ec);
}

void settle() {
  // Three rounds are made because events handled in one round can post more, such as layout
  // requests that resize children, and the next round delivers those.
  for (int i = 0; i < 3; ++i) {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
  }
}

namespace {

std::string str(const QString& s) { return s.toStdString(); }
std::string str(QSize s) { return std::to_string(s.width()) + " x " + std::to_string(s.height()); }
std::string str(const QRect& r) { return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + str(r.size()); }

// The control as a failure names it: class, object name, accessible name
// and the text it shows.
std::string describe(const QWidget* w, const QString& text = {}) {
  std::string out = w->metaObject()->className();
  if (!w->objectName().isEmpty()) out += " \"" + str(w->objectName()) + "\"";
  if (!w->accessibleName().isEmpty()) out += " [" + str(w->accessibleName()) + "]";
  if (!text.isEmpty()) out += " text \"" + str(text) + "\"";
  return out;
}

// The size a one-line or multi-line plain text takes in `w`'s font.
QSize textSize(const QWidget* w, const QString& text, int flags = Qt::TextShowMnemonic) {
  return w->fontMetrics().size(flags | Qt::TextExpandTabs, text);
}

std::string tooSmall(const QString& what, QSize need, QRect room) {
  return str(what) + " needs " + str(need) + ", has " + str(room.size());
}

// ---------------------------------------------------------------- text fits

std::string labelFault(const QLabel* label) {
  const QString text = label->text();
  // Labels showing a pixmap are skipped, since their text is not drawn.
  if (text.isEmpty() || !label->pixmap().isNull()) return {};
  // The rectangle QLabel lays its text into: contents, margin and indent.
  QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
  const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
  int indent = label->indent();
  // A negative indent on a framed label becomes half the width of 'x' minus the margin. For
  // example, with 'x' 8 pixels wide and margin 0, the indent is 4, taken off each side the text is
  // aligned to.
  if (indent < 0 && label->frameWidth()) indent = label->fontMetrics().horizontalAdvance(u'x') / 2 - label->margin();
  if (indent > 0) {
    if (align & Qt::AlignLeft) room.setLeft(room.left() + indent);
    if (align & Qt::AlignRight) room.setRight(room.right() - indent);
    if (align & Qt::AlignTop) room.setTop(room.top() + indent);
    if (align & Qt::AlignBottom) room.setBottom(room.bottom() - indent);
  }
  QSize need;
  const bool rich =
      label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
  // Rich text is laid out in a margin-less document in the label's font. When the label wraps, the
  // document is given the room's width first, so the height measured is the wrapped height.
  if (rich) {
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setDefaultFont(label->font());
    doc.setHtml(text);
    if (label->wordWrap()) doc.setTextWidth(room.width());
    need = QSize(qCeil(doc.idealWidth()), qCeil(doc.size().height()));
  } else {
    // '&' is treated as a mnemonic only when the label has a buddy. Without one it is measured as
    // a literal character.
    const int mnemonic = label->buddy() ? Qt::TextShowMnemonic : 0;
    need = label->wordWrap()
               ? label->fontMetrics().boundingRect(room, Qt::TextWordWrap | Qt::TextExpandTabs | mnemonic, text).size()
               : textSize(label, text, mnemonic);
  }
  if (need.width() > room.width() || need.height() > room.height())
    return describe(label, text) + ": " + tooSmall(label->wordWrap() ? "wrapped text" : "text", need, room);
  return {};
}

QStyleOptionButton buttonOption(const QAbstractButton* b) {
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  opt.icon = b->icon();
  opt.iconSize = b->iconSize();
  if (const auto* push = qobject_cast<const QPushButton*>(b)) {
    if (push->isFlat()) opt.features |= QStyleOptionButton::Flat;
    if (push->menu()) opt.features |= QStyleOptionButton::HasMenu;
    if (push->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
    if (push->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
  }
  return opt;
}

std::string buttonFault(const QAbstractButton* b) {
  const QString text = b->text();
  if (text.isEmpty()) return {};
  const QStyleOptionButton opt = buttonOption(b);
  QRect room;
  // Check and radio boxes are measured against their contents rectangle, and no icon width is
  // added for them below. Tool buttons use the whole button inset by the frame width, and
  // icon-only tool buttons show no text.
  if (qobject_cast<const QCheckBox*>(b))
    room = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b);
  else if (qobject_cast<const QRadioButton*>(b))
    room = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b);
  else if (const auto* tool = qobject_cast<const QToolButton*>(b)) {
    if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly) return {};
    const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    room = b->rect().adjusted(frame, frame, -frame, -frame);
  } else
    room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
  QSize need = textSize(b, text);
  if (!b->icon().isNull() && !qobject_cast<const QCheckBox*>(b) && !qobject_cast<const QRadioButton*>(b))
    need.rwidth() += b->iconSize().width() + 4;
  if (need.width() > room.width() || need.height() > room.height())
    return describe(b, text) + ": " + tooSmall("caption", need, room);
  return {};
}

std::string groupBoxFault(const QGroupBox* box) {
  if (box->title().isEmpty()) return {};
  QStyleOptionGroupBox opt;
  opt.initFrom(box);
  opt.text = box->title();
  opt.lineWidth = 1;
  opt.midLineWidth = 0;
  opt.textAlignment = box->alignment();
  opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (box->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
  if (box->isFlat()) opt.features |= QStyleOptionFrame::Flat;
  // The title rectangle is asked of the style with an option built like the box's own. The fault
  // is a title that falls outside the box's rect.
  const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
  if (!box->rect().contains(title))
    return describe(box, box->title()) + ": title at " + str(title) + " outside the box's " + str(box->size());
  return {};
}

std::vector<std::string> tabBarFaults(const QTabBar* bar) {
  std::vector<std::string> out;
  // Each tab needs its text width plus the style's horizontal tab padding, plus its icon and the
  // 4-pixel gap when it has an icon.
  const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
  for (int i = 0; i < bar->count(); ++i) {
    if (!bar->isTabVisible(i)) continue;
    const QString text = bar->tabText(i);
    const QRect tab = bar->tabRect(i);
    QSize need = textSize(bar, text);
    need.rwidth() += space;
    if (!bar->tabIcon(i).isNull()) need.rwidth() += bar->iconSize().width() + 4;
    if (need.width() > tab.width() || need.height() > tab.height())
      out.push_back(describe(bar) + " tab \"" + str(text) + "\": " + tooSmall("caption", need, tab));
    // Tabs beyond the bar's ends are reached through its scroll buttons.
    const QRect bounds = bar->usesScrollButtons() ? QRect(tab.x(), 0, tab.width(), bar->height()) : bar->rect();
    if (!bounds.contains(tab))
      out.push_back(describe(bar) + " tab \"" + str(text) + "\" at " + str(tab) + " outside the bar's " +
                    str(bar->size()));
  }
  return out;
}

std::string comboFault(const QComboBox* combo) {
  // An editable combo box is measured by what its line edit holds, which may differ from the
  // current item's text.
  const QString text = combo->isEditable() && combo->lineEdit() ? combo->lineEdit()->text() : combo->currentText();
  if (text.isEmpty()) return {};
  QStyleOptionComboBox opt;
  opt.initFrom(combo);
  opt.editable = combo->isEditable();
  opt.frame = combo->hasFrame();
  opt.currentText = text;
  opt.subControls = QStyle::SC_All;
  // The edit field rectangle already leaves out the frame and the drop-down arrow, so the text is
  // compared against the space it is drawn in.
  QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
  QSize need(combo->fontMetrics().horizontalAdvance(text), combo->fontMetrics().height());
  if (!combo->itemIcon(combo->currentIndex()).isNull()) need.rwidth() += combo->iconSize().width() + 4;
  if (need.width() > room.width() || need.height() > room.height())
    return describe(combo, text) + ": " + tooSmall("current text", need, room);
  return {};
}

// A read-only line edit shows a value the user cannot scroll through by
// typing, and one limited to a few characters is sized for all of them:
// their text must fit.
std::string lineEditFault(const QLineEdit* edit) {
  constexpr int kUnlimited = 32767;  // QLineEdit's own maximum length
  // Editable line edits without a length limit are skipped. A read-only edit, or one with for
  // example maxLength 10, is checked against its displayed text, which for a password edit is the
  // masked text.
  if ((!edit->isReadOnly() && edit->maxLength() >= kUnlimited) || edit->displayText().isEmpty()) return {};
  QStyleOptionFrame opt;
  opt.initFrom(edit);
  opt.rect = edit->contentsRect();
  opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
  opt.midLineWidth = 0;
  // Text margins set on the edit are subtracted before the fixed 2-pixel inner margin on each
  // side.
  QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit) - edit->textMargins();
  room.adjust(2, 0, -2, 0);  // the line edit's own margin beside its text
  const QSize need(edit->fontMetrics().horizontalAdvance(edit->displayText()), edit->fontMetrics().height());
  if (need.width() > room.width() || need.height() > room.height())
    return describe(edit, edit->displayText()) + ": " + tooSmall("text", need, room);
  return {};
}

// ---------------------------------------------------------------- in view

// Qt's own parts of a widget (a scroll area's viewport, a tab widget's
// stack, a combo box's line edit) are checked as part of their owner.
bool isPart(const QWidget* w) {
  if (w->objectName().startsWith("qt_")) return true;
  const QWidget* parent = w->parentWidget();
  if (!parent) return false;
  // Children of combo and spin boxes, such as their line edits, are treated as part of those
  // controls. A scroll area's own scroll bars are excluded too, while other scroll bars placed
  // inside it are still checked.
  if (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent)) return true;
  if (qobject_cast<const QTabBar*>(parent)) return true;  // its scroll buttons
  if (const auto* area = qobject_cast<const QAbstractScrollArea*>(parent))
    if (qobject_cast<const QScrollBar*>(w) && (w == area->horizontalScrollBar() || w == area->verticalScrollBar()))
      return true;
  return false;
}

// What a person acts on or reads. Containers (plain widgets, frames without
// text, stacks, scroll areas' contents) count through the controls in them;
// a widget of the program's own with no visible widgets inside is a
// control (a painted row of cells, a picture).
bool isControl(const QWidget* w) {
  if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) || qobject_cast<const QComboBox*>(w) ||
      qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
      qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QGroupBox*>(w) || qobject_cast<const QTabBar*>(w) ||
      qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
      qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QProgressBar*>(w) ||
      qobject_cast<const QStatusBar*>(w))
    return true;
  // Any other Qt class, recognised by its class name starting with 'Q', is a container. A class of
  // the program is a control unless it has a direct child that is not explicitly hidden.
  if (QByteArray(w->metaObject()->className()).startsWith('Q')) return false;
  for (const QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->isHidden()) return false;
  return true;
}

const QAbstractScrollArea* areaOfViewport(const QWidget* w) {
  const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
  // Non-null only when `w` is the viewport itself, not any other child of a scroll area.
  return area && area->viewport() == w ? area : nullptr;
}

// Whether the bar can bring [low, high] (in the viewport's coordinates,
// `extent` long) into view: it is shown and its range reaches both ends.
bool reaches(const QScrollBar* bar, int low, int high, int extent) {
  // A range already inside the viewport is reachable even when the bar is hidden. Otherwise the
  // bar must be shown, and the offsets it can still scroll must cover both ends. For example, with
  // low -30, high 50, extent 100, minimum 0, value 40 and maximum 100: -30+40=10 is at least 0,
  // and 50-60=-10 is under 100, so the range is reachable.
  if (low >= 0 && high < extent) return true;
  if (!bar->isVisible()) return false;
  return low + (bar->value() - bar->minimum()) >= 0 && high - (bar->maximum() - bar->value()) < extent;
}

// The first place on the way up to the window where the control is cut.
std::string placeFault(const QWidget* control, const QWidget* window) {
  QRect r(QPoint(0, 0), control->size());
  for (const QWidget* w = control; w != window; w = w->parentWidget()) {
    const QWidget* parent = w->parentWidget();
    // r is moved into the parent's coordinates at each step, so it is always compared with the
    // rect of the widget it sits in.
    r.translate(w->pos());
    const QRect bounds = parent->rect();
    if (bounds.contains(r)) continue;
    if (const QAbstractScrollArea* area = areaOfViewport(parent)) {
      const bool across = reaches(area->horizontalScrollBar(), r.left(), r.right(), bounds.width());
      const bool down = reaches(area->verticalScrollBar(), r.top(), r.bottom(), bounds.height());
      if (!across || !down)
        return describe(control) + ": at " + str(r) + " in " + describe(area) + " whose viewport is " +
               str(bounds.size()) + ", beyond the reach of its scroll bars";
    } else {
      return describe(control) + ": at " + str(r) + " in " + describe(parent) + " of " + str(bounds.size()) +
             ", cut by it";
    }
    // Only the visible part is carried upward, so a cut reported at one level is not reported
    // again by every ancestor. Once nothing is left in view, the walk stops.
    r &= bounds;
    if (r.isEmpty()) break;
  }
  return {};
}

std::string windowFault(const QWidget* window) {
  const QScreen* screen = window->screen();
  if (!screen) return {};
  const QRect available = screen->availableGeometry();
  // Size is checked before position, so a window too big for the screen is reported by its size
  // alone.
  if (window->frameGeometry().width() > available.width() || window->frameGeometry().height() > available.height())
    return describe(window, window->windowTitle()) + ": window of " + str(window->frameGeometry().size()) +
           " on a screen of " + str(available.size());
  if (!available.contains(window->frameGeometry()))
    return describe(window, window->windowTitle()) + ": window at " + str(window->frameGeometry()) +
           " beyond the screen's " + str(available);
  return {};
}

void add(std::vector<std::string>& out, std::string fault) {
  if (!fault.empty()) out.push_back(std::move(fault));
}

// What a bar's tabs switch: its tab widget, or for a bare bar the widget
// it stands in.
QWidget* scopeOf(QTabBar* bar) { return bar->parentWidget(); }

// The tab bars to walk below `scope`, outermost first: a bar inside what
// another bar switches is walked while that page shows.
std::vector<QTabBar*> visibleBars(QWidget* scope, const std::set<QTabBar*>& walking) {
  std::vector<QTabBar*> bars;
  for (QTabBar* bar : scope->findChildren<QTabBar*>())
    if (bar->isVisible() && !walking.count(bar)) bars.push_back(bar);
  std::vector<QTabBar*> outermost;
  for (QTabBar* bar : bars) {
    bool nested = false;
    for (QTabBar* other : bars)
      if (other != bar && scopeOf(other) != scopeOf(bar) && scopeOf(other)->isAncestorOf(bar)) nested = true;
    if (!nested) outermost.push_back(bar);
  }
  return outermost;
}

QString tabPath(const std::vector<std::pair<QTabBar*, int>>& path) {
  QStringList names;
  for (const auto& [bar, i] : path) names << bar->tabText(i);
  return names.join(" > ");
}

// Calls `visit` with the tab path of every tab below `scope` while it shows.
void walk(QWidget* scope, std::set<QTabBar*>& walking, std::vector<std::pair<QTabBar*, int>>& path,
          const std::function<void(const QString&)>& visit) {
  for (QTabBar* bar : visibleBars(scope, walking)) {
    walking.insert(bar);
    // The tab shown on entry is remembered and restored after all tabs have been visited, so
    // callers find the window as it was.
    const int shown = bar->currentIndex();
    for (int i = 0; i < bar->count(); ++i) {
      if (!bar->isTabEnabled(i) || !bar->isTabVisible(i)) continue;
      bar->setCurrentIndex(i);
      // Events are settled before `visit` runs, so the new page is laid out and visible and its
      // nested bars count as visible.
      settle();
      path.emplace_back(bar, i);
      visit(tabPath(path));
      auto* tabs = qobject_cast<QTabWidget*>(bar->parentWidget());
      // For a tab widget the page is its current widget. For a bare bar it is the bar's parent, so
      // nested bars anywhere under that parent are walked.
      QWidget* page = tabs ? tabs->currentWidget() : bar->parentWidget();
      if (page) walk(page, walking, path, visit);
      path.pop_back();
    }
    bar->setCurrentIndex(shown);
    settle();
    walking.erase(bar);
  }
}

// Calls `visit` on the window as it opened (an empty path), then on each of
// its pages; the tabs are left as they were.
void forEveryPage(QWidget* window, const std::function<void(const QString&)>& visit) {
  settle();
  visit({});
  std::set<QTabBar*> walking;
  std::vector<std::pair<QTabBar*, int>> path;
  walk(window, walking, path, visit);
}

// Where a widget stands below the window: its index among its parent's
// children at each step down.
std::string placeBelow(const QWidget* w, const QWidget* window) {
  std::string place;
  for (; w && w != window; w = w->parentWidget())
    place.insert(0, "/" + std::to_string(w->parentWidget()->children().indexOf(const_cast<QWidget*>(w))));
  return place;
}

}  // namespace

std::vector<std::string> layoutFaults(QWidget* window) {
  std::vector<std::string> out;
  add(out, windowFault(window));
  for (const QWidget* w : window->findChildren<QWidget*>()) {
    // Widgets of other top-level windows and hidden widgets are skipped. A widget may fall into
    // several of the checks below, for example a group box is also a control.
    if (!w->isVisible() || w->window() != window || isPart(w)) continue;
    if (const auto* label = qobject_cast<const QLabel*>(w)) add(out, labelFault(label));
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) add(out, buttonFault(button));
    if (const auto* box = qobject_cast<const QGroupBox*>(w)) add(out, groupBoxFault(box));
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) add(out, comboFault(combo));
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) add(out, lineEditFault(edit));
    if (const auto* bar = qobject_cast<const QTabBar*>(w))
      for (std::string& fault : tabBarFaults(bar)) out.push_back(std::move(fault));
    if (isControl(w)) add(out, placeFault(w, window));
  }
  return out;
}

std::vector<std::string> layoutFaultsOnEveryPage(QWidget* window) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  forEveryPage(window, [&](const QString& path) {
    for (const std::string& fault : layoutFaults(window))
      if (seen.insert(fault).second) out.push_back(path.isEmpty() ? fault : "on " + str(path) + ": " + fault);
  });
  return out;
}

std::set<std::string> scrollBarsOnEveryPage(QWidget* window) {
  std::set<std::string> out;
  forEveryPage(window, [&](const QString& path) {
    for (const QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>()) {
      if (!area->isVisible() || area->window() != window) continue;
      const std::string where =
          (path.isEmpty() ? std::string() : "on " + str(path) + ": ") + describe(area) + " " + placeBelow(area, window);
      // Every visible horizontal bar is listed. Vertical bars are listed only for QScrollArea, not
      // for lists or text views.
      if (area->horizontalScrollBar()->isVisible()) out.insert(where + " across");
      // A list or text grows down as it takes in lines, by design; only a
      // page of controls that no longer fits down is a fault.
      if (area->verticalScrollBar()->isVisible() && qobject_cast<const QScrollArea*>(area)) out.insert(where + " down");
    }
  });
  return out;
}

std::size_t widestTextIndex(const QFont& font, const std::vector<QString>& texts) {
  const QFontMetrics metrics(font);
  std::size_t widest = 0;
  int most = -1;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const int width = metrics.size(Qt::TextExpandTabs, texts[i]).width();
    // The strict comparison keeps the first of equally wide texts. For example, widths 40, 55 and
    // 55 give index 1. An empty list gives 0, which is why widestText checks for an empty list
    // first.
    if (width > most) most = width, widest = i;
  }
  return widest;
}

std::size_t widestTextIndex(const QWidget* widget, const std::vector<QString>& texts) {
  return widestTextIndex(widget->font(), texts);
}

QString widestText(const QFont& font, const std::vector<QString>& texts) {
  return texts.empty() ? QString() : texts[widestTextIndex(font, texts)];
}

QString widestText(const QWidget* widget, const std::vector<QString>& texts) {
  return widestText(widget->font(), texts);
}

std::string faultLines(const std::vector<std::string>& faults) {
  std::string out;
  // Each fault starts on a new line indented by two spaces, including the first, so the result can
  // follow a message directly.
  for (const std::string& f : faults) out += "\n  " + f;
  return out;
}

}  // namespace testing_support
