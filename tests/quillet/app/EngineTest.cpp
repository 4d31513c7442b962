// SendSPI over the simulated adapter: frames, replies, echoes and refusals.
#include <QCheckBox>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "quillet/core/Colours.h"
#include "quillet/core/SessionLogList.h"
#include "sim/common/SimState.h"
#include "tests/quillet/support/QuilletFixture.h"

using testing_support::messageOf;
using testing_support::QuilletFixture;
using testing_support::TempDir;
using testing_support::WordFailure;

namespace {
// Element i gets bit i of `value`, lowest bit first. For example, byteWord(4, 5) gives {1, 0, 1,
// 0}; bits at or above `length` are dropped.
std::vector<quillet::Integer> byteWord(int length, std::uint64_t value) {
  std::vector<quillet::Integer> w(length);
  for (int i = 0; i < length; ++i) w[i] = (value >> i) & 1;
  return w;
}
}  // namespace

class Engine : public QuilletFixture {
 protected:
  void SetUp() override { start(); }
  // Sets the length and the word together so the two always agree.
  void setWord(int length, std::uint64_t value) {
    g().SPIWordLength = static_cast<quillet::Integer>(length);
    g().WordToSend = byteWord(length, value);
  }
  platform::Frame8 lastFrame() { return adapter->frames().back(); }
};

// The trace holds a W line for the frame written and an R line for the reply. In the frame, 0x10 =
// 16 is the length and 0x71 & 7 = 1 is the type field for type 2. The loopback echoes A5 0F, so
// WordReceived matches the sent word.
TEST_F(Engine, ASendWritesTheExactFrameToTheTraceAndReadsTheLoopbackReply) {
  const TempDir dir;
  adapter->tracePath = dir.file("trace.txt");
  g().MSBFirst = g().FlagOn;
  g().SPIType = 2;
  g().CSActiveLevel = 0;
  g().DIOneLevel = 1;
  g().DOOneLevel = 1;
  setWord(16, 0xA50F);
  ASSERT_TRUE(main().SendSPI());
  EXPECT_EQ(g().WordReceived, byteWord(16, 0xA50F));
  std::ifstream in(adapter->tracePath);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "W 10 71 00 A5 0F 00 00 00\nR 00 00 00 A5 0F 00 00 00\n");
  EXPECT_FALSE(g().USBAckReceived);
}

// With both one-shot flags set, the 8-bit type-2 frame carries 0x88 instead of 0x08 and type field
// 7 instead of 1, and both flags are cleared after that frame.
TEST_F(Engine, OneShotRequestsAreConsumedByOneFrame) {
  setWord(8, 1);
  g().SPIType = 2;
  g().TriggerNextFrame = true;
  g().FirmwareUpdateRequest = true;
  ASSERT_TRUE(main().SendSPI());
  EXPECT_EQ(lastFrame()[0], 0x88);
  EXPECT_EQ(lastFrame()[1] & 7, 7);
  EXPECT_FALSE(g().TriggerNextFrame);
  EXPECT_FALSE(g().FirmwareUpdateRequest);
  // The adapter has left SPI mode; a fresh simulator gives the next frame.
  sim::setAdapterUpdateMode(false);
  adapter->behaviour = {};
  main().Start_USB();
  ASSERT_TRUE(main().SendSPI());
  EXPECT_EQ(lastFrame()[0], 0x08);
  EXPECT_EQ(lastFrame()[1] & 7, 1);
}

// SendSPI gives up once kReplyTimeoutMs has passed on the test clock, within 10 ms of it. The
// callback flags any write to Corvin label index 3 or above, the received labels.
TEST_F(Engine, ADroppedReplyEndsWithinTheBoundAndNothingIsShownAsReceived) {
  adapter->behaviour.dropTransfers = true;
  bool corvinEcho = false;
  app->panels.corvinLabel = [&](int index, const std::string&) { corvinEcho |= index >= 3; };
  g().CorvinCPanelOpen = 1;
  setWord(8, 0xFF);
  main().cmdSendContinuous->hide();  // a continuous run is stopped too
  const auto before = clock.peek();
  EXPECT_FALSE(main().SendSPI());
  EXPECT_GE(clock.peek() - before, quillet::kReplyTimeoutMs);
  EXPECT_LT(clock.peek() - before, quillet::kReplyTimeoutMs + 10);
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Check the USB cable and restart program"});
  EXPECT_TRUE(g().USBFailed);
  EXPECT_EQ(g().WordReceived, std::vector<quillet::Integer>(8, 0));
  EXPECT_FALSE(corvinEcho);
  EXPECT_FALSE(main().cmdSendContinuous->isHidden());
}

// The first send fails under the delay. After 1000 ms the stale 0x11 reply is queued, and the next
// send must discard it and return the echo of 0x22.
TEST_F(Engine, ALateReplyIsDrainedAndNeverTakenForTheNextTransfer) {
  adapter->behaviour.transferDelayMs = 800;
  setWord(8, 0x11);
  EXPECT_FALSE(main().SendSPI());
  dialogs.takeMessages();
  clock.advance(1000);  // the late reply is now waiting
  adapter->behaviour.transferDelayMs = 0;
  setWord(8, 0x22);
  ASSERT_TRUE(main().SendSPI());
  EXPECT_EQ(g().WordReceived, byteWord(8, 0x22));
  EXPECT_EQ(adapter->pendingReplies(), 0u);
}

// Every word that fails says why, stops continuous sending and is counted
// as failed before its box shows, so that a handler run inside the box's
// event loop already sees it.
TEST_F(Engine, AFailedWordSaysWhyStopsContinuousSendingAndIsCountedFirst) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string message;
    // Zero for refusals made before anything reaches the adapter, one where the frame was written
    // and the reply went wrong.
    std::size_t frames;  // written to the adapter
  } cases[] = {
      {"over 40 bits", [&] { setWord(48, 1); }, "USB Mode only supports 40 bits maximum at this time.", 0},
      {"type 8",
       [&] {
         setWord(8, 1);
         g().SPIType = 8;
       },
       "SPI Type 8 cannot be used with the USB adapter.", 0},
      {"no transport",
       [&] {
         setWord(8, 1);
         config().ChkSerialPort->setChecked(false);
       },
       "No device available to send SPI Data.", 0},
      {"adapter chosen but not connected",
       [&] {
         setWord(8, 1);
         g().USBConnected = false;
       },
       "No device available to send SPI Data.", 0},
      {"a whole byte in an element, on the port",
       [&] {
         failWords(WordFailure::PortRefusal);
         setWord(8, 0);
         g().WordToSend[0] = 0xA5;  // as the byte panels put their words
       },
       messageOf(WordFailure::PortRefusal), 0},
      {"no reply",
       [&] {
         failWords(WordFailure::NoReply);
         setWord(8, 1);
       },
       messageOf(WordFailure::NoReply), 1},
      {"adapter in its update mode",
       [&] {
         failWords(WordFailure::UpdateMode);
         setWord(8, 1);
       },
       messageOf(WordFailure::UpdateMode), 1},
  };
  for (const auto& c : cases) {
    // The reset and restart keep an unticked port, a cleared USBConnected or update mode from
    // leaking into the next case.
    adapter->behaviour = {};
    std::filesystem::remove(sim::updateModeFile());
    start();
    c.arrange();
    const auto framesBefore = adapter->frames().size();
    main().cmdSendContinuous->hide();
    main().cmdStopContinuous->show();
    // The watch exists before the send, and onBox runs while the box shows, so countedInBox is
    // true only if the failure was recorded before the box appeared.
    const quillet::FailedWordWatch watch(app->engine);
    bool countedInBox = false;
    dialogs.onBox = [&] { countedInBox = watch.failed(); };
    EXPECT_FALSE(main().SendSPI()) << c.name;
    dialogs.onBox = nullptr;
    EXPECT_TRUE(countedInBox) << c.name;
    EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{c.message}) << c.name;
    EXPECT_EQ(adapter->frames().size(), framesBefore + c.frames) << c.name;
    EXPECT_FALSE(main().cmdSendContinuous->isHidden()) << c.name;
    EXPECT_TRUE(main().cmdStopContinuous->isHidden()) << c.name;
  }
}

// Type 8 alone is refused, but with FirmwareUpdateRequest set it goes out with type field 7 and
// puts the simulator into update mode.
TEST_F(Engine, TypeEightGoesOutOnlyAsTheFirmwareUpdateRequest) {
  setWord(8, 0);
  g().SPIType = 8;
  g().FirmwareUpdateRequest = true;
  EXPECT_TRUE(main().SendSPI());
  EXPECT_EQ(lastFrame()[1] & 7, 7);
  EXPECT_TRUE(sim::adapterInUpdateMode());
}

TEST_F(Engine, OpenPanelsSeeTheTransferInTheirLabels) {
  std::map<int, std::string> corvin, pelmarc;
  std::map<int, std::uint32_t> flags;
  std::string strand;
  int halderUpdates = 0;
  app->panels.corvinLabel = [&](int i, const std::string& s) { corvin[i] = s; };
  app->panels.pelmarcLabel = [&](int i, const std::string& s) { pelmarc[i] = s; };
  app->panels.pelmarcReadFlagColour = [&](int i, std::uint32_t c) { flags[i] = c; };
  app->panels.strandSentLabel = [&](const std::string& s) { strand = s; };
  app->panels.halderUpdateSpiWordDisplay = [&] { ++halderUpdates; };

  // Corvin: command byte in element 8, data byte in element 0.
  g().CorvinCPanelOpen = 1;
  g().MSBFirst = g().FlagOn;
  g().SPIWordLength = 16;
  g().resizeWordToSend(16);
  g().WordToSend[8] = 0x25;
  g().WordToSend[0] = 0x05;
  ASSERT_TRUE(main().SendSPI());
  // Indices 0 to 2 show the sent bytes and 3, 7 and 8 the received ones, command byte first, in
  // two-digit hex.
  for (int i : {0, 1, 2}) EXPECT_EQ(corvin[i], "Sent : 25 - 05");
  for (int i : {3, 7, 8}) EXPECT_EQ(corvin[i], "Received : 25 - 05");
  g().CorvinCPanelOpen = 0;

  // Strand and PelmarC: the whole word in element 0; PelmarC's byte 7.
  g().StrandPanelOpen = 1;
  g().PelmarCPanelOpen = 1;
  g().PelmarCStopWD = 1;
  g().SPIWordLength = 8;
  g().WordToSend = {0x9F, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(main().SendSPI());
  EXPECT_EQ(strand, "Sent : 9F");
  EXPECT_EQ(pelmarc[0], "Sent : 9F");
  EXPECT_EQ(pelmarc[1], "Read : 9F");
  EXPECT_EQ(lastFrame()[7], 1);
  // The flag index is 20 + bit. 0x9F has bits 4 and 7 set and bit 5 clear.
  EXPECT_EQ(flags[24], quillet::colour::FlagSet);    // bit 4
  EXPECT_EQ(flags[25], quillet::colour::Highlight);  // bit 5
  EXPECT_EQ(flags[27], quillet::colour::FlagSet);    // bit 7
  g().WordToSend = {0x0F, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(main().SendSPI());
  EXPECT_EQ(pelmarc[0], "Sent : 0F");
  g().StrandPanelOpen = 0;
  g().PelmarCPanelOpen = 0;

  // Halder: only for 32-bit words.
  g().HalderPanelActive = 1;
  setWord(32, 0x12345678);
  ASSERT_TRUE(main().SendSPI());
  setWord(8, 1);
  ASSERT_TRUE(main().SendSPI());
  // Only the 32-bit send updates the Halder display.
  EXPECT_EQ(halderUpdates, 1);
}

TEST_F(Engine, SpareTextBoxesAreHiddenByAnAdapterTransfer) {
  main().Text1->show();
  setWord(8, 3);
  ASSERT_TRUE(main().SendSPI());
  EXPECT_TRUE(main().Text1->isHidden());
}

class ParallelEngine : public QuilletFixture {
 protected:
  // No adapter; the port found and applied with the default pins.
  void SetUp() override {
    // With no adapter, the parallel port is found and applied, and its log is cleared so writes()
    // counts only the test's own writes.
    adapter->behaviour.absent = true;
    start();
    config().Btn_ParallelPort_Click();
    config().cmdApply_Click();
    ASSERT_TRUE(g().ParallelPortFound);
    port->clearLog();
  }
  int writes() const {
    int n = 0;
    for (const auto& call : port->log()) n += call.op == sim::PortCall::Op::Outp;
    return n;
  }
};

TEST_F(ParallelEngine, SendOnceClocksTheWordThroughTheDevice) {
  // The loopback device answers each word with the one before it.
  for (int bit : {0, 2, 5, 7}) main().cmdSI_single_Click(bit);
  main().cmdSendOnce_Click();
  main().cmdAll0Single_Click();
  main().cmdSI_single_Click(1);
  main().cmdSendOnce_Click();
  EXPECT_TRUE(dialogs.nothingShown());
  const auto lines = main().lstSessionLogSingle->lines();
  ASSERT_EQ(lines.size(), 10u);
  // Words are logged highest bit first: bits 0, 2, 5 and 7 give 10100101. The second word is
  // 00000010, and its logged reply is the first word.
  EXPECT_EQ(lines[1], "  10100101");
  EXPECT_EQ(lines[6], "  00000010");
  EXPECT_EQ(lines[8], "  10100101");
  EXPECT_GT(writes(), 16);
  EXPECT_EQ(port->dataRegister(), 0x01);  // lines at rest: chip select idle high
}

TEST_F(ParallelEngine, ABadElementIsRefusedBeforeAnyWrite) {
  g().SPIWordLength = 8;
  g().WordToSend = {1, 0, 0, 2, 0, 0, 0, 0};
  main().cmdSendContinuous->hide();
  // The 2 in element 3 is refused before the port is touched, yet USBFailed is set and the adapter
  // text is appended on this path too.
  EXPECT_FALSE(main().SendSPI());
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"WordToSend(i) is neither a 1 or a 0!!!\n"
                                                             "Check the USB cable and restart program"});
  EXPECT_TRUE(g().USBFailed);
  EXPECT_EQ(writes(), 0);
  EXPECT_FALSE(main().cmdSendContinuous->isHidden());
}

TEST_F(ParallelEngine, NoPortAddressMeansNoDeviceAndNothingWritten) {
  const quillet::FailedWordWatch before(app->engine);
  // A watch started before a successful send sees no failure. Once LPTBaseAddress is 0 the send is
  // refused with no write, and both watches see it.
  ASSERT_TRUE(main().SendSPI());
  EXPECT_FALSE(before.failed()) << "a word that went out";
  port->clearLog();
  g().LPTBaseAddress = 0;
  g().resizeWordToSend(g().SPIWordLength);
  const quillet::FailedWordWatch watch(app->engine);
  EXPECT_FALSE(main().SendSPI());
  EXPECT_TRUE(watch.failed());
  EXPECT_TRUE(before.failed()) << "a watch sees every refusal since it began";
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"No device available to send SPI Data."});
  EXPECT_EQ(writes(), 0);
}
