#pragma once
// Where the Strand and PelmarC panels live in a running Quillet: their
// hosts (a window is created and loaded on first touch and unloaded when
// the user closes it), and the hooks through which the core reaches them
// (the SPI engine's echoes, the controls the adapter command senders read,
// what a sender's time-out stops) and the openers through which the main
// window's device tabs and page button show them. Every hook goes through a
// host without loading its window: while a panel is not loaded, its hooks
// do nothing and its values read as kNoValue.
#include "quillet/core/FormHost.h"
#include "quillet/panels/strand_pelmar/PelmarC.h"
#include "quillet/panels/strand_pelmar/Strand.h"

namespace quillet {

class QuilletApp;

class StrandPelmarPanels {
 public:
  explicit StrandPelmarPanels(QuilletApp& app);
  ~StrandPelmarPanels();
  StrandPelmarPanels(const StrandPelmarPanels&) = delete;
  StrandPelmarPanels& operator=(const StrandPelmarPanels&) = delete;

  // Make a panel visible, loading it first when needed.
  void showStrand();
  void showPelmarC();

  FormHost<Strand> strand;
  FormHost<PelmarC> pelmarc;

 private:
  QuilletApp& app_;
};

}  // namespace quillet
