#include "sim/port/VcdWriter.h"

namespace sim {

namespace {
// Identifier codes: one letter per pin, 'a' for pin 1 onward (no digits, so
// a value change such as "1b" reads one way only).
char code(int pin) { return static_cast<char>('a' + pin - kFirstPin); }
}  // namespace

VcdWriter::VcdWriter(const std::string& path, const Connector& initial) : last_(initial) {
  if (path.empty()) return;
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) return;
  out_ << "$version Quillet simulated parallel port $end\n"
       << "$timescale 1 us $end\n"
       << "$scope module lpt $end\n";
  for (int pin = kFirstPin; pin <= kLastPin; ++pin)
    out_ << "$var wire 1 " << code(pin) << " pin" << pin << " $end\n";
  out_ << "$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n";
  for (int pin = kFirstPin; pin <= kLastPin; ++pin) out_ << (initial[pin] ? '1' : '0') << code(pin) << '\n';
  out_ << "$end\n";
  out_.flush();
}

VcdWriter::~VcdWriter() {
  if (out_.is_open()) out_ << '#' << lastTime_ + 1 << '\n';
}

void VcdWriter::change(std::uint64_t timeUs, const Connector& pins) {
  if (!out_.is_open() || pins == last_) return;
  out_ << '#' << timeUs << '\n';
  for (int pin = kFirstPin; pin <= kLastPin; ++pin)
    if (pins[pin] != last_[pin]) out_ << (pins[pin] ? '1' : '0') << code(pin) << '\n';
  out_.flush();
  last_ = pins;
  lastTime_ = timeUs;
}

}  // namespace sim
