// The exchange of one frame: bounded waits, also while draining.
#include <gtest/gtest.h>

#include "quillet/core/AdapterLink.h"

namespace {

// An adapter whose reply pipe never runs dry.
class FloodingEndpoint final : public platform::UsbEndpoint {
 public:
  std::int32_t enumerate(const std::string&) override { return 1; }
  std::int32_t open(int) override { return 0; }
  std::int32_t setConfiguration(int, int, int) override { return 0; }
  std::int32_t setInterface(int) override { return 0; }
  std::int32_t bind(std::uint8_t) override { return 0; }
  std::int32_t resetPipe() override { return 0; }
  std::int32_t startReading(int, int, int) override { return 0; }
  std::int32_t startWriting(int, int, int, int) override { return 0; }
  std::int32_t write(const platform::Frame8&, int) override {
    ++writes;
    return 0;
  }
  std::int32_t read(platform::Frame8& reply) override {
    reply = {0, 0, 0, 0x5A, 0, 0, 0, 0};
    return 0;
  }
  void stopWriting() override {}
  void stopReading() override {}
  void unbind() override {}
  std::int32_t releaseDevice() override { return 0; }
  void close() override {}
  static inline int writes = 0;
};

class FloodingBackend final : public platform::UsbBackend {
 public:
  std::unique_ptr<platform::UsbEndpoint> createEndpoint() override { return std::make_unique<FloodingEndpoint>(); }
};

}  // namespace

TEST(AdapterLink, DrainingStaleRepliesEndsWithinTheBound) {
  platform::FakeClock clock(1);
  FloodingBackend usb;
  platform::Platform p;
  p.clock = &clock;
  p.usb = &usb;
  quillet::Globals g;
  quillet::AdapterLink link(g, p);
  ASSERT_EQ(link.open(), quillet::AdapterLink::OpenResult::Opened);
  FloodingEndpoint::writes = 0;
  const auto reply = link.exchange({8, 0, 0, 0x5A, 0, 0, 0, 0});
  EXPECT_EQ(FloodingEndpoint::writes, 1);
  ASSERT_TRUE(reply.has_value());
  EXPECT_LE(clock.peek(), 2 * quillet::kReplyTimeoutMs + 5);
}
