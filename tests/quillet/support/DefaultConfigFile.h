/*
 * Builds the exact text a fresh start saves as its configuration file, so a test can compare the
 * saved bytes whole. The header comes first, then 21 fixed settings ending at SPIType, 27
 * generated pin lines, and 7 log and apply settings, for 55 setting lines. Only the SerialMode
 * value varies, taken from the argument.
 */
#pragma once
// The configuration file a fresh start saves: the header and the 55 setting
// lines, byte for byte, CR LF after each.
#include <string>

namespace testing_support {

// serialMode is written as a plain decimal number, unquoted, on the SerialMode line.
inline std::string defaultConfigurationFile(int serialMode) {
  std::string extraPins;
  // Data gets pins 0 to 4 and Control gets pins 0 to 3. At three lines per pin that is 9 pins
  // times 3, or 27 lines.
  for (const char* stem : {"Data", "Control"})
    for (int i = 0; i < (stem[0] == 'D' ? 5 : 4); ++i) {
      const std::string n = stem + std::to_string(i);
      // For example, stem "Control" with i = 2 gives "[Control2Enable]",0, then
      // "[Control2Name]","Control 2", then "[Control2Assignment]","", each ending in CR LF.
      extraPins += "\"[" + n + "Enable]\",0\r\n\"[" + n + "Name]\",\"" + stem + " " + std::to_string(i) + "\"\r\n\"[" +
                   n + "Assignment]\",\"\"\r\n";
    }
  // The pin lines are spliced in between SPIType and EnableLog.
  return "\"Quillet Configuration File (Version 3.x.x)\",\"Verification Line\"\r\n"
         "\"[PartName]\",\"Generic\"\r\n"
         "\"[EnableStrand]\",0\r\n"
         "\"[EnableTessel]\",0\r\n"
         "\"[EnableCorvinC]\",0\r\n"
         "\"[EnableHalder]\",0\r\n"
         "\"[EnablePelmarC]\",0\r\n"
         "\"[SPIWordLength]\",\"8\"\r\n"
         "\"[HardCode3BC]\",0\r\n"
         "\"[HardCode378]\",0\r\n"
         "\"[HardCode278]\",0\r\n"
         "\"[BinaryMode]\",#TRUE#\r\n"
         "\"[SerialMode]\"," +
         std::to_string(serialMode) +
         "\r\n"
         "\"[CSpin]\",\"2\"\r\n"
         "\"[DIpin]\",\"3\"\r\n"
         "\"[DOpin]\",\"12\"\r\n"
         "\"[CLKpin]\",\"4\"\r\n"
         "\"[CSpositive]\",#FALSE#\r\n"
         "\"[DIpositive]\",#TRUE#\r\n"
         "\"[DOpositive]\",#TRUE#\r\n"
         "\"[MSBFirst]\",#TRUE#\r\n"
         "\"[SPIType]\",1\r\n" +
         extraPins +
         "\"[EnableLog]\",1\r\n"
         "\"[LogOff]\",#FALSE#\r\n"
         "\"[LogForever]\",#FALSE#\r\n"
         "\"[LogFixedNumber]\",#TRUE#\r\n"
         "\"[MessageLimit]\",\"5\"\r\n"
         "\"[SPIBaudRate]\",64\r\n"
         "\"[ApplyNow]\",\"This applies the Config Form changes above\"\r\n";
}

}  // namespace testing_support
