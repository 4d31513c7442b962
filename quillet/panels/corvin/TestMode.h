#pragma once
// The Corvin test-mode window: five tabs of test functions ("Trimming",
// "Can and Lin", "Thermal sensors", "Threshold and flags", "Tests") and the
// entry into the adapter's test mode. Its words are the core's
// (CorvinTestWords); each goes out through the Corvin word exchange in the
// Corvin word format, whatever is in force, and the window keeps nothing
// else of the engine. It has no load, activation or unload effects.
#include <cstdint>
#include <map>

#include "quillet/panels/common/PanelWindow.h"
#include "quillet/panels/corvin/CorvinTestWords.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;

namespace quillet {

class ChoiceCombo;
struct Globals;
class QuilletApp;

class TestMode : public PanelWindow {
 public:
  explicit TestMode(QuilletApp& app);
  ~TestMode() override;

  void Form_Load() {}
  void Form_Unload(int&) {}

  // The window's public operation: the pending first word, then the second.
  void Send_SPI();

  void enter_test_mode_Click();
  void can_lin_Click(int index);
  void term_send_Click();
  void thres_combox_Click(int index);
  void thres_send_Click();
  void tests_send_Click(int index);
  void periph_scan_list_Click(int index);
  // A key in the FlagSel box: Enter sends "Peripheral Scan Test"; the key
  // that takes effect (0 for Enter).
  int periph_dec_KeyPress(int keyAscii);
  void trim_fuse_Click(int index);
  void trim_send_Click();
  void trimming_txd_Change();

  const corvin::testmode::TestModeWords& testModeWords() const { return words_; }

  // ------------------------------------------------------------ controls
  QTabWidget* testmode_tab = nullptr;
  QPushButton* enter_test_mode = nullptr;
  // Trimming.
  std::map<int, QRadioButton*> trim_version, trim_volt, trim_osci, trim_bias, trim_lin, trim_fuse;
  std::map<int, QLabel*> trimming;
  QScrollBar* trimming_txd = nullptr;
  QPushButton* trim_send = nullptr;
  // Can and Lin.
  std::map<int, QPushButton*> can_lin;
  std::map<int, QLabel*> can_lin_lbl;
  // Thermal sensors.
  QGroupBox* term_frame = nullptr;
  std::map<int, QRadioButton*> term_cond;
  QPushButton* term_send = nullptr;
  // Threshold and flags.
  ChoiceCombo* thres_combox = nullptr;
  QLabel* thres_lbl_desc = nullptr;
  std::map<int, QLabel*> thres_lbl;
  QPushButton* thres_send = nullptr;
  // Tests.
  std::map<int, QPushButton*> tests_send;
  std::map<int, QLabel*> test_lbl;
  QLineEdit* periph_dec = nullptr;
  std::map<int, QLineEdit*> Text1;
  std::map<int, QGroupBox*> periph_bit6;
  std::map<int, QRadioButton*> bit_6;
  ChoiceCombo* periph_scan_list = nullptr;

 private:
  QWidget* buildTrimmingTab();
  QWidget* buildCanLinTab();
  QWidget* buildThermalTab();
  QWidget* buildThresholdTab();
  QWidget* buildTestsTab();
  QGroupBox* options(const QString& title, std::map<int, QRadioButton*>& group,
                     std::initializer_list<const char*> captions, int selected, int first = 0);
  static int selectedIndex(const std::map<int, QRadioButton*>& group);

  // One word through the Corvin exchange.
  void send(const corvin::testmode::Word& w);
  void sendScanPattern();
  corvin::testmode::Trimming trimmingChoice() const;

  QuilletApp& app_;
  Globals& g_;
  corvin::testmode::TestModeWords words_;
};

}  // namespace quillet
