/*
 * Checks ReadKeyFile, which reads an S-record file and takes the eight key bytes from 0xFFF8
 * onward. Only bytes that lie inside the personality's VECTOR range are taken, and key bytes the
 * file does not supply stay 0xFF. It also checks that a missing file gives no key and a message,
 * and that the fixture personality's VECTOR holds the key of a full firmware file.
 */
#include <gtest/gtest.h>

#include "kelvo/formats/Personality.h"
#include "kelvo/formats/SecurityKey.h"
#include "tests/kelvo/TempFiles.h"
#include "tests/support/ScriptedDialogs.h"

using kelvo::SecurityKey;

namespace {

// Builds an S1 line at the given four-digit address with 64 data bytes 00 to 3F and a final 00
// byte. The count 0x43 covers 2 address bytes, 64 data bytes and that last byte. At FFC0, address
// FFF8 is offset 0x38, so the key reads 56 to 63. With VECTOR ending at FFF9, only 56 and 57 are
// kept.
std::string record64At(const char* address) {
  std::string line = std::string("S143") + address;
  for (int i = 0; i < 64; ++i) {
    char two[3];
    std::snprintf(two, sizeof two, "%02X", i);
    line += two;
  }
  return line + "00\n";
}

}  // namespace

TEST(SecurityKey, KeyIsTheWindowByteOfFFF8OnwardsOr0xFF) {
  const std::string keyRecord = "S10BFFF811223344556677880F\n";
  const SecurityKey blank = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  // vectorStart and vectorEnd are the only personality fields set. They bound which addresses can
  // supply key bytes.
  struct Case {
    const char* what;
    std::uint32_t vectorStart, vectorEnd;
    std::string file;
    SecurityKey key;
  } cases[] = {
      {"record at FFF8 inside VECTOR", 0xFFC0, 0xFFFF, keyRecord, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}},
      {"record outside VECTOR is not taken", 0xFE00, 0xFEFF, keyRecord, blank},
      {"record starting before VECTOR is not taken", 0xFFF9, 0xFFFF, keyRecord, blank},
      {"a long record is read whole", 0xFFC0, 0xFFFF, record64At("FFC0"), {56, 57, 58, 59, 60, 61, 62, 63}},
      {"window bytes missing from the file", 0xFFC0, 0xFFFF, "S107FFFAA1A2A3A400\n",
       {0xFF, 0xFF, 0xA1, 0xA2, 0xA3, 0xA4, 0xFF, 0xFF}},
      {"a VECTOR section longer than 256 bytes", 0xFE00, 0xFFFF, keyRecord,
       {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}},
      {"bytes past the section's end are ignored", 0xFFC0, 0xFFF9, record64At("FFC0"), {56, 57, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"window starting above FFF8 holds only part of the key", 0xFFFA, 0xFFFF, "S107FFFAA1A2A3A400\n",
       {0xFF, 0xFF, 0xA1, 0xA2, 0xA3, 0xA4, 0xFF, 0xFF}},
  };
  kelvo_test::TempFiles files;
  // Every case rewrites the same key.s19, so each read sees only its own case's text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::ScriptedDialogs dialogs;
    kelvo::Personality p;
    p.vectorStart = c.vectorStart;
    p.vectorEnd = c.vectorEnd;
    // The path returned by write is the file ReadKeyFile opens. A readable file always yields a
    // key, even when it holds no key bytes.
    const auto key = kelvo::ReadKeyFile(files.write("key.s19", c.file), p, dialogs);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(*key, c.key);
  }
}

TEST(SecurityKey, UnreadableKeyFileGivesNoKey) {
  kelvo_test::TempFiles files;
  testing_support::ScriptedDialogs dialogs;
  kelvo::Personality p;
  const std::string missing = files.path("none.s19");
  EXPECT_FALSE(kelvo::ReadKeyFile(missing, p, dialogs).has_value());
  // The message carries the full path and ends in a newline.
  EXPECT_EQ(dialogs.takeMessages(), std::vector<std::string>{"Can not open file " + missing + "\n"});
}

TEST(SecurityKey, TheExamplePersonalitysKeyLoadsFromAFirmwareFile) {
  kelvo_test::TempFiles files;
  testing_support::ScriptedDialogs dialogs;
  kelvo::Personality p;
  // ReadPersonalityFile returns 0 when the fixture reads without error.
  ASSERT_EQ(kelvo::ReadPersonalityFile(std::string(KELVO_FIXTURES) + "/target_a.imp", p, dialogs), 0);
  ASSERT_EQ(p.vectorStart, 0xFE00u);
  // Code in FLASH #1, the vectors and the key at the top of VECTOR.
  const std::string firmware = "S0030000FC\nS1078000DEADBEEF40\nS10BFFF0A1A2A3A4A5A6A7A8E1\n"
                               "S10BFFF8112233445566778899\nS5030003F9\nS9030000FC\n";
  // The record at FFF0 covers FFF0 to FFF7 and so supplies no key byte. Only the record at FFF8
  // fills the key.
  const auto key = kelvo::ReadKeyFile(files.write("firmware.s19", firmware), p, dialogs);
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(*key, (SecurityKey{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}));
  // A successful read shows no box.
  EXPECT_TRUE(dialogs.takeMessages().empty());
}
