#include "quillet/core/AdapterLink.h"

namespace quillet {

AdapterLink::~AdapterLink() { closeEndpoints(); }

void AdapterLink::closeEndpoints() {
  if (opened_) shutDown();
  endpoint1_.reset();
  endpoint2_.reset();
}

AdapterLink::OpenResult AdapterLink::open() {
  closeEndpoints();
  if (p_.usb) {
    endpoint1_ = p_.usb->createEndpoint();
    endpoint2_ = p_.usb->createEndpoint();
  }
  if (!endpoint1_ || !endpoint2_ || endpoint1_->enumerate(platform::kAdapterInterfaceId) < 1) {
    g_.USBConnected = false;
    return OpenResult::NoAdapter;
  }
  const std::int32_t s1 = endpoint1_->open(0);
  const std::int32_t s2 = endpoint2_->open(0);
  if (s1 != 0 || s2 != 0) {
    // Whatever did open is closed again, so nothing holds the device.
    if (s1 == 0) endpoint1_->close();
    if (s2 == 0) endpoint2_->close();
    g_.USBConnected = false;
    return OpenResult::OpenFailed;
  }
  opened_ = true;
  g_.USBConnected = true;
  return OpenResult::Opened;
}

void AdapterLink::setUpReader() {
  if (!endpoint1_) return;
  ShowError(endpoint1_->setConfiguration(0, 0, 4096));
  ShowError(endpoint1_->setInterface(0));
  ShowError(endpoint1_->bind(platform::kReplyPipe));
  ShowError(endpoint1_->resetPipe());
  ShowError(endpoint1_->startReading(8, 3, 5));
}

void AdapterLink::setUpWriter() {
  if (!endpoint2_) return;
  ShowError(endpoint2_->bind(platform::kFramePipe));
  ShowError(endpoint2_->startWriting(8, 3, 5, 0));
}

void AdapterLink::shutDown() {
  if (endpoint2_) endpoint2_->stopWriting();
  if (endpoint1_) {
    endpoint1_->stopReading();
    endpoint1_->unbind();
    ShowError(endpoint1_->releaseDevice());
    endpoint1_->close();
  }
  if (endpoint2_) endpoint2_->close();
  opened_ = false;
}

std::optional<Frame8> AdapterLink::exchange(const Frame8& frame, std::int64_t timeoutMs) {
  g_.USBAckReceived = false;
  if (!endpoint1_ || !endpoint2_) return std::nullopt;
  // Replies left over from earlier exchanges, within the same bound: an
  // adapter that never stops answering cannot hold the program here.
  // An adapter that is gone ends the exchange at the first call that says
  // so: it cannot answer, however long we wait.
  using platform::kStatusNoDevice;
  Frame8 stale{};
  const std::int64_t drainStart = p_.clock->nowMs();
  std::int32_t status;
  while ((status = endpoint1_->read(stale)) == 0 && p_.clock->nowMs() - drainStart < timeoutMs) {
  }
  if (status == kStatusNoDevice) return std::nullopt;
  status = endpoint2_->write(frame, 0);
  ShowError(status);
  if (status == kStatusNoDevice) return std::nullopt;
  const std::int64_t start = p_.clock->nowMs();
  do {
    status = endpoint1_->read(RxBuf);
    if (status == 0) {
      g_.USBAckReceived = true;
      return RxBuf;
    }
    if (status == kStatusNoDevice) return std::nullopt;
  } while (p_.clock->nowMs() - start < timeoutMs);
  return std::nullopt;
}

void AdapterLink::reportTimeout() {
  g_.USBFailed = true;
  if (timeoutBoxOpen_ || !p_.dialogs) return;
  timeoutBoxOpen_ = true;
  p_.dialogs->message(kCheckCableMessage);
  timeoutBoxOpen_ = false;
}

}  // namespace quillet
