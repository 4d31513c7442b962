#pragma once
// The Tessel tab (page 3 of the main window): the device's mode through its
// state diagram, its option byte, a free hex byte, and its four flag
// registers read on request or on the refresh timer, each over one PSPI
// exchange of the adapter. The refresh works only while the Tessel device
// tab is the selected main tab.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>

#include "quillet/core/Globals.h"
#include "quillet/core/TesselCore.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;

namespace quillet {

class QuilletApp;

inline constexpr const char* kInvalidHexMessage = "Not a valid hex number!";

class TesselTab : public QWidget {
  Q_OBJECT

 public:
  // `onTesselTab` answers whether the selected main tab is the Tessel device tab.
  TesselTab(QuilletApp& app, std::function<bool()> onTesselTab, QWidget* parent = nullptr);

  // One PSPI exchange with TesselMode, PspiChangeState and the PSPI data
  // byte; true when its reply is in the adapter's RxBuf.
  bool SendPSPI();
  void chg_state();
  void slr_opt();
  void decod_flag(int row);
  void ShowBitsOfByte(std::uint8_t b);

  // Handlers.
  void mode_Click(int index);
  void opt_valid_Click();
  void crank_opt_Click() { slr_opt(); }
  void can_wu_opt_Click() { slr_opt(); }
  void nerr_opt_Click() { slr_opt(); }
  void sr_opt_Click(int) { slr_opt(); }
  void flag_line1_ref_Click() { readFlagRow(1); }
  void flag_line2_ref_Click() { readFlagRow(2); }
  void flag_line3_ref_Click() { readFlagRow(3); }
  void flag_line4_ref_Click() { readFlagRow(4); }
  void send_pspi_Click();
  void auto_opt_Click(int index);
  void HScroll1_Change();
  void timer_flag_Timer();

  // Selects "OFF" and stops the refresh timer on any tab: an adapter failure
  // leaves no refresh running behind "OFF".
  void refreshOff();

  // State of the tab.
  Integer TesselMode = tessel::Standby;
  bool PspiChangeState = false;
  // The data byte of the last PSPI exchange (0 at start); a state change
  // sends it again. It is not part of the single-word tab's word.
  Integer PspiDataByte = 0;
  tessel::FlagView flags;
  std::uint32_t canFailColour() const { return tessel::canFailure(canFailCode_).colour; }
  std::uint32_t cellColour(int row, int bit) const;

  // Controls.
  std::map<int, QPushButton*> mode;
  std::map<int, QRadioButton*> opt_en, opt_nstb, sr_opt, auto_opt;
  QPushButton* opt_valid = nullptr;
  QCheckBox* crank_opt = nullptr;
  QCheckBox* can_wu_opt = nullptr;
  QCheckBox* nerr_opt = nullptr;
  std::map<int, std::map<int, QLabel*>> flag_line;  // [row 1..4][cell bit]
  std::map<int, QPushButton*> flag_line_ref;        // [row 1..4]
  QLabel* can_fail_text = nullptr;
  std::map<int, QLabel*> bit_read;
  QLineEdit* byte_to_send = nullptr;
  QPushButton* send_pspi = nullptr;
  QScrollBar* HScroll1 = nullptr;
  QLabel* refresh_aff = nullptr;
  QTimer* timer_flag = nullptr;

 private:
  void buildStateFrames();
  void buildFlagsFrame();
  void readFlagRow(int row);
  // Takes the reply of the last exchange into PspiReply.
  std::uint8_t takeReply();
  void paintFlags();
  void paintCanFailure();

  QuilletApp& app_;
  Globals& g_;
  std::function<bool()> onTesselTab_;
  int canFailCode_ = 0;  // the CAN bus failure shown
};

}  // namespace quillet
