#include "quillet/panels/halder/HalderRegisters.h"

#include <map>
#include <stdexcept>

namespace quillet::halder {

namespace {

// For example, numbered("Rnd_C ", 8) gives "Rnd_C 0" to "Rnd_C 7", and `from` shifts the first
// number.
std::vector<std::string> numbered(const std::string& stem, int count, int from = 0) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(stem + std::to_string(from + i));
  return out;
}

// Concatenates the lists in the order given.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A code text of `width` bits for a number.
std::string bitsOf(unsigned value, int width) {
  std::string out;
  // Highest bit first, zero-padded to `width`, and bits above `width` are dropped. For example,
  // bitsOf(5, 3) is "101" and bitsOf(9, 3) is "001".
  for (int b = width - 1; b >= 0; --b) out += ((value >> b) & 1) ? '1' : '0';
  return out;
}

// Items whose code is their position.
std::vector<Choice> positional(const std::vector<std::string>& texts, int width) {
  std::vector<Choice> out;
  // Each item's code is its index. For example, in WettingCurrents "16ma" sits at index 6, so its
  // code is "110".
  for (std::size_t i = 0; i < texts.size(); ++i) out.push_back({texts[i], bitsOf(static_cast<unsigned>(i), width)});
  return out;
}

RegisterTab initTab() {
  RegisterTab t;
  // The 24 captions are in cell order, matching INIT's 24 bits in RegisterMap.
  t.row = {kInit,
           "Init_Reg",
           "INIT Register",
           {"Unused",     "VAUX Tracker", "VAUX 3/5",   "VDDrstD 0",  "VDDrstD 1",     "VDDLrst 0",
            "VDDLrst 1",  "VPRE Disable", "WDN / WIN",  " WD_spi  0", " WD_spi  1",    "WD SAFEb 0",
            "WD SAFEb 1", "OC_TIM",       "MCU_OC",     "WD2INT",     "SAFEb 0",       "SAFEb 1",
            "SAFEb 2",    "INTb flash",   "INTb width", "INTb pulse", "AMUX hardwire", "LPM w RND"},
           {},
           "Init Reg Read",
           "Init Reg Write"};
  // Two MCU_OC choices can share a code and differ only in caption, so either one writes the same
  // cells.
  const std::string noWd = "No W/D - Vdd over-current has no effect";
  const std::string wdNoEffect =
      "W/D - Vdd current > Vdd_oc_lp threshold has no effect.  WD refresh must occur by SPI command.";
  // Left column top to bottom, then the right column.
  t.options = {
      {"WD2INT_Option",
       "WD2INT",
       {15},
       {{"Function disabled", "0"},
        {"INT source read must occur before the remaining of the current W/D period plus 2 complete W/D periods.",
         "1"}},
       true,
       0},
      {"MCU_OC_Option",
       "MCU_OC, OC-TIM (In Low Power VDD On Mode)",
       {14, 13},
       {{noWd, "00"},
        {noWd, "01"},
        {"No W/D -  Vdd current > Vdd_oc_lp threshold for time > I_mcu_OC is a wakeup event. I_mcu_OC time is "
         "selected in Timer register.",
         "10"},
        {wdNoEffect, "00"},
        {wdNoEffect, "01"},
        {"W/D - Vdd current > Vdd_oc_lp threshold for time < I_mcu_OC is a W/D refresh condition. Vdd current > "
         "Vdd_oc_lp threshold for time > I_mcu_OC is a wakeup event. I_mcu_OC time is selected in Timer register.",
         "10"}},
       false,
       0},
      {"WDSAFEb_Option",
       "WD SAFEb",
       {12, 11},
       {{"SAFEb terminal is set low at the time of the RESET terminal low activation", "00"},
        {"SAFEb terminal is set low at the second consecutive time RESET pulse", "01"},
        {"SAFEb terminal is set low at the third consecutive time RESET pulse", "10"},
        {"SAFEb terminal is set low at the fifth consecutive time RESET pulse", "11"}},
       true,
       0},
      {"WD_spi_Option",
       "WD_spi",
       {10, 9},
       {{"Simple Watchdog selection: W/D refresh done by a 8bits or 32 bits SPI", "00"},
        {"Enhanced 1: Refresh done using Random Code, and by a single 32 bits.", "01"},
        {"Enhanced 2: Refresh done using Random Code, and by 2 32 bit commands.", "10"},
        {"Enhanced 4: Refresh done using Random Code, and by 4 32 bit commands.", "11"}},
       true,
       0},
      {"SAFEB_Option",
       "SAFEb",
       {18, 17, 16},
       {{"Function Disabled (W/D Inhibit Mode).", "000"},
        {"RB3", "100"},
        {"RB2", "101"},
        {"RB1", "110"},
        {"RA", "111"}},
       true,
       1},
      {"VDDLrst_Option",
       "VDDLrst",
       {6, 5},
       {{"Reset at approx 0.9 VDD.", "00"},
        {"INT at approx 0.9 VDD, Reset at approx 0.7 VDD", "01"},
        {"Reset at approx 0.7 VDD", "10"},
        {"Reset at approx 0.9 VDD", "11"}},
       true,
       1},
      {"VDDrstD_Option",
       "VDDrstD",
       {4, 3},
       {{"1ms", "00"}, {"5ms", "01"}, {"10ms [Default]", "10"}, {"20ms", "11"}},
       true,
       1},
      {"VAUX3_5_Option",
       "VAUX 3/5",
       {2, 1},
       {{"VAUX = 3.3V", "00"}, {"VAUX = 5V", "10"}, {"VAUX Tracking", "11"}},
       true,
       1},
      {"WDN_WIN_Option",
       "WDN/WIN",
       {8},
       {{"Watchdog operation is TIME OUT, W/D refresh can occur anytime", "0"},
        {"Watchdog operation is WINDOW, W/D refresh must occur in open window", "1"}},
       true,
       1},
  };
  // The stem forms the object names of the Read, Write and sequence buttons in buildRegisterFrame.
  t.row.stem = "Init_reg";
  return t;
}

RegisterTab speModeTab() {
  RegisterTab t;
  // Eight Rnd_C cells plus three Sel_MOD cells make the 11 bits that RegisterMap gives SPE_MODE.
  t.row = {kSpeMode, "SPE_MODE_Reg",      "SPE_MODE Register", joined({numbered("Rnd_C ", 8), numbered("Sel_MOD ", 3)}),
           {},       "SPE_MODE Reg Read", "SPE_MODE Reg Write"};
  t.row.stem = "SPE_MODE";
  return t;
}

RegisterTab timerTab() {
  RegisterTab t;
  // The cell groups are 5 + 3 + 4 + 4 + 4 + 4 = 24 cells. The combo codes are not positional; for
  // example, Periodic Scan "4" writes "1000" on cells 15 to 12. Both watchdog combos write cells
  // 23 to 20, so whichever is chosen last decides them.
  t.row = {kTimer,
           "TIMER_Reg",
           "TIMER Register",
           joined({numbered("W/D Nor ", 5), numbered("    I_mcu    ", 3), numbered("  Cyc_int   ", 4),
                   numbered(" Cyc_sen  ", 4), numbered("FWU ", 4), numbered("WD-LP-F ", 4)}),
           {},
           "TIMER Reg Read",
           "TIMER Reg Write"};
  // Left column, middle column, right column; each top to bottom.
  t.combos = {
      {"Combo_Periodic_Scan",
       "Periodic Scan (ms)",
       {15, 14, 13, 12},
       {{"3", "0000"},
        {"4", "1000"},
        {"6", "0001"},
        {"8", "1001"},
        {"12", "0010"},
        {"16", "1010"},
        {"24", "0011"},
        {"32", "1011"},
        {"48", "0100"},
        {"64", "1100"},
        {"96", "0101"},
        {"128", "1101"},
        {"192", "0110"},
        {"256", "1110"},
        {"384", "0111"},
        {"512", "1111"}},
       "3",
       0},
      {"Combo_Periodic_Interrupt",
       "Periodic Interrupt (ms)",
       {11, 10, 9, 8},
       {{"6", "0000"},
        {"8", "1000"},
        {"12", "0001"},
        {"16", "1001"},
        {"24", "0010"},
        {"32", "1010"},
        {"48", "0011"},
        {"64", "1011"},
        {"96", "0100"},
        {"128", "1100"},
        {"192", "0101"},
        {"256", "1101"},
        {"384", "0110"},
        {"512", "1110"},
        {"768", "0111"},
        {"1024", "1111"}},
       "6",
       0},
      {"Combo_WD_Low_Power_Mode",
       "Watchdog in Low Power VDD ON Mode (ms)",
       {23, 22, 21, 20},
       {{"12", "0000"},
        {"16", "1000"},
        {"24", "0001"},
        {"32", "1001"},
        {"48", "0010"},
        {"64", "1010"},
        {"96", "0011"},
        {"128", "1011"},
        {"192", "0100"},
        {"256", "1100"},
        {"384", "0101"},
        {"512", "1101"},
        {"768", "0110"},
        {"1024", "1110"},
        {"1536", "0111"},
        {"2048", "1111"}},
       "12",
       1},
      {"Combo_WD_Flash_Mode",
       "Watchdog in Flash Mode (ms)",
       {23, 22, 21, 20},
       {{"48", "0000"},
        {"96", "0001"},
        {"192", "0010"},
        {"256", "1000"},
        {"384", "0011"},
        {"512", "1001"},
        {"768", "0100"},
        {"1024", "1010"},
        {"1536", "0101"},
        {"2048", "1011"},
        {"3072", "0110"},
        {"4096", "1100"},
        {"6144", "0111"},
        {"8192", "1101"},
        {"16384", "1110"},
        {"32768", "1111"}},
       "48",
       1},
      {"Combo_Forced_Wakeup",
       "Forced Wake-up (ms)",
       {19, 18, 17, 16},
       {{"48", "0000"},
        {"64", "1000"},
        {"96", "0001"},
        {"128", "1001"},
        {"192", "0010"},
        {"256", "1010"},
        {"384", "0011"},
        {"512", "1011"},
        {"768", "0100"},
        {"1024", "1100"},
        {"1536", "0101"},
        {"2048", "1101"},
        {"3072", "0110"},
        {"4096", "1110"},
        {"6144", "0111"},
        {"8192", "1111"}},
       "48",
       1},
      {"Combo_WD_Period_Norm_Mode",
       "Watchdog Period in Device Normal Mode (ms)",
       {4, 3, 2, 1, 0},
       {{"2.5", "00000"}, {"3", "01000"},   {"3.5", "10000"}, {"4", "11000"},   {"5", "00001"},   {"6", "01001"},
        {"7", "10001"},   {"8", "11001"},   {"10", "00010"},  {"12", "01010"},  {"14", "10010"},  {"16", "11010"},
        {"20", "00011"},  {"24", "01011"},  {"28", "10011"},  {"32", "11011"},  {"40", "00100"},  {"48", "01100"},
        {"56", "10100"},  {"64", "11100"},  {"80", "00101"},  {"96", "01101"},  {"112", "10101"}, {"128", "11101"},
        {"160", "00110"}, {"192", "01110"}, {"224", "10110"}, {"256", "11110"}, {"320", "00111"}, {"384", "01111"},
        {"448", "10111"}, {"512", "11111"}},
       "2.5",
       2},
      {"Combo_I_mcu_Timer",
       "I_mcu Timer (ms)",
       {7, 6, 5},
       {{"3", "000"},
        {"4", "100"},
        {"6", "001"},
        {"8", "101"},
        {"12", "010"},
        {"16", "110"},
        {"24", "011"},
        {"32", "111"}},
       "3",
       2},
  };
  t.row.stem = "TIMER_Reg";
  return t;
}

RegisterTab amuxTab() {
  RegisterTab t;
  // Three hidden Unused cells plus six MUX cells make 9 cells. The device-selection combo writes
  // cells 8 to 3 with 6-bit positional codes, so "Voltage at SG0", item 1, is "000001" and sets
  // only the last listed cell, 3.
  t.row = {kAmux,     "AMUX_Reg", "AMUX Register",  joined({{"Unused", "Unused", "Unused"}, numbered("MUX ", 6)}),
           {0, 1, 2}, "",         "AMUX Reg Write", kDataMask & ~std::uint32_t{7}};
  t.combos = {{"Combo_Dev_Selection",
               "Device Selection",
               {8, 7, 6, 5, 4, 3},
               positional(AmuxChannels(), 6),
               AmuxChannels().front(),
               0}};
  t.note = "AMUX = Pin 16";
  t.row.stem = "AMUX_Reg";
  return t;
}

RegisterTab interruptTab() {
  RegisterTab t;
  // Nine named captions are padded to 16 with "Unused", and the padding cells 9 to 15 are hidden.
  std::vector<std::string> cells = {"Vmon", "CAN0 failure", "CAN1 failure", "SAFEb",     "LIN0",
                                    "LIN1", "LIN2",         "LIN3",         "  MCU  Req"};
  cells.resize(16, "Unused");
  t.row = {kInterrupt, "Interrupt_Reg",      "Interrupt Register", cells, {9, 10, 11, 12, 13, 14, 15},
           "",         "Interrupt Reg Write"};
  // The flag row hides cells 3, 4 and 12, the places of its Unused captions.
  t.flags = {{kInterrupt,
              "Interrupt_Flag",
              "Interrupt Flags",
              "Btn_Read_Int_Flags",
              {"VPRE Thermal Warning", "SAFE SPI resistor mismatch", "Reset Low < 100ms", "Unused", "Unused",
               "Reset Request", "Reset high", "INT request", "W/D refresh failure", "Multiple resets",
               "Reset Low > 100ms", "Vdd low reset", "Unused", "SPI wakeup", "FWU", "Interrupt service timeout"},
              {3, 4, 12},
              0x80}};
  t.note = "RESETb = Pin 13 INTb = Pin 14 SAFEb = Pin 15";
  t.row.stem = "Int_Reg";
  return t;
}

RegisterTab modeTab() {
  RegisterTab t;
  // Three Rand_b cells plus five MODE cells make 8 cells. Both option groups below write the five
  // MODE cells, 7 to 3, so the choice made last decides them.
  t.row = {kMode, "MODE_Reg", "MODE Register", joined({numbered(" Rand_b  ", 3), numbered("   MODE   ", 5)}),
           {},    "",         "MODE Reg Write"};
  t.flags = {{kMode,
              "MODE_Flags",
              "MODE Flags",
              "Btn_Read_MODE_Flags",
              {"WDI pin status 0", "WDI pin status 1", "WDI mode", "FSM State 0", "FSM State 1", "FSM State 2",
               "FSM State 3", "FSM State 4", "SAFEb activated", "WD INT at 50% Flash "},
              {},
              0}};
  OptionGroup on{"MODE_Option_VDD_ON", "Low Power VDD ON Selection", {7, 6, 5, 4, 3}, {}, false, 0};
  // For example, k = 5 gives the code "10101" and a caption reading OFF, ON, OFF, ON across its
  // columns.
  for (int k = 0; k < 16; ++k) on.choices.push_back({LowPowerVddOnCaption(k), "1" + bitsOf(k, 4)});
  OptionGroup off{"MODE_Option_VDD_OFF", "Low Power VDD OFF Selection", {7, 6, 5, 4, 3}, {}, false, 1};
  // The VDD OFF codes run from "01100" to "01111", and none of them share the leading "1" of the
  // VDD ON codes.
  for (int k = 0; k < 4; ++k) off.choices.push_back({LowPowerVddOffCaption(k), "011" + bitsOf(k, 2)});
  t.options = {on, off};
  t.row.stem = "MODE_Reg";
  return t;
}

RegisterTab regulatorTab() {
  RegisterTab t;
  // Cells 1, 2 and 5 are hidden because their captions are Unused. In the flag row, the last four
  // Unused captions, 20 to 23, are hidden too.
  t.row = {kRegulator,
           "Regulator_Reg",
           "Regulator Register",
           {"VDD off enable", "Unused", "Unused", "CAN5V Bit 0", "CAN5V Bit 1", "Unused", "VAUX Bit 0", "VAUX Bit 1"},
           {1, 2, 5},
           "",
           "Regulator Reg Write"};
  t.flags = {{kRegulator,
              "Regulator_Flag",
              "Regulator Flags",
              "Btn_Read_Regulator_Flags",
              {"VBATP Over voltage",
               "VBATP Under voltage",
               "VBATP batfail",
               "CAN5V Over Current",
               "CAN5V Under voltage",
               "CAN5V thermal shutdown",
               "VAUX Over current",
               "VAUX Under voltage",
               "VAUX Over voltage",
               "VDD Under voltage >100ms",
               "VDD Under voltage",
               "VDD Over voltage",
               "IDD Over current normal mode",
               "IDD Over current lowpower mode",
               "VPRE Boosted",
               "VPRE Thermal shutdown",
               "VPRE Under voltage",
               "VPRE Over voltage",
               "VPRE Over current",
               "VPRE IPFF",
               "Unused",
               "Unused",
               "Unused",
               "Unused"},
              {20, 21, 22, 23},
              0}};
  t.options = {
      {"Vaux_Option1",
       "Vaux",
       {7, 6},
       {{"Regulator OFF", "00"},
        {"Regulator ON. UV, OC and OV monitoring flags not reported. Vaux disable in case OC or UV detected after "
         "1.0ms blanking time.",
         "01"},
        {"Regulator ON. UV, OC and OV monitoring flags active. Vaux disable in case OC or UV detected after 1.0ms "
         "blanking time.",
         "10"},
        {"Regulator ON. UV, OC and OV monitoring flags active. Vaux disable in case OC or UV detected after 25us "
         "blanking time.",
         "11"}},
       true,
       0},
      {"CAN5V_Option",
       "CAN 5V",
       {4, 3},
       {{"Regulator OFF", "00"},
        {"Regulator ON. Thermal protection active. UV and OC monitoring flags not reported.", "01"},
        {"Regulator ON. Thermal protection active. UV and OC monitoring flags active.", "10"},
        {"Regulator ON. Thermal protection active. UV and OC monitoring flags active. CAN5V disable in case OC or "
         "UV detected after 25\xC2\xB5s blanking time.",
         "11"}},
       true,
       1},
  };
  t.note = "VDD   = Pin 17 VAUX = Pin 18 AGND = Pin 19 AGND = Pin 20";
  t.row.stem = "Regulator_Reg";
  return t;
}

// Sixteen captions per CAN interface, with its digit put into each one.
std::vector<std::string> canFlagCaptions(char n) {
  const std::string c(1, n);
  return {"CAN" + c + " OC",
          "BUS" + c + " DOM clamp",
          "TxD" + c + " Dom",
          "RxD" + c + " High",
          "RxD" + c + " Low",
          "CAN" + c + " Over Temp",
          "Unused",
          "CAN" + c + " Wakeup",
          "CAN" + c + "H to GND",
          "Unused",
          "CAN" + c + "H to VBAT",
          "CAN" + c + "L to GND",
          "Unused",
          "CAN" + c + "L to VBAT",
          "CAN" + c + " F",
          "CAN" + c + " UF"};
}

// Eight captions for interface `a`, then eight for `b`, making one 16-cell row.
std::vector<std::string> linFlagCaptions(char a, char b) {
  std::vector<std::string> out;
  for (char n : {a, b}) {
    const std::string c(1, n);
    for (const std::string& s :
         {"LIN" + c + " Bus Dom Clamp", "TXD" + c + " Dom", "RXD" + c + " High", "RXD" + c + " Low",
          "LIN" + c + " Over Temp", std::string("Unused"), "LIN" + c + " Wakeup", std::string("Unused")})
      out.push_back(s);
  }
  return out;
}

// Five captions each for `a` and `b`, making the 10 cells RegisterMap gives LIN01 and LIN23.
std::vector<std::string> linRowCaptions(char a, char b) {
  std::vector<std::string> out;
  for (char n : {a, b}) {
    const std::string c(1, n);
    for (const std::string& s : {"LIN" + c + " J2602", "LIN" + c + " Slew Rate 0", "LIN" + c + " Slew Rate 1",
                                 "LIN" + c + " Mode 0", "LIN" + c + " Mode 1"})
      out.push_back(s);
  }
  return out;
}

// The caller gives the two mode cells, highest first, and the column. No choice starts selected.
OptionGroup canMode(char n, std::vector<int> cells, int column) {
  const std::string c(1, n);
  return {"CAN" + c + "_Mode_Option",
          "CAN" + c + " Mode",
          std::move(cells),
          {{"CAN" + c + " interface in sleep mode, CAN" + c + " wake-up disable", "00"},
           {"CAN" + c + " interface in receive only mode, CAN" + c + " driver disable", "01"},
           {"CAN" + c + " interface in sleep mode, CAN" + c + " wake-up enabled", "10"},
           {"CAN" + c + " interface in transmit and receive mode", "11"}},
          false,
          column};
}

// Only three choices are offered, and none of them uses the code "01".
OptionGroup linMode(char n, std::vector<int> cells, int column) {
  const std::string c(1, n);
  return {"LIN" + c + "_Mode_Option",
          "LIN" + c + " Mode",
          std::move(cells),
          {{"LIN" + c + " disable, wake-up capability disable", "00"},
           {"LIN" + c + " disable, wake-up capability enable", "10"},
           {"LIN" + c + " Transmit Receive mode", "11"}},
          false,
          column};
}

// The two fast choices share a caption but write different codes.
OptionGroup linSlewRate(char n, std::vector<int> cells, int column) {
  const std::string c(1, n);
  return {"LIN" + c + "_SlewRate_Option",
          "LIN" + c + " Slew Rate",
          std::move(cells),
          {{"Slew rate for 20kbit/s baud rate", "00"},
           {"Slew rate for 10kbit/s baud rate", "01"},
           {"Slew rate for fast baud rate", "10"},
           {"Slew rate for fast baud rate", "11"}},
          false,
          column};
}

RegisterTab can01Tab() {
  RegisterTab t;
  // There are 13 cells: CAN0's five, three Unused, then CAN1's five. CAN1 Mode writes cells 10 and
  // 9 from column 0, and CAN0 Mode writes cells 2 and 1 from column 1.
  t.row = {kCan01,
           "CAN01_Reg",
           "CAN01 Register",
           {"CAN0 INT", "CAN0 MOD 0", "CAN0 MOD 1", "CAN0 Wake up 1/3", "CAN0 CMFB enable", "Unused", "Unused",
            "Unused", "CAN1 INT", "CAN1 MOD 0", "CAN1 MOD 1", "CAN1 Wake up 1/3", "CAN1 CMFB enable"},
           {},
           "",
           "CAN01 Reg Write"};
  t.flags = {{kCan01, "CAN0_Flags", "CAN01 Flags", "Btn_Read_CAN0_Flags", canFlagCaptions('0'), {}, 0},
             {kCan01, "CAN1_Flags", "CAN01 Flags", "Btn_Read_CAN1_Flags", canFlagCaptions('1'), {}, 0x800000}};
  t.options = {canMode('1', {10, 9}, 0), canMode('0', {2, 1}, 1)};
  t.note = "TXD_C0 = Pin 9 RXD_C0 = Pin 11 TXD_C1 = Pin 10 RXD_C1 = Pin 12";
  t.row.stem = "CAN01_reg";
  return t;
}

RegisterTab linTab(int address, char a, char b, const std::string& note) {
  // For example, '0' and '1' give "01", so the names become LIN01_Reg, LIN01_Flags and so on.
  const std::string pair = std::string(1, a) + std::string(1, b);
  RegisterTab t;
  t.row = {address, "LIN" + pair + "_Reg",      "LIN" + pair + " Register", linRowCaptions(a, b), {},
           "",      "LIN" + pair + " Reg Write"};
  t.flags = {{address,
              "LIN" + pair + "_Flags",
              "LIN" + pair + " Flags",
              "Btn_Read_LIN" + pair + "_Flags",
              linFlagCaptions(a, b),
              {},
              0}};
  // The higher interface on the left, mode above slew rate.
  t.options = {linMode(b, {9, 8}, 0), linSlewRate(b, {7, 6}, 0), linMode(a, {4, 3}, 1), linSlewRate(a, {2, 1}, 1)};
  t.note = note;
  t.row.stem = "LIN" + pair + "_Reg";
  return t;
}

RegisterTab oneBitSgTab(int address, const std::string& reg, const std::string& frame) {
  RegisterTab t;
  // There are sixteen cells, SG0 to SG15, with no options or combos; the frame caption carries the
  // instructions.
  t.row = {address, reg + "_Reg", frame, numbered("SG", 16), {}, "", reg + " Reg Write"};
  t.row.stem = reg + "_Reg";
  return t;
}

RegisterTab wettingTab(int address, const std::string& reg, int firstInput, const std::string& frame) {
  RegisterTab t;
  std::vector<std::string> captions;
  // Each input owns three cells, so eight inputs fill 24 cells. The tab starting at input 8 covers
  // SG8 to SG15.
  for (int k = firstInput; k < firstInput + 8; ++k)
    for (int j = 0; j < 3; ++j) captions.push_back("   SG" + std::to_string(k) + "   Bit " + std::to_string(j));
  if (firstInput == 8) captions.back() = "   SG15    Bit 2";
  t.row = {address, reg + "_Reg", frame, captions, {}, "", reg + " Reg Write"};
  // Every input at code 110 ("16ma"), whatever the frame caption says.
  t.row.initialCells = 0xDB6DB6;
  // Highest input at the left.
  for (int k = firstInput + 7; k >= firstInput; --k) {
    // Input k owns cells p to p + 2. For example, in SGM1 input 12 gives p = 12 and the cell list
    // {14, 13, 12}, highest first.
    const int p = 3 * (k - firstInput);
    const std::string name = k == 15 ? "Combo_SG15_16_Current" : "Combo_SG" + std::to_string(k) + "_Current";
    t.combos.push_back({name,
                        "SG" + std::to_string(k) + " Current",
                        {p + 2, p + 1, p},
                        positional(WettingCurrents(), 3),
                        k == 9 ? "Off" : "16ma",
                        firstInput + 7 - k});
  }
  t.row.stem = reg + "_Reg";
  return t;
}

const std::map<int, RegisterTab>& tabs() {
  // Built once, on the first call. Each tab is copied out of the list and moved into the map.
  // emplace keeps only the first tab for any address.
  static const std::map<int, RegisterTab> all = [] {
    std::map<int, RegisterTab> m;
    for (RegisterTab t :
         {initTab(), speModeTab(), timerTab(), amuxTab(), interruptTab(), modeTab(), regulatorTab(), can01Tab(),
          linTab(kLin01, '0', '1', "TXD_L0 = Pin 1 RXD_L0 = Pin 2 TXD_L1 = Pin 3 RXD_L1 = Pin 4"),
          linTab(kLin23, '2', '3', "TXD_L2 = Pin 5 RXD_L2 = Pin 6 TXD_L3 = Pin 7 RXD_L3 = Pin 8"),
          oneBitSgTab(kSgwu, "SGWU",
                      "SG Wake Up (clear to not wake up on change of state, highlighted to wake up "
                      "on change of state) default = highlighted"),
          oneBitSgTab(kSgfs, "SGFS",
                      "SG Fast Scan (clear to not use fast scan, highlighted to use fast scan) "
                      "default = clear"),
          oneBitSgTab(kSgwud, "SGWUD",
                      "SG Wake up delay (clear to not used delayed wake up, highlighted to enable "
                      "delayed wakeup) default = clear"),
          wettingTab(kSgm0, "SGM0", 0,
                     "SG Wetting current 0 (clear to disable wetting current, highlighted to enable "
                     "wetting current) default = 101"),
          wettingTab(kSgm1, "SGM1", 8,
                     "SG Wetting current 1 (clear to disable wetting current, highlighted to enable "
                     "wetting current) default = 101"),
          oneBitSgTab(kSgmt, "SGMT",
                      "SG Metallic timer (clear to keep wetting current on continuously, highlighted "
                      "for pulsed wetting current to sustain current) default = highlighted"),
          oneBitSgTab(kSgt, "SGT",
                      "SG Tristate (clear to untristate, highlighted blue to tristate) default = "
                      "highlighted")})
      m.emplace(t.row.address, std::move(t));
    return m;
  }();
  return all;
}

// A true value gives "ON" and a false one "OFF"; the captions below pass it a masked bit of k.
std::string onOff(bool on) { return on ? "ON" : "OFF"; }

std::string padded(const std::string& s, std::size_t width) {
  // Pads with spaces on the right up to `width`; a longer string is returned whole, not cut.
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

}  // namespace

// Entries give the address, name and bit count. The last field is true for exactly the six
// registers whose tabs have flag rows. W/D Refresh has 0 bits, and RAM_A, RAM_B and W/D Refresh
// have no pattern tab.
const std::vector<RegisterInfo>& RegisterMap() {
  static const std::vector<RegisterInfo> map = {
      {kRamA, "RAM_A", 24, false},
      {kRamB, "RAM_B", 24, false},
      {kInit, "INIT", 24, false},
      {kSpeMode, "SPE_MODE", 11, false},
      {kTimer, "TIMER", 24, false},
      {kAmux, "AMUX", 9, false},
      {kWdRefresh, "W/D Refresh", 0, false},
      {kInterrupt, "Interrupt", 16, true},
      {kMode, "MODE", 8, true},
      {kRegulator, "Regulator", 8, true},
      {kCan01, "CAN01", 13, true},
      {kLin01, "LIN01", 10, true},
      {kLin23, "LIN23", 10, true},
      {kSgwu, "SGWU", 16, false},
      {kSgfs, "SGFS", 16, false},
      {kSgwud, "SGWUD", 16, false},
      {kSgm0, "SGM0", 24, false},
      {kSgm1, "SGM1", 24, false},
      {kSgmt, "SGMT", 16, false},
      {kSgt, "SGT", 16, false},
  };
  return map;
}

// Throws std::out_of_range for an address without a pattern tab, such as RAM_A.
const RegisterTab& RegisterTabOf(int address) { return tabs().at(address); }

const std::vector<int>& PatternTabAddresses() {
  static const std::vector<int> addresses = [] {
    std::vector<int> out;
    // The map iterates by key, so the addresses come out in ascending order.
    for (const auto& [address, tab] : tabs()) out.push_back(address);
    return out;
  }();
  return addresses;
}

unsigned CodeValue(const std::string& bits) {
  unsigned v = 0;
  // Any character other than '1' counts as 0. For example, "1010" gives 10; a code longer than an
  // unsigned's width loses its high bits.
  for (char c : bits) v = (v << 1) | (c == '1' ? 1u : 0u);
  return v;
}

std::optional<std::string> ComboCode(const ComboTable& table, const std::string& text) {
  // The first item whose caption matches wins; with no match the result is empty.
  for (const auto& item : table.items)
    if (item.caption == text) return item.code;
  return std::nullopt;
}

std::optional<std::string> OptionCode(const OptionGroup& group, int index) {
  // A negative or too-large index gives no code.
  if (index < 0 || index >= static_cast<int>(group.choices.size())) return std::nullopt;
  return group.choices[index].code;
}

std::string SeqWriteValue(int address, std::uint32_t cells) {
  // The command word is shown as eight hexadecimal digits.
  return HexPadded(wordOf(Command::Write, address, cells), 8);
}

std::string SeqReadValue(int address) { return HexPadded(wordOf(Command::Read, address), 8); }

const std::vector<std::string>& AmuxChannels() {
  static const std::vector<std::string> channels = [] {
    // There are 1 + 17 + 27 = 45 channels, and each channel's position is its 6-bit code, since 45
    // is below 64.
    std::vector<std::string> c = {"All Functions Disabled."};
    for (int k = 0; k <= 16; ++k) c.push_back("Voltage at SG" + std::to_string(k));
    for (const char* s : {"Voltage at VBATSNS terminal",
                          "Device internal temp sensor voltage",
                          "Vint5 divided by 2",
                          "V2p4D",
                          "V2p4A",
                          "BG",
                          "TestMux Analog (from CAN0)",
                          "TestMux Analog (from CAN1)",
                          "AMUX_prelim_ref",
                          "AMUX_VSW",
                          "AMUX_VEA_Buck",
                          "AMUX_VEA_Boost",
                          "AMUX_vsense",
                          "AMUX_ramp_sfst",
                          "AMUX_vsup1",
                          "AMUX_vsup2",
                          "Vdd_rampcntrl",
                          "Vaux_rampcntrl",
                          "Vref3p5",
                          "Vref1p0",
                          "GND1",
                          "GND2",
                          "GND3",
                          "GND4",
                          "Vpro divided by 3",
                          "V10 divided by 3",
                          "Vcp divided by 5"})
      c.push_back(s);
    return c;
  }();
  return channels;
}

const std::vector<std::string>& WettingCurrents() {
  // Eight currents for the 3-bit codes; "16ma" sits at index 6, code 110, the value that
  // initialCells puts on every input.
  static const std::vector<std::string> items = {"Off", "6ma", "8ma", "10ma", "12ma", "14ma", "16ma", "20ma"};
  return items;
}

std::string LowPowerVddOnCaption(int k) {
  // Bit 3 comes first. The widths 15, 24 and 19 line the states up under the fixed-font header.
  // For example, k = 9 reads ON, OFF, OFF, ON.
  return padded(onOff(k & 8), 15) + padded(onOff(k & 4), 24) + padded(onOff(k & 2), 19) + onOff(k & 1);
}

// Bit 1, padded to 15, comes first, then bit 0.
std::string LowPowerVddOffCaption(int k) { return padded(onOff(k & 2), 15) + onOff(k & 1); }

}  // namespace quillet::halder
