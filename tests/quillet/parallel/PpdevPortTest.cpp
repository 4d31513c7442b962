// The ppdev backend: the port's base address from a prepared /proc-like
// directory, the register accesses as ppdev calls, and claims that never
// wait, through the recorded system calls; and the kernel's own calls on
// device files that are missing or are no parallel port.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ppdev/PpdevPort.h"
#include "tests/support/FakePpdev.h"

namespace fs = std::filesystem;
using Calls = std::vector<std::string>;

namespace {

class PpdevPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("quillet_ppdev_test_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "dev");
    fs::create_directories(root_ / "proc");
  }
  void TearDown() override { fs::remove_all(root_); }
  // A port in the /proc-like directory, as the kernel lists it: the base
  // address and the ECP address in decimal.
  void listPort(int number, const std::string& baseAddr) {
    fs::create_directories(root_ / "proc" / ("parport" + std::to_string(number)));
    std::ofstream(root_ / "proc" / ("parport" + std::to_string(number)) / "base-addr") << baseAddr;
  }
  std::string dev(const std::string& name) const { return (root_ / "dev" / name).string(); }
  platform::PpdevPort port(platform::PpdevSystem& system = platform::kernelPpdev()) {
    return platform::PpdevPort((root_ / "dev").string(), (root_ / "proc").string(), system);
  }
  fs::path root_;
};

// Two ports listed and answering: LPT1 at 0x378, LPT2 at 0x278.
class OnRecordedCalls : public PpdevPortTest {
 protected:
  void SetUp() override {
    PpdevPortTest::SetUp();
    listPort(0, "888\t1912\n");
    listPort(1, "632\t-1\n");
    kernel.addPort(dev("parport0"));
    kernel.addPort(dev("parport1"));
  }
  testing_support::FakePpdev kernel;
};

TEST_F(PpdevPortTest, NoListedPortOrNoDeviceFileIsNoPort) {
  auto p = port();
  for (int n : {0, 1, 2, 3, 4}) EXPECT_EQ(p.GetLPTPortAddress(n), 0) << n;
  listPort(0, "888\t1912\n");
  EXPECT_EQ(p.GetLPTPortAddress(1), 0) << "no device file";
  std::ofstream(root_ / "dev/parport0") << "";  // opens, but answers no ppdev call
  EXPECT_EQ(p.GetLPTPortAddress(1), 0) << "no parallel port";
  listPort(1, "none\n");
  EXPECT_EQ(p.GetLPTPortAddress(2), 0) << "unreadable base address";
}

TEST_F(PpdevPortTest, AccessWithoutAPortWritesNothingAndReadsFloatingBus) {
  auto p = port();
  p.Outp(0x378, 0x55);
  EXPECT_EQ(p.Inp(0x379), 0xFF);
  p.SetFastMode(1);
  EXPECT_EQ(p.GetFastMode(), 1);
}

TEST_F(OnRecordedCalls, FindingAPortTriesAnExclusiveClaimAndGivesItBack) {
  auto p = port(kernel);
  EXPECT_EQ(p.GetLPTPortAddress(1), 0x378);
  EXPECT_EQ(p.GetLPTPortAddress(2), 0x278);
  EXPECT_EQ(p.GetLPTPortAddress(3), 0) << "not listed";
  EXPECT_EQ(kernel.takeCalls(), (Calls{"open parport0", "PPEXCL", "PPCLAIM", "PPRELEASE", "close",  //
                                       "open parport1", "PPEXCL", "PPCLAIM", "PPRELEASE", "close"}));
  EXPECT_FALSE(kernel.held(dev("parport0")));
  EXPECT_FALSE(kernel.held(dev("parport1")));
}

TEST_F(OnRecordedCalls, ABusyPortIsNotFoundAndNothingWaitsForIt) {
  kernel.port(dev("parport0")).othersRegistered = true;  // the printer driver, say
  auto p = port(kernel);
  EXPECT_EQ(p.GetLPTPortAddress(1), 0);
  EXPECT_EQ(kernel.takeCalls(), (Calls{"open parport0", "PPEXCL", "PPCLAIM fail", "close"}));

  // Writing to its address tries the claim once, not at every access.
  p.Outp(0x378, 0x55);
  p.Outp(0x378, 0xAA);
  EXPECT_EQ(p.Inp(0x379), 0xFF);
  EXPECT_EQ(kernel.takeCalls(), (Calls{"open parport0", "PPEXCL", "PPCLAIM fail", "close"}));

  // Once it is free, the next search finds it and the next write claims it.
  kernel.port(dev("parport0")).othersRegistered = false;
  EXPECT_EQ(p.GetLPTPortAddress(1), 0x378);
  p.Outp(0x378, 0x55);
  EXPECT_EQ(kernel.port(dev("parport0")).data, 0x55);
}

TEST_F(OnRecordedCalls, ASecondProgramFindsAHeldPortBusy) {
  auto first = port(kernel);
  first.Outp(0x378, 0x01);
  ASSERT_TRUE(kernel.held(dev("parport0")));
  auto second = port(kernel);
  EXPECT_EQ(second.GetLPTPortAddress(1), 0);
  EXPECT_EQ(second.GetLPTPortAddress(2), 0x278) << "the other port is free";
  EXPECT_EQ(first.GetLPTPortAddress(1), 0x378) << "the holder still finds its own port";
}

TEST_F(OnRecordedCalls, RegistersMapToThePpdevCalls) {
  auto p = port(kernel);
  kernel.port(dev("parport0")).status = 0x5F;
  struct Step {
    bool write;
    int address, value;  // value written, or the value read
    Calls calls;
  } steps[] = {
      // The first access claims the port and drives the data lines.
      {true, 0x378, 0x1A5, {"open parport0", "PPEXCL", "PPCLAIM", "PPDATADIR 0", "PPWDATA A5"}},
      {false, 0x378, 0xA5, {"PPRDATA"}},
      // Status bits as the register holds them (bit 7 is the inverted pin 11).
      {false, 0x379, 0x5F, {"PPRSTATUS"}},
      {true, 0x379, 0xFF, {}},  // read only
      // Control bits as given: the port inverts pins 1, 14 and 17 itself.
      {true, 0x37A, 0x0B, {"PPWCONTROL 0B"}},
      {false, 0x37A, 0x0B, {"PPRCONTROL"}},
      // Bit 5 turns the data lines around; bits 4, 6 and 7 are not written.
      {true, 0x37A, 0xF4, {"PPDATADIR 1", "PPWCONTROL 04"}},
      {false, 0x37A, 0x24, {"PPRCONTROL"}},
      {true, 0x37A, 0x24, {"PPWCONTROL 04"}},
      {true, 0x37A, 0x0B, {"PPDATADIR 0", "PPWCONTROL 0B"}},
      {true, 0x37B, 0x00, {}},  // no register of the port
      {false, 0x377, 0xFF, {}},
  };
  for (const Step& s : steps) {
    if (s.write)
      p.Outp(s.address, s.value);
    else
      EXPECT_EQ(p.Inp(s.address), s.value) << std::hex << s.address;
    EXPECT_EQ(kernel.takeCalls(), s.calls) << std::hex << s.address << " " << s.value;
  }
}

TEST_F(OnRecordedCalls, OnePortIsHeldAtATimeAndGivenBackWhenNoLongerUsed) {
  {
    auto p = port(kernel);
    p.Outp(0x378, 0x01);
    p.Outp(0x278, 0x02);
    EXPECT_FALSE(kernel.held(dev("parport0")));
    EXPECT_TRUE(kernel.held(dev("parport1")));
    kernel.takeCalls();
    p.releaseClaims();
    EXPECT_EQ(kernel.takeCalls(), (Calls{"PPRELEASE", "close"}));
    EXPECT_FALSE(kernel.held(dev("parport1")));
    p.Outp(0x278, 0x03);
    EXPECT_TRUE(kernel.held(dev("parport1")));
    kernel.takeCalls();
  }
  EXPECT_EQ(kernel.takeCalls(), (Calls{"PPRELEASE", "close"})) << "the end of the backend gives it back";
}

TEST_F(OnRecordedCalls, AddressesAbove32KReachTheirPort) {
  listPort(2, "48128\n");  // 0xBC00
  kernel.addPort(dev("parport2"));
  auto p = port(kernel);
  EXPECT_EQ(static_cast<std::uint16_t>(p.GetLPTPortAddress(3)), 0xBC00);
  p.Outp(static_cast<std::int16_t>(0xBC02), 0x0B);
  EXPECT_EQ(kernel.port(dev("parport2")).control, 0x0B);
}

}  // namespace
