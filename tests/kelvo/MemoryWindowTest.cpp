// The Setup, memory and block-fill windows offscreen on the simulated
// device.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <csignal>
#include <filesystem>

#include "kelvo/formats/MemoryDump.h"
#include "kelvo/formats/SourceImage.h"
#include "kelvo/windows/CBlockFillDlg.h"
#include "kelvo/windows/CMemoryDlg.h"
#include "kelvo/windows/CSetupDlg.h"
#include "kelvo/windows/StatusBars.h"
#include "tests/kelvo/KelvoWindowFixture.h"

namespace {

using kelvo_test::boxes;
using kelvo_test::Lines;
using Bytes = std::vector<std::uint8_t>;

// The fixture's simulated flash holds this key at 0xFFF8–0xFFFF, because MemoryWindow::SetUp
// copies it there. Storing the same key in the data makes the key check pass.
const kelvo::SecurityKey kKey = {0x4B, 0x45, 0x4C, 0x56, 0x4F, 0x2D, 0x31, 0x30};
// Log line expected for the key check: a READ whose reply is the eight key bytes.
const std::string kKeyRead = "READ 84 F8 FF FF FF -> 4B 45 4C 56 4F 2D 31 30";

// Reads the eight key boxes in order, box 0 first, so that whole keys can be compared.
QStringList keyTexts(const kelvo::CSetupDlg& setup) {
  QStringList out;
  for (int i = 0; i < 8; ++i) out << setup.keyText(i)->text();
  return out;
}

class SetupWindow : public kelvo_test::KelvoWindowFixture {};

// With no key set, the boxes start empty and OK leaves the key unset. Once a key is set, each byte
// shows as two upper-case hex digits.
TEST_F(SetupWindow, StartsEmptyWhileNoKeyIsSetAndShowsTheKeyOnceItIs) {
  started();
  {
    // The inner scope ends the first dialog before a second one is built on the same window.
    kelvo::CSetupDlg setup(*window);
    setup.OnInitDialog();
    EXPECT_EQ(keyTexts(setup), QStringList(8, ""));
    setup.OnOK();  // eight empty texts state no key
    EXPECT_FALSE(window->data().securityKey.has_value());
  }
  window->data().securityKey = kKey;
  kelvo::CSetupDlg setup(*window);
  setup.OnInitDialog();
  EXPECT_EQ(keyTexts(setup), (QStringList{"4B", "45", "4C", "56", "4F", "2D", "31", "30"}));
  EXPECT_EQ(setup.windowTitle(), "Setup");
}

// A bad digit such as G1 shows one error, yet the key is still stored with 0x00 in that byte and
// the dialog is accepted. A single digit a becomes 0x0A. reject() then stores nothing, so the
// earlier key remains.
TEST_F(SetupWindow, BlankKeyTypedBytesAndCancel) {
  started();
  kelvo::CSetupDlg setup(*window);
  setup.OnInitDialog();
  setup.OnBlankKey();
  EXPECT_EQ(keyTexts(setup), QStringList(8, "FF"));
  setup.keyText(2)->setText("G1");
  setup.keyText(7)->setText("a");
  setup.OnOK();
  EXPECT_EQ(boxes(dialogs), (Lines{"Error|Invalid Hex Number!|none"}));
  EXPECT_EQ(window->data().securityKey, (kelvo::SecurityKey{0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x0A}));
  EXPECT_EQ(setup.result(), QDialog::Accepted);

  kelvo::CSetupDlg cancelled(*window);
  cancelled.OnInitDialog();
  cancelled.OnBlankKey();
  cancelled.reject();
  EXPECT_EQ(window->data().securityKey, (kelvo::SecurityKey{0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x0A}));
}

// The file chooser's scripted answer decides each OnLoadKey. A readable S-record file fills the
// boxes. A nullopt answer changes nothing and shows no box. A missing file shows one message and
// leaves the boxes as they were.
TEST_F(SetupWindow, LoadKeyTakesTheKeyFromAFirmwareFile) {
  started();
  const std::string firmware = files.write("keyed.s19", "S10BFFF84B454C564F2D3130EE\n");
  kelvo::CSetupDlg setup(*window);
  setup.OnInitDialog();
  dialogs.file(firmware);
  setup.OnLoadKey();
  EXPECT_EQ(keyTexts(setup), (QStringList{"4B", "45", "4C", "56", "4F", "2D", "31", "30"}));
  dialogs.file(std::nullopt);
  setup.OnLoadKey();
  const std::string missing = files.path("none.s19");
  dialogs.file(missing);
  setup.OnLoadKey();
  EXPECT_EQ(boxes(dialogs), (Lines{"|Can not open file " + missing + "\n|none"}));
  EXPECT_EQ(keyTexts(setup)[0], "4B");                   // kept
  EXPECT_FALSE(window->data().securityKey.has_value());  // only OK stores it
  setup.OnOK();
  EXPECT_EQ(window->data().securityKey, kKey);
}

// The boxes are checked before any conversion. All eight empty or blank clears the key. Otherwise
// the first empty box, counted from 1, is named and the dialog stays open, so box 6 is named ahead
// of the bad digit in box 2.
TEST_F(SetupWindow, EmptyBoxesClearTheKeyAndAKeyWithAnEmptyBoxIsRefusedNamingIt) {
  const QStringList full = {"4B", "45", "4C", "56", "4F", "2D", "31", "30"};
  // Copies the full key texts and overwrites the given indexes.
  const auto with = [&](std::initializer_list<std::pair<int, const char*>> changes) {
    QStringList texts = full;
    for (const auto& [index, text] : changes) texts[index] = text;
    return texts;
  };
  struct Case {
    const char* name;
    QStringList texts;
    Lines boxes;
    bool accepted;
    std::optional<kelvo::SecurityKey> key;  // afterwards, over kKey before
  } cases[] = {
      {"all eight empty clear the key", QStringList(8, ""), {}, true, std::nullopt},
      {"blanks count as empty", QStringList(8, "  "), {}, true, std::nullopt},
      {"byte 3 empty", with({{2, ""}}), {"Error|Security Key byte 3 is empty!|none"}, false, kKey},
      {"the first empty box is named",
       with({{7, ""}, {0, " "}}),
       {"Error|Security Key byte 1 is empty!|none"},
       false,
       kKey},
      {"an empty box before a bad digit: nothing is converted",
       with({{1, "G1"}, {5, ""}}),
       {"Error|Security Key byte 6 is empty!|none"},
       false,
       kKey},
      {"all eight filled",
       with({{0, "a"}}),
       {},
       true,
       kelvo::SecurityKey{0x0A, 0x45, 0x4C, 0x56, 0x4F, 0x2D, 0x31, 0x30}},
  };
  started();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts over kKey, so a refused OK can be seen to keep it.
    window->data().securityKey = kKey;
    kelvo::CSetupDlg setup(*window);
    setup.OnInitDialog();
    for (int i = 0; i < 8; ++i) setup.keyText(i)->setText(c.texts[i]);
    setup.OnOK();
    EXPECT_EQ(boxes(dialogs), c.boxes);
    EXPECT_EQ(setup.result() == QDialog::Accepted, c.accepted);
    EXPECT_EQ(window->data().securityKey, c.key);
    EXPECT_EQ(keyTexts(setup), c.texts);  // a refused key stays as typed
  }
}

TEST_F(SetupWindow, WhileNoKeyIsSetMemorySaysSoAndTouchesNoDevice) {
  started();
  // Clicks the main window's Memory button and reports whether the Memory window was shown.
  const auto memoryButton = [&] {
    kelvo_test::ModalSeen memory;
    kelvo_test::acceptNextModal(memory);
    window->button("Memory...")->click();
    QApplication::processEvents();
    return memory.shown;
  };
  EXPECT_FALSE(memoryButton());  // none set at start
  EXPECT_EQ(boxes(dialogs), (Lines{"|Security Key Not Set!|none"}));

  window->data().securityKey = kKey;
  kelvo::CSetupDlg setup(*window);
  setup.OnInitDialog();
  // Clearing all eight boxes and pressing OK removes a key that was set.
  for (int i = 0; i < 8; ++i) setup.keyText(i)->clear();
  setup.OnOK();
  EXPECT_FALSE(memoryButton());  // cleared
  EXPECT_EQ(boxes(dialogs), (Lines{"|Security Key Not Set!|none"}));
  // Neither attempt reached the device, so the log stays empty.
  EXPECT_TRUE(logLines().empty());
}

// A key set with Blank Key opens the memory window and lists 0x7E0 + 32 rows: 0x7E00 bytes of
// FLASH #1 and 0x200 bytes of VECTOR, at 16 bytes to a row.
TEST_F(SetupWindow, ABlankKeyOpensTheMemoryOfAnErasedDevice) {
  started();
  kelvo::CMemoryDlg before(*window);
  EXPECT_FALSE(before.OnInitDialog());  // no key is set yet
  EXPECT_EQ(boxes(dialogs), (Lines{"|Security Key Not Set!|none"}));
  EXPECT_TRUE(logLines().empty());

  kelvo::CSetupDlg setup(*window);
  setup.OnInitDialog();
  setup.OnBlankKey();
  setup.OnOK();
  kelvo::CMemoryDlg memory(*window);
  EXPECT_TRUE(memory.OnInitDialog());
  EXPECT_TRUE(dialogs.nothingShown());
  EXPECT_EQ(memory.dumpList()->count(), 0x7E0 + 32);
}

class MemoryWindow : public kelvo_test::KelvoWindowFixture {
 protected:
  // Builds a 64 KiB flash of 0xFF with 0x41..0x50 at 0x8000–0x800F and kKey at 0xFFF8. It hands
  // this flash to the simulated device, starts the window and stores the matching key.
  void SetUp() override {
    KelvoWindowFixture::SetUp();
    Bytes flash(0x10000, 0xFF);
    for (std::uint32_t a = 0x8000; a < 0x8010; ++a) flash[a] = static_cast<std::uint8_t>(0x41 + a - 0x8000);
    std::copy(kKey.begin(), kKey.end(), flash.begin() + 0xFFF8);
    setFlash(flash);
    started();
    window->data().securityKey = kKey;
  }
  // Builds the memory window and expects OnInitDialog to pass both its key check and its read.
  std::unique_ptr<kelvo::CMemoryDlg> opened() {
    auto memory = std::make_unique<kelvo::CMemoryDlg>(*window);
    EXPECT_TRUE(memory->OnInitDialog());
    return memory;
  }
  // Accepts the block-fill window once it shows, with these texts.
  void fillWith(const char* start, const char* end, const char* value) {
    // A zero-delay timer fires only once the event loop runs, which happens inside the modal that
    // the following click opens, so fillWith must come before that click. A failing ASSERT_NE
    // leaves only the lambda.
    QTimer::singleShot(0, [=] {
      auto* fill = dynamic_cast<kelvo::CBlockFillDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(fill, nullptr);
      EXPECT_EQ(fill->windowTitle(), "Block Fill");
      fill->startText()->setText(start);
      fill->endText()->setText(end);
      fill->fillText()->setText(value);
      fill->accept();
    });
  }
};

// Opening runs two sessions: OPEN, key read and CLOSE for the check, then OPEN, key read and the
// data reads. Reads take 0x80 bytes at a time, so there are 2 + 0x7E00 / 0x80 + 0x200 / 0x80 = 2 +
// 252 + 4 = 258 READ 84 lines.
TEST_F(MemoryWindow, OpensWithTheKeyCheckAndTheReadAndListsWholeSections) {
  const auto memory = opened();
  const Lines log = logLines();
  ASSERT_GE(log.size(), 6u);
  EXPECT_EQ(Lines(log.begin(), log.begin() + 5), (Lines{"OPEN", kKeyRead, "CLOSE", "OPEN", kKeyRead}));
  EXPECT_EQ(log[5].substr(0, 22), "READ 84 00 80 7F 80 ->");
  EXPECT_EQ(logLines("READ 84").size(), 2u + 0x7E00 / 0x80 + 0x200 / 0x80);
  EXPECT_EQ(log.back(), "CLOSE");
  // FLASH #1 8000-FDFF in 2016 rows, then VECTOR FE00-FFFF in 32.
  QListWidget* list = memory->dumpList();
  ASSERT_EQ(list->count(), 0x7E0 + 32);
  // Each row holds the address, 16 hex bytes and their characters.
  EXPECT_EQ(list->item(0)->text(), "8000     41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50    ABCDEFGHIJKLMNOP");
  EXPECT_EQ(list->item(0x7E0)->text().left(8), "FE00    ");
  EXPECT_EQ(list->item(list->count() - 1)->text(),
            "FFF0     FF FF FF FF FF FF FF FF 4B 45 4C 56 4F 2D 31 30    ........KELVO-10");
  // Panel 3 stays empty after opening; Update later writes its percentage there.
  EXPECT_EQ(memory->statusBar()->panelText(3), "");
}

// Any key the device does not hold fails the check. run() returns Rejected after a single OPEN,
// key read and CLOSE, and no data is read.
TEST_F(MemoryWindow, AWrongKeyClosesTheWindowAtOnce) {
  window->data().securityKey = kelvo::SecurityKey{};
  kelvo::CMemoryDlg memory(*window);
  EXPECT_EQ(memory.run(), QDialog::Rejected);
  EXPECT_EQ(boxes(dialogs), (Lines{"|Security Key Check Fail!|none"}));
  EXPECT_EQ(logLines(), (Lines{"OPEN", kKeyRead, "CLOSE"}));
}

// With the device absent, the window rejects itself and shows only the read error, with no
// key-check message.
TEST_F(MemoryWindow, WithoutTheDeviceOnlyTheReadsBoxIsShown) {
  device().config().presence = sim::Presence::Absent;
  kelvo::CMemoryDlg closed(*window);
  EXPECT_EQ(closed.run(), QDialog::Rejected);
  EXPECT_EQ(boxes(dialogs), (Lines{"Error|Error in calling Read_Block()|none"}));

  // The device goes away while the window is open.
  device().config().presence = sim::Presence::Present;
  const auto memory = opened();
  device().config().presence = sim::Presence::Absent;
  // Each button shows the read error exactly once.
  for (const char* button : {"Read From Device", "Update"}) {
    SCOPED_TRACE(button);
    memory->button(button)->click();
    EXPECT_EQ(boxes(dialogs), (Lines{"Error|Error in calling Read_Block()|none"}));
  }
  EXPECT_EQ(memory->dumpList()->item(0)->text().left(12), "8000     41 ");  // what was read stays
}

// Modify puts the 16 texts into the row holding the typed address. 8005 lands in row 8000, so byte
// text 1 changes 0x8001 to 0x7E.
TEST_F(MemoryWindow, SelectingARowFillsTheTextsAndModifyChangesIt) {
  const auto memory = opened();
  memory->dumpList()->setCurrentRow(0);
  EXPECT_EQ(memory->addressText()->text(), "8000");
  EXPECT_EQ(memory->byteText(0)->text(), "41");
  EXPECT_EQ(memory->byteText(15)->text(), "50");
  memory->addressText()->setText("8005");
  memory->byteText(1)->setText("7e");
  memory->button("Modify")->click();
  EXPECT_EQ(memory->dumpList()->item(0)->text(),
            "8000     41 7E 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50    A.CDEFGHIJKLMNOP");  // 126 shows as "."
  memory->addressText()->setText("800");
  memory->button("Modify")->click();
  EXPECT_EQ(boxes(dialogs), (Lines{"|Invalid row address!|none"}));

  // A locked VECTOR: the selected row comes back into the texts.
  window->data().personality.vectorProgramable = false;
  memory->addressText()->setText("FFF0");
  memory->byteText(0)->setText("00");
  memory->button("Modify")->click();
  EXPECT_EQ(boxes(dialogs), (Lines{"Sorry!|The FLASH Vector Can Not Be Modified!|none"}));
  EXPECT_EQ(memory->addressText()->text(), "8000");
  EXPECT_EQ(memory->byteText(0)->text(), "41");
}

// Block Fill covers 8008 to FFF9 inclusive. Row 8000 keeps its first eight bytes, and row FFF0
// keeps the six bytes from 0xFFFA. The 8 + 48 = 56 characters run through the sixteenth byte of a
// row. The log stays empty because only the buffers change.
TEST_F(MemoryWindow, BlockFillChangesTheBuffersAndNotTheDevice) {
  const auto memory = opened();
  clearLog();
  fillWith("8008", "FFF9", "00");
  memory->button("Block Fill...")->click();
  EXPECT_EQ(memory->dumpList()->item(0)->text().left(8 + 48),
            "8000     41 42 43 44 45 46 47 48 00 00 00 00 00 00 00 00");
  EXPECT_EQ(memory->dumpList()->item(memory->dumpList()->count() - 1)->text().left(8 + 48),
            "FFF0     00 00 00 00 00 00 00 00 00 00 4C 56 4F 2D 31 30");
  EXPECT_TRUE(logLines().empty());
}

// Records the texts a label shows, as each is painted.
class ShownTexts : public QObject {
 public:
  // Watches the label through an event filter from construction on.
  explicit ShownTexts(QLabel* label) : label_(label) { label->installEventFilter(this); }
  QStringList texts;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Each paint adds the label's text unless it repeats the last one, so texts keeps each
    // distinct value in the order it was shown. Returning false lets the paint go on.
    if (event->type() == QEvent::Paint && (texts.isEmpty() || texts.back() != label_->text())) texts << label_->text();
    return false;
  }

 private:
  QLabel* label_;
};

// show() and processEvents() put the window on screen, so its status labels receive paint events
// while Update runs.
TEST_F(MemoryWindow, UpdateWritesBackWithProgressAndSaveWritesRecordsThatLoadBack) {
  const auto memory = opened();
  memory->show();
  QApplication::processEvents();
  ShownTexts percent(memory->statusBar()->findChildren<QLabel*>().at(2));  // panel 3
  clearLog();
  memory->button("Update")->click();
  // FLASH #1 8000-FDFF in 63 pieces of 0x200 up to 90 x 0x7E00 / 0x7DFF, then
  // VECTOR FE00-FFFF in one piece: 90 + 10 x 0x200 / 0x1FF.
  ASSERT_GE(percent.texts.size(), 4);
  // For a piece of FLASH #1, the value is 90 × 0x200 × n / 0x7DFF rounded down: 1.43, 2.86 and
  // 4.28 give 1%, 2% and 4%.
  EXPECT_EQ(percent.texts.mid(0, 4), (QStringList{"0%", "1%", "2%", "4%"}));
  EXPECT_EQ(percent.texts.mid(percent.texts.size() - 2), (QStringList{"90%", "100%"}));
  memory->hide();
  EXPECT_EQ(memory->statusBar()->panelText(3), "100%");
  EXPECT_EQ(memory->progressBar()->value(), 100);
  EXPECT_EQ(logLines().front(), "OPEN");
  EXPECT_EQ(logLines()[1], kKeyRead);
  EXPECT_EQ(logLines().back(), "CLOSE");
  EXPECT_TRUE(dialogs.nothingShown());  // programming what the device holds passes

  // The saved S-records load back into a fresh KelvoData. It matches the device from 0x8000 up,
  // with 0x8000 / 64 = 512 page flags set to 0xFF.
  const std::string saved = files.path("saved.s19");
  dialogs.file(saved);
  memory->button("Save to File...")->click();
  const auto shown = dialogs.take();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, testing_support::ShownBox::SaveFile);
  auto back = std::make_unique<kelvo::KelvoData>();
  ASSERT_EQ(kelvo::LoadSRecordFile(saved, back->image, back->pageFlags, dialogs), 0);
  const Bytes device = flash();
  EXPECT_TRUE(std::equal(back->image.begin() + 0x8000, back->image.end(), device.begin() + 0x8000));
  EXPECT_EQ(std::count(back->pageFlags.begin(), back->pageFlags.end(), 0xFF), 0x8000 / 64);
}

// Holds the size a file may grow to in this process (RLIMIT_FSIZE) for one
// scope, so that a write fails part way whoever runs the test; the signal
// that would end the process is ignored meanwhile.
class FileSizeLimit {
 public:
  // Saves the current limit and ignores SIGXFSZ, so a write past the limit fails with an error
  // instead of ending the process. It then lowers only the soft limit.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  // Restores the saved limit and the earlier handler.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = nullptr;
};

// A save into a missing folder and a save cut off by the 100-byte limit both show the same
// message. The cut-off save keeps the old file's text and leaves no other file in its folder. A
// save without the limit writes MemoryFileText of the data.
TEST_F(MemoryWindow, ASaveThatCannotBeWrittenSaysSoAndKeepsTheOldFile) {
  const auto memory = opened();
  const auto save = [&](const std::string& path) {
    dialogs.file(path);
    memory->button("Save to File...")->click();
    return boxes(dialogs);
  };
  const Lines failed = {"|Can not open file to save \n|none"};
  EXPECT_EQ(save(files.path("no/such/folder/saved.s19")), failed);

  std::filesystem::create_directory(files.path("saves"));
  const std::string old = files.write("saves/old.s19", "S1038000FC\n");
  {
    const FileSizeLimit limit(100);  // the file holds more than two thousand rows
    EXPECT_EQ(save(old), failed);
  }
  EXPECT_EQ(kelvo_test::readAll(old), "S1038000FC\n");
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(old).parent_path()))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"old.s19"});  // no temporary file left behind

  EXPECT_EQ(save(old), Lines{});
  EXPECT_EQ(kelvo_test::readAll(old), kelvo::MemoryFileText(window->data()));
}

// Setup shows a modal titled Setup with one label text. Memory opens two sessions, the key check
// and the read, so the log holds two OPEN lines.
TEST_F(MemoryWindow, TheMainWindowsButtonsOpenSetupAndMemory) {
  kelvo_test::ModalSeen setup;
  kelvo_test::acceptNextModal(setup);
  window->button("Setup...")->click();
  EXPECT_EQ(setup.title, "Setup");
  EXPECT_EQ(setup.texts, QStringList{"Security Key:"});

  kelvo_test::ModalSeen memory;
  kelvo_test::acceptNextModal(memory);
  clearLog();
  window->button("Memory...")->click();
  EXPECT_EQ(memory.title, "Memory");
  EXPECT_EQ(logLines("OPEN").size(), 2u);
}

}  // namespace
