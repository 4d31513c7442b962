/*
 * Runs the main window's device operations. Each On… handler first checks its guards: a chosen
 * personality, plus a loaded source for Verify and Program. runOnDevice then holds the wait cursor
 * and a LinkSession that closes the device on scope exit. runWalk resets the view and drives one
 * SectionWalker through FLASH #1, VECTOR and FLASH #2 in that order, stopping at the first failing
 * section. textsOf supplies each walk's texts and also feeds the panel text lists. Erase uses
 * either one mass-erase call or a per-section block erase, chosen by the personality's masserase.
 */
#include "kelvo/core/Flows.h"

#include <algorithm>
#include <cstdio>

#include "kelvo/core/LinkCalls.h"
#include "kelvolink/kelvolink.h"

namespace kelvo {
namespace {

using platform::MsgButtons;
using platform::MsgIcon;

enum class Walk { BlankCheck, Verify, Program };
// The order the panel text lists pick up each walk's texts in.
constexpr Walk kWalks[] = {Walk::BlankCheck, Walk::Verify, Walk::Program};

constexpr const char* kFlash1 = "Flash #1";
constexpr const char* kVector = "VECTOR";
constexpr const char* kFlash2 = "Flash #2";

constexpr const char* kEraseAction = "BULK ERASE";
constexpr const char* kErasing = "Erasing Flash......";
constexpr const char* kEraseDone = "Done Successfully...";
constexpr const char* kEraseFailed = "Failed !!!";

struct WalkTexts {
  const char* action;  // panel 2
  MapOperation operation;
  // Indexed by the section index given to SectionWalker::walk: 0, 1 or 2.
  const char* failures[3];  // FLASH #1, VECTOR, FLASH #2
  const char* failedPanel;
  const char* donePanel;
  const char* doneBox;
};

// The tables are function statics, so the reference a walker keeps stays valid for its whole life.
// Any value not matched falls through to Program.
const WalkTexts& textsOf(Walk walk) {
  static const WalkTexts kBlankCheck{
      "BLANK CHK",
      MapOperation::BlankCheck,
      {"Error in Blank Check of FLASH #1 section !", "Error in Blank Check of Vector section !",
       "Error in Blank Check of FLASH #2 Section !"},
      "Fail in Blank Check !!!",
      "Done Successfully !!!",
      "Blank Check OK !!!"};
  static const WalkTexts kVerify{"VERIFY",
                                 MapOperation::Verify,
                                 {"Error in Verifying FLASH #1 section !", "Error in Verifying Vector section !",
                                  "Error in verifying FLASH #2 Section !"},
                                 "Fail in Verification !!!",
                                 "Done Successfully !!!",
                                 "Code verification OK !!!"};
  static const WalkTexts kProgram{
      "PROGRAM",
      MapOperation::Program,
      {"Error in calling Prog_Block() !!!", "Error in calling Prog_Block()", "Error in calling Prog_Block()"},
      "Failed !!!",
      "Done Successfully...",
      "Programming is completed !!!"};
  switch (walk) {
    case Walk::BlankCheck: return kBlankCheck;
    case Walk::Verify: return kVerify;
    case Walk::Program: break;
  }
  return kProgram;
}

void warn(platform::Dialogs& dialogs, const char* text) {
  dialogs.messageBox(text, "Warning", MsgButtons::OK, MsgIcon::Exclamation);
}

void say(platform::Dialogs& dialogs, const char* text) { dialogs.messageBox(text, "", MsgButtons::OK, MsgIcon::None); }

void succeed(platform::Dialogs& dialogs, const char* text) {
  dialogs.messageBox(text, "Successful", MsgButtons::OK, MsgIcon::Information);
}

// A section that failed in a walk.
void fail(platform::Dialogs& dialogs, const char* text) {
  dialogs.messageBox(text, "Error", MsgButtons::OK, MsgIcon::Critical);
}

// Mass and block erase fail with the same box.
void eraseFailed(platform::Dialogs& dialogs) {
  dialogs.messageBox("Error in Bulk Erasing! (ERASE_BLK mode)", "Error", MsgButtons::OK, MsgIcon::None);
}

// One section of a blank check, verify or program walk. False when a piece
// failed (the section's failure is then shown and the walk of it ends).
class SectionWalker {
 public:
  SectionWalker(FlowContext context, Walk walk) : c_(context), walk_(walk), texts_(textsOf(walk)) {}

  bool walk(const Section& section, int index) {
    // A section that does not take part counts as passed, so the walk moves on to the next one.
    if (!section.takesPart) return true;
    // A piece size of 0 would never reach the section's end.
    if (section.pageSize == 0 && section.start <= section.end) return failed(index);
    // VECTOR, index 1, never moves the progress bar.
    const bool stepsProgress = index != 1;  // FLASH #1 and FLASH #2
    // Only Blank Check and Verify of FLASH #2 move the address bar to each piece's end. Program
    // shows the last end after the section instead, through runWalk.
    const bool showsPieceEnd = index == 2 && walk_ != Walk::Program;
    for (std::uint32_t cur = section.start; cur <= section.end;) {
      // Comparing end - cur with the page size avoids computing cur + pageSize past the end. For
      // start 0x8000, end 0x80FF and page 0x40, the pieces are 0x8000–0x803F, …, 0x80C0–0x80FF.
      const std::uint32_t pieceEnd = section.end - cur >= section.pageSize ? cur + section.pageSize - 1 : section.end;
      c_.view.setAddressText(AddressText(cur));
      // Recorded before the call, so runWalk still shows the end of a piece that failed.
      lastPieceEnd = pieceEnd;
      if (call(cur, pieceEnd) != KELVOLINK_OK) return failed(index);
      // Progress uses the piece's start, so it shows the share done before this piece; only
      // runWalk sets 100.
      if (stepsProgress) c_.view.setProgress(SectionProgress(cur, section.start, section.end));
      c_.view.fillMapRange(cur, pieceEnd);
      if (showsPieceEnd) c_.view.setAddressText(AddressText(pieceEnd));
      cur = pieceEnd + 1;
    }
    return true;
  }

  // The end of the last piece tried, once one was.
  std::optional<std::uint32_t> lastPieceEnd;

 private:
  // Passes start, end and length, each with a copy shifted right by 8, plus the personality's
  // flash page size rather than the section's own. Blank Check compares against the blank buffers
  // that runWalk refilled with 0xFF. Verify and Program use the loaded image and page flags. The
  // device writes its status byte into data.status.
  int call(std::uint32_t start, std::uint32_t end) {
    KelvoData& d = c_.data;
    const std::uint32_t length = end - start + 1;
    const std::uint32_t pageSize = d.personality.flashPageSize;
    switch (walk_) {
      case Walk::BlankCheck:
        return Verify_Block(start, start >> 8, end, end >> 8, length, length >> 8, pageSize, d.blankImage.data(),
                            d.blankFlags.data(), &d.status);
      case Walk::Verify:
        return Verify_Block(start, start >> 8, end, end >> 8, length, length >> 8, pageSize, d.image.data(),
                            d.pageFlags.data(), &d.status);
      case Walk::Program: break;
    }
    return Prog_Block(start, start >> 8, end, end >> 8, length, length >> 8, pageSize, d.image.data(),
                      d.pageFlags.data(), &d.status);
  }

  bool failed(int index) {
    // Shows the section's own error box first, then the walk's failure text in panel 4.
    fail(c_.dialogs, texts_.failures[index]);
    c_.view.setResultText(texts_.failedPanel);
    return false;
  }

  // FlowContext holds references, so this copy shares data, dialogs and view with the caller.
  FlowContext c_;
  Walk walk_;
  const WalkTexts& texts_;
};

void runWalk(FlowContext c, Walk walk) {
  const WalkTexts& texts = textsOf(walk);
  const Personality& p = c.data.personality;
  const bool program = walk == Walk::Program;
  c.view.drawMemoryMap();
  c.view.setMapOperation(texts.operation);
  // Walks turn redrawing on paint off; erase turns it on.
  c.view.setRedrawOnPaint(false);
  c.view.setActionText(texts.action);
  c.view.setResultText(kFlash1);
  if (walk == Walk::BlankCheck) {
    // Refilled on every Blank Check, so the blank image and flags are always all 0xFF when the
    // walk starts.
    c.data.blankImage.fill(0xFF);
    c.data.blankFlags.fill(0xFF);
  }
  SectionWalker walker(c, walk);
  // Used after FLASH #1 and, for Program only, after FLASH #2. It also shows a failed piece's end.
  auto showLastPieceEnd = [&] {
    if (walker.lastPieceEnd) c.view.setAddressText(AddressText(*walker.lastPieceEnd));
  };
  bool ok = walker.walk(Flash1Section(p), 0);
  showLastPieceEnd();
  if (ok) {
    const Section vector = VectorSection(p);
    // Program names VECTOR in panel 4 even when the section is skipped; the other walks name only
    // sections they walk.
    if (program || vector.takesPart) c.view.setResultText(kVector);
    ok = walker.walk(vector, 1);
  }
  if (ok) {
    const Section flash2 = Flash2Section(p);
    if (program || flash2.takesPart) c.view.setResultText(kFlash2);
    ok = walker.walk(flash2, 2);
    if (program) showLastPieceEnd();
  }
  // Only full success sets 100% and shows the done box. A failed Blank Check or Verify keeps the
  // panel text that SectionWalker::failed set, while Program sets that text again.
  if (ok) {
    c.view.setProgress(100);
    c.view.setActionText(texts.action);
    c.view.setResultText(texts.donePanel);
    succeed(c.dialogs, texts.doneBox);
  } else if (program) {
    c.view.setResultText(texts.failedPanel);
  }
}

// The frame of Blank Check, Verify and Program once their guards passed.
void runOnDevice(FlowContext c, Walk walk, const char* openFailure) {
  // Declared before link, so the device closes first and the cursor is restored after it.
  WaitCursor cursor(c.view);
  c.view.setProgress(0);
  // The session closes the device in its destructor even when the open failed.
  LinkSession link(c.data.personality);
  if (!link.opened())
    say(c.dialogs, openFailure);
  else
    runWalk(c, walk);
}

void addOnce(std::vector<std::string>& texts, const char* text) {
  // Keeps each text's first position, so the before-flow text stays first. "Done Successfully !!!"
  // is shared by Blank Check and Verify and appears only once.
  if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.emplace_back(text);
}

bool personalityChosen(FlowContext c) {
  if (c.data.personalityChosen) return true;
  warn(c.dialogs, "Please select personality file first!");
  return false;
}

}  // namespace

// FLASH #1 always takes part.
Section Flash1Section(const Personality& p) { return {kFlash1, p.flashStart, p.flashEnd, p.flashPageSize, true}; }

Section VectorSection(const Personality& p) {
  return {kVector, p.vectorStart, p.vectorEnd, p.vectorPageSize, p.vectorProgramable};
}

Section Flash2Section(const Personality& p) {
  return {kFlash2, p.lowflashStart, p.lowflashEnd, p.lowflashPageSize, p.lowflash && p.lowflashProgramable};
}

std::string AddressText(std::uint32_t address) {
  char text[16];
  // %4X pads with blanks, not zeros: 0x80 gives "$  80". Addresses above 0xFFFF make the text
  // wider.
  std::snprintf(text, sizeof text, "$%4X", static_cast<unsigned>(address));
  return text;
}

std::vector<std::string> ActionPanelTexts() {
  std::vector<std::string> texts{kNoAction};
  for (const Walk walk : kWalks) addOnce(texts, textsOf(walk).action);
  addOnce(texts, kEraseAction);
  return texts;
}

std::vector<std::string> ResultPanelTexts() {
  std::vector<std::string> texts{kNoResult};
  for (const char* section : {kFlash1, kVector, kFlash2}) addOnce(texts, section);
  for (const Walk walk : kWalks) {
    addOnce(texts, textsOf(walk).failedPanel);
    addOnce(texts, textsOf(walk).donePanel);
  }
  for (const char* erase : {kErasing, kEraseDone, kEraseFailed}) addOnce(texts, erase);
  return texts;
}

unsigned SectionProgress(std::uint32_t cur, std::uint32_t start, std::uint32_t end) {
  // A one-address or reversed section gives 0 instead of dividing by zero.
  if (end <= start) return 0;
  // Start 0x8000, end 0x8FFF, cur 0x8800: 0x800 × 100 / 0xFFF = 204800 / 4095 = 50.
  return (cur - start) * 100u / (end - start);
}

void OnBlankCheck(FlowContext c) {
  if (!personalityChosen(c)) return;
  runOnDevice(c, Walk::BlankCheck, "Fail to open device !");
}

void OnVerify(FlowContext c) {
  if (!personalityChosen(c)) return;
  if (!c.data.sourceLoaded) {
    say(c.dialogs, "Please select source file first!");
    return;
  }
  runOnDevice(c, Walk::Verify, "Fail to open device !");
}

void OnProgram(FlowContext c) {
  if (!personalityChosen(c)) return;
  if (!c.data.sourceLoaded) {
    // Program warns with an exclamation box, where Verify shows the same text in a plain box.
    warn(c.dialogs, "Please select source file first!");
    return;
  }
  runOnDevice(c, Walk::Program, "Fail to Open Device !");
}

int EraseFlashBlocks(FlowContext c) {
  const Personality& p = c.data.personality;
  LinkSession link(p);
  // Returns before any erase; the session's destructor still closes the device.
  if (!link.opened()) return 2;
  for (const Section& section : {Flash1Section(p), VectorSection(p), Flash2Section(p)}) {
    if (!section.takesPart) continue;
    // Gets each section's start and end with their shifted copies, plus the section's page size.
    // The first failing section stops the loop, and the sections after it are not erased.
    if (Erase_Block(section.start, section.start >> 8, section.end, section.end >> 8, section.pageSize,
                    &c.data.status) != KELVOLINK_OK)
      return 1;
  }
  return 0;
}

void OnEraseFlash(FlowContext c) {
  if (!personalityChosen(c)) return;
  WaitCursor cursor(c.view);
  c.view.drawMemoryMap();
  c.view.setProgress(0);
  c.view.setAddressText(kNoAddress);
  // Unlike the walks, erase leaves redrawing on paint switched on.
  c.view.setRedrawOnPaint(true);
  c.view.setActionText(kEraseAction);
  c.view.setResultText(kErasing);
  // Mass erase replaces the whole section loop with a single Erase_All call.
  if (c.data.personality.masserase) {
    LinkSession link(c.data.personality);
    if (!link.opened()) {
      say(c.dialogs, "Fail to Open Device !");
      return;
    }
    if (Erase_All(0, 0, &c.data.status) == KELVOLINK_OK) {
      c.view.setResultText(kEraseDone);
      succeed(c.dialogs, "Bulk Erasing is completed! (ERASE_MASS mode)");
    } else {
      c.view.setResultText(kEraseFailed);
      eraseFailed(c.dialogs);
    }
    return;
  }
  // Any result other than 0 and 2 counts as a failure.
  switch (EraseFlashBlocks(c)) {
    case 0:
      c.view.setResultText(kEraseDone);
      succeed(c.dialogs, "Bulk Erasing is completed! (ERASE_BLK mode)");
      break;
    case 2: say(c.dialogs, "Fail to Open Device !"); break;
    default:
      c.view.setResultText(kEraseFailed);
      eraseFailed(c.dialogs);
      break;
  }
}

}  // namespace kelvo
