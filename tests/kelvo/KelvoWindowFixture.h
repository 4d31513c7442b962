#pragma once
// Kelvo's windows offscreen on the simulated programming device: a main
// window on scripted dialogs, with a personality file and an S-record file
// of our own in a temporary folder.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <memory>

#include "kelvo/windows/CManagerDlg.h"
#include "tests/kelvo/KelvoDeviceFixture.h"
#include "tests/kelvo/SampleFiles.h"
#include "tests/kelvo/TempFiles.h"
#include "tests/support/OffscreenApplication.h"

namespace kelvo_test {

// The test program's application, named as Kelvo names itself.
inline QApplication& qtApplication() {
  QApplication& app = testing_support::offscreenApplication();
  QApplication::setApplicationName("Kelvo");
  return app;
}

// The title and label texts of a modal dialog, accepted as soon as it shows.
struct ModalSeen {
  QString title;
  QStringList texts;
  bool shown = false;
};
inline void acceptNextModal(ModalSeen& seen) {
  QTimer::singleShot(0, [&seen] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    seen.shown = true;
    seen.title = dialog->windowTitle();
    for (const QLabel* label : dialog->findChildren<QLabel*>())
      if (!label->text().isEmpty()) seen.texts << label->text();
    dialog->accept();
  });
}

class KelvoWindowFixture : public KelvoDeviceFixture {
 protected:
  KelvoWindowFixture() {
    qtApplication();
    platform.dialogs = &dialogs;
    platform.clock = &clock;
    personalityPath = files.write("target.imp", kPersonalityText);
    firmwarePath = files.write("firmware.s19", kFirmwareText);
  }
  ~KelvoWindowFixture() override { window.reset(); }

  // The main window, started with the personality file chosen.
  kelvo::CManagerDlg& start() {
    window = std::make_unique<kelvo::CManagerDlg>(platform);
    dialogs.file(personalityPath);
    window->OnInitDialog();
    return *window;
  }
  kelvo::CManagerDlg& started() {
    start();
    dialogs.take();
    clearLog();
    return *window;
  }
  void loadFirmware() {
    dialogs.file(firmwarePath);
    window->OnSelectSourceFile();
    dialogs.take();
  }

  TempFiles files;
  platform::Platform platform;
  std::string personalityPath, firmwarePath;
  std::unique_ptr<kelvo::CManagerDlg> window;
};

}  // namespace kelvo_test
