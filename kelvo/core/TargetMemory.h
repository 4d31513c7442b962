#pragma once
// The memory window's work on the target: the security-key check, reading
// the sections into the read-back buffers, changing a row, the block fill
// and writing the buffers back. Each device action opens the device through
// Kelvolink and closes it again.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "kelvo/core/LinkCalls.h"
#include "kelvo/formats/KelvoData.h"
#include "platform/base/Dialogs.h"

namespace kelvo {

inline constexpr const char* kKeyNotSet = "Security Key Not Set!";
inline constexpr const char* kKeyCheckFailed = "Security Key Check Fail!";

// What the key check found: the key matches (0, the check passed), differs,
// or the device's bytes could not be read.
enum class KeyCheck { Matches = 0, Differs, NotRead };

// Reads the last eight bytes of VECTOR through the open device and compares
// them with the stored key. A failed read shows "Error in calling
// Read_Block()" (caption "Error"); an unset key never matches (the read is
// still made); a VECTOR section too short for eight bytes differs.
KeyCheck CheckSecurityKey(KelvoData& data, platform::Dialogs& dialogs);

// Opens the device and checks the key. While no key is set it says "Security
// Key Not Set!" and touches no device; a key that differs says "Security Key
// Check Fail!"; a failed read says only what the read said, as a missing
// device is no fault of the key. The device stays open while the session
// lives.
class KeyedSession {
 public:
  KeyedSession(KelvoData& data, platform::Dialogs& dialogs);
  bool passed() const { return passed_; }

 private:
  std::optional<LinkSession> link_;
  bool passed_ = false;
};

// Sizes the read-back buffers, then reads FLASH #1, VECTOR and FLASH #2
// (when lowflash is on) in readsize pieces; a failed piece shows "Error in
// calling Read_Block()" and the read goes on. Needs an open device. A
// readsize of 0 fails each section once with that box.
void ReadSections(KelvoData& data, platform::Dialogs& dialogs);

// Writes the buffers back: FLASH #1 in flashPageSize pieces (a failed piece
// shows the device status), VECTOR when vectorProgramable also in
// flashPageSize pieces ("Error in calling Prog_Block()"), FLASH #2 when
// lowflash and lowflashProgramable in lowflashPageSize pieces (the device
// status). Every page of a piece counts as holding data. A failed piece does
// not stop the write-back. `progress` gets 90 x the part of FLASH #1 done,
// then 90 + 10 x the part of VECTOR done, each part counted in addresses, so
// a section reaches its share with its last piece. Needs an open device.
void WriteBackMemory(KelvoData& data, platform::Dialogs& dialogs, const std::function<void(unsigned)>& progress);

// "%u%%": the write-back percent as the memory window shows it.
std::string PercentText(unsigned percent);

// "Modify": the row that holds the address typed, given its sixteen byte
// texts. Refused (after its box), nothing to do, the VECTOR locked (after
// "The FLASH Vector Can Not Be Modified!"), or the list index of the row
// that changed.
struct ModifyResult {
  enum Kind { Refused, Nothing, VectorLocked, Changed } kind;
  std::size_t listIndex = 0;
};
ModifyResult ModifyRow(KelvoData& data, const std::string& addressText, const std::array<std::string, 16>& byteTexts,
                       platform::Dialogs& dialogs);

// The fill of start..end with value over the sections that take part in a
// write-back: FLASH #1, VECTOR when vectorProgramable, FLASH #2 when lowflash
// and lowflashProgramable. Other addresses are skipped.
void BlockFill(KelvoData& data, std::uint32_t start, std::uint32_t end, std::uint8_t value);

}  // namespace kelvo
