#pragma once
// The Strand and PelmarC panels' layer, put together with the program: it
// owns the two windows' hosts (a window is created and loaded on first
// touch and unloaded when the user closes it).
#include "quillet/core/FormHost.h"
#include "quillet/panels/strand_pelmar/PelmarC.h"
#include "quillet/panels/strand_pelmar/Strand.h"

namespace quillet {

class QuilletApp;

class StrandPelmarPanels {
 public:
  explicit StrandPelmarPanels(QuilletApp& app);
  StrandPelmarPanels(const StrandPelmarPanels&) = delete;
  StrandPelmarPanels& operator=(const StrandPelmarPanels&) = delete;

  FormHost<Strand> strand;
  FormHost<PelmarC> pelmarc;
};

}  // namespace quillet
