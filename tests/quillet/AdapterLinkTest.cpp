// The exchange of one frame: bounded waits, also while draining.
#include <gtest/gtest.h>

#include "quillet/core/AdapterLink.h"

namespace {

// An adapter link whose set-up and shutdown all succeed; the doubles below
// decide what writes and reads do.
class SimpleEndpoint : public platform::UsbEndpoint {
 public:
  std::int32_t enumerate(const std::string&) override { return 1; }
  std::int32_t open(int) override { return 0; }
  std::int32_t setConfiguration(int, int, int) override { return 0; }
  std::int32_t setInterface(int) override { return 0; }
  std::int32_t bind(std::uint8_t) override { return 0; }
  std::int32_t resetPipe() override { return 0; }
  std::int32_t startReading(int, int, int) override { return 0; }
  std::int32_t startWriting(int, int, int, int) override { return 0; }
  void stopWriting() override {}
  void stopReading() override {}
  void unbind() override {}
  std::int32_t releaseDevice() override { return 0; }
  void close() override {}
};

// An adapter whose reply pipe never runs dry.
class FloodingEndpoint final : public SimpleEndpoint {
 public:
  std::int32_t write(const platform::Frame8&, int) override {
    ++writes;
    return 0;
  }
  std::int32_t read(platform::Frame8& reply) override {
    reply = {0, 0, 0, 0x5A, 0, 0, 0, 0};
    return 0;
  }
  static inline int writes = 0;
};

// An adapter that was unplugged: from the given call on, every read and
// write says the device is gone.
class UnpluggedEndpoint final : public SimpleEndpoint {
 public:
  std::int32_t write(const platform::Frame8&, int) override { return call(); }
  std::int32_t read(platform::Frame8&) override {
    const std::int32_t status = call();
    return status == 0 ? platform::kStatusNoData : status;
  }
  static inline int goneFromCall = 0, calls = 0;

 private:
  std::int32_t call() { return ++calls > goneFromCall ? platform::kStatusNoDevice : 0; }
};

// Makes endpoints of one kind.
template <typename Endpoint>
class BackendOf final : public platform::UsbBackend {
 public:
  std::unique_ptr<platform::UsbEndpoint> createEndpoint() override { return std::make_unique<Endpoint>(); }
};

}  // namespace

TEST(AdapterLink, DrainingStaleRepliesEndsWithinTheBound) {
  platform::FakeClock clock(1);
  BackendOf<FloodingEndpoint> usb;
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

TEST(AdapterLink, AnAdapterThatIsGoneEndsTheExchangeAtOnce) {
  // The first read (draining), the write, or the first read for the reply
  // is the first call to find the device gone.
  for (int goneFromCall : {0, 1, 2}) {
    SCOPED_TRACE(goneFromCall);
    platform::FakeClock clock(1);
    BackendOf<UnpluggedEndpoint> usb;
    platform::Platform p;
    p.clock = &clock;
    p.usb = &usb;
    quillet::Globals g;
    quillet::AdapterLink link(g, p);
    ASSERT_EQ(link.open(), quillet::AdapterLink::OpenResult::Opened);
    UnpluggedEndpoint::goneFromCall = goneFromCall;
    UnpluggedEndpoint::calls = 0;
    EXPECT_FALSE(link.exchange({8, 0, 0, 0x5A, 0, 0, 0, 0}).has_value());
    EXPECT_EQ(UnpluggedEndpoint::calls, goneFromCall + 1) << "no call after the one that found it gone";
    EXPECT_LT(clock.peek(), 10);
    EXPECT_FALSE(g.USBAckReceived);
  }
}
