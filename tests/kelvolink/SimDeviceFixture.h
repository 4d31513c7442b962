#pragma once
// A simulated programming device in a temporary directory of its own, with
// its exchange log read back as lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "sim/progdevice/SimProgDevice.h"

namespace kelvolink_test {

namespace fs = std::filesystem;

inline std::vector<std::uint8_t> fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Hands a file or directory to another user (nobody); false when this
// process may not (only root may give a file away).
inline bool makeForeign(const fs::path& path) { return ::lchown(path.c_str(), 65534, 65534) == 0; }

class SimDeviceFixture : public ::testing::Test {
 protected:
  SimDeviceFixture() {
    dir = fs::temp_directory_path() /
          ("kelvolink-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    config.presence = sim::Presence::Present;
    config.logPath = (dir / "exchanges.log").string();
  }
  ~SimDeviceFixture() override { fs::remove_all(dir); }

  // Made on first use, so that a test can change `config` before.
  sim::SimProgDevice& device() {
    if (!device_) device_ = std::make_unique<sim::SimProgDevice>(config);
    return *device_;
  }

  // The device's memory as stored, and setting all of it.
  std::vector<std::uint8_t> flash() { return device().flashContents(); }
  void setFlash(const std::vector<std::uint8_t>& bytes) { device().storeFlash(0, bytes); }
  void fillFlash(std::uint8_t value) { setFlash(std::vector<std::uint8_t>(sim::kProgAddressSpace, value)); }

  std::vector<std::string> logLines() const {
    std::vector<std::string> lines;
    std::ifstream in(config.logPath);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The log lines that start with `prefix`.
  std::vector<std::string> logLines(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& line : logLines())
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
  void clearLog() const { fs::remove(config.logPath); }

  fs::path dir;
  sim::ProgDeviceConfig config;

 private:
  std::unique_ptr<sim::SimProgDevice> device_;
};

}  // namespace kelvolink_test
