#pragma once
// The main window's device operations: Blank Check, Verify, Program and
// Erase FLASH. Each opens the programming device through Kelvolink, walks
// the target's sections and closes the device again within one call,
// reporting through the window (FlowView) and message boxes.
#include <cstdint>
#include <string>
#include <vector>

#include "kelvo/core/MemoryMap.h"
#include "kelvo/formats/KelvoData.h"
#include "platform/base/Dialogs.h"

namespace kelvo {

// What a flow changes on the main window.
class FlowView {
 public:
  virtual ~FlowView() = default;
  virtual void setProgress(unsigned percent) = 0;
  virtual void setActionText(const std::string& text) = 0;   // status panel 2
  virtual void setResultText(const std::string& text) = 0;   // status panel 4
  virtual void setAddressText(const std::string& text) = 0;  // the address bar
  virtual void drawMemoryMap() = 0;                          // the map without colours
  virtual void setMapOperation(MapOperation operation) = 0;
  virtual void setRedrawOnPaint(bool on) = 0;
  virtual void fillMapRange(std::uint32_t start, std::uint32_t end) = 0;  // in the operation's colour
  virtual void setWaitCursor(bool on) = 0;
};

// The wait cursor for one scope, restored on every path.
class WaitCursor {
 public:
  explicit WaitCursor(FlowView& view) : view_(view) { view_.setWaitCursor(true); }
  ~WaitCursor() { view_.setWaitCursor(false); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  FlowView& view_;
};

// A section of the target as the flows walk it.
struct Section {
  const char* name;  // "Flash #1", "VECTOR", "Flash #2"
  std::uint32_t start, end, pageSize;
  bool takesPart;
};
// FLASH #1 (always), VECTOR (when vectorProgramable), FLASH #2 (when lowflash
// and lowflashProgramable), in this order.
Section Flash1Section(const Personality& p);
Section VectorSection(const Personality& p);
Section Flash2Section(const Personality& p);

// "$%4X": the address bar's text.
std::string AddressText(std::uint32_t address);

// What the main window shows before a flow (the address bar also during an
// erase).
inline constexpr const char* kNoAction = "-----";   // status panel 2
inline constexpr const char* kNoResult = ".....";   // status panel 4
inline constexpr const char* kNoAddress = "-----";  // the address bar

// Every text status panel 2 (the action) and panel 4 (the result) can show,
// the texts before a flow first, so that a window can make room for them.
std::vector<std::string> ActionPanelTexts();
std::vector<std::string> ResultPanelTexts();

// Progress within FLASH #1 or FLASH #2: (cur - start) x 100 / (end - start),
// 0 for a section of one address.
unsigned SectionProgress(std::uint32_t cur, std::uint32_t start, std::uint32_t end);

struct FlowContext {
  KelvoData& data;
  platform::Dialogs& dialogs;
  FlowView& view;
};

void OnBlankCheck(FlowContext context);
void OnVerify(FlowContext context);
void OnProgram(FlowContext context);
void OnEraseFlash(FlowContext context);

// Erase FLASH without the mass erase: 0 erased, 1 failed, 2 not opened.
int EraseFlashBlocks(FlowContext context);

}  // namespace kelvo
