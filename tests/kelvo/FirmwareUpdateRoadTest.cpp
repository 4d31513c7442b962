// The firmware-update road across both programs on the simulators: Quillet
// puts the simulated adapter into its update mode, then Kelvo finds the
// programming device, programs and verifies an image, and the simulated
// flash file holds it.
#include <gtest/gtest.h>

#include <QComboBox>

#include "kelvo/windows/CManagerDlg.h"
#include "kelvolink/LinkInternal.h"
#include "sim/progdevice/SimProgDevice.h"
#include "tests/kelvo/KelvoDeviceFixture.h"
#include "tests/kelvo/SampleFiles.h"
#include "tests/kelvo/TempFiles.h"
#include "tests/kelvolink/SimDeviceFixture.h"
#include "tests/quillet/support/QuilletFixture.h"

namespace {

using kelvo_test::boxes;
using kelvo_test::Lines;

class FirmwareUpdateRoad : public testing_support::QuilletFixture {
 protected:
  FirmwareUpdateRoad() {
    // Kelvo's device comes from the environment, as in the shipped program:
    // present only once the adapter is in its update mode, its flash the
    // default file in the simulators' shared directory.
    ::unsetenv("KELVOLINK_DEVICE");
    ::unsetenv("KELVOLINK_SIM_FLASH");
    ::unsetenv("KELVOLINK_SIM_CONFIG");
    ::unsetenv("KELVOLINK_SIM_LOG");
    device = std::make_unique<sim::SimProgDevice>(sim::progDeviceConfigFromEnvironment());
    kelvolink::processLink() = kelvolink::Link(*device, clock);
    kelvoPlatform.dialogs = &dialogs;
    kelvoPlatform.clock = &clock;
    personality = files.write("target.imp", kelvo_test::kPersonalityText);
    firmware = files.write("firmware.s19", kelvo_test::kFirmwareText);
  }
  std::string flashFile() const { return simDir->file("flash.bin"); }

  kelvo_test::TempFiles files;
  std::unique_ptr<sim::SimProgDevice> device;
  platform::Platform kelvoPlatform;
  std::string personality, firmware;
};

TEST_F(FirmwareUpdateRoad, QuilletsRequestThenKelvoProgramsAndVerifiesTheFlash) {
  start();
  dialogs.take();

  // Before the request Kelvo finds no programming device, and no flash file
  // is made.
  {
    kelvo::CManagerDlg early(kelvoPlatform);
    dialogs.file(personality);
    early.OnInitDialog();
    EXPECT_EQ(boxes(dialogs), (Lines{"|Error in calling Open_Device()!|none"}));
  }
  EXPECT_FALSE(std::filesystem::exists(flashFile()));

  // Quillet's "Set Firmware Update Mode...", answered Yes: a transfer of
  // mode 7 puts the adapter into its update mode.
  dialogs.answer(platform::MsgAnswer::Yes);
  main().itemUpdateDongle->trigger();
  EXPECT_EQ(boxes(dialogs),
            (Lines{"|Are you sure you want to set the dongle to firmware update mode?  This operation cannot be "
                   "undone.|none",
                   "|Dongle firmware update mode has been set.\nUse the Kelvo Manager application to\nupdate the "
                   "dongle firmware.|none"}));
  ASSERT_FALSE(adapter->frames().empty());
  EXPECT_EQ(adapter->frames().back()[1] & 0x07, 7);
  EXPECT_TRUE(std::filesystem::exists(simDir->file("update-mode")));

  kelvo::CManagerDlg kelvo(kelvoPlatform);
  dialogs.file(personality);
  kelvo.OnInitDialog();
  dialogs.file(firmware);
  kelvo.OnSelectSourceFile();
  EXPECT_EQ(dialogs.take().size(), 2u);  // the two file dialogs, no error
  kelvo.OnProgram();
  kelvo.OnVerify();
  EXPECT_EQ(boxes(dialogs), (Lines{"Successful|Programming is completed !!!|information",
                                   "Successful|Code verification OK !!!|information"}));

  // The image is in the flash file, for any later process.
  const auto stored = kelvolink_test::fileBytes(flashFile());
  ASSERT_EQ(stored.size(), 0x10000u);
  EXPECT_EQ((std::vector<std::uint8_t>(stored.begin() + 0x8000, stored.begin() + 0x8005)),
            (std::vector<std::uint8_t>{0x12, 0x34, 0x56, 0x78, 0xFF}));
  EXPECT_EQ(stored[0xFFFE], 0x80);
  EXPECT_EQ(stored[0xFFFF], 0x00);
  sim::setAdapterUpdateMode(false);
}

}  // namespace
