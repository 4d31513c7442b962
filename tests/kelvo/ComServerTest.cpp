// Kelvo's registration and server switches on the registry stand-in.
#include <gtest/gtest.h>

#include "kelvo/core/ComServer.h"

namespace {

using kelvo::Registration;
using platform::RegistryRoot;

// A switch is a dash or slash followed by RegServer or UnregServer in any case, with nothing after
// it, not even a space. The table shows that each dash or slash starts a candidate, even inside a
// word, and the one reaching the end of the line decides the result.
TEST(ComServer, ASwitchCountsOnlyWhenTheWholeRestOfTheLineIsIt) {
  struct Case {
    const char* line;
    Registration registration;
  } cases[] = {
      {"-RegServer", Registration::Register},
      {"/regserver", Registration::Register},
      {"/REGSERVER", Registration::Register},
      {"-UnregServer", Registration::Unregister},
      {"/unREGserver", Registration::Unregister},
      {"-RegServer extra", Registration::None},
      {"RegServer", Registration::None},
      {"-RegServer ", Registration::None},
      {"/UnregServer /RegServer", Registration::Register},
      {"-x -UnregServer", Registration::Unregister},
      {"file-RegServer", Registration::Register},  // any "-" starts a candidate
      {"", Registration::None},
      {"-", Registration::None},
  };
  // The quoted line names the case that failed.
  for (const auto& c : cases) EXPECT_EQ(kelvo::RegistrationSwitch(c.line), c.registration) << '"' << c.line << '"';
}

// "a -b /c": searching from 0, the dash at 2 gives 3; from 3, the slash at 5 gives 6; from 6 there
// is none, so npos.
TEST(ComServer, FindSwitchStartGivesThePositionAfterTheNextDashOrSlash) {
  EXPECT_EQ(kelvo::FindSwitchStart("a -b /c", 0), 3u);
  EXPECT_EQ(kelvo::FindSwitchStart("a -b /c", 3), 6u);
  EXPECT_EQ(kelvo::FindSwitchStart("a -b /c", 6), std::string_view::npos);
}

TEST(ComServer, RegisteringWritesTheIdentityAndUnregisteringKeepsAppId) {
  platform::MemoryRegistry registry;
  // An unrelated AppID key that is already there, used to show that unregistering removes only
  // Kelvo's own keys.
  registry.createKey(RegistryRoot::ClassesRoot, "AppID\\{00000000-0000-0000-0000-000000000001}");  // someone else's
  kelvo::ComModule com(&registry);
  // After a registration switch, InitComServer returns false, meaning the program ends, and the
  // module stays uninitialised.
  EXPECT_FALSE(kelvo::InitComServer(com, "-RegServer"));
  EXPECT_FALSE(com.initialised());
  const auto id = registry.openKey(RegistryRoot::ClassesRoot, "AppID\\{A86AD3FC-2157-404A-BBCC-23EC9BE8BC8A}",
                                   platform::Registry::Access::Read);
  ASSERT_TRUE(id);
  EXPECT_EQ(id->queryValue(""), platform::RegistryValue::text("Kelvo"));
  const auto exe = registry.openKey(RegistryRoot::ClassesRoot, "AppID\\Kelvo.EXE", platform::Registry::Access::Read);
  ASSERT_TRUE(exe);
  EXPECT_EQ(exe->queryValue("AppID"), platform::RegistryValue::text("{A86AD3FC-2157-404A-BBCC-23EC9BE8BC8A}"));

  EXPECT_FALSE(kelvo::InitComServer(com, "/unregserver"));
  const auto read = platform::Registry::Access::Read;
  EXPECT_FALSE(registry.openKey(RegistryRoot::ClassesRoot, "AppID\\{A86AD3FC-2157-404A-BBCC-23EC9BE8BC8A}", read));
  EXPECT_FALSE(registry.openKey(RegistryRoot::ClassesRoot, "AppID\\Kelvo.EXE", read));
  // The shared AppID parent key survives unregistering.
  EXPECT_TRUE(registry.openKey(RegistryRoot::ClassesRoot, "AppID", read));
  EXPECT_TRUE(registry.openKey(RegistryRoot::ClassesRoot, "AppID\\{00000000-0000-0000-0000-000000000001}", read));
}

TEST(ComServer, WithoutASwitchTheProgramGoesOnAndWithoutARegistryItEnds) {
  platform::MemoryRegistry registry;
  kelvo::ComModule com(&registry);
  // Trailing text means no switch, so the program goes on with an initialised module and the
  // registry stays empty.
  EXPECT_TRUE(kelvo::InitComServer(com, "-RegServer extra"));
  EXPECT_TRUE(com.initialised());
  EXPECT_TRUE(registry.tree().keys().empty());

  // With no registry, even an empty command line ends the program.
  kelvo::ComModule none(nullptr);
  EXPECT_FALSE(kelvo::InitComServer(none, ""));
  EXPECT_FALSE(none.initialised());
}

// Only a whole argument counts, in any position and in any case; a longer word or a bare dash does
// not.
TEST(ComServer, ServerSwitchesAreWholeArguments) {
  struct Case {
    std::vector<std::string> arguments;
    bool server;
  } cases[] = {
      {{"-Embedding"}, true}, {{"/automation"}, true},  {{"x", "/EMBEDDING"}, true},
      {{"Embedding"}, false}, {{"-Embeddings"}, false}, {{}, false},
      {{"-"}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(kelvo::StartedAsServer(c.arguments), c.server) << testing::PrintToString(c.arguments);
}

}  // namespace
