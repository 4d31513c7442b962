#pragma once
// What the adapter command senders read of the device panels' controls, and
// what a failed sender stops and hides there. The panels live in layers
// above the core, so each panel's layer fills its hooks once, when the
// program is put together (before Main), and every hook reaches the window
// through its FormHost without loading it: a value hook of a panel that is
// not loaded answers kNoValue, an action hook on it does nothing.
//
// A value hook that is not set, or answers kNoValue or anything that does
// not fit a frame byte, makes its sender send nothing (a list with no entry
// chosen has index -1 and is never sent wrapped).
#include <cstdint>
#include <functional>
#include <string>

namespace quillet {

inline constexpr int kNoValue = -1;

struct SenderHooks {
  // ---- Corvin panel (CorvinC)
  // True while the panel is loaded (hidden or not); never loads it.
  std::function<bool()> corvinLoaded;
  // List index of wd_config(index), index 0 mode, 1 period, 2 TL; -1 none chosen.
  std::function<int(int index)> corvinWdConfig;
  // Value of the scroll bar wd_current_time (TH in ms).
  std::function<int()> corvinWdCurrentTime;
  // Caption and back colour (&HBBGGRR) of wd_aff(1), the watchdog state label.
  std::function<void(const std::string& caption, std::uint32_t colour)> corvinWdAff1;
  // Hides the panel (it stays loaded).
  std::function<void()> corvinHide;
  // Clears the automatic-read box read_auto(index), with the effect of the
  // user's click (clearing box 34 clears its sisters and stops timer_auto).
  std::function<void(int index)> corvinClearReadAuto;
  // Switches the automatic-read timer timer_auto off.
  std::function<void()> corvinStopTimerAuto;

  // ---- Corvin test-mode window (TestMode)
  // Value of the scroll bar trimming_txd (TXD-low time setting).
  std::function<int()> trimmingTxd;

  // ---- Halder panel
  // List indexes of Watchdog_Mode and Watchdog_Timing; -1 none chosen.
  std::function<int()> halderWatchdogMode;
  std::function<int()> halderWatchdogTiming;

  // ---- Strand panel
  // Value of the scroll bar HscWd (refresh period in 2 ms units).
  std::function<int()> strandHscWd;

  // ---- PelmarC panel
  // Value of the scroll bar wd_time (refresh period in 2 ms units).
  std::function<int()> pelmarcWdTime;
  // Switches the automatic-read timer timer_auto_read off.
  std::function<void()> pelmarcStopTimerAutoRead;
  // Hides the panel (it stays loaded).
  std::function<void()> pelmarcHide;

  // ---- Main window, Tessel tab (filled by the main window itself)
  // Selects the refresh choice "OFF" and stops the flag refresh timer.
  std::function<void()> tesselRefreshOff;
};

}  // namespace quillet
