// Kelvo's main window offscreen: start-up, the personality and source
// choices, the map it draws, the flows' traces on its progress bar and
// status bars, and the About and Help windows.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>

#include "kelvo/windows/CManagerApp.h"
#include "kelvo/windows/MemoryMapView.h"
#include "kelvo/windows/StatusBars.h"
#include "tests/kelvo/KelvoWindowFixture.h"

namespace {

using kelvo_test::boxes;
using kelvo_test::Lines;

// Adds readers for the drawn map image and the status-bar panels on top of the window fixture.
class ManagerWindow : public kelvo_test::KelvoWindowFixture {
 protected:
  // The colour of the map's middle column at a row of the map view.
  QColor mapColour(int row) const {
    // Samples halfway across the map strip, right of the label column, so the colour is the map's
    // own and never a label's.
    const QImage& image = window->mapView()->image();
    return image.pixelColor(kelvo::MemoryMapView::kLabelWidth + kelvo::MemoryMapView::kMapWidth / 2, row);
  }
  QStringList panels() const {
    QStringList out;
    // Panels are numbered from 1 through panelCount inclusive.
    for (int i = 1; i <= window->statusBar()->panelCount(); ++i) out << window->statusBar()->panelText(i);
    return out;
  }
};

// The colours the tests expect: kBar for a section bar, kGrey for map rows with no section, and
// kRed for rows a program flow has coloured.
const QColor kBar(100, 100, 255), kGrey(208, 208, 208), kRed(255, 0, 0);

// Uses start() rather than started(), so the personality file prompt and the device probe are
// still recorded and can be checked.
TEST_F(ManagerWindow, StartsAskingForThePersonalityProbesTheDeviceAndDrawsTheMap) {
  kelvo::CManagerDlg& w = start();
  EXPECT_EQ(w.windowTitle(), "Kelvo Manager");
  const auto shown = dialogs.take();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, testing_support::ShownBox::OpenFile);
  EXPECT_EQ(shown[0].text, "Personal File(*.imp)|*.imp|All Files (*.*)|*.*||");
  EXPECT_EQ(w.personalityList()->currentText().toStdString(), personalityPath + " ( Test target )");
  // The start-up probe opens and closes the device with no traffic in between.
  EXPECT_EQ(logLines(), (Lines{"OPEN", "CLOSE"}));
  EXPECT_EQ(panels(), (QStringList{"Action : ", "-----", "Result : ", "....."}));
  EXPECT_EQ(w.addressBar()->simpleText(), "-----");
  EXPECT_TRUE(w.redrawOnPaint());
  // The map is 400 rows from row 5: FLASH #1 8000-FDFF from row 205 to 400.
  const kelvo::MapArea area = w.mapView()->mapArea();
  EXPECT_EQ(area.top, 5);
  EXPECT_EQ(area.height, 400);
  // Row 204 lies just above the FLASH #1 bar, so it keeps the empty colour.
  EXPECT_EQ(mapColour(204), kGrey);
  EXPECT_EQ(mapColour(205), kBar);
  EXPECT_EQ(mapColour(400), kBar);
  EXPECT_EQ(mapColour(401), kBar);  // VECTOR FE00-FFFF: rows 401-403
  EXPECT_EQ(mapColour(403), kBar);
  // Lists the sections in map order as the map's accessible text.
  EXPECT_EQ(w.mapView()->accessibleDescription(), "8000, FDFF, FE00 - FFFF");
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
 public:
  // Returning false from the filter passes every event on, so counting never changes what the
  // widget paints.
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST_F(ManagerWindow, AnIdleWindowPaintsItsMapOnceAndThenRests) {
  started();
  ASSERT_TRUE(window->redrawOnPaint());  // the map is drawn afresh at every paint
  PaintCounter counter(window->mapView());
  window->show();
  QApplication::processEvents();
  EXPECT_GE(counter.paints, 1);
  counter.paints = 0;
  // Twenty passes of the event loop give any repaint the widget triggers on its own a chance to
  // appear; none should.
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  EXPECT_EQ(counter.paints, 0);
  EXPECT_EQ(mapColour(205), kBar);
  window->mapView()->update();  // the map's area exposed again: it paints once
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  EXPECT_EQ(counter.paints, 1);
  window->hide();
}

TEST_F(ManagerWindow, CancellingThePersonalityWarnsOnlyTheFirstTime) {
  // Built by hand instead of through start(), so the start-up personality dialog can be scripted
  // as cancelled (nullopt).
  window = std::make_unique<kelvo::CManagerDlg>(platform);
  dialogs.file(std::nullopt);
  window->OnInitDialog();
  EXPECT_EQ(boxes(dialogs),
            (Lines{"Warning|Please select a personality file before you start programming !!|exclamation"}));
  // The list stays empty after the cancel at start-up. The later chosen file adds one entry, and
  // the cancel after it keeps that entry.
  EXPECT_EQ(window->personalityList()->count(), 0);

  dialogs.file(personalityPath);
  window->OnSelectPersonality();
  dialogs.file(std::nullopt);
  window->OnSelectPersonality();
  EXPECT_EQ(dialogs.take().size(), 2u);  // two file dialogs, no warning
  EXPECT_EQ(window->personalityList()->count(), 1);
}

TEST_F(ManagerWindow, ARefusedPersonalityKeepsThePreviousOne) {
  started();
  // An unreadable personality gives two boxes but leaves both the listed file and the loaded data
  // untouched. The device log stays empty, so no probe is made.
  const std::string bad = files.write("bad.imp", "not a personality\n");
  dialogs.file(bad);
  window->OnSelectPersonality();
  EXPECT_EQ(boxes(dialogs), (Lines{"|Invalid personal file|none", "|Error in reading personal file!|none"}));
  EXPECT_EQ(window->personalityList()->currentText().toStdString(), personalityPath + " ( Test target )");
  EXPECT_EQ(window->data().personality.flashStart, 0x8000u);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(ManagerWindow, WithoutADeviceThePersonalityStaysChosenButTheMapIsNotDrawn) {
  // With the device absent, opening it fails with a box. The personality still counts as chosen,
  // but the map is not drawn and redraw on paint stays off.
  device().config().presence = sim::Presence::Absent;
  start();
  EXPECT_EQ(boxes(dialogs), (Lines{"|Error in calling Open_Device()!|none"}));
  EXPECT_TRUE(window->data().personalityChosen);
  EXPECT_NE(mapColour(300), kBar);
  EXPECT_FALSE(window->redrawOnPaint());
}

// Covers the whole program path: success box, progress at 100, status panels, the map turned red
// over flash and vector rows, the override cursor removed, and the firmware bytes in the simulated
// device's flash.
TEST_F(ManagerWindow, ProgramFromTheButtonColoursTheMapAndFillsTheStatusBars) {
  started();
  loadFirmware();
  EXPECT_EQ(window->sourceList()->currentText().toStdString(), firmwarePath);
  window->button("Program")->click();
  EXPECT_EQ(boxes(dialogs), (Lines{"Successful|Programming is completed !!!|information"}));
  EXPECT_EQ(window->progressBar()->value(), 100);
  EXPECT_EQ(panels(), (QStringList{"Action : ", "PROGRAM", "Result : ", "Done Successfully..."}));
  EXPECT_EQ(window->addressBar()->simpleText(), "$FFFF");
  EXPECT_EQ(window->mapOperation(), kelvo::MapOperation::Program);
  // After programming, a repaint must not redraw the plain map over the red progress.
  EXPECT_FALSE(window->redrawOnPaint());
  EXPECT_EQ(mapColour(205), kRed);
  EXPECT_EQ(mapColour(403), kRed);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  const auto flash = this->flash();
  EXPECT_EQ(flash[0x8000], 0x12);
  EXPECT_EQ(flash[0x8003], 0x78);
  EXPECT_EQ(flash[0xFFFE], 0x80);

  // An erase redraws the map without colours and paints it again on every repaint.
  window->button("Erase FLASH")->click();
  EXPECT_EQ(boxes(dialogs), (Lines{"Successful|Bulk Erasing is completed! (ERASE_BLK mode)|information"}));
  EXPECT_EQ(mapColour(205), kBar);
  EXPECT_TRUE(window->redrawOnPaint());
  EXPECT_EQ(this->flash()[0x8000], 0xFF);
}

TEST_F(ManagerWindow, EveryButtonReachesItsHandler) {
  started();
  // Before a source file is loaded, each button shows a distinct box, which shows the click
  // reached its own handler. Program warns with an exclamation icon, while CheckSum and Verify use
  // none. Blank Check passes on the fixture's device.
  struct Case {
    const char* button;
    Lines boxes;
  } cases[] = {
      {"CheckSum", {"|Please select source file first!|none"}},
      {"Verify", {"|Please select source file first!|none"}},
      {"Program", {"Warning|Please select source file first!|exclamation"}},
      {"Blank Check", {"Successful|Blank Check OK !!!|information"}},
  };
  for (const auto& c : cases) {
    window->button(c.button)->click();
    EXPECT_EQ(boxes(dialogs), c.boxes) << c.button;
  }
  loadFirmware();
  window->button("CheckSum")->click();
  // 16-bit sum of 8000-8003 is 0x114; its two's complement:
  EXPECT_EQ(boxes(dialogs), (Lines{"|CheckSum is: feec|none"}));
  // Both file choosers are cancelled; only the count of two file dialogs is checked.
  dialogs.file(std::nullopt);
  window->button("Select File..")->click();
  dialogs.file(std::nullopt);
  window->button("...")->click();
  EXPECT_EQ(dialogs.take().size(), 2u);
}

TEST_F(ManagerWindow, AboutAndHelpWindows) {
  started();
  kelvo_test::ModalSeen about;
  // The accept is queued before the call because the dialog's modal loop blocks the call. The
  // zero-delay timer runs inside that loop and closes the dialog.
  kelvo_test::acceptNextModal(about);
  window->OnSysCommand(kelvo::CManagerDlg::kAboutCommand);
  EXPECT_TRUE(about.shown);
  EXPECT_EQ(about.title, "Kelvo");
  EXPECT_EQ(about.texts,
            (QStringList{"Tamric USB In-Circuit Programming", "for Microcontrollers", "Ver 1.3", "2005 Aug"}));

  // The system-menu entry is the window's context-menu action, A its access key.
  QAction* entry = nullptr;
  for (QAction* a : window->actions())
    if (a->text() == "&About Kelvo...") entry = a;
  ASSERT_NE(entry, nullptr);
  kelvo_test::ModalSeen again;
  kelvo_test::acceptNextModal(again);
  entry->trigger();
  EXPECT_TRUE(again.shown);

  kelvo_test::ModalSeen help;
  kelvo_test::acceptNextModal(help);
  window->button("Help...")->click();
  EXPECT_EQ(help.title, "Help for Vennor Vantrel");
  EXPECT_TRUE(help.texts.contains("Compare the loaded S-Record with MCU Flash memory."));
  EXPECT_EQ(help.texts.size(), 6);  // one text per picture, the pictures carry no text

  kelvo_test::ModalSeen none;
  kelvo_test::acceptNextModal(none);
  // A command other than kAboutCommand. The queued accept then finds no modal dialog and returns
  // early, so shown stays false.
  window->OnSysCommand(0xF060);  // another system command: no window
  // Runs the queued single-shot before the assertion reads its result.
  QApplication::processEvents();
  EXPECT_FALSE(none.shown);
}

TEST_F(ManagerWindow, ControlsAreNamedForAssistiveTechnology) {
  started();
  for (QWidget* w : {static_cast<QWidget*>(window->personalityList()), static_cast<QWidget*>(window->sourceList()),
                     static_cast<QWidget*>(window->progressBar()), static_cast<QWidget*>(window->mapView()),
                     static_cast<QWidget*>(window->statusBar()), static_cast<QWidget*>(window->addressBar())}) {
    // Every listed control needs a non-empty accessible name; the class name in the message tells
    // which one failed.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << w->metaObject()->className();
  }
  // The bare "..." button carries a name that says what it chooses.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(window->button("..."))->text(QAccessible::Name),
            "Choose personality file");
}

}  // namespace

namespace {

// Each case builds a fresh app on its own registry and dialogs. runMainWindow replaces running the
// window, so the test only counts and checks it.
TEST(ManagerApp, SwitchesDecideWhetherTheMainWindowRuns) {
  kelvo_test::qtApplication();
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    bool registry, keepsRunning, window, registered;
  } cases[] = {
      {"no switch", {}, true, false, true, false},
      {"RegServer", {"-RegServer"}, true, false, false, true},
      {"RegServer with more after it", {"/regserver", "now"}, true, false, true, false},
      {"Embedding", {"-Embedding"}, true, true, false, false},
      {"Automation", {"/Automation"}, true, true, false, false},
      {"no registry: COM does not start", {}, false, false, false, false},
  };
  // A lone -RegServer registers and exits without a window, but with a further argument it acts
  // like no switch. Embedding and Automation keep running without a window, and with no registry
  // nothing runs.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::ScriptedDialogs dialogs;
    platform::MemoryRegistry registry;
    platform::Platform p;
    p.dialogs = &dialogs;
    p.registry = c.registry ? &registry : nullptr;
    kelvo::CManagerApp app(p);
    int windows = 0;
    app.runMainWindow = [&](kelvo::CManagerDlg& w) {
      ++windows;
      EXPECT_EQ(w.windowTitle(), "Kelvo Manager");
    };
    EXPECT_EQ(app.InitInstance(c.arguments), c.keepsRunning);
    EXPECT_EQ(windows, c.window ? 1 : 0);
    EXPECT_EQ(registry.openKey(platform::RegistryRoot::ClassesRoot, "AppID\\Kelvo.EXE",
                               platform::Registry::Access::Read) != nullptr,
              c.registered);
    app.ExitInstance();
    // ExitInstance leaves COM uninitialised in every case, including those where it never started.
    EXPECT_FALSE(app.comInitialised());
  }
}

}  // namespace
