/*
 * Claims the shared running flag for one tick when it is free and no modal widget is up, and
 * releases only its own claim.
 */
#include "quillet/panels/common/TickGuard.h"

#include <QApplication>

namespace quillet {

TickGuard::TickGuard(bool& running) : running_(running), mayRun_(!running && !QApplication::activeModalWidget()) {
  if (mayRun_) running_ = true;
}

TickGuard::~TickGuard() {
  if (mayRun_) running_ = false;
}

}  // namespace quillet
