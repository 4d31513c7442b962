// The simulated programming device on its own: the exchange log, the flash
// model, its configuration and where it keeps its state between processes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <sstream>

#include "sim/common/SimState.h"
#include "tests/kelvolink/SimDeviceFixture.h"

namespace {

using kelvolink_test::SimDeviceFixture;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;
using platform::IOCTL_LINK_READ;
using platform::IOCTL_LINK_WRITE;

// Helpers over the fixture's device. open takes member 0 of the programming interface class. write
// sends a command through the write control code with no reply buffer. read sends one through the
// read code into a buffer of a chosen size. status polls with command 0x8F.
class SimProgDevice : public SimDeviceFixture {
 protected:
  platform::ProgHandle open() { return device().open(platform::kProgInterfaceClass, 0); }
  bool write(platform::ProgHandle h, const Bytes& input) {
    // Starts at 99 rather than 0, so the expectation proves the device itself reports zero reply
    // bytes for every write, whether it passes or fails.
    std::size_t returned = 99;
    const bool ok = device().ioControl(h, IOCTL_LINK_WRITE, input, {}, returned);
    EXPECT_EQ(returned, 0u);
    return ok;
  }
  // The reply, or nullopt when the call failed.
  std::optional<Bytes> read(platform::ProgHandle h, const Bytes& input, std::size_t replySize) {
    Bytes reply(replySize);
    std::size_t returned = 0;
    if (!device().ioControl(h, IOCTL_LINK_READ, input, reply, returned)) return std::nullopt;
    // Trims the buffer to the count the device returned: a read of 0x8000..0x8002 into 0x40 bytes
    // comes back as 3 bytes.
    reply.resize(returned);
    return reply;
  }
  // A zero header after 0x8F returns one status byte. value() throws if the read fails, which ends
  // the test there.
  std::uint8_t status(platform::ProgHandle h) { return read(h, {0x8F, 0, 0, 0, 0}, 1).value().at(0); }
};

TEST_F(SimProgDevice, LogsEveryExchangeInTheExchangeLogFormat) {
  const auto h = open();
  ASSERT_NE(h, platform::kNoProgHandle);
  // A program header is the command byte, then the first and last address, each low byte first and
  // inclusive. So 0x8000..0x8001 takes exactly the two data bytes 12 AB.
  EXPECT_TRUE(write(h, {0x81, 0x00, 0x80, 0x01, 0x80, 0x12, 0xAB}));
  EXPECT_EQ(read(h, {0x8F, 0, 0, 0, 0}, 1), (Bytes{0x02}));
  EXPECT_EQ(read(h, {0x84, 0x00, 0x80, 0x02, 0x80}, 0x40), (Bytes{0x12, 0xAB, 0xFF}));
  // A read command sent through the write code fails, and so does a program sent through the read
  // code below.
  EXPECT_FALSE(write(h, {0x84, 0x00, 0x80, 0x02, 0x80}));
  EXPECT_EQ(read(h, {0x81, 0x00, 0x80, 0x02, 0x80}, 8), std::nullopt);
  EXPECT_TRUE(device().close(h));
  EXPECT_FALSE(write(h, {0x83, 0, 0, 0, 0}));
  // Each exchange is logged as its direction and its input in hex. A read adds '->' and the reply,
  // and a failure adds '-> FAIL'. The write after CLOSE is logged as well.
  EXPECT_EQ(logLines(), (Lines{"OPEN", "WRITE 81 00 80 01 80 12 AB", "READ 8F 00 00 00 00 -> 02",
                               "READ 84 00 80 02 80 -> 12 AB FF", "WRITE 84 00 80 02 80 -> FAIL",
                               "READ 81 00 80 02 80 -> FAIL", "CLOSE", "WRITE 83 00 00 00 00 -> FAIL"}));
  // All six control calls count, including the failed ones and the one on the closed handle. OPEN
  // and CLOSE are not exchanges.
  EXPECT_EQ(device().exchanges(), 6u);
}

TEST_F(SimProgDevice, RefusesMalformedExchanges) {
  const auto h = open();
  struct Case {
    const char* name;
    std::uint32_t code;
    Bytes input;
    std::size_t replySize;
  } cases[] = {
      {"header cut short", IOCTL_LINK_WRITE, {0x83, 0, 0, 0}, 0},
      {"program data longer than the range", IOCTL_LINK_WRITE, {0x81, 0, 0x80, 0, 0x80, 1, 2}, 0},
      {"program range reversed", IOCTL_LINK_WRITE, {0x81, 1, 0x80, 0, 0x80, 1, 2}, 0},
      {"data after an erase", IOCTL_LINK_WRITE, {0x82, 0xFF, 0x80, 0, 0x80, 0}, 0},
      {"unknown command", IOCTL_LINK_WRITE, {0x85, 0, 0, 0, 0}, 0},
      {"read reply buffer too small", IOCTL_LINK_READ, {0x84, 0, 0x80, 0x3F, 0x80}, 0x3F},
      {"status without a reply buffer", IOCTL_LINK_READ, {0x8F, 0, 0, 0, 0}, 0},
      {"unknown control code", 0x222024, {0x8F, 0, 0, 0, 0}, 1},
  };
  // Every case must fail. The program gives two data bytes for the one-byte range 0x8000..0x8000,
  // the erase carries a trailing byte, and the 0x3F-byte buffer is one short of the 0x40 bytes
  // that 0x8000..0x803F needs.
  for (const auto& c : cases) {
    Bytes reply(c.replySize);
    std::size_t returned = 0;
    EXPECT_FALSE(device().ioControl(h, c.code, c.input, reply, returned)) << c.name;
  }
}

// A closed handle's value is not handed out again. Closing it a second time fails, and so does
// closing kNoProgHandle.
TEST_F(SimProgDevice, HandlesAreNeverReused) {
  const auto first = open();
  ASSERT_TRUE(device().close(first));
  const auto second = open();
  EXPECT_NE(first, second);
  EXPECT_NE(second, platform::kNoProgHandle);
  EXPECT_FALSE(device().close(first));
  EXPECT_TRUE(device().close(second));
  EXPECT_FALSE(device().close(platform::kNoProgHandle));
}

TEST_F(SimProgDevice, OnlyMemberZeroOfTheInterfaceClassOpens) {
  // Member 1 and a different interface class both fail, and each failure is logged as OPEN FAIL.
  EXPECT_EQ(device().open(platform::kProgInterfaceClass, 1), platform::kNoProgHandle);
  EXPECT_EQ(device().open("{4B322AC1-ECA3-46d6-8783-4640FE49B4B3}", 0), platform::kNoProgHandle);
  EXPECT_EQ(logLines(), (Lines{"OPEN FAIL", "OPEN FAIL"}));
}

TEST_F(SimProgDevice, ProgrammingOnlyClearsBitsAndVerifyComparesWithTheFlash) {
  const auto h = open();
  ASSERT_TRUE(write(h, {0x81, 0x10, 0x00, 0x10, 0x00, 0xF0}));
  EXPECT_EQ(status(h), 0x02);
  ASSERT_TRUE(write(h, {0x81, 0x10, 0x00, 0x10, 0x00, 0x30}));  // clears two more bits
  EXPECT_EQ(status(h), 0x02);
  EXPECT_EQ(flash()[0x10], 0x30);
  // Verify 0x87 carries a range and the expected bytes. 0x0010 holds 0x30 and 0x0011 still reads
  // 0xFF, so it passes; expecting 0x3C instead gives the fail status 0x10.
  ASSERT_TRUE(write(h, {0x87, 0x10, 0x00, 0x11, 0x00, 0x30, 0xFF}));
  EXPECT_EQ(status(h), 0x02);
  ASSERT_TRUE(write(h, {0x87, 0x10, 0x00, 0x11, 0x00, 0x3C, 0xFF}));
  EXPECT_EQ(status(h), 0x10);
}

TEST_F(SimProgDevice, AProgramThatNeedsAZeroToBecomeOneFails) {
  struct Case {
    const char* name;
    std::uint8_t held, data, status, after;
  } cases[] = {
      {"0x55 over 0x00", 0x00, 0x55, 0x10, 0x00},
      {"0x3C over 0xF0: what can be cleared is", 0xF0, 0x3C, 0x10, 0x30},
      {"0xFF over a programmed byte", 0x5A, 0xFF, 0x10, 0x5A},
      {"0x55 over 0xFF", 0xFF, 0x55, 0x02, 0x55},
      {"the same byte again", 0x5A, 0x5A, 0x02, 0x5A},
  };
  const auto h = open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Presets the byte at 0x2000 before each case, so no case inherits the previous one's result.
    device().storeFlash(0x2000, Bytes{c.held});
    // The stored byte becomes held AND data, and the status is 0x10 when data sets a bit that held
    // has clear. For example, 0x3C over 0xF0 stores 0x30 and still fails, since bits 2 and 3 would
    // have to rise.
    ASSERT_TRUE(write(h, {0x81, 0x00, 0x20, 0x00, 0x20, c.data}));
    EXPECT_EQ(status(h), c.status);
    EXPECT_EQ(flash()[0x2000], c.after);
  }
}

TEST_F(SimProgDevice, ACorruptByteIsSeenByReadsAndVerifiesWhileProgramAndEraseWorkOnTheStoredByte) {
  // Reads and verifies of 0x3000 see the stored byte with bit 0 flipped. 0x3001 is stored as 0x77
  // to show that its neighbour reads unchanged.
  config.corruptByte = 0x3000;
  struct Case {
    const char* name;
    std::uint8_t held, data;
    std::uint8_t status;        // of the program
    std::uint8_t stored, read;  // afterwards
  } cases[] = {
      {"01 into an erased cell", 0xFF, 0x01, 0x02, 0x01, 0x00},
      {"FE into an erased cell", 0xFF, 0xFE, 0x02, 0xFE, 0xFF},
      {"the stored value again", 0x5A, 0x5A, 0x02, 0x5A, 0x5B},
      {"bit 0 that only the flipped view holds", 0x00, 0x01, 0x10, 0x00, 0x01},
  };
  const auto h = open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    device().storeFlash(0x3000, Bytes{c.held, 0x77});
    // The program is checked against the stored byte, not the flipped view. In the last case, held
    // 0x00 with data 0x01 fails even though reads already show 0x01.
    ASSERT_TRUE(write(h, {0x81, 0x00, 0x30, 0x00, 0x30, c.data}));
    EXPECT_EQ(status(h), c.status);
    EXPECT_EQ(flash()[0x3000], c.stored);
    EXPECT_EQ(read(h, {0x84, 0x00, 0x30, 0x01, 0x30}, 2), (Bytes{c.read, 0x77}));
    // Verify compares with what reads see.
    ASSERT_TRUE(write(h, {0x87, 0x00, 0x30, 0x00, 0x30, c.stored}));
    // In every case here the view differs from the stored byte in bit 0. So verifying the stored
    // value fails, and verifying the value reads see passes.
    EXPECT_EQ(status(h), c.stored == c.read ? 0x02 : 0x10);
    ASSERT_TRUE(write(h, {0x87, 0x00, 0x30, 0x00, 0x30, c.read}));
    EXPECT_EQ(status(h), 0x02);
  }
  // Erase stores 0xFF; reads see 0xFE.
  ASSERT_TRUE(write(h, {0x82, 0xFF, 0x30, 0x00, 0x30}));
  EXPECT_EQ(status(h), 0x02);
  EXPECT_EQ(flash()[0x3000], 0xFF);
  EXPECT_EQ(read(h, {0x84, 0x00, 0x30, 0x00, 0x30}, 1), (Bytes{0xFE}));
}

TEST_F(SimProgDevice, ProgramAndEraseStayInsideOneFlashRegion) {
  // Two regions with a gap between them. Every byte starts at 0x00, so any 0xFF found later comes
  // from an erase.
  config.flash = {{0x1000, 0x1FFF}, {0x8000, 0xFFFF}};
  fillFlash(0x00);
  const auto h = open();
  struct Case {
    const char* name;
    Bytes command;
    std::uint8_t status;
  } cases[] = {
      {"program inside", {0x81, 0xFF, 0x1F, 0xFF, 0x1F, 0x00}, 0x02},
      {"program across the region's end", {0x81, 0xFF, 0x1F, 0x00, 0x20, 0x00, 0x00}, 0x10},
      {"program outside", {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}, 0x10},
      {"erase inside", {0x82, 0x00, 0x11, 0x00, 0x10}, 0x02},
      {"erase reaching below the region", {0x82, 0xFF, 0x80, 0x00, 0x7F}, 0x10},
      {"erase reversed", {0x82, 0x00, 0x10, 0x00, 0x11}, 0x10},
  };
  // Erase headers give the higher address first: 00 11 00 10 erases 0x1000..0x1100, and the same
  // two addresses the other way round fail. A command that reaches out of a region fails as a
  // whole, even by one byte as 0x1FFF..0x2000 does.
  for (const auto& c : cases) {
    ASSERT_TRUE(write(h, c.command)) << c.name;
    EXPECT_EQ(status(h), c.status) << c.name;
  }
  auto flash = this->flash();
  // Only the 0x101 bytes of the inside erase became 0xFF. The failed erase below 0x8000 left
  // 0x7FFF at 0x00.
  EXPECT_EQ(std::count(flash.begin() + 0x1000, flash.begin() + 0x1101, 0xFF), 0x101);
  EXPECT_EQ(flash[0x0FFF], 0x00);
  EXPECT_EQ(flash[0x7FFF], 0x00);
  // Command 0x83 erases both regions, 0x1000 + 0x8000 bytes, and leaves the gap alone, 0x2000
  // included.
  ASSERT_TRUE(write(h, {0x83, 0, 0, 0, 0}));
  flash = this->flash();
  EXPECT_EQ(std::count(flash.begin(), flash.end(), 0xFF), 0x1000 + 0x8000);
  EXPECT_EQ(flash[0x2000], 0x00);
}

TEST_F(SimProgDevice, StatusIsIdleThenBusyForTheConfiguredPollsThenTheResult) {
  config.statusIdle = 0x00;
  config.statusBusy = 0x04;
  config.statusPass = 0x08;
  config.busyPolls = 2;
  const auto h = open();
  EXPECT_EQ(status(h), 0x00);
  ASSERT_TRUE(write(h, {0x83, 0, 0, 0, 0}));
  // Before any command the status is idle. After a command it is busy for exactly busyPolls polls,
  // then the pass value on every later poll.
  EXPECT_EQ((Bytes{status(h), status(h), status(h), status(h)}), (Bytes{0x04, 0x04, 0x08, 0x08}));
}

TEST_F(SimProgDevice, InjectionsPickTheirEventsByCommandSkipAndCount) {
  sim::Injection i{.command = 0x81, .skip = 2, .count = 2};
  Bytes hits;
  // Only 0x81 events count. The first two are skipped, the third and fourth hit, and the fifth
  // comes after count is used up.
  for (std::uint8_t code : {0x81, 0x8F, 0x81, 0x81, 0x8F, 0x81, 0x81}) hits.push_back(i.hits(code));
  EXPECT_EQ(hits, (Bytes{0, 0, 0, 1, 0, 1, 0}));
  // A default Injection hits every event, whatever the command.
  sim::Injection every;
  EXPECT_TRUE(every.hits(0x8F));
  EXPECT_TRUE(every.hits(0x81));
}

TEST(ProgDeviceConfig, KeysSetTheBehaviour) {
  std::ostringstream errors;
  // Bytes and addresses are hex with or without 0x, while busy_polls and short_read are decimal.
  // Repeated flash keys add regions, and the '#' line gives no error.
  const auto c = sim::parseProgDeviceConfig(sim::parseKeyValueText(R"(
    # two regions
    flash = 1000-1FFF
    flash = 0x8000-FFFF
    status_idle = 20
    status_busy = 04
    status_pass = 08
    status_fail = 0x20
    busy_polls = 10
    fail_exchange = 8F times 6
    fail_status = * after 3
    never_finish = 82 after 1 times 2
    corrupt_byte = 9001
    short_read = 63
    presence = absent
  )"),
                                            errors);
  EXPECT_EQ(errors.str(), "");
  ASSERT_EQ(c.flash.size(), 2u);
  EXPECT_EQ(c.flash[0].first, 0x1000);
  EXPECT_EQ(c.flash[1].last, 0xFFFF);
  EXPECT_EQ(c.statusIdle, 0x20);
  EXPECT_EQ(c.statusBusy, 0x04);
  EXPECT_EQ(c.statusPass, 0x08);
  EXPECT_EQ(c.statusFail, 0x20);
  EXPECT_EQ(c.busyPolls, 10u);
  ASSERT_EQ(c.failExchange.size(), 1u);
  EXPECT_EQ(c.failExchange[0].command, 0x8F);
  EXPECT_EQ(c.failExchange[0].count, 6u);
  ASSERT_EQ(c.failStatus.size(), 1u);
  // '*' leaves the command empty, which matches any command, and a value with no 'times' gets
  // kForever.
  EXPECT_FALSE(c.failStatus[0].command);
  EXPECT_EQ(c.failStatus[0].skip, 3u);
  EXPECT_EQ(c.failStatus[0].count, sim::Injection::kForever);
  ASSERT_EQ(c.neverFinish.size(), 1u);
  EXPECT_EQ(c.neverFinish[0].skip, 1u);
  EXPECT_EQ(c.neverFinish[0].count, 2u);
  EXPECT_EQ(c.corruptByte, 0x9001);
  EXPECT_EQ(c.shortRead, 63u);
  EXPECT_EQ(c.presence, sim::Presence::Absent);
}

TEST(ProgDeviceConfig, UnknownKeysAndBadValuesAreReportedAndIgnored) {
  std::ostringstream errors;
  const auto c = sim::parseProgDeviceConfig(
      sim::parseKeyValueText("status_pass = 100\npresence = maybe\nflash = 9000-8000\nfail_status = 81 twice 2\ncolour "
                             "= red\nbusy_polls = 2\n"),
      errors);
  // Each bad line is reported with the variable's name and its line number, and parsing goes on.
  // Hex 100 does not fit a status byte, and 9000-8000 is reversed.
  EXPECT_EQ(errors.str(),
            "KELVOLINK_SIM_CONFIG line 1: bad value \"100\" for status_pass\n"
            "KELVOLINK_SIM_CONFIG line 2: bad value \"maybe\" for presence\n"
            "KELVOLINK_SIM_CONFIG line 3: bad value \"9000-8000\" for flash\n"
            "KELVOLINK_SIM_CONFIG line 4: bad value \"81 twice 2\" for fail_status\n"
            "KELVOLINK_SIM_CONFIG line 5: unknown key \"colour\"\n");
  // Rejected lines leave the defaults in place: one region ending at 0xFFFF and FromEnvironment
  // presence. The valid busy_polls line after them still applies.
  const sim::ProgDeviceConfig defaults;
  EXPECT_EQ(c.statusPass, defaults.statusPass);
  ASSERT_EQ(c.flash.size(), 1u);
  EXPECT_EQ(c.flash[0].last, 0xFFFF);
  EXPECT_TRUE(c.failStatus.empty());
  EXPECT_EQ(c.presence, sim::Presence::FromEnvironment);
  EXPECT_EQ(c.busyPolls, 2u);
}

// Sets environment variables for one test and restores them after it.
class Environment {
 public:
  void set(const char* name, const std::string& value) {
    remember(name);
    ::setenv(name, value.c_str(), 1);
  }
  void unset(const char* name) {
    remember(name);
    ::unsetenv(name);
  }
  // Replays the recorded entries in the order they were recorded. Each entry sets its variable to
  // the saved value, or unsets it when none was saved.
  ~Environment() {
    for (const auto& [name, value] : saved_)
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }

 private:
  // Records the value held just before this change, or nullopt when the variable was unset. Each
  // call adds an entry, even for a name already recorded.
  void remember(const char* name) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SimProgDevice, FromTheEnvironmentItIsPresentForKelvolinkDeviceSimOrTheAdapterInUpdateMode) {
  Environment env;
  // Keeps the update-mode marker inside the test's own directory.
  env.set("QUILLET_SIM_DIR", dir.string());
  env.unset("KELVOLINK_DEVICE");
  config.presence = sim::Presence::FromEnvironment;
  // Closes whatever it opened, so every attempt starts with no handle open.
  const auto tryOpen = [&] {
    const auto h = open();
    return h != platform::kNoProgHandle && device().close(h);
  };
  // With KELVOLINK_DEVICE unset and no update mode, the device is absent. Update mode or
  // KELVOLINK_DEVICE=sim makes it present, and usb keeps it absent.
  EXPECT_FALSE(tryOpen());
  sim::setAdapterUpdateMode(true);
  EXPECT_TRUE(tryOpen());
  sim::setAdapterUpdateMode(false);
  env.set("KELVOLINK_DEVICE", "sim");
  EXPECT_TRUE(tryOpen());
  env.set("KELVOLINK_DEVICE", "usb");
  EXPECT_FALSE(tryOpen());
}

TEST_F(SimProgDevice, TheEnvironmentNamesConfigLogAndFlash) {
  Environment env;
  env.set("QUILLET_SIM_DIR", dir.string());
  env.unset("KELVOLINK_SIM_FLASH");
  env.unset("KELVOLINK_SIM_LOG");
  const std::string configFile = (dir / "device.conf").string();
  std::ofstream(configFile) << "busy_polls = 3\n";
  env.set("KELVOLINK_SIM_CONFIG", configFile);
  // KELVOLINK_SIM_CONFIG names the file that is parsed. With the other two variables unset, there
  // is no log and the flash is flash.bin in the state directory.
  auto c = sim::progDeviceConfigFromEnvironment();
  EXPECT_EQ(c.busyPolls, 3u);
  EXPECT_EQ(c.logPath, "");
  EXPECT_EQ(c.flashPath, (dir / "flash.bin").string());
  // Once set, these variables replace both paths exactly as given.
  env.set("KELVOLINK_SIM_FLASH", "/x/flash");
  env.set("KELVOLINK_SIM_LOG", "/x/log");
  c = sim::progDeviceConfigFromEnvironment();
  EXPECT_EQ(c.flashPath, "/x/flash");
  EXPECT_EQ(c.logPath, "/x/log");
}

TEST_F(SimProgDevice, TheFlashFileIsMadeAtTheFirstOpenErasedAndKeepsWhatWasProgrammed) {
  config.flashPath = (dir / "flash.bin").string();
  {
    sim::SimProgDevice first(config);
    // Constructing the device makes no file. The first open creates it, 0x10000 bytes long and all
    // 0xFF.
    EXPECT_FALSE(fs::exists(config.flashPath));
    const auto h = first.open(platform::kProgInterfaceClass, 0);
    EXPECT_EQ(fs::file_size(config.flashPath), 0x10000u);
    const auto erased = first.flashContents();
    EXPECT_EQ(std::count(erased.begin(), erased.end(), 0xFF), 0x10000);
    // Programs the last two addresses, 0xFFFE..0xFFFF. A second device built from the same config
    // reads them back from the file, with 0xFFFD still 0xFF.
    const Bytes program{0x81, 0xFE, 0xFF, 0xFF, 0xFF, 0x12, 0x34};
    std::size_t returned = 0;
    ASSERT_TRUE(first.ioControl(h, IOCTL_LINK_WRITE, program, {}, returned));
  }
  sim::SimProgDevice later(config);
  const auto kept = later.flashContents();
  EXPECT_EQ(kept[0xFFFE], 0x12);
  EXPECT_EQ(kept[0xFFFF], 0x34);
  EXPECT_EQ(kept[0xFFFD], 0xFF);
}

TEST_F(SimProgDevice, AShortFlashFileIsFilledUpErased) {
  config.flashPath = (dir / "flash.bin").string();
  std::ofstream(config.flashPath, std::ios::binary) << std::string(16, '\0');
  // The file's 16 zero bytes are kept, everything after them reads 0xFF, and the file grows to
  // 0x10000 bytes.
  EXPECT_EQ(flash()[15], 0x00);
  EXPECT_EQ(flash()[16], 0xFF);
  EXPECT_EQ(fs::file_size(config.flashPath), 0x10000u);
}

TEST_F(SimProgDevice, AFlashFileCutShortUnderAnOpenDeviceReadsErasedAndIsFilledUpAgain) {
  config.flashPath = (dir / "flash.bin").string();
  const auto h = open();
  ASSERT_TRUE(write(h, {0x81, 0x00, 0x80, 0x01, 0x80, 0x12, 0x34}));
  EXPECT_EQ(read(h, {0x84, 0x00, 0x80, 0x01, 0x80}, 2), (Bytes{0x12, 0x34}));

  // Another process empties the file while the device has it.
  std::ofstream(config.flashPath, std::ios::binary | std::ios::trunc).close();
  ASSERT_EQ(fs::file_size(config.flashPath), 0u);
  // Once the file is emptied, reads see 0xFF instead of the programmed 12 34, and afterwards the
  // file is 0x10000 bytes again.
  EXPECT_EQ(read(h, {0x84, 0xFE, 0xFF, 0xFF, 0xFF}, 2), (Bytes{0xFF, 0xFF}));
  EXPECT_EQ(read(h, {0x84, 0x00, 0x80, 0x01, 0x80}, 2), (Bytes{0xFF, 0xFF}));
  EXPECT_EQ(fs::file_size(config.flashPath), 0x10000u);

  // Cut to a few bytes: a program past the end leaves no zero-filled gap.
  fs::resize_file(config.flashPath, 4);
  // The program at 0x9000 lands past the end of the 4-byte file. Every byte from offset 4 except
  // 0x9000 must read 0xFF, so the count is 0x10000 - 4 - 1.
  ASSERT_TRUE(write(h, {0x81, 0x00, 0x90, 0x00, 0x90, 0x55}));
  EXPECT_EQ(status(h), 0x02);
  const auto stored = kelvolink_test::fileBytes(config.flashPath);
  ASSERT_EQ(stored.size(), 0x10000u);
  EXPECT_EQ(stored[0x9000], 0x55);
  EXPECT_EQ(std::count(stored.begin() + 4, stored.end(), 0xFF), 0x10000 - 4 - 1);
}

// A file the device must not take: it is left exactly as it was and the
// device keeps its memory in the process.
TEST_F(SimProgDevice, AFlashFileThatIsASymlinkNotRegularOrAnotherUsersIsRefusedAndLeftAlone) {
  const fs::path victim = dir / "victim.txt";
  std::ofstream(victim) << "precious";
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path foreign = dir / "foreign.bin";
  std::ofstream(foreign) << "theirs";
  // Only root can give a file to another user; others test the rest.
  const bool foreignMade = kelvolink_test::makeForeign(foreign);

  struct Case {
    const char* name;
    fs::path path;
  } cases[] = {
      {"symlink to a file", dir / "link.bin"},
      {"directory", dir},
      {"fifo", fifo},
      {"another user's file", foreign},
  };
  fs::create_symlink(victim, dir / "link.bin");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The foreign-owner case runs only when makeForeign managed to change the owner.
    if (c.path == foreign && !foreignMade) continue;
    config.flashPath = c.path.string();
    sim::SimProgDevice refused(config);
    const auto h = refused.open(platform::kProgInterfaceClass, 0);
    // Open and program still succeed. The file is not used; the device keeps its flash in memory,
    // where byte 0 reads back as the programmed 0x00.
    ASSERT_NE(h, platform::kNoProgHandle);
    std::size_t returned = 0;
    ASSERT_TRUE(refused.ioControl(h, IOCTL_LINK_WRITE, Bytes{0x81, 0, 0, 0, 0, 0x00}, {}, returned));
    EXPECT_EQ(refused.flashContents()[0], 0x00);  // in memory
  }
  EXPECT_EQ(kelvolink_test::fileText(victim), "precious");
  EXPECT_EQ(kelvolink_test::fileText(foreign), "theirs");
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// ---- the state directory the simulators share ----

class StateDir : public SimProgDevice {
 protected:
  // The Environment member records this change and each useStateDir call, and replays them when
  // the fixture is destroyed.
  StateDir() { env.unset("KELVOLINK_DEVICE"); }
  void useStateDir(const fs::path& path) { env.set("QUILLET_SIM_DIR", path.string()); }
  Environment env;
};

TEST_F(StateDir, AMissingOneIsMadeForTheUserAlone) {
  const fs::path state = dir / "made" / "state";
  useStateDir(state);
  // No only looks: a missing directory yields nullopt and is not created. Yes creates it, along
  // with its missing parent, with owner-only permissions.
  EXPECT_EQ(sim::simStateDir(sim::MakeStateDir::No), std::nullopt);
  EXPECT_FALSE(fs::exists(state));
  EXPECT_EQ(sim::simStateDir(sim::MakeStateDir::Yes), state.string());
  EXPECT_EQ(fs::status(state).permissions(), fs::perms::owner_all);
  sim::setAdapterUpdateMode(true);
  // Update mode is marked by a regular file named update-mode in that directory, and turning the
  // mode off removes the file.
  EXPECT_TRUE(fs::is_regular_file(state / "update-mode"));
  EXPECT_TRUE(sim::adapterInUpdateMode());
  sim::setAdapterUpdateMode(false);
  EXPECT_FALSE(fs::exists(state / "update-mode"));
  EXPECT_FALSE(sim::adapterInUpdateMode());
}

TEST_F(StateDir, ASymlinkedOrAnotherUsersDirectoryIsRefusedAndTheModeStaysInTheProcess) {
  const fs::path real = dir / "real";
  fs::create_directory(real);
  fs::create_symlink(real, dir / "link");
  const fs::path foreign = dir / "foreign";
  fs::create_directory(foreign);
  // Only root can give a directory to another user; others test the symlink.
  const bool foreignMade = kelvolink_test::makeForeign(foreign);
  for (const fs::path& state : {dir / "link", foreign}) {
    SCOPED_TRACE(state.string());
    if (state == foreign && !foreignMade) continue;
    useStateDir(state);
    // Neither a symlink to a directory nor another user's directory is taken as the state
    // directory. Update mode then holds only within this process, and nothing is written in either
    // place.
    EXPECT_EQ(sim::simStateDir(sim::MakeStateDir::Yes), std::nullopt);
    sim::setAdapterUpdateMode(true);
    EXPECT_TRUE(sim::adapterInUpdateMode());  // this process only
    EXPECT_TRUE(fs::is_empty(real));
    EXPECT_TRUE(fs::is_empty(foreign));
    sim::setAdapterUpdateMode(false);
    EXPECT_FALSE(sim::adapterInUpdateMode());
  }
  // The default flash file is not made there either: the device keeps its
  // memory in the process.
  useStateDir(dir / "link");
  env.unset("KELVOLINK_SIM_FLASH");
  // Rebuilds the config so the default flash path falls in the refused directory. Present skips
  // the environment check.
  config = sim::progDeviceConfigFromEnvironment();
  config.presence = sim::Presence::Present;
  const auto h = open();
  ASSERT_NE(h, platform::kNoProgHandle);
  EXPECT_TRUE(write(h, {0x83, 0, 0, 0, 0}));
  // The bulk erase runs on memory alone, and real stays empty.
  EXPECT_TRUE(fs::is_empty(real));
}

TEST_F(StateDir, AnUpdateModeMarkerThatIsNotARegularFileOfTheUserDoesNotCount) {
  useStateDir(dir);
  const fs::path elsewhere = dir / "elsewhere";
  std::ofstream(elsewhere) << "x";
  // Plants a symlink named update-mode that points at an ordinary file.
  fs::create_symlink(elsewhere, dir / "update-mode");
  EXPECT_FALSE(sim::adapterInUpdateMode());
  config.presence = sim::Presence::FromEnvironment;
  // The link does not count as the marker, and KELVOLINK_DEVICE is unset, so FromEnvironment
  // leaves the device absent.
  EXPECT_EQ(open(), platform::kNoProgHandle);
  // Setting the mode does not write through the planted link.
  sim::setAdapterUpdateMode(true);
  EXPECT_EQ(kelvolink_test::fileText(elsewhere), "x");
  EXPECT_TRUE(sim::adapterInUpdateMode());
  sim::setAdapterUpdateMode(false);
  // Turning the mode off removes the planted link itself.
  EXPECT_FALSE(fs::exists(dir / "update-mode"));
  EXPECT_FALSE(sim::adapterInUpdateMode());
}

}  // namespace
