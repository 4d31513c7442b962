// Load on first touch, hide keeps state, unload forgets the window.
#include "quillet/core/FormHost.h"
#include "tests/quillet/support/QuilletFixture.h"

namespace {
struct Counters {
  int loads = 0, unloads = 0;
  bool cancelUnload = false;
};

class Probe : public QWidget {
 public:
  explicit Probe(Counters& c) : c_(c) {}
  void Form_Load() { ++c_.loads; }
  void Form_Unload(int& cancel) {
    ++c_.unloads;
    cancel = c_.cancelUnload ? 1 : 0;
  }
  int state = 0;

 private:
  Counters& c_;
};
}  // namespace

TEST(FormHost, LoadsOnFirstTouchKeepsStateWhileHiddenAndUnloadsToAFreshWindow) {
  testing_support::offscreenApplication();
  Counters c;
  quillet::FormHost<Probe> host([&c] { return new Probe(c); });
  EXPECT_EQ(host.ifLoaded(), nullptr);  // asking never creates one
  EXPECT_EQ(c.loads, 0);

  host.hide();
  EXPECT_EQ(c.loads, 1);
  host.get().state = 7;
  host.show();
  host.hide();
  EXPECT_EQ(host.get().state, 7);
  EXPECT_EQ(c.loads, 1);

  c.cancelUnload = true;
  EXPECT_FALSE(host.unload());
  EXPECT_TRUE(host.loaded());
  c.cancelUnload = false;
  EXPECT_TRUE(host.unload());
  EXPECT_EQ(c.unloads, 2);
  EXPECT_FALSE(host.loaded());
  EXPECT_EQ(host.ifLoaded(), nullptr);
  EXPECT_TRUE(host.unload());  // unloading an unloaded window does nothing
  EXPECT_EQ(c.unloads, 2);

  EXPECT_EQ(host.get().state, 0);  // the next touch makes a fresh one
  EXPECT_EQ(c.loads, 2);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
