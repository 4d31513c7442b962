/*
 * Parses the simulated programming device's settings from key/value lines and decides which events
 * the injected failures hit. parseProgDeviceConfig starts from the struct's defaults and passes
 * each line through small parsers that leave their output untouched on failure, so a bad line
 * keeps the earlier value. progDeviceConfigFromEnvironment adds the log and flash paths. Each
 * Injection keeps a running count, so hits must be called once per event, in order.
 */
#include "sim/progdevice/ProgDeviceConfig.h"

#include <cstdlib>
#include <iostream>
#include <sstream>

namespace sim {

bool Injection::hits(std::uint8_t code) {
  if (command && *command != code) return false;
  ++seen;
  // Hit when skip < seen <= skip + count: with skip 2 and count 1, only the third matching event
  // is hit. seen > skip is tested first, so the subtraction cannot wrap, and count kForever hits
  // every later event.
  return seen > skip && seen - skip <= count;
}

bool anyHits(std::vector<Injection>& list, std::uint8_t code) {
  bool hit = false;
  // hits is called before ||, so every injection counts the event even after an earlier one has
  // hit.
  for (Injection& injection : list) hit = injection.hits(code) || hit;
  return hit;
}

namespace {

// out is written only when the number parses and is at most limit.
bool parseLimited(const std::string& text, unsigned long limit, unsigned long& out) {
  unsigned long v = 0;
  if (!parseHexNumber(text, v) || v > limit) return false;
  out = v;
  return true;
}

// "START-END", both inclusive, START <= END.
bool parseRegion(const std::string& text, FlashRegion& out) {
  // Splits at the first dash, so "0100-01FF" gives 0x0100 to 0x01FF; a missing side or first >
  // last fails.
  const auto dash = text.find('-');
  unsigned long first = 0, last = 0;
  if (dash == std::string::npos || !parseLimited(text.substr(0, dash), 0xFFFF, first) ||
      !parseLimited(text.substr(dash + 1), 0xFFFF, last) || first > last)
    return false;
  out = {static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(last)};
  return true;
}

// "<code or *> [after N] [times N]".
bool parseInjection(const std::string& text, Injection& out) {
  std::istringstream words(text);
  std::string word;
  if (!(words >> word)) return false;
  Injection injection;
  if (word != "*") {
    unsigned long code = 0;
    if (!parseLimited(word, 0xFF, code)) return false;
    injection.command = static_cast<std::uint8_t>(code);
  }
  // Keywords come in pairs with a decimal number, so "3A after 2 times 1" hits only the third
  // 0x3A. A repeated keyword keeps its last value, and any other word, or a keyword with no
  // number, fails.
  while (words >> word) {
    std::string number;
    if (!(words >> number)) return false;
    unsigned long* field = word == "after" ? &injection.skip : word == "times" ? &injection.count : nullptr;
    if (!field || !parseDecimalNumber(number, *field)) return false;
  }
  out = injection;
  return true;
}

bool parseByte(const std::string& text, std::uint8_t& out) {
  unsigned long v = 0;
  if (!parseLimited(text, 0xFF, v)) return false;
  out = static_cast<std::uint8_t>(v);
  return true;
}

}  // namespace

ProgDeviceConfig parseProgDeviceConfig(const std::vector<KeyValue>& lines, std::ostream& errors) {
  ProgDeviceConfig config;
  // The first flash line replaces the default 0000-FFFF region, and later ones add to it.
  bool regionsGiven = false;
  for (const auto& [key, value, line] : lines) {
    bool ok = true;
    unsigned long number = 0;
    if (key == "presence") {
      ok = value == "environment" || value == "present" || value == "absent";
      if (ok)
        config.presence = value == "present"  ? Presence::Present
                          : value == "absent" ? Presence::Absent
                                              : Presence::FromEnvironment;
    } else if (key == "flash") {
      FlashRegion region;
      ok = parseRegion(value, region);
      if (ok) {
        if (!regionsGiven) config.flash.clear();
        regionsGiven = true;
        config.flash.push_back(region);
      }
    } else if (key == "status_idle") {
      ok = parseByte(value, config.statusIdle);
    } else if (key == "status_busy") {
      ok = parseByte(value, config.statusBusy);
    } else if (key == "status_pass") {
      ok = parseByte(value, config.statusPass);
    } else if (key == "status_fail") {
      ok = parseByte(value, config.statusFail);
    } else if (key == "busy_polls") {
      ok = parseDecimalNumber(value, config.busyPolls);
    } else if (key == "fail_exchange" || key == "fail_status" || key == "never_finish") {
      Injection injection;
      ok = parseInjection(value, injection);
      if (ok)
        (key == "fail_exchange" ? config.failExchange : key == "fail_status" ? config.failStatus : config.neverFinish)
            .push_back(injection);
    } else if (key == "corrupt_byte") {
      ok = parseLimited(value, 0xFFFF, number);
      if (ok) config.corruptByte = static_cast<std::uint16_t>(number);
    } else if (key == "short_read") {
      ok = parseDecimalNumber(value, number);
      if (ok) config.shortRead = number;
    } else {
      // continue skips the bad-value report, so an unknown key is reported once.
      errors << "KELVOLINK_SIM_CONFIG line " << line << ": unknown key \"" << key << "\"\n";
      continue;
    }
    if (!ok) errors << "KELVOLINK_SIM_CONFIG line " << line << ": bad value \"" << value << "\" for " << key << "\n";
  }
  return config;
}

ProgDeviceConfig progDeviceConfigFromEnvironment() {
  ProgDeviceConfig config = parseProgDeviceConfig(readKeyValueFileFromEnv("KELVOLINK_SIM_CONFIG"), std::cerr);
  if (const char* log = std::getenv("KELVOLINK_SIM_LOG")) config.logPath = log;
  const char* flash = std::getenv("KELVOLINK_SIM_FLASH");
  // An unset or empty KELVOLINK_SIM_FLASH selects flash.bin in the simulator state directory.
  config.flashInStateDir = !(flash && *flash);
  config.flashPath = config.flashInStateDir ? simStateDirPath() + "/flash.bin" : std::string(flash);
  return config;
}

}  // namespace sim
