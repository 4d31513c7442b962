/*
 * Applies the Halder device's word format in two ways. SetHalderDeviceParameters writes it into
 * Globals and leaves it there. SendHalderTransfer applies it only inside a PanelTransferScope,
 * which puts back the earlier length, type, bit order and word when it ends.
 */
#include "quillet/panels/halder/HalderTransfer.h"

#include "quillet/core/PanelTransfer.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/panels/halder/HalderWord.h"

namespace quillet {

void SetHalderDeviceParameters(QuilletApp& app) {
  Globals& g = app.g;
  g.HalderPanelActive = 1;
  g.SPIWordLength = halder::kWordBits;
  g.resizeWordToSend(g.SPIWordLength);
  g.SPIType = halder::kSpiType;
  if (app.configDialog) app.configDialog->selectSpiTypeTab(g.SPIType);
}

bool SendHalderTransfer(QuilletApp& app, const std::function<void(std::vector<Integer>&)>& build,
                        const std::function<void()>& sent) {
  Globals& g = app.g;
  // Only the length and SPI type are forced; the bit order is whatever MSBFirst is set to in the
  // configuration.
  PanelTransferScope scope(g, {halder::kWordBits, halder::kSpiType, g.MSBFirst == g.FlagOn});
  build(scope.word());
  if (!app.engine.SendSPI()) return false;
  if (sent) sent();
  return true;
}

}  // namespace quillet
