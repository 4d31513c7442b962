// The Tessel device's mode and option bytes, flag rows and CAN failure decode.
#include <gtest/gtest.h>

#include "quillet/core/TesselCore.h"

using namespace quillet::tessel;

// The same Sleep mode gives 0x02 with the flag true and 0x06 with it false.
TEST(TesselCore, ModeAndOptionBytes) {
  EXPECT_EQ(modeByte(Sleep, true), 0x02);
  EXPECT_EQ(modeByte(Sleep, false), 0x06);
  // One row per mode button 0 to 3: the mode it picks and the nstb and en levels it drives.
  const int expected[4][3] = {{Standby, 0, 0}, {ListenOnly, 1, 0}, {Normal, 1, 1}, {Sleep, 0, 1}};
  for (int i = 0; i < 4; ++i) {
    const ModeChoice c = modeButton(i);
    EXPECT_EQ(c.mode, expected[i][0]);
    EXPECT_EQ(c.nstb, expected[i][1]);
    EXPECT_EQ(c.en, expected[i][2]);
    // Reading the levels back must give the button's mode, so modeButton and modeFromLevels agree
    // for all four buttons.
    EXPECT_EQ(modeFromLevels(c.nstb, c.en), c.mode);
  }
  // The last case passes a slew of -1, outside the 0 to 2 used above.
  struct Case {
    bool crank, wakeUp, nerr;
    int slew;
    int byte;
  } cases[] = {{false, false, false, 0, 0x20},
               {true, false, true, 2, 0x39},
               {false, true, false, 1, 0x26},
               {true, true, true, -1, 0x13}};
  for (const auto& c : cases) EXPECT_EQ(optionByte(c.crank, c.wakeUp, c.nerr, c.slew), c.byte) << c.byte;
}

// Code 0 alone has its own caption and colour. Codes 1 to 7 share colour 0xFF, and code 4 has the
// question-marked caption.
TEST(TesselCore, CanFailureCodesAndTheirTexts) {
  EXPECT_STREQ(canFailure(0).caption, "No CAN BUS failure");
  EXPECT_EQ(canFailure(0).colour, 0x8000000Fu);
  const char* texts[] = {"CANL short to gnd", "CANL short to Vdd", "CANL short to Vbat", "??CAN BUS failure??",
                         "CANH short to gnd", "CANH short to Vdd", "CANH short to Vbat"};
  for (int code = 1; code <= 7; ++code) {
    EXPECT_STREQ(canFailure(code).caption, texts[code - 1]);
    EXPECT_EQ(canFailure(code).colour, 0xFFu);
  }
}

// showBitsOfByte fills bitRead, and decodFlag(row) copies it into that row's cells of set (row 2
// is set[1]). Only cells 1 to 3 are painted, so cell 0 stays clear.
TEST(TesselCore, DecodFlagPaintsOnlyTheRowsCellsFromZeroOrOne) {
  FlagView v;
  v.showBitsOfByte(0x0F);
  v.decodFlag(2);  // cells 1 to 3 only
  EXPECT_FALSE(v.set[1][0]);
  EXPECT_TRUE(v.set[1][1] && v.set[1][2] && v.set[1][3]);
  // A bitRead value of 7 leaves its cell as it was (still set), while 0 clears cell 1.
  v.bitRead[2] = 7;  // not 0 or 1: the cell keeps its state
  v.bitRead[1] = 0;
  v.decodFlag(2);
  EXPECT_FALSE(v.set[1][1]);
  EXPECT_TRUE(v.set[1][2]);
  // After rows 0 and 5, the first row of set is still all false.
  v.decodFlag(0);
  v.decodFlag(5);
  EXPECT_EQ(v.set[0], (std::array<bool, 6>{}));
  v.showBitsOfByte(0x06);
  v.decodFlag(3);
  EXPECT_EQ(v.canFailureCode(), 6);
}
