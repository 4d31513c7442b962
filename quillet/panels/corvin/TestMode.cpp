/*
 * Builds the Corvin test-mode window's tabs, wires each control to its handler, and sends the
 * words those handlers have words_ prepare. Radio groups are maps from a key to a button, built by
 * options and read back by selectedIndex. Most handlers fill words_ and then call Send_SPI or
 * send, which pass each word to corvin::exchangeWord with the engine's SendSPI; a FailedWordWatch
 * stops the later words once one fails. The scan pattern runs with chip select forced active high,
 * and a Write2fuse trimming goes to the adapter's trimming sender inside a PanelTransferScope
 * instead.
 */
#include "quillet/panels/corvin/TestMode.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/qt/ValueCells.h"
#include "quillet/core/ColourPaint.h"
#include "quillet/core/PanelTransfer.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/panels/common/ChoiceCombo.h"
#include "quillet/panels/corvin/CorvinWord.h"

namespace quillet {

namespace tm = corvin::testmode;

namespace {

// The key code periph_dec_KeyPress treats as Enter; the FlagSel box's returnPressed passes it.
constexpr int kEnter = 13;
// Keys of tests_send and the index tests_send_Click takes; kScanPattern is also the highest index
// it accepts.
constexpr int kScanTest = 0, kPeripheralScanTest = 1, kIddqTest = 2, kScanPattern = 3;
constexpr int kFlagSelBits = 6;
constexpr const char* kScanNote =
    "The scan pattern uses MOSI, SCLK, CSB, TxD CAN and RSTB as digital inputs. And uses MISO and RxD CAN as digital "
    "outputs.";

// Turns the CRLF breaks of the label texts into "\n" before they reach a QLabel.
QString shown(const std::string& text) { return QString::fromStdString(text).replace("\r\n", "\n"); }

// An accessible name where a control's caption alone does not say what it is.
void named(QWidget* w, const QString& name) { w->setAccessibleName(name); }

}  // namespace

TestMode::TestMode(QuilletApp& app) : app_(app), g_(app.g) {
  setWindowTitle("Test Mode");
  resize(780, 600);
  auto* layout = new QVBoxLayout(this);
  testmode_tab = new QTabWidget(this);
  testmode_tab->addTab(buildTrimmingTab(), "Trimming");
  testmode_tab->addTab(buildCanLinTab(), "Can and Lin");
  testmode_tab->addTab(buildThermalTab(), "Thermal sensors");
  testmode_tab->addTab(buildThresholdTab(), "Threshold and flags");
  testmode_tab->addTab(buildTestsTab(), "Tests");
  layout->addWidget(testmode_tab);
  enter_test_mode = new QPushButton("Enter in Test mode", this);
  connect(enter_test_mode, &QPushButton::clicked, this, [this] { enter_test_mode_Click(); });
  layout->addWidget(enter_test_mode, 0, Qt::AlignLeft);
}

TestMode::~TestMode() = default;

// ---------------------------------------------------------------- building

QGroupBox* TestMode::options(const QString& title, std::map<int, QRadioButton*>& group,
                             std::initializer_list<const char*> captions, int selected, int first) {
  // Every button gets the frame as parent, so Qt's auto-exclusive radio buttons form one group per
  // frame, even where several frames share one map.
  auto* frame = new QGroupBox(title);
  auto* layout = new QVBoxLayout(frame);
  int index = first;
  for (const char* caption : captions) {
    auto* option = new QRadioButton(caption, frame);
    // Only the button whose key equals selected starts checked; a selected outside
    // first..first+count-1 leaves none checked. This runs before any toggled handler is connected,
    // so no handler fires during building.
    option->setChecked(index == selected);
    named(option, QString("%1: %2").arg(title, QString(caption).simplified()));
    layout->addWidget(option);
    // Keys run first, first+1, ...; buildTestsTab calls this four times into bit_6 with first 0,
    // 2, 4 and 6, so the keys do not collide.
    group[index++] = option;
  }
  layout->addStretch();
  return frame;
}

// Returns the lowest checked key (std::map iterates in key order), or -1 when no button is
// checked.
int TestMode::selectedIndex(const std::map<int, QRadioButton*>& group) {
  for (const auto& [index, option] : group)
    if (option->isChecked()) return index;
  return -1;
}

QWidget* TestMode::buildTrimmingTab() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  grid->addWidget(options("Device selection", trim_version, {"CorvinA", "CorvinB", "CorvinC S", "CorvinC D"}, 0), 0, 0);
  // Key 0 is "3.3 V", which trimmingChoice reads as vdd3V3; key 1 ("5 V") is checked at start.
  grid->addWidget(options("Vdd voltage selection", trim_volt, {"3.3 V", "5 V"}, 1), 1, 0);
  grid->addWidget(options("LIN", trim_lin, {"LIN 0", "LIN 1"}, 0), 2, 0);
  grid->addWidget(
      options("Oscillator trim", trim_osci, {"  -", "+5%", "+10%", "+15%", "-20%", "-15%", "-10%", "-5%"}, 0), 0, 1, 3,
      1);
  grid->addWidget(options("Bias", trim_bias, {"00", "01", "10", "11"}, 0), 0, 2);
  QGroupBox* fuse =
      options("Fuse commands for Trimming procedure", trim_fuse,
              {"No effect", "Write2prg : write on fuse registers to test the configuration, without burning the fuses",
               "Read : read the information programmed",
               "Write2fuse : write the final configuration on register and burn the fuses"},
              0);
  grid->addWidget(fuse, 3, 0, 1, 3);
  // toggled fires for the button losing the check as well as the one gaining it; only the gaining
  // one reaches trim_fuse_Click.
  for (auto& [index, option] : trim_fuse)
    connect(option, &QRadioButton::toggled, this, [this, i = index](bool on) {
      if (on) trim_fuse_Click(i);
    });

  auto* txd = new QHBoxLayout;
  trimming[0] = new QLabel("TXD low after Write2fuse SPI command", page);
  trimming_txd = new QScrollBar(Qt::Horizontal, page);
  trimming_txd->setRange(tm::kTxdLowMin, tm::kTxdLowMax);
  // Set before valueChanged is connected, which is why the caption below is filled from
  // kTxdLowStart directly.
  trimming_txd->setValue(tm::kTxdLowStart);
  trimming_txd->setMinimumWidth(220);
  named(trimming_txd, "TXD low after Write2fuse SPI command");
  trimming[1] = new QLabel(QString::fromStdString(tm::txdLowCaption(tm::kTxdLowStart)), page);
  platform::makeValueCell(trimming[1], "TXD low time");
  txd->addWidget(trimming[0]);
  txd->addWidget(trimming_txd);
  txd->addWidget(trimming[1]);
  txd->addStretch();
  // The TXD controls start disabled to match the initial "No effect" fuse choice; trim_fuse_Click
  // enables them only for Write2fuse.
  for (QWidget* w :
       {static_cast<QWidget*>(trimming[0]), static_cast<QWidget*>(trimming_txd), static_cast<QWidget*>(trimming[1])})
    w->setEnabled(false);
  // Change and Scroll alike: the caption follows a drag.
  connect(trimming_txd, &QScrollBar::valueChanged, this, [this] { trimming_txd_Change(); });
  grid->addLayout(txd, 4, 0, 1, 3);

  trim_send = new QPushButton("Send Trimming procedure", page);
  connect(trim_send, &QPushButton::clicked, this, [this] { trim_send_Click(); });
  grid->addWidget(trim_send, 5, 0, Qt::AlignLeft);
  grid->setRowStretch(6, 1);
  return page;
}

QWidget* TestMode::buildCanLinTab() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  // One button and label per kCanLinTests entry; the row index k is what can_lin_Click hands to
  // words_.canLin.
  for (int k = 0; k < static_cast<int>(tm::kCanLinTests.size()); ++k) {
    can_lin[k] = new QPushButton(tm::kCanLinTests[k].button, page);
    can_lin[k]->setMinimumWidth(90);
    can_lin_lbl[k] = new QLabel(tm::kCanLinTests[k].label, page);
    named(can_lin[k], QString("%1: %2").arg(tm::kCanLinTests[k].button, tm::kCanLinTests[k].label));
    connect(can_lin[k], &QPushButton::clicked, this, [this, k] { can_lin_Click(k); });
    grid->addWidget(can_lin[k], k, 0);
    grid->addWidget(can_lin_lbl[k], k, 1);
  }
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(static_cast<int>(tm::kCanLinTests.size()), 1);
  return page;
}

QWidget* TestMode::buildThermalTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  term_frame =
      options("Thermal sensors", term_cond, {"Testing normal condition", "Test in course, with temperature offset"}, 0);
  layout->addWidget(term_frame, 0, Qt::AlignLeft);
  term_send = new QPushButton("Thermal sensors", page);
  named(term_send, "Send the thermal sensors test");
  connect(term_send, &QPushButton::clicked, this, [this] { term_send_Click(); });
  layout->addWidget(term_send, 0, Qt::AlignLeft);
  layout->addStretch();
  return page;
}

QWidget* TestMode::buildThresholdTab() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  std::vector<std::string> items;
  // Items follow thresholds() order, so the index the combo reports is a thresholds() index.
  for (const tm::Threshold& t : tm::thresholds()) items.emplace_back(t.listText);
  thres_combox = new ChoiceCombo(items, true, page);
  thres_combox->showText(tm::kThresholdPrompt);
  named(thres_combox, tm::kThresholdPrompt);
  connect(thres_combox, &ChoiceCombo::chosen, this, [this](int k) { thres_combox_Click(k); });
  grid->addWidget(thres_combox, 0, 0, 1, 3);
  thres_lbl_desc = new QLabel("Parameter Name           Output pin          Description", page);
  grid->addWidget(thres_lbl_desc, 1, 0, 1, 3);
  const char* names[] = {"Parameter name", "Output pin", "Description"};
  for (int i = 0; i < 3; ++i) {
    // Only the description cell starts with a placeholder; all three cells are filled when a
    // threshold is chosen.
    thres_lbl[i] = new QLabel(i == 2 ? "Threshold or a flag description" : "", page);
    thres_lbl[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    thres_lbl[i]->setMinimumHeight(70);
    platform::makeValueCell(thres_lbl[i], names[i]);
    grid->addWidget(thres_lbl[i], 2, i);
  }
  grid->setColumnStretch(2, 1);
  thres_send = new QPushButton("Send Threshold or flags", page);
  connect(thres_send, &QPushButton::clicked, this, [this] { thres_send_Click(); });
  grid->addWidget(thres_send, 3, 0, Qt::AlignLeft);
  grid->setRowStretch(4, 1);
  return page;
}

QWidget* TestMode::buildTestsTab() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  // Stores the button in tests_send under index and wires its click to tests_send_Click with that
  // same index.
  const auto testButton = [&](int index, const char* caption) {
    tests_send[index] = new QPushButton(caption, page);
    connect(tests_send[index], &QPushButton::clicked, this, [this, index] { tests_send_Click(index); });
    return tests_send[index];
  };
  const auto note = [&](int index, const char* text) {
    test_lbl[index] = new QLabel(text, page);
    test_lbl[index]->setWordWrap(true);
    return test_lbl[index];
  };
  grid->addWidget(testButton(kScanTest, "Scan Test"), 0, 0);
  grid->addWidget(note(0, kScanNote), 0, 1, 1, 3);

  grid->addWidget(testButton(kPeripheralScanTest, "Peripheral Scan Test"), 1, 0);
  auto* flagSel = new QHBoxLayout;
  flagSel->addWidget(note(1, "FlagSel"));
  periph_dec = new QLineEdit("0", page);
  periph_dec->setMaximumWidth(70);
  named(periph_dec, "FlagSel");
  // Enter in the box goes through the key handler, which sends the peripheral scan test.
  connect(periph_dec, &QLineEdit::returnPressed, this, [this] { periph_dec_KeyPress(kEnter); });
  flagSel->addWidget(periph_dec);
  // Bit 5 at the left, bit 0 at the right.
  for (int i = kFlagSelBits - 1; i >= 0; --i) {
    // Text1 is keyed by bit number, while the loop order puts bit 5 at the left; the boxes are
    // read-only and only sendScanPattern writes them.
    Text1[i] = new QLineEdit("0", page);
    Text1[i]->setReadOnly(true);
    Text1[i]->setMaximumWidth(26);
    Text1[i]->setAlignment(Qt::AlignCenter);
    QPalette p = Text1[i]->palette();
    p.setColor(QPalette::Base, toQColor(colour::SystemButtonFace));
    Text1[i]->setPalette(p);
    named(Text1[i], QString("FlagSel bit %1").arg(i));
    flagSel->addWidget(Text1[i]);
  }
  flagSel->addStretch();
  grid->addLayout(flagSel, 1, 1, 1, 3);

  // Each frame's option that sets its bit: bit_6(1) "1 - 5V", (2), (4), (6);
  // the second of each pair is the one chosen at start.
  const std::pair<const char*, std::pair<const char*, const char*>> frames[] = {
      {"Bit 6 - Vdd", {"0 - 3.3V", "1 - 5V"}},
      {"Bit 68 - Vdd_Off", {"1 - Off", "0 - On"}},
      {"Bit 69 - I/O0", {"1", "0"}},
      {"Bit 70 - I/O1", {"1", "0"}}};
  for (int f = 0; f < 4; ++f) {
    const auto& [title, captions] = frames[f];
    // Frame f gets keys 2f and 2f+1 with the second checked: for f = 1 that is keys 2 ("1 - Off")
    // and 3 ("0 - On", checked). sendScanPattern reads keys 1, 2, 4 and 6.
    periph_bit6[f] = options(title, bit_6, {captions.first, captions.second}, 2 * f + 1, 2 * f);
    grid->addWidget(periph_bit6[f], 2, f);
  }
  std::vector<std::string> entries;
  // Choosing entry k writes k into periph_dec, see periph_scan_list_Click.
  for (int k = 0; k < tm::kFlagSelEntries; ++k) entries.push_back(tm::flagSelEntry(k));
  periph_scan_list = new ChoiceCombo(entries, true, page);
  periph_scan_list->showText(tm::kFlagSelPrompt);
  periph_scan_list->setMaxVisibleItems(20);
  named(periph_scan_list, "Flag Sel[15:0]");
  connect(periph_scan_list, &ChoiceCombo::chosen, this, [this](int k) { periph_scan_list_Click(k); });
  grid->addWidget(periph_scan_list, 3, 0, 1, 4);
  grid->addWidget(testButton(kScanPattern, "Send this patern !"), 4, 0);

  grid->addWidget(testButton(kIddqTest, "IDDQ Test"), 5, 0);
  grid->addWidget(note(2, kScanNote), 5, 1, 1, 3);
  grid->setRowStretch(6, 1);
  return page;
}

// ---------------------------------------------------------------- words

void TestMode::send(const tm::Word& w) {
  // The exchange's result is dropped; callers that need to know about a failure use a
  // FailedWordWatch instead.
  corvin::exchangeWord(
      g_, [this] { return app_.engine.SendSPI(); }, w.command, w.data);
}

void TestMode::Send_SPI() {
  // The two go back to back; neither reply is looked at. When the first
  // fails (and says so) the second is not tried.
  const FailedWordWatch watch(app_.engine);
  // The watch is created before this first word, so it also sees a failure of that word.
  send(words_.first());
  if (!watch.failed()) send(words_.second());
}

// ---------------------------------------------------------------- handlers

void TestMode::enter_test_mode_Click() {
  // Without the adapter's guard byte there is no entry to send: say so
  // rather than let the button do nothing.
  const platform::Settings* settings = app_.platform.settings;
  if (!settings || !platform::testModeKey(*settings))
    return app_.platform.dialogs->message(tm::kKeyNotConfiguredMessage);
  app_.senders.test_mode();
}

void TestMode::can_lin_Click(int index) {
  // canLin prepares both words, which Send_SPI then sends in order.
  words_.canLin(index);
  Send_SPI();
}

void TestMode::term_send_Click() {
  // Checking key 1, the temperature-offset option, selects the offset form; only the first word is
  // sent and no failure is checked.
  words_.thermal(term_cond.at(1)->isChecked());
  send(words_.first());
}

void TestMode::thres_combox_Click(int index) {
  // Ignores any index outside thresholds(), such as -1 from the combo, before thresholdLabels uses
  // it.
  if (index < 0 || index >= static_cast<int>(tm::thresholds().size())) return;
  const tm::ThresholdLabels labels = tm::thresholdLabels(index);
  thres_lbl.at(0)->setText(shown(labels.names));
  thres_lbl.at(1)->setText(shown(labels.pins));
  thres_lbl.at(2)->setText(shown(labels.descriptions));
  // The choice is kept in words_ until thres_send_Click prepares and sends it.
  words_.selectThreshold(index);
}

void TestMode::thres_send_Click() {
  // When the words cannot be prepared, the user gets the select-command message and nothing is
  // sent.
  if (!words_.prepareThresholdSend()) return app_.platform.dialogs->message(tm::kSelectCommandMessage);
  Send_SPI();
}

void TestMode::tests_send_Click(int index) {
  // Any index outside 0..3 is ignored.
  if (index < kScanTest || index > kScanPattern) return;
  words_.test(index);
  // words_.test runs for the scan pattern too, before that branch takes over the sending.
  if (index == kScanPattern) return sendScanPattern();
  const FailedWordWatch watch(app_.engine);
  send(words_.first());
  if (watch.failed()) return;  // no test started, none to leave
  // Only the scan and IDDQ tests (indexes 0 and 2) show the power-down message, and only after
  // their word went out.
  if (index != kPeripheralScanTest) app_.platform.dialogs->message(tm::kPowerDownMessage);
}

void TestMode::sendScanPattern() {
  // Chip select active high for the pattern, put back on every path.
  struct ChipSelectKept {
    Globals& g;
    Integer level;
    ~ChipSelectKept() { g.CSActiveLevel = level; }
  } kept{g_, g_.CSActiveLevel};
  g_.CSActiveLevel = 1;

  // Fields come from keys 1, 2, 4 and 6: in each frame, the option that sets that frame's bit.
  const tm::ScanOptions options{bit_6.at(1)->isChecked(), bit_6.at(2)->isChecked(), bit_6.at(4)->isChecked(),
                                bit_6.at(6)->isChecked()};
  const auto sendPatternWord = [this](const tm::Word& w) {
    // Each pattern word is loaded into words_ and then sent as its first word, the same path every
    // other word takes.
    words_.patternWord(w);
    send(words_.first());
  };
  // The FlagSel box is read only here; periph_scan_list_Click and the Enter key do not read it.
  const std::int32_t flagSel = tm::flagSelValue(periph_dec->text().toStdString());
  const auto pattern = tm::scanPattern(flagSel, options);
  const FailedWordWatch watch(app_.engine);
  sendPatternWord(pattern[0]);
  // The bit boxes are refreshed after the first word, whether or not that word failed.
  for (int i = 0; i < kFlagSelBits; ++i) Text1.at(i)->setText(QString::number(tm::flagSelBit(flagSel, i)));
  // A word that failed said so; the rest is not tried.
  for (std::size_t k = 1; k < pattern.size() && !watch.failed(); ++k) sendPatternWord(pattern[k]);
}

// Writes the list index as decimal text; nothing is sent until a button or Enter acts.
void TestMode::periph_scan_list_Click(int index) { periph_dec->setText(QString::number(index)); }

int TestMode::periph_dec_KeyPress(int keyAscii) {
  // Keys other than Enter come back unchanged; Enter is consumed and returns 0.
  if (keyAscii != kEnter) return keyAscii;
  tests_send_Click(kPeripheralScanTest);
  return 0;
}

void TestMode::trim_fuse_Click(int index) {
  // Write2fuse enables the TXD controls; any other fuse choice disables them again.
  const bool write2fuse = index == tm::kWrite2Fuse;
  for (QWidget* w : {static_cast<QWidget*>(trimming_txd), static_cast<QWidget*>(trimming.at(0)),
                     static_cast<QWidget*>(trimming.at(1))})
    w->setEnabled(write2fuse);
}

tm::Trimming TestMode::trimmingChoice() const {
  tm::Trimming t;
  // A group with no checked button yields -1, but every group starts with one option checked.
  t.device = selectedIndex(trim_version);
  t.vdd3V3 = trim_volt.at(0)->isChecked();
  t.oscillator = selectedIndex(trim_osci);
  t.bias = selectedIndex(trim_bias);
  t.lin0 = trim_lin.at(0)->isChecked();
  t.fuse = selectedIndex(trim_fuse);
  return t;
}

void TestMode::trim_send_Click() {
  const tm::Trimming t = trimmingChoice();
  const std::uint8_t byte1 = tm::trimmingByte1(t), byte2 = tm::trimmingByte2(t);
  words_.trimming(byte1, byte2);
  // Every fuse choice but Write2fuse goes out as the usual two words.
  if (t.fuse != tm::kWrite2Fuse) return Send_SPI();
  // The adapter burns the fuses from the two bytes it finds in elements 8
  // and 0 of a Corvin word; what was in force comes back afterwards.
  PanelTransferScope scope(g_, corvin::kWordFormat);
  scope.word()[corvin::kCommandElement] = byte1;
  scope.word()[corvin::kDataElement] = byte2;
  // The scope lives until the function returns, so send_trimming runs with the Corvin word format
  // and both bytes in place.
  app_.senders.send_trimming();
}

void TestMode::trimming_txd_Change() {
  // Runs on every valueChanged, so the caption follows each step of a drag.
  trimming.at(1)->setText(QString::fromStdString(tm::txdLowCaption(trimming_txd->value())));
}

}  // namespace quillet
