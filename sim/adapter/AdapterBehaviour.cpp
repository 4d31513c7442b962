/*
 * Parses simulator config key/value lines into an AdapterBehaviour. Simple keys are written
 * straight into the behaviour as they are read. Keys that depend on the SPI device (reply, status,
 * system_status, corvin_, halder_) and tessel_flags are gathered first and applied after the loop,
 * once the last device and pspi_device lines are known. An unusable line adds a text to the
 * returned list instead of stopping the parse, and lines gathered for the wrong device add one
 * more each.
 */
#include "sim/adapter/AdapterBehaviour.h"

#include <sstream>

#include "sim/adapter/CorvinDevice.h"
#include "sim/adapter/HalderSpiDevice.h"
#include "sim/adapter/StrandPelmarDevices.h"

namespace sim {

namespace {

// Splits on whitespace, so leading, trailing or repeated blanks never produce empty words.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Only these exact lowercase spellings are accepted; anything else, such as "Yes", fails and
// leaves out unchanged.
bool parseFlag(const std::string& text, bool& out) {
  if (text == "yes" || text == "1" || text == "true" || text == "on") return out = true, true;
  if (text == "no" || text == "0" || text == "false" || text == "off") return out = false, true;
  return false;
}

// A hexadecimal value of at most `max`.
template <typename T>
bool parseHexUpTo(const std::string& text, unsigned long max, T& out) {
  // The bound is checked before the cast so the narrowing cannot wrap, e.g. "100" with max 0xFF is
  // 256 and fails instead of becoming 0.
  unsigned long v = 0;
  if (!parseHexNumber(text, v) || v > max) return false;
  out = static_cast<T>(v);
  return true;
}

bool parseByte(const std::string& text, std::uint8_t& out) { return parseHexUpTo(text, 0xFF, out); }

// Milliseconds are decimal.
bool parseMs(const std::string& text, std::int64_t& out) {
  // No upper bound is applied beyond what parseDecimalNumber accepts.
  unsigned long v = 0;
  if (!parseDecimalNumber(text, v)) return false;
  out = static_cast<std::int64_t>(v);
  return true;
}

// "<code> <value>" where the value is parsed by `parseValue`.
template <typename T, typename Parse>
bool parseCodeAnd(const std::string& text, std::uint8_t& code, T& value, Parse parseValue) {
  const auto w = words(text);
  // Exactly two words, e.g. "05 250" with parseMs gives code 0x05 and 250 ms; a third word fails
  // the line.
  return w.size() == 2 && parseByte(w[0], code) && parseValue(w[1], value);
}

// "<address> <low> [<high>]": a Corvin register address (decimal, 0-20) and
// the bytes of its halves.
bool parseHalves(const std::string& text, int& address, CorvinDevice::Halves& out) {
  const auto w = words(text);
  unsigned long a = 0;
  // The address is decimal while the halves are hex, so "13 ff" sets register 13's low byte to
  // 0xFF; addresses at or above kRegisters fail.
  if (w.size() < 2 || w.size() > 3 || !parseDecimalNumber(w[0], a) || a >= CorvinDevice::kRegisters) return false;
  address = static_cast<int>(a);
  // Cleared first so an omitted high byte is 0.
  out = {};
  return parseByte(w[1], out.low) && (w.size() == 2 || parseByte(w[2], out.high));
}

bool parseCorvinMode(const std::string& text, CorvinDevice::Mode& out) {
  using M = CorvinDevice::Mode;
  // Names must match exactly and are distinct, so the first match is the only one.
  const std::pair<const char*, M> names[] = {{"init", M::Init},
                                             {"normal", M::Normal},
                                             {"normal_request", M::NormalRequest},
                                             {"flash", M::Flash},
                                             {"low_power_vdd_on", M::LowPowerVddOn},
                                             {"low_power_vdd_off", M::LowPowerVddOff}};
  for (const auto& [name, mode] : names)
    if (text == name) return out = mode, true;
  return false;
}

bool parseData24(const std::string& text, std::uint32_t& out) { return parseHexUpTo(text, 0xFFFFFF, out); }

// "<address> <24-bit value>", both hex.
bool parseRegisterValue(const std::string& text, int& address, std::uint32_t& value) {
  const auto w = words(text);
  // Both fields are hex: the address is bounded by HalderModel::kRegisters - 1 and the value by 24
  // bits, so "0 1000000" fails on the value.
  return w.size() == 2 && parseHexUpTo(w[0], HalderModel::kRegisters - 1, address) && parseData24(w[1], value);
}

bool parseReply(const std::string& text, DataBytes& out) {
  const auto w = words(text);
  // Lines with fewer bytes than DataBytes holds keep the rest at 0, e.g. "12 34" gives 0x12, 0x34,
  // then zeros.
  if (w.empty() || w.size() > out.size()) return false;
  out = {};
  for (std::size_t i = 0; i < w.size(); ++i)
    if (!parseByte(w[i], out[i])) return false;
  return true;
}

}  // namespace

// Fields of b that no line names keep their values. Single-valued keys take the last line's value,
// while drop_command, rstint, reply and corvin_random lines accumulate in order.
std::vector<std::string> applyAdapterConfig(const std::vector<KeyValue>& lines, AdapterBehaviour& b) {
  std::vector<std::string> problems;
  std::string deviceName;
  std::deque<DataBytes> replies;
  std::string pspiDevice;
  struct FlagLine {
    int line;
    std::uint8_t row, value;
  };
  std::vector<FlagLine> tesselFlags;
  HalderModel halder;
  bool halderKeys = false;
  struct StatusLine {
    int line;
    std::uint8_t address, nibble;
  };
  std::vector<StatusLine> statuses;
  int systemStatusLine = 0;
  std::uint8_t systemStatus = 0;
  auto corvin = std::make_shared<CorvinDevice>();
  bool corvinKeys = false;
  for (const auto& kv : lines) {
    const std::string& v = kv.value;
    std::uint8_t code = 0, byte = 0;
    std::int64_t ms = 0;
    DataBytes reply{};
    bool ok = true;
    if (kv.key == "absent") {
      ok = parseFlag(v, b.absent);
    } else if (kv.key == "open_fails") {
      ok = parseFlag(v, b.openFails);
    } else if (kv.key == "drop_transfers") {
      ok = parseFlag(v, b.dropTransfers);
    } else if (kv.key == "drop_command") {
      // The assignment inside the condition records the parse result for the report below and
      // skips the insert when it fails.
      if ((ok = parseByte(v, code))) b.dropCommands.insert(code);
    } else if (kv.key == "delay_transfers") {
      ok = parseMs(v, b.transferDelayMs);
    } else if (kv.key == "delay_command") {
      if ((ok = parseCodeAnd(v, code, ms, parseMs))) b.commandDelayMs[code] = ms;
    } else if (kv.key == "command_status") {
      if ((ok = parseCodeAnd(v, code, byte, parseByte))) b.commandStatus[code] = byte;
    } else if (kv.key == "pspi_reply") {
      ok = parseByte(v, b.pspiReply);
    } else if (kv.key == "rstint") {
      if ((ok = parseByte(v, byte))) b.rstIntReplies.push_back(byte);
    } else if (kv.key == "pspi_device") {
      // Only the name is kept here; the Tessel device itself is created or dropped after the loop.
      if ((ok = v == "fixed" || v == "tessel")) pspiDevice = v;
    } else if (kv.key == "tessel_flags") {
      // Rows are 1-based, 1 to 4, like the flag registers they set; they are shifted to array
      // indexes when applied.
      if ((ok = parseCodeAnd(v, code, byte, parseByte) && code >= 1 && code <= 4))
        tesselFlags.push_back({kv.line, code, byte});
    } else if (kv.key == "device") {
      // makeRegisterDevice is called here only to accept its device names; its result is discarded
      // and the device is built once after the loop.
      if ((ok = v == "loopback" || v == "scripted" || v == "corvin" || v == "halder" || makeRegisterDevice(v)))
        deviceName = v;
    } else if (kv.key.starts_with("corvin_")) {
      // Set even for unknown or bad corvin_ lines, so they also count toward the later "need
      // device = corvin" message.
      corvinKeys = true;
      int address = 0;
      CorvinDevice::Halves halves;
      if (kv.key == "corvin_random") {
        if ((ok = parseByte(v, byte))) corvin->randomWords.push_back(byte);
      } else if (kv.key == "corvin_register") {
        if ((ok = parseHalves(v, address, halves))) corvin->registers[address] = halves;
      } else if (kv.key == "corvin_flags") {
        if ((ok = parseHalves(v, address, halves))) corvin->flags[address] = halves;
      } else if (kv.key == "corvin_general_flags") {
        ok = parseByte(v, corvin->generalFlags);
      } else if (kv.key == "corvin_status") {
        ok = parseByte(v, corvin->status);
      } else if (kv.key == "corvin_mode") {
        ok = parseCorvinMode(v, corvin->mode);
      } else {
        problems.push_back("line " + std::to_string(kv.line) + ": unknown key \"" + kv.key + "\"");
        // continue skips the bad-value report, so an unknown key yields a single problem.
        continue;
      }
    } else if (kv.key == "halder_register" || kv.key == "halder_flags") {
      int address = 0;
      std::uint32_t value = 0;
      if ((ok = parseRegisterValue(v, address, value)))
        (kv.key == "halder_register" ? halder.registers : halder.flags)[address] = value;
      // Set whether or not the value parsed, matching the corvin_ handling.
      halderKeys = true;
    } else if (kv.key == "halder_can1_flags") {
      ok = parseData24(v, halder.can1Flags);
      halderKeys = true;
    } else if (kv.key == "halder_status" || kv.key == "halder_code") {
      ok = parseByte(v, kv.key == "halder_status" ? halder.status : halder.code);
      halderKeys = true;
    } else if (kv.key == "reply") {
      if ((ok = parseReply(v, reply))) replies.push_back(reply);
    } else if (kv.key == "status") {
      if ((ok = parseCodeAnd(v, code, byte, parseByte) && byte <= 0x0F)) statuses.push_back({kv.line, code, byte});
    } else if (kv.key == "system_status") {
      // Only a low nibble is allowed; the line number is kept for the later message and its being
      // non-zero is what marks the key as seen.
      if ((ok = parseByte(v, byte) && byte <= 0x0F)) systemStatus = byte, systemStatusLine = kv.line;
    } else {
      problems.push_back("line " + std::to_string(kv.line) + ": unknown key \"" + kv.key + "\"");
      continue;
    }
    // Reached by every known key; a failed parse names the line, the value and the key.
    if (!ok) problems.push_back("line " + std::to_string(kv.line) + ": bad value \"" + v + "\" for " + kv.key);
  }
  // For scripted, corvin and halder the branches below come first, whatever this returns.
  auto model = makeRegisterDevice(deviceName);
  if (deviceName == "scripted") {
    auto scripted = std::make_shared<ScriptedDevice>();
    scripted->replies = std::move(replies);
    b.device = scripted;
  } else if (deviceName == "corvin") {
    // Reply lines are the Corvin word's two bytes, answered before the model's.
    for (const DataBytes& r : replies) corvin->scriptedReplies.push_back(static_cast<std::uint16_t>(r[0] << 8 | r[1]));
    // Each reply line became one 16-bit word from its first two bytes, e.g. "12 34" queues 0x1234;
    // the device also carries everything the corvin_ lines set.
    b.device = corvin;
    // statuses is not cleared on this path, so status lines are also reported as ignored below.
    if (systemStatusLine) problems.push_back("system_status needs device = pelmarc; ignored");
  } else if (deviceName == "halder") {
    // The Halder device answers the reply lines, as given, before its own.
    auto device = std::make_shared<HalderSpiDevice>();
    device->model = halder;
    device->replies = std::move(replies);
    b.device = device;
    if (systemStatusLine) problems.push_back("system_status needs device = pelmarc; ignored");
  } else if (model) {
    // A register model answers the reply lines' first bytes before its own.
    for (const DataBytes& r : replies) model->scripted.push_back(r[0]);
    // Status lines take effect only through a register model; setStatus rejects addresses the
    // model lacks, and each rejected line is reported.
    for (const auto& s : statuses)
      if (!model->setStatus(s.address, s.nibble))
        problems.push_back("line " + std::to_string(s.line) + ": the " + deviceName +
                           " device has no status register " + std::to_string(s.address));
    auto* pelmarc = dynamic_cast<PelmarCDevice*>(model.get());
    // A PelmarC model always gets systemStatus, which is 0 when no system_status line was given.
    if (pelmarc) pelmarc->systemStatus = systemStatus;
    if (systemStatusLine && !pelmarc)
      problems.push_back("line " + std::to_string(systemStatusLine) + ": system_status needs device = pelmarc");
    b.device = model;
    // Cleared so the general check below does not report lines already applied or reported one by
    // one.
    statuses.clear();
  } else {
    // Without a device line b.device keeps whatever device it already had.
    if (deviceName == "loopback") b.device = std::make_shared<LoopbackDevice>();
    if (!replies.empty())
      problems.push_back("reply lines need device = scripted, corvin, halder, strand or pelmarc; ignored");
    if (systemStatusLine) problems.push_back("system_status needs device = pelmarc; ignored");
  }
  if (!statuses.empty()) problems.push_back("status lines need device = strand or pelmarc; ignored");
  if (corvinKeys && deviceName != "corvin") problems.push_back("corvin_ keys need device = corvin; ignored");
  if (halderKeys && deviceName != "halder") problems.push_back("halder_ keys need device = halder; ignored");
  if (pspiDevice == "tessel") {
    // An existing Tessel device is kept, so only the rows named by tessel_flags change and its
    // mode and options stay.
    if (!b.tessel) b.tessel = std::make_shared<TesselDevice>();
    for (const auto& f : tesselFlags) b.tessel->flags[f.row - 1] = f.value;
  } else {
    // With no pspi_device line the current Tessel device is left as it is, but tessel_flags lines
    // are still reported as ignored.
    if (pspiDevice == "fixed") b.tessel.reset();
    for (const auto& f : tesselFlags)
      problems.push_back("line " + std::to_string(f.line) + ": tessel_flags needs pspi_device = tessel; ignored");
  }
  return problems;
}

}  // namespace sim
