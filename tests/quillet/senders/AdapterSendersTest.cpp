// The adapter command senders: the exact frame of each, what they consume,
// and what each does when its reply never comes.
#include <algorithm>

#include "tests/quillet/senders/SenderFixture.h"

using platform::Frame8;
using quillet::Integer;
using testing_support::SenderFixture;

namespace {
// The exact event text for the time-out box; several cases expect it as their last event.
const std::string kBox = "box Check the USB cable and restart program (failed set)";
}

class Senders : public SenderFixture {
 public:
  // Every test starts after openAdapter; tests that need a closed adapter clear USBConnected
  // instead.
  void SetUp() override { openAdapter(); }
};

TEST_F(Senders, EachSenderWritesItsExactFrame) {
  // Each case prepares globals and fixture values, calls one sender, and names the one frame that
  // sender must write.
  struct Case {
    const char* what;
    std::function<void(Senders&)> arrange;
    std::function<void(quillet::AdapterSenders&)> send;
    Frame8 frame;
    bool triggerKept = false;  // only the Halder sender leaves a trigger to the next frame
  } cases[] = {
      {"Corvin stop", [](Senders&) {}, [](auto& s) { s.send_wd(); }, {0x00, 0x15, 0, 0, 0, 0, 0, 0}},
      {"Corvin stop with trigger",
       [](Senders& t) { t.g.TriggerNextFrame = true; },
       [](auto& s) { s.send_wd(); },
       {0x80, 0x15, 0, 0, 0, 0, 0, 0}},
      {"Corvin start Enhanced 2 at 10ms",
       [](Senders& t) {
         t.g.WatchdogStartRequest = true;
         // The start frame carries 0x08 plus the mode choice, so choice 2 gives 0x0A, and it
         // carries the period choice 4 unchanged.
         t.corvinWdConfig[0] = 2;
         t.corvinWdConfig[1] = 4;
       },
       [](auto& s) { s.send_wd(); },
       {0x00, 0x15, 0, 0x0A, 0x04, 0, 0, 0}},
      {"Corvin sequence start Simple WD at 5s",
       [](Senders& t) {
         t.g.SeqWatchdogRequest = true;
         // A sequence start takes its mode and code from the globals: mode 0 gives 0x08 and code 9
         // gives 0x09.
         t.g.SeqWatchdogMode = 0;
         t.g.SeqWatchdogPeriodCode = 9;
       },
       [](auto& s) { s.send_wd(); },
       {0x00, 0x15, 0, 0x08, 0x09, 0, 0, 0}},
      {"watchdog current off", [](Senders&) {}, [](auto& s) { s.send_wd_current(); }, {0, 0x45, 0, 0, 0, 0, 0, 0}},
      {"watchdog current TH 5, TL 1 s",
       [](Senders& t) {
         t.g.WatchdogCurrentOn = true;
         // Byte 3 is 0x10 for on, corvinWdCurrentTime goes to byte 5, and the TL choice from
         // corvinWdConfig[2] goes to byte 6.
         t.corvinWdCurrentTime = 5;
         t.corvinWdConfig[2] = 5;
       },
       [](auto& s) { s.send_wd_current(); },
       {0, 0x45, 0, 0x10, 0, 0x05, 0x05, 0}},
      {"watchdog current TH 50, TL 30 ms, trigger",
       [](Senders& t) {
         t.g.WatchdogCurrentOn = true;
         t.g.TriggerNextFrame = true;
         t.corvinWdCurrentTime = 50;
         t.corvinWdConfig[2] = 0;
       },
       [](auto& s) { s.send_wd_current(); },
       {0x80, 0x45, 0, 0x10, 0, 0x32, 0x00, 0}},
      {"Halder stop ignores the trigger",
       [](Senders& t) { t.g.TriggerNextFrame = true; },
       [](auto& s) { s.SendHalderWatchdogCmd(); },
       {0, 0x16, 0, 0, 0, 0, 0, 0},
       true},
      {"Halder start Advanced 4 at 1ms",
       [](Senders& t) {
         t.g.WatchdogStartRequest = true;
         // The Halder frame also adds the mode to 0x08, so mode 3 gives 0x0B; timing choice 0
         // gives 0x00.
         t.halderMode = 3;
         t.halderTiming = 0;
       },
       [](auto& s) { s.SendHalderWatchdogCmd(); },
       {0, 0x16, 0, 0x0B, 0x00, 0, 0, 0}},
      {"Strand on, nibble 3, period 3",
       [](Senders& t) {
         // StrandDataBits is added to 0xB0, so 3 gives 0xB3; the period goes to byte 5 and the on
         // flag to byte 3.
         t.g.StrandDataBits = 3;
         t.strandHscWd = 3;
       },
       [](auto& s) { s.send_wd_Strand(1); },
       {0x00, 0x04, 0x00, 0x01, 0xB3, 0x03, 0x01, 0x00}},
      {"Strand off, nibble 6, period 250",
       [](Senders& t) {
         t.g.StrandDataBits = 6;
         t.strandHscWd = 250;
       },
       [](auto& s) { s.send_wd_Strand(0); },
       {0, 0x04, 0, 0x00, 0xB6, 0xFA, 0x01, 0}},
      {"PelmarC on, period 6",
       [](Senders& t) { t.pelmarcWdTime = 6; },
       [](auto& s) { s.send_wd_PelmarC(1); },
       {0x00, 0x04, 0x00, 0x02, 0x03, 0x06, 0x02, 0x00}},
      {"PelmarC off, period 255",
       [](Senders& t) { t.pelmarcWdTime = 255; },
       [](auto& s) { s.send_wd_PelmarC(0); },
       {0, 0x04, 0, 0x00, 0x03, 0xFF, 0x02, 0}},
      {"reset/interrupt query", [](Senders&) {}, [](auto& s) { s.read_rstint(); }, {0, 0x05, 0, 0, 0, 0, 0, 0}},
      {"test mode with the guard byte",
       [](Senders& t) { t.settings.setValue("adapter/test_mode_key", "0x5a"); },
       [](auto& s) { s.test_mode(); },
       {0, 0x0D, 0x5A, 0, 0, 0, 0, 0}},
      {"trimming bytes from elements 8 and 0",
       [](Senders& t) {
         // Elements 8 and 0 of WordToSend go to bytes 3 and 4, and trimmingTxd 170 goes to byte 5
         // as 0xAA.
         t.g.WordToSend.assign(16, 0);
         t.g.WordToSend[8] = 0x12;
         t.g.WordToSend[0] = 0x34;
         t.trimmingTxd = 170;
       },
       [](auto& s) { s.send_trimming(); },
       {0, 0x25, 0, 0x12, 0x34, 0xAA, 0, 0}},
      {"PSPI", [](Senders&) {}, [](auto& s) { s.SendPSPI(0x06, 0x5F); }, {0x08, 0x04, 0x06, 0x5F, 0, 0, 0, 0}},
      {"PSPI with Control3 high",
       [](Senders& t) { t.g.ExtraPinBits[1] = 1; },
       [](auto& s) { s.SendPSPI(0x02, 0x00); },
       {0x88, 0x04, 0x02, 0x00, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    // Globals and settings are reset for each case so that no request or trigger carries over into
    // the next case.
    g = {};
    g.USBConnected = true;
    settings = {};
    c.arrange(*this);
    const std::size_t before = framesSent();
    c.send(senders);
    // Each sender call must write exactly one frame.
    ASSERT_EQ(framesSent(), before + 1) << c.what;
    EXPECT_EQ(lastFrame(), c.frame) << c.what;
    // A sender that sees a trigger clears it, except the Halder sender, whose frame also lacks bit
    // 7.
    EXPECT_EQ(g.TriggerNextFrame, c.triggerKept) << c.what;
    EXPECT_FALSE(g.USBFailed) << c.what;
  }
  // Apart from the wd_aff reports of Corvin starts, no case may raise any event, such as the
  // time-out box.
  events.erase(std::remove_if(events.begin(), events.end(),
                              [](const std::string& e) { return e.rfind("corvin wd_aff", 0) == 0; }),
               events.end());
  EXPECT_TRUE(events.empty());
}

TEST_F(Senders, RequestsAreConsumedAndASequenceStartWinsOverAButtonStart) {
  g.USBConnected = true;
  g.WatchdogStartRequest = true;
  corvinWdConfig[0] = 1;
  corvinWdConfig[1] = 2;
  g.SeqWatchdogRequest = true;
  g.SeqWatchdogMode = 3;
  g.SeqWatchdogPeriodCode = 7;
  senders.send_wd();
  // The sequence request's mode 3 and code 7 win over the button's choices 1 and 2: 0x08 + 3 gives
  // 0x0B.
  EXPECT_EQ(lastFrame(), (Frame8{0, 0x15, 0, 0x0B, 0x07, 0, 0, 0}));
  EXPECT_FALSE(g.WatchdogStartRequest);
  EXPECT_FALSE(g.SeqWatchdogRequest);
  EXPECT_EQ(events, std::vector<std::string>{"corvin wd_aff(1) Watch Dog is ON 255"});
  // A completed exchange leaves the acknowledgement flag cleared.
  EXPECT_FALSE(g.USBAckReceived);

  // The next call finds no request: a stop.
  senders.send_wd();
  EXPECT_EQ(lastFrame(), (Frame8{0, 0x15, 0, 0, 0, 0, 0, 0}));

  // WatchdogCurrentOn is a state, not a request: it stays on.
  g.WatchdogCurrentOn = true;
  corvinWdConfig[2] = 1;
  senders.send_wd_current();
  senders.send_wd_current();
  // Both calls send the same frame because WatchdogCurrentOn stays set; TL choice 1 lands in byte
  // 6.
  EXPECT_EQ(lastFrame(), (Frame8{0, 0x45, 0, 0x10, 0, 0x05, 0x01, 0}));
  EXPECT_TRUE(g.WatchdogCurrentOn);
}

TEST_F(Senders, TheCorvinSendersSayWhetherTheAdapterTookTheirCommand) {
  g.USBConnected = true;
  corvinWdConfig[2] = 0;
  g.WatchdogCurrentOn = true;
  EXPECT_TRUE(senders.send_wd());
  EXPECT_TRUE(senders.send_wd_current());
  corvinLoaded = false;
  // With both codes dropped, the adapter never answers, so each sender waits out its time-out and
  // returns false.
  adapter->behaviour.dropCommands = {0x15, 0x45};
  g.SeqWatchdogRequest = true;
  EXPECT_FALSE(senders.send_wd());
  EXPECT_FALSE(senders.send_wd_current());
  EXPECT_EQ(events, (std::vector<std::string>{"tessel refresh off", kBox, "tessel refresh off", kBox}))
      << "a sequence start whose reply never came shows no refresh on";
  // The sequence request is consumed even though its command went unanswered.
  EXPECT_FALSE(g.SeqWatchdogRequest);
  g.USBConnected = false;
  // With the adapter closed, send_wd also returns false, and nothing is sent.
  EXPECT_FALSE(senders.send_wd());
}

TEST_F(Senders, AListWithNoChoiceSendsNothingAndLeavesTheRequestPending) {
  g.USBConnected = true;
  g.WatchdogStartRequest = true;
  g.TriggerNextFrame = true;
  halderMode = 1;  // Watchdog_Timing has no choice
  senders.SendHalderWatchdogCmd();
  corvinWdConfig[0] = 0;  // wd_config(1) has no choice
  senders.send_wd();
  g.WatchdogCurrentOn = true;  // wd_config(2) has no choice
  senders.send_wd_current();
  hooks.strandHscWd = nullptr;  // no Strand panel to read
  senders.send_wd_Strand(1);
  // Nothing is sent, and the request and the trigger stay set for a later call.
  EXPECT_EQ(framesSent(), 0u);
  EXPECT_TRUE(g.WatchdogStartRequest);
  EXPECT_TRUE(g.TriggerNextFrame);
  EXPECT_TRUE(events.empty());

  // Once chosen, the pending request is the next sender's.
  halderTiming = 4;
  senders.SendHalderWatchdogCmd();
  EXPECT_EQ(lastFrame(), (Frame8{0, 0x16, 0, 0x09, 0x04, 0, 0, 0}));
  EXPECT_FALSE(g.WatchdogStartRequest);
}

TEST_F(Senders, WithTheAdapterClosedNothingIsSentOrShown) {
  // Every request and reply field is set here so that the test can see that no sender touches
  // them.
  g.USBConnected = false;
  g.WatchdogStartRequest = true;
  g.SeqWatchdogRequest = true;
  g.TriggerNextFrame = true;
  g.PspiReply = 0x42;
  g.RstDetected = true;
  settings.setValue("adapter/test_mode_key", "5A");
  senders.send_wd();
  senders.send_wd_current();
  senders.SendHalderWatchdogCmd();
  senders.send_wd_Strand(1);
  senders.send_wd_PelmarC(1);
  senders.test_mode();
  senders.send_trimming();
  EXPECT_FALSE(senders.SendPSPI(4, 0));
  senders.read_rstint();
  EXPECT_EQ(framesSent(), 0u);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(g.WatchdogStartRequest && g.SeqWatchdogRequest && g.TriggerNextFrame);
  EXPECT_FALSE(g.USBFailed);
  // Without an adapter both lines come from a zero byte.
  EXPECT_FALSE(g.RstDetected);
  EXPECT_TRUE(g.IntDetected);
  // PspiReply keeps its old value because no reply was decoded.
  EXPECT_EQ(g.PspiReply, 0x42);
}

TEST_F(Senders, TheResetInterruptQueryDecodesItsReply) {
  g.USBConnected = true;
  struct Case {
    std::uint8_t status;
    bool rst, intr;
  } cases[] = {{0x03, true, false}, {0x00, false, true}, {0x01, true, true}};
  for (const auto& c : cases) {
    adapter->behaviour.commandStatus[0x05] = c.status;
    senders.read_rstint();
    EXPECT_EQ(g.RstDetected, c.rst) << int(c.status);
    EXPECT_EQ(g.IntDetected, c.intr) << int(c.status);
    // The raw status byte is also kept as PspiReply.
    EXPECT_EQ(g.PspiReply, c.status);
    EXPECT_FALSE(g.USBAckReceived);
  }
}

TEST_F(Senders, TestModeSendsNothingWhileItsGuardByteIsNotSet) {
  g.USBConnected = true;
  // An empty key, a value past a byte, a non-hex digit, and a prefix with no digits all count as
  // unset.
  for (const char* value : {"", "5AA", "G1", "0x"}) {
    settings = {};
    if (*value) settings.setValue("adapter/test_mode_key", value);
    senders.test_mode();
    EXPECT_EQ(framesSent(), 0u) << value;
  }
  // Spaces around the value are accepted, and the frame carries 0x07.
  settings.setValue("adapter/test_mode_key", " 7 ");
  senders.test_mode();
  EXPECT_EQ(lastFrame(), (Frame8{0, 0x0D, 0x07, 0, 0, 0, 0, 0}));
}

TEST_F(Senders, EachTimeOutDoesWhatItsDeviceNeedsBeforeItsMessage) {
  // The Corvin reset: Tessel refresh off, panel hidden, auto read 34 and the timer stopped, auto
  // reads 0 to 33 stopped, and then the box.
  std::vector<std::string> corvinReset = {"tessel refresh off", "corvin hide", "corvin read_auto 34 off",
                                          "corvin timer_auto off"};
  for (int i = 0; i <= 33; ++i) corvinReset.push_back("corvin read_auto " + std::to_string(i) + " off");
  corvinReset.push_back(kBox);
  struct Case {
    const char* what;
    std::uint8_t code;
    std::function<void(Senders&)> send;
    // bound is how long the sender waits before giving up: 5000 for trimming and 500 for the
    // others.
    std::int64_t bound;
    std::vector<std::string> events;
    bool failed;
  } cases[] = {
      {"send_wd", 0x15, [](Senders& t) { t.senders.send_wd(); }, 500, corvinReset, true},
      {"send_wd_current", 0x45, [](Senders& t) { t.senders.send_wd_current(); }, 500, corvinReset, true},
      {"SendHalderWatchdogCmd resets the Corvin panel", 0x16, [](Senders& t) { t.senders.SendHalderWatchdogCmd(); },
       500, corvinReset, true},
      {"SendPSPI", 0x04, [](Senders& t) { EXPECT_FALSE(t.senders.SendPSPI(4, 0)); }, 500, corvinReset, true},
      {"send_wd_PelmarC",
       0x04,
       [](Senders& t) { t.senders.send_wd_PelmarC(1); },
       500,
       {"pelmarc timer_auto_read off", "pelmarc hide", kBox},
       true},
      {"send_wd_Strand", 0x04, [](Senders& t) { t.senders.send_wd_Strand(1); }, 500, {kBox}, true},
      {"read_rstint", 0x05, [](Senders& t) { t.senders.read_rstint(); }, 500, {kBox}, true},
      {"send_trimming", 0x25, [](Senders& t) { t.senders.send_trimming(); }, 5000, {kBox}, true},
      {"test_mode is silent", 0x0D, [](Senders& t) { t.senders.test_mode(); }, 500, {}, false},
  };
  for (const auto& c : cases) {
    g = {};
    g.USBConnected = true;
    // Both lines start set so the test can check what a time-out does to them.
    g.RstDetected = g.IntDetected = true;
    settings.setValue("adapter/test_mode_key", "5A");
    events.clear();
    adapter->behaviour.dropCommands = {c.code};
    const auto start = clock.peek();
    c.send(*this);
    const auto waited = clock.peek() - start;
    // The fake clock must advance by at least the bound but by less than 20 more, so a sender
    // neither gives up early nor lingers.
    EXPECT_GE(waited, c.bound) << c.what;
    EXPECT_LT(waited, c.bound + 20) << c.what;
    EXPECT_EQ(events, c.events) << c.what;
    // Only test_mode leaves USBFailed clear on a time-out, and it shows nothing.
    EXPECT_EQ(g.USBFailed, c.failed) << c.what;
    EXPECT_FALSE(g.USBAckReceived) << c.what;
  }
}

TEST_F(Senders, ReadRstIntReportsNeitherLineAfterATimeOut) {
  g.USBConnected = true;
  g.PspiReply = 0x42;
  adapter->behaviour.dropCommands = {0x05};
  senders.read_rstint();
  EXPECT_FALSE(g.RstDetected);
  EXPECT_FALSE(g.IntDetected);
  EXPECT_EQ(g.PspiReply, 0x42);
  EXPECT_EQ(events, std::vector<std::string>{kBox});
}

TEST_F(Senders, WithoutTheCorvinPanelLoadedOnlyTheTesselRefreshStops) {
  g.USBConnected = true;
  corvinLoaded = false;
  adapter->behaviour.dropCommands = {0x15};
  senders.send_wd();
  EXPECT_EQ(events, (std::vector<std::string>{"tessel refresh off", kBox}));
}

TEST_F(Senders, ATimeOutUnderAnOpenTimeOutBoxOnlySetsUSBFailed) {
  g.USBConnected = true;
  adapter->behaviour.dropCommands = {0x04, 0x15};
  corvinLoaded = false;
  // duringBox runs while the time-out box is open, like a timer that fires at that moment and
  // whose command also times out.
  dialogs.duringBox = [this] {
    // A timer that fires while the box is open and times out too.
    g.USBFailed = false;
    senders.send_wd_Strand(1);
    EXPECT_TRUE(g.USBFailed);
    senders.send_wd();
  };
  // PelmarC times out and shows its box; inside the box the Strand time-out only sets USBFailed,
  // and the Corvin one stops the Tessel refresh but opens no second box.
  senders.send_wd_PelmarC(1);
  EXPECT_EQ(events,
            (std::vector<std::string>{"pelmarc timer_auto_read off", "pelmarc hide", kBox, "tessel refresh off"}));
  // Once the box is closed, the next time-out shows its message again.
  events.clear();
  senders.send_wd_Strand(1);
  EXPECT_EQ(events, std::vector<std::string>{kBox});
}

TEST_F(Senders, ALateReplyIsNeverTakenForTheNextCommands) {
  g.USBConnected = true;
  // The watchdog reply comes after 700, past the 500 wait, so send_wd times out first.
  adapter->behaviour.commandDelayMs[0x15] = 700;
  senders.send_wd();
  ASSERT_FALSE(events.empty());
  ASSERT_EQ(events.back(), kBox);
  clock.advance(300);       // the late reply of the watchdog command is now waiting
  g.USBAckReceived = true;  // and a flag some caller left set
  adapter->behaviour.commandStatus[0x05] = 0x03;
  // read_rstint must set aside the late reply and the stale flag and take its own answer: 0x03
  // gives reset without interrupt.
  senders.read_rstint();
  EXPECT_EQ(g.PspiReply, 0x03);
  EXPECT_TRUE(g.RstDetected);
  EXPECT_FALSE(g.IntDetected);
  // No reply stays queued afterwards.
  EXPECT_EQ(adapter->pendingReplies(), 0u);
}
