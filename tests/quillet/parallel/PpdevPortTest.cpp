#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ppdev/PpdevPort.h"

namespace fs = std::filesystem;

namespace {

class PpdevPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("quillet_ppdev_test_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "dev");
    fs::create_directories(root_ / "proc");
  }
  void TearDown() override { fs::remove_all(root_); }
  platform::PpdevPort port() { return platform::PpdevPort((root_ / "dev").string(), (root_ / "proc").string()); }
  fs::path root_;
};

TEST_F(PpdevPortTest, NoParportFindsNoPort) {
  auto p = port();
  for (int n : {0, 1, 2, 3, 4}) EXPECT_EQ(p.GetLPTPortAddress(n), 0) << n;
}

TEST_F(PpdevPortTest, APortThatCannotBeOpenedOrClaimedIsNotFound) {
  fs::create_directories(root_ / "proc/parport0");
  std::ofstream(root_ / "proc/parport0/base-addr") << "888\t1912\n";
  auto p = port();
  EXPECT_EQ(p.GetLPTPortAddress(1), 0) << "no device file";
  std::ofstream(root_ / "dev/parport0") << "";  // opens, but is no parallel port
  EXPECT_EQ(p.GetLPTPortAddress(1), 0) << "cannot be claimed";
}

TEST_F(PpdevPortTest, AccessWithoutAPortWritesNothingAndReadsFloatingBus) {
  auto p = port();
  p.Outp(0x378, 0x55);
  EXPECT_EQ(p.Inp(0x379), 0xFF);
  p.SetFastMode(1);
  EXPECT_EQ(p.GetFastMode(), 1);
}

}  // namespace
