/*
 * Exercises the simulated parallel port and its configuration. The default port reports LPT1 at
 * 0x378 and logs each call. Its registers map to connector pins with a real port's inversions.
 * Key-value text sets its addresses, wiring and device, and bad values are refused. A clocked SPI
 * device takes bits only on its type's edge while it is selected.
 */
#include <gtest/gtest.h>

#include "sim/port/SimPort.h"

using sim::PortCall;
using sim::SimPort;
using sim::SimPortConfig;

namespace {

TEST(SimPort, ReportsLpt1At378ByDefaultAndLogsEveryCall) {
  SimPort port;
  EXPECT_EQ(port.GetLPTPortAddress(1), 0x378);
  EXPECT_EQ(port.GetLPTPortAddress(2), 0);
  EXPECT_EQ(port.GetLPTPortAddress(4), 0);
  EXPECT_FALSE(port.IsWinNT());
  port.SetFastMode(1);
  EXPECT_EQ(port.GetFastMode(), 1);
  // Only the low byte is kept: 0x1A5 is logged and read back as 0xA5.
  port.Outp(0x378, 0x1A5);
  EXPECT_EQ(port.Inp(0x378), 0xA5);
  // Each entry holds the operation, its two arguments and the returned value; calls that return
  // nothing leave that value zero.
  const std::vector<PortCall> expected{
      {PortCall::Op::GetLPTPortAddress, 1, 0, 0x378}, {PortCall::Op::GetLPTPortAddress, 2, 0, 0},
      {PortCall::Op::GetLPTPortAddress, 4, 0, 0},     {PortCall::Op::IsWinNT, 0, 0, 0},
      {PortCall::Op::SetFastMode, 1},                 {PortCall::Op::GetFastMode, 0, 0, 1},
      {PortCall::Op::Outp, 0x378, 0xA5},              {PortCall::Op::Inp, 0x378, 0, 0xA5}};
  EXPECT_EQ(port.log(), expected);
}

TEST(SimPort, ControlBitsZeroOneAndThreeAreInvertedAtTheirPins) {
  SimPortConfig c;
  c.device = SimPortConfig::Device::None;
  SimPort port(c);
  port.Outp(0x37A, 0xF0);  // bits 4 to 7 are no pins
  EXPECT_EQ(port.controlRegister(), 0);
  // With bits 0, 1 and 3 written as 0, the inverted pins 1, 14 and 17 are high, while bit 2 drives
  // pin 16 directly and so stays low.
  EXPECT_TRUE(port.pins()[1]);
  EXPECT_TRUE(port.pins()[14]);
  EXPECT_FALSE(port.pins()[16]);
  EXPECT_TRUE(port.pins()[17]);
  port.Outp(0x37A, 0x04);
  EXPECT_TRUE(port.pins()[16]);
  // 0x81 sets data bits 0 and 7, which sit on pins 2 and 9; bit 1, on pin 3, stays low.
  port.Outp(0x378, 0x81);
  EXPECT_TRUE(port.pins()[2]);
  EXPECT_TRUE(port.pins()[9]);
  EXPECT_FALSE(port.pins()[3]);
}

TEST(SimPort, StatusReadsThePinsWithBitSevenInverted) {
  SimPortConfig c;
  c.device = SimPortConfig::Device::Wire;
  c.wiring.dataIn = 2;
  c.wiring.dataOut = 11;  // status bit 7
  SimPort port(c);
  port.Outp(0x378, 0x00);
  EXPECT_EQ(port.Inp(0x379), 0x80 | 0x78) << "pin 11 low reads 1; the pulled-up pins read 1";
  // Data bit 0 high drives pin 11 high through the wire, so bit 7 reads clear and only the
  // pulled-up 0x78 remains.
  port.Outp(0x378, 0x01);
  EXPECT_EQ(port.Inp(0x379), 0x78);
  EXPECT_EQ(port.Inp(0x300), 0xFF) << "nothing answers elsewhere";
}

TEST(SimPortKeys, SetTheAddressesWiringAndDevice) {
  SimPortConfig c;
  // lpt1 = 0 clears the first address, and port = 2 selects the second port as the one in use.
  sim::applySimPortKeys(sim::parseKeyValueText("lpt1 = 0\nlpt2 = 0x278\nport = 2\nwinnt = 1\nfast_mode = 1\n"
                                               "device = wire\ndi_pin = 5\ndo_pin = 13\ncs_pin = 6\n"
                                               "clk_pin = 7\ncs_active = high\nspi_type = 6\n"),
                        c);
  EXPECT_EQ(c.lptAddress, (std::array<std::int16_t, 3>{0, 0x278, 0}));
  EXPECT_EQ(c.lptInUse, 2);
  EXPECT_TRUE(c.isWinNT);
  EXPECT_EQ(c.fastMode, 1);
  EXPECT_EQ(c.device, SimPortConfig::Device::Wire);
  EXPECT_EQ(c.wiring.dataIn, 5);
  EXPECT_EQ(c.wiring.dataOut, 13);
  EXPECT_EQ(c.wiring.cs, 6);
  EXPECT_EQ(c.wiring.clk, 7);
  // cs_active = high clears csActiveLow.
  EXPECT_FALSE(c.wiring.csActiveLow);
  EXPECT_EQ(c.spiType, 6);
}

TEST(SimPortKeys, BadValuesKeepTheDefaults) {
  SimPortConfig c;
  // Every value here is unparsable or out of range, and the unknown key is ignored; do_pin = 3 and
  // di_pin = 30 are both refused, so the default wiring stays.
  sim::applySimPortKeys(
      sim::parseKeyValueText("lpt1 = xyz\nport = 4\ndo_pin = 3\ndi_pin = 30\nspi_type = 9\ndevice = fog\nbogus = 1\n"),
      c);
  const SimPortConfig defaults;
  EXPECT_EQ(c.lptAddress, defaults.lptAddress);
  EXPECT_EQ(c.lptInUse, 1);
  EXPECT_EQ(c.wiring.dataOut, 12);
  EXPECT_EQ(c.wiring.dataIn, 3);
  EXPECT_EQ(c.spiType, 1);
  EXPECT_EQ(c.device, SimPortConfig::Device::Spi);
}

TEST(ClockedSpiDevice, TakesBitsOnTheTypesEdgeOnlyWhileSelected) {
  sim::ClockedSpiDevice dev({}, 2);  // type 2 takes on the falling edge
  sim::Connector pins{};
  // Drives chip select, clock and data in on pins 2, 4 and 3, then tells the device that its
  // inputs changed.
  const auto set = [&](bool cs, bool clk, bool di) {
    pins[2] = cs, pins[4] = clk, pins[3] = di;
    dev.outputsChanged(pins);
  };
  set(true, false, false);  // deselected (active low)
  set(true, true, true);
  set(true, false, true);
  // While deselected, a whole falling edge with data high leaves nothing received.
  EXPECT_TRUE(dev.received().empty());
  set(false, false, false);
  set(false, true, true);  // rising: not its edge
  EXPECT_TRUE(dev.received().empty());
  set(false, false, true);
  set(false, true, false);
  set(false, false, false);
  // Only the two selected falling edges take a bit: data reads 1 at the first and 0 at the second.
  EXPECT_EQ(dev.received(), (std::vector<bool>{true, false}));
}

}  // namespace
