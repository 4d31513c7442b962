// Blank Check, Verify, Program and Erase FLASH on the simulated programming
// device: the exchanges they make, what they show on the window and the
// boxes they raise.
#include <gtest/gtest.h>

#include <set>

#include "kelvo/core/LinkCalls.h"
#include "tests/kelvo/KelvoDeviceFixture.h"

namespace {

using kelvo_test::boxes;
using kelvo_test::kFailPoll;
using kelvo_test::kPassPoll;
using kelvo_test::Lines;
using kelvo_test::pieceLine;

// Concatenates the lists in order.
Lines join(std::initializer_list<Lines> parts) {
  Lines out;
  for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// Repeats lines n times; an n of 0 or below gives an empty list.
Lines times(int n, const Lines& lines) {
  Lines out;
  for (int i = 0; i < n; ++i) out.insert(out.end(), lines.begin(), lines.end());
  return out;
}

class Flows : public kelvo_test::KelvoDeviceFixture {
 protected:
  // A few bytes at the start of FLASH #1 and the reset vector at the top.
  void loadSmallImage() {
    data->image[0x8000] = 0x12, data->image[0x8001] = 0x34, data->image[0x8002] = 0x56, data->image[0x8003] = 0x78;
    data->image[0xFFFE] = 0x80, data->image[0xFFFF] = 0x00;
    // Flags are per 64-byte page: 0x8000 / 64 is 0x200 and 0xFFC0 / 64 is 0x3FF. These two are the
    // only pages flagged here, so program sends only those pieces.
    data->pageFlags[0x8000 / 64] = data->pageFlags[0xFFC0 / 64] = 0xFF;
    data->sourceLoaded = true;
  }
  // The expected log line for a piece, built as if it were erased and then given the image's
  // bytes.
  std::string smallImagePiece(const char* code, std::uint32_t first, std::uint32_t last) const {
    std::string line = pieceLine(code, first, last, 0xFF);
    // Replace the bytes the image holds: each is " XX" after the 21-character header.
    for (std::uint32_t a = first; a <= last; ++a) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", data->image[a]);
      // For first 0x8000, the byte at 0x8001 starts at index 20 + 3 + 1 = 24.
      line.replace(20 + 3 * (a - first) + 1, 2, hex);
    }
    return line;
  }
};

// Every section walk starts with these three view events.
const Lines kWalkStart = {"wait cursor", "progress 0", "draw map"};

TEST_F(Flows, BlankCheckOfAnErasedDevice) {
  kelvo::OnBlankCheck(context());
  // An erased device: each piece is a verify (87) of 0xFF bytes followed by a passing poll. FLASH
  // #1 goes in two 128-byte pieces and the vector in one 64-byte piece.
  EXPECT_EQ(logLines(),
            (Lines{"OPEN", pieceLine("87", 0x8000, 0x807F, 0xFF), kPassPoll, pieceLine("87", 0x8080, 0x80FF, 0xFF),
                   kPassPoll, pieceLine("87", 0xFFC0, 0xFFFF, 0xFF), kPassPoll, "CLOSE"}));
  EXPECT_EQ(view.take(), join({kWalkStart,
                               {"operation 4", "no redraw on paint", "action BLANK CHK", "result Flash #1",
                                "address $8000", "progress 0", "fill 8000-807F", "address $8080", "progress 50",
                                "fill 8080-80FF", "address $80FF", "result VECTOR", "address $FFC0", "fill FFC0-FFFF",
                                "progress 100", "action BLANK CHK", "result Done Successfully !!!", "cursor back"}}));
  EXPECT_EQ(boxes(dialogs), (Lines{"Successful|Blank Check OK !!!|information"}));
}

TEST_F(Flows, BlankCheckWithOneProgrammedByteFailsInItsSectionAndSkipsTheRest) {
  // Stored directly, without a program command and without the corrupt byte.
  device().storeFlash(0x8085, std::vector<std::uint8_t>{0x00});
  kelvo::OnBlankCheck(context());
  // The 0x00 at 0x8085 fails the piece 0x8080..0x80FF. The flow tries it five times, then skips
  // the vector section and closes.
  EXPECT_EQ(logLines(), join({{"OPEN", pieceLine("87", 0x8000, 0x807F, 0xFF), kPassPoll},
                              times(5, {pieceLine("87", 0x8080, 0x80FF, 0xFF), kFailPoll}),
                              {"CLOSE"}}));
  EXPECT_EQ(view.take(), join({kWalkStart,
                               {"operation 4", "no redraw on paint", "action BLANK CHK", "result Flash #1",
                                "address $8000", "progress 0", "fill 8000-807F", "address $8080",
                                "result Fail in Blank Check !!!", "address $80FF", "cursor back"}}));
  EXPECT_EQ(boxes(dialogs), (Lines{"Error|Error in Blank Check of FLASH #1 section !|stop"}));
}

TEST_F(Flows, ProgramSendsOnlyTheFlaggedPagesAndVerifyAgrees) {
  loadSmallImage();
  kelvo::OnProgram(context());
  // Program (81) sends only the two flagged pages. The walk still shows the unflagged 0x8080 piece
  // on the window but sends nothing for it.
  EXPECT_EQ(logLines(), (Lines{"OPEN", smallImagePiece("81", 0x8000, 0x807F), kPassPoll,
                               smallImagePiece("81", 0xFFC0, 0xFFFF), kPassPoll, "CLOSE"}));
  EXPECT_EQ(view.take(), join({kWalkStart,
                               {"operation 1",
                                "no redraw on paint",
                                "action PROGRAM",
                                "result Flash #1",
                                "address $8000",
                                "progress 0",
                                "fill 8000-807F",
                                "address $8080",
                                "progress 50",
                                "fill 8080-80FF",
                                "address $80FF",
                                "result VECTOR",
                                "address $FFC0",
                                "fill FFC0-FFFF",
                                "result Flash #2",
                                "address $FFFF",
                                "progress 100",
                                "action PROGRAM",
                                "result Done Successfully...",
                                "cursor back"}}));
  EXPECT_EQ(boxes(dialogs), (Lines{"Successful|Programming is completed !!!|information"}));
  const auto flash = this->flash();
  EXPECT_EQ(std::vector<std::uint8_t>(flash.begin() + 0x8000, flash.begin() + 0x8005),
            (std::vector<std::uint8_t>{0x12, 0x34, 0x56, 0x78, 0xFF}));
  EXPECT_EQ(flash[0xFFFE], 0x80);

  // Cleared so the log holds only verify's exchanges.
  clearLog();
  kelvo::OnVerify(context());
  EXPECT_EQ(logLines(), (Lines{"OPEN", smallImagePiece("87", 0x8000, 0x807F), kPassPoll,
                               smallImagePiece("87", 0xFFC0, 0xFFFF), kPassPoll, "CLOSE"}));
  EXPECT_EQ(view.take(), join({kWalkStart,
                               {"operation 3", "no redraw on paint", "action VERIFY", "result Flash #1",
                                "address $8000", "progress 0", "fill 8000-807F", "address $8080", "progress 50",
                                "fill 8080-80FF", "address $80FF", "result VECTOR", "address $FFC0", "fill FFC0-FFFF",
                                "progress 100", "action VERIFY", "result Done Successfully !!!", "cursor back"}}));
  EXPECT_EQ(boxes(dialogs), (Lines{"Successful|Code verification OK !!!|information"}));
}

TEST_F(Flows, FailuresOfEachSectionShowTheirOwnMessage) {
  struct Case {
    const char* name;
    void (*flow)(kelvo::FlowContext);
    // Both chosen addresses hold nonzero bytes in the image (0x34 and 0x80), so a stored 0x00
    // differs from the image and cannot be programmed back.
    std::uint32_t badAddress;  // a byte the device cannot match
    Lines boxes;
    std::string lastResult;
  } cases[] = {
      {"verify, FLASH #1",
       kelvo::OnVerify,
       0x8001,
       {"Error|Error in Verifying FLASH #1 section !|stop"},
       "result Fail in Verification !!!"},
      {"verify, VECTOR",
       kelvo::OnVerify,
       0xFFFE,
       {"Error|Error in Verifying Vector section !|stop"},
       "result Fail in Verification !!!"},
      {"program, FLASH #1",
       kelvo::OnProgram,
       0x8001,
       {"Error|Error in calling Prog_Block() !!!|stop"},
       "result Failed !!!"},
      {"program, VECTOR", kelvo::OnProgram, 0xFFFE, {"Error|Error in calling Prog_Block()|stop"}, "result Failed !!!"},
  };
  // Loaded once; every case uses the same image.
  loadSmallImage();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Verify finds the image but for one byte; program cannot clear that byte's zeros back.
    if (c.flow == kelvo::OnVerify)
      setFlash(std::vector<std::uint8_t>(data->image.begin(), data->image.end()));
    else
      fillFlash(0xFF);
    device().storeFlash(c.badAddress, std::vector<std::uint8_t>{0x00});
    c.flow(context());
    EXPECT_EQ(boxes(dialogs), c.boxes);
    const Lines events = view.take();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.back(), "cursor back");
    EXPECT_NE(std::find(events.begin(), events.end(), c.lastResult), events.end());
    // A failed flow stops before the end of its walk, so progress never reaches 100.
    EXPECT_EQ(std::count(events.begin(), events.end(), "progress 100"), 0);
    // The device is closed even after a failure.
    EXPECT_EQ(logLines().back(), "CLOSE");
  }
}

TEST_F(Flows, Flash2TakesPartWithLowflashAndItsFlagAndShowsEachPieceEnd) {
  // With both flags set and the end at 0x107F, FLASH #2 is walked from 0x1000 in two 64-byte
  // pieces after the vector, as the last 14 events show.
  data->personality.lowflash = data->personality.lowflashProgramable = true;
  data->personality.lowflashEnd = 0x107F;
  kelvo::OnBlankCheck(context());
  const Lines events = view.take();
  const Lines tail(events.end() - 14, events.end());
  EXPECT_EQ(tail, (Lines{"fill FFC0-FFFF", "result Flash #2", "address $1000", "progress 0", "fill 1000-103F",
                         "address $103F", "address $1040", "progress 50", "fill 1040-107F", "address $107F",
                         "progress 100", "action BLANK CHK", "result Done Successfully !!!", "cursor back"}));
  dialogs.take();
  // With either flag false, FLASH #2 is left out: two FLASH #1 pieces plus the vector make three
  // writes.
  for (auto [lowflash, programable] : {std::pair{true, false}, std::pair{false, true}}) {
    data->personality.lowflash = lowflash, data->personality.lowflashProgramable = programable;
    clearLog();
    kelvo::OnBlankCheck(context());
    EXPECT_EQ(logLines("WRITE").size(), 3u) << "FLASH #2 left out";
    view.take();
    dialogs.take();
  }
}

TEST_F(Flows, AVectorThatDoesNotTakePartIsAnnouncedOnlyByProgram) {
  loadSmallImage();
  // With the vector not taking part, program alone still announces the vector and FLASH #2
  // sections; verify and blank check skip them.
  data->personality.vectorProgramable = false;
  struct Case {
    const char* name;
    void (*flow)(kelvo::FlowContext);
    bool announced;
    std::size_t writes;
  } cases[] = {
      {"verify", kelvo::OnVerify, false, 1},  // FLASH #1's flagged piece only
      {"program", kelvo::OnProgram, true, 1},
      {"blank check", kelvo::OnBlankCheck, false, 2},  // every piece of FLASH #1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fillFlash(0xFF);
    if (c.flow == kelvo::OnVerify) setFlash(std::vector<std::uint8_t>(data->image.begin(), data->image.end()));
    clearLog();
    c.flow(context());
    const Lines events = view.take();
    // The bool compares as 0 or 1 against the count.
    EXPECT_EQ(std::count(events.begin(), events.end(), "result VECTOR"), c.announced);
    EXPECT_EQ(std::count(events.begin(), events.end(), "result Flash #2"), c.announced);
    EXPECT_EQ(logLines("WRITE").size(), c.writes);
    EXPECT_EQ(boxes(dialogs).at(0).substr(0, 11), "Successful|");
  }
}

// Missing a personality or a source stops a flow with a box, before it touches the window or the
// device.
TEST_F(Flows, GuardsComeBeforeTheDevice) {
  struct Case {
    const char* name;
    void (*flow)(kelvo::FlowContext);
    bool personality;
    Lines boxes;
  } cases[] = {
      {"blank check", kelvo::OnBlankCheck, false, {"Warning|Please select personality file first!|exclamation"}},
      {"verify", kelvo::OnVerify, false, {"Warning|Please select personality file first!|exclamation"}},
      {"program", kelvo::OnProgram, false, {"Warning|Please select personality file first!|exclamation"}},
      {"erase", kelvo::OnEraseFlash, false, {"Warning|Please select personality file first!|exclamation"}},
      {"verify without source", kelvo::OnVerify, true, {"|Please select source file first!|none"}},
      {"program without source", kelvo::OnProgram, true, {"Warning|Please select source file first!|exclamation"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // loadSmallImage is not called in this test; the two without-source cases rely on that for
    // their box.
    data->personalityChosen = c.personality;
    c.flow(context());
    EXPECT_EQ(boxes(dialogs), c.boxes);
    EXPECT_TRUE(view.take().empty());
    EXPECT_TRUE(logLines().empty());
  }
}

// Closing the handle that open refused logs nothing, so the log holds only OPEN FAIL, while the
// window still shows the wait cursor and its return.
TEST_F(Flows, ADeviceThatIsNotThereIsReportedAndClosedAnyway) {
  device().config().presence = sim::Presence::Absent;
  loadSmallImage();
  struct Case {
    void (*flow)(kelvo::FlowContext);
    const char* text;
  } cases[] = {
      {kelvo::OnBlankCheck, "|Fail to open device !|none"},
      {kelvo::OnVerify, "|Fail to open device !|none"},
      {kelvo::OnProgram, "|Fail to Open Device !|none"},
      {kelvo::OnEraseFlash, "|Fail to Open Device !|none"},
  };
  // Erase is tried by sections and by mass erase; the other flows do not read masserase, so they
  // repeat.
  for (bool mass : {false, true}) {
    data->personality.masserase = mass;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.text);
      clearLog();
      c.flow(context());
      EXPECT_EQ(boxes(dialogs), Lines{c.text});
      EXPECT_EQ(logLines(), Lines{"OPEN FAIL"});
      const Lines events = view.take();
      EXPECT_EQ(events.front(), "wait cursor");
      EXPECT_EQ(events.back(), "cursor back");
    }
  }
}

// The window events of every erase before its result.
const Lines kEraseStart = {"wait cursor",
                           "draw map",
                           "progress 0",
                           "address -----",
                           "redraw on paint",
                           "action BULK ERASE",
                           "result Erasing Flash......"};

// Blocks are erased with the high end first: 82 FF 80 80 80 clears 0x8080..0x80FF, 82 7F 80 00 80
// clears 0x8000..0x807F and 82 FF FF C0 FF clears the vector. With skip 1, the first erase passes
// and the second fails, so the vector block is never sent. A mass erase that never passes is sent
// five times.
TEST_F(Flows, EraseBySectionBlocksOrByMassErase) {
  struct Case {
    const char* name;
    bool mass;
    void (*inject)(sim::ProgDeviceConfig&);
    Lines log;
    std::string result;
    std::string box;
  } cases[] = {
      {"blocks",
       false,
       [](auto&) {},
       {"OPEN", "WRITE 82 FF 80 80 80", kPassPoll, "WRITE 82 7F 80 00 80", kPassPoll, "WRITE 82 FF FF C0 FF", kPassPoll,
        "CLOSE"},
       "result Done Successfully...",
       "Successful|Bulk Erasing is completed! (ERASE_BLK mode)|information"},
      {"blocks, the second failing",
       false,
       [](auto& c) { c.failStatus = {{.command = platform::LINK_CMD_ERASE_BLOCK, .skip = 1}}; },
       {"OPEN", "WRITE 82 FF 80 80 80", kPassPoll, "WRITE 82 7F 80 00 80", kFailPoll, "CLOSE"},
       "result Failed !!!",
       "Error|Error in Bulk Erasing! (ERASE_BLK mode)|none"},
      {"mass",
       true,
       [](auto&) {},
       {"OPEN", "WRITE 83 00 00 00 00", kPassPoll, "CLOSE"},
       "result Done Successfully...",
       "Successful|Bulk Erasing is completed! (ERASE_MASS mode)|information"},
      {"mass, never passing", true, [](auto& c) { c.failStatus = {{.command = platform::LINK_CMD_ERASE_ALL}}; },
       join({{"OPEN"}, times(5, {"WRITE 83 00 00 00 00", kFailPoll}), {"CLOSE"}}), "result Failed !!!",
       "Error|Error in Bulk Erasing! (ERASE_BLK mode)|none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set back to the fixture's configuration, so one case's injection does not carry over to the
    // next.
    device().config() = config;
    c.inject(device().config());
    data->personality.masserase = c.mass;
    clearLog();
    kelvo::OnEraseFlash(context());
    EXPECT_EQ(logLines(), c.log);
    EXPECT_EQ(view.take(), join({kEraseStart, {c.result, "cursor back"}}));
    EXPECT_EQ(boxes(dialogs), Lines{c.box});
  }
}

TEST_F(Flows, EraseBlocksTheVectorAndFlash2OnlyWhenTheyTakePart) {
  data->personality.vectorProgramable = false;
  data->personality.lowflash = data->personality.lowflashProgramable = true;
  kelvo::OnEraseFlash(context());
  // The vector takes no part, so it gets no block; FLASH #2 is erased as the block 0x1000..0x103F.
  EXPECT_EQ(logLines("WRITE"), (Lines{"WRITE 82 FF 80 80 80", "WRITE 82 7F 80 00 80", "WRITE 82 3F 10 00 10"}));
  view.take();
  dialogs.take();
}

// ---- sections the walk must not loop on or divide by ----

TEST_F(Flows, APieceSizeOfZeroFailsItsSectionInsteadOfLooping) {
  // A vector piece size of 0 fails the vector section at once. FLASH #1's two writes are still
  // made, and the fail result is the next-to-last event, before the cursor comes back.
  data->personality.vectorPageSize = 0;
  kelvo::OnBlankCheck(context());
  EXPECT_EQ(boxes(dialogs), (Lines{"Error|Error in Blank Check of Vector section !|stop"}));
  EXPECT_EQ(logLines("WRITE").size(), 2u);  // FLASH #1 only
  const Lines events = view.take();
  EXPECT_EQ(events[events.size() - 2], "result Fail in Blank Check !!!");
}

TEST_F(Flows, AOneAddressSectionIsWalkedWithProgressZeroAndAReversedOneIsSkipped) {
  // The start equals the end, so the section is one address, walked as a single piece at progress
  // 0.
  data->personality.flashEnd = 0x8000;
  kelvo::OnBlankCheck(context());
  EXPECT_EQ(logLines("WRITE"), (Lines{pieceLine("87", 0x8000, 0x8000, 0xFF), pieceLine("87", 0xFFC0, 0xFFFF, 0xFF)}));
  Lines events = view.take();
  EXPECT_EQ(Lines(events.begin() + 7, events.begin() + 11),
            (Lines{"address $8000", "progress 0", "fill 8000-8000", "address $8000"}));

  clearLog();
  // With the start above the end, FLASH #1 is skipped entirely, so events[7] announces the vector.
  // The boxes were not taken between the runs, so both success boxes are there.
  data->personality.flashStart = 0x9000;  // above its end
  kelvo::OnBlankCheck(context());
  EXPECT_EQ(logLines("WRITE"), (Lines{pieceLine("87", 0xFFC0, 0xFFFF, 0xFF)}));
  events = view.take();
  EXPECT_EQ(events[7], "result VECTOR");
  EXPECT_EQ(boxes(dialogs),
            (Lines{"Successful|Blank Check OK !!!|information", "Successful|Blank Check OK !!!|information"}));
}

// The window makes room for the panels' listed texts: every text a flow
// puts there is listed, and nothing else besides the texts before a flow.
TEST_F(Flows, EveryTextTheFlowsPutIntoTheStatusPanelsIsListed) {
  // Both flags set, so all three sections are walked.
  data->personality.lowflash = data->personality.lowflashProgramable = true;
  loadSmallImage();
  // Seeded with the texts the panels hold before any flow.
  std::set<std::string> actions{kelvo::kNoAction}, results{kelvo::kNoResult};
  const auto run = [&](void (*flow)(kelvo::FlowContext), std::vector<sim::Injection> failing) {
    device().config().failStatus = std::move(failing);
    flow(context());
    dialogs.take();
    for (const std::string& event : view.take()) {
      // rfind at position 0 is a prefix test; substr(7) drops "action " or "result ".
      if (event.rfind("action ", 0) == 0) actions.insert(event.substr(7));
      if (event.rfind("result ", 0) == 0) results.insert(event.substr(7));
    }
  };
  // Each flow passing (the walks through all three sections), then with
  // every operation failing.
  for (auto* flow : {kelvo::OnBlankCheck, kelvo::OnProgram, kelvo::OnVerify, kelvo::OnEraseFlash}) {
    run(flow, {});
    run(flow, {sim::Injection{}});
  }
  for (bool mass : {false, true}) {
    data->personality.masserase = mass;
    run(kelvo::OnEraseFlash, {});
    run(kelvo::OnEraseFlash, {sim::Injection{}});
  }
  const std::vector<std::string> listedActions = kelvo::ActionPanelTexts(), listedResults = kelvo::ResultPanelTexts();
  EXPECT_EQ(actions, std::set<std::string>(listedActions.begin(), listedActions.end()));
  EXPECT_EQ(results, std::set<std::string>(listedResults.begin(), listedResults.end()));
  // The sets fold duplicates together, so comparing sizes catches a text listed twice.
  EXPECT_EQ(listedActions.size(), actions.size()) << "each text once";
  EXPECT_EQ(listedResults.size(), results.size()) << "each text once";
}

TEST(FlowArithmetic, ProgressAndAddressTexts) {
  struct Case {
    std::uint32_t cur, start, end;
    unsigned progress;
  } cases[] = {
      {0x8000, 0x8000, 0x81FF, 0},   {0x8100, 0x8000, 0x81FF, 50}, {0x81FF, 0x8000, 0x81FF, 100},
      {0x1000, 0x1000, 0x1000, 0},  // one address: no division
      {0xFE00, 0x8000, 0xFDFF, 100}, {0x0000, 0x0000, 0xFFFF, 0},  {0xFFFF, 0x0000, 0xFFFF, 100},
  };
  // Progress is the place of cur within start..end in percent: 0x8100 in 0x8000..0x81FF is 0x100 *
  // 100 / 0x1FF, which is 50. A cur just past the end, like 0xFE00, gives 100.
  for (const auto& c : cases) EXPECT_EQ(kelvo::SectionProgress(c.cur, c.start, c.end), c.progress) << std::hex << c.cur;
  EXPECT_EQ(kelvo::AddressText(0x8000), "$8000");
  // Below 0x1000 the number is padded with spaces to four places.
  EXPECT_EQ(kelvo::AddressText(0x100), "$ 100");
  EXPECT_EQ(kelvo::AddressText(0xFFFF), "$FFFF");
}

TEST(FlowArithmetic, DeviceStatusTexts) {
  struct Case {
    std::uint8_t status;
    const char* text;
  } cases[] = {
      {0x00, "00\n\tDevice Idle"},
      {0x01, "01\n\tIn program progress"},
      {0x02, "02\n\tSuccessfully programed"},
      {0x04, "04\n\tIn erase progress"},
      {0x08, "08\n\tSuccessfully erased"},
      {0x10, "10\n\tError in program"},
      {0x20, "20\n\tError in Erase"},
      {0x03, ""},
      {0xFF, ""},
  };
  // Only the single-bit statuses listed have a text; a combined value such as 0x03, or 0xFF, gives
  // an empty string.
  for (const auto& c : cases) EXPECT_EQ(kelvo::DeviceStatusText(c.status), c.text) << int(c.status);
}

}  // namespace
