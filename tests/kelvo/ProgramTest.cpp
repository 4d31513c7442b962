// The kelvo program itself, run as a user runs it: its registration
// switches write and remove the application identity in the registry file
// under the user's config directory and end the program without a window.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/kelvo/TempFiles.h"

extern char** environ;

namespace {

// Runs the program with one argument and the config directory given; its
// exit code, or -1 when it did not end within ten seconds (it is then
// killed: a program that shows a window waits for the user).
int runKelvo(const std::string& argument, const std::string& configHome) {
  std::vector<std::string> env = {"XDG_CONFIG_HOME=" + configHome, "QT_QPA_PLATFORM=offscreen"};
  for (char** e = environ; *e; ++e)
    if (!std::string_view(*e).starts_with("XDG_CONFIG_HOME=") && !std::string_view(*e).starts_with("QT_QPA_"))
      env.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = KELVO_PROGRAM_PATH, arg = argument;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t child = 0;
  if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -2;
  int status = 0;
  for (int waited = 0; waited < 1000; ++waited) {
    if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return -1;
}

TEST(KelvoProgram, RegistrationSwitchesKeepTheIdentityInTheRegistryFileAndEnd) {
  kelvo_test::TempFiles files;
  const std::string config = files.path("config");
  const std::string registry = config + "/quillet/registry.txt";

  EXPECT_EQ(runKelvo("/REGSERVER", config), 0);
  const std::string registered =
      "[HKEY_CLASSES_ROOT\\AppID]\n\n"
      "[HKEY_CLASSES_ROOT\\AppID\\{A86AD3FC-2157-404A-BBCC-23EC9BE8BC8A}]\n"
      "@=\"Kelvo\"\n\n"
      "[HKEY_CLASSES_ROOT\\AppID\\Kelvo.EXE]\n"
      "\"AppID\"=\"{A86AD3FC-2157-404A-BBCC-23EC9BE8BC8A}\"\n";
  EXPECT_EQ(kelvo_test::readAll(registry), registered);

  EXPECT_EQ(runKelvo("-unregserver", config), 0);
  EXPECT_EQ(kelvo_test::readAll(registry), "[HKEY_CLASSES_ROOT\\AppID]\n");

  // The file is shared: what other programs keep there stays as it is.
  const std::string others =
      "; kept by hand\n"
      "[HKEY_USERS\\S-1-5-21\\Software\\Other]\n"
      "\"Setting\"=\"on\"\n";
  files.write("config/quillet/registry.txt", others);
  EXPECT_EQ(runKelvo("-RegServer", config), 0);
  EXPECT_EQ(kelvo_test::readAll(registry), others + "\n" + registered);
  EXPECT_EQ(runKelvo("/UnregServer", config), 0);
  EXPECT_EQ(kelvo_test::readAll(registry), others + "\n[HKEY_CLASSES_ROOT\\AppID]\n");
}

}  // namespace
