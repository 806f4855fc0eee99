// Programs started without waiting: each argument arrives whole (no shell
// reads it), a bare name is found on the PATH, and nothing is left for the
// editor to wait for.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/services.h"

namespace {

std::string ReadWhenThere(const std::string& path) {
  for (int i = 0; i < 250; ++i) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // The script writes its file whole and renames it into place.
    if (in) return text.str();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return "(never written)";
}

// No child of this process is left, not even one that ended unwaited.
bool NoChildLeft() {
  errno = 0;
  return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

TEST(LinuxSpawn, ArgumentsArriveWholeAndNoChildIsLeft) {
  std::string dir = std::filesystem::temp_directory_path() / ("yoz-spawn-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/bin dir");
  std::string tool = dir + "/bin dir/record";
  {
    std::ofstream script(tool);
    script << "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '[%s]' \"$a\"; done >\"" << dir
           << "/out.tmp\"\nmv \"" << dir << "/out.tmp\" \"" << dir << "/out\"\n";
  }
  ASSERT_EQ(chmod(tool.c_str(), 0755), 0);

  // By its path, with arguments a shell would have split or run.
  const char* arguments[] = {tool.c_str(), "a b", "$(touch pwned)", "it's \"x\"", "", nullptr};
  SpawnProgram(tool.c_str(), arguments);
  EXPECT_EQ(ReadWhenThere(dir + "/out"), "[" + tool + "][a b][$(touch pwned)][it's \"x\"][]");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_TRUE(NoChildLeft());

  // A bare name is looked for on the PATH.
  std::filesystem::remove(dir + "/out");
  std::string path = getenv("PATH");
  setenv("PATH", (dir + "/bin dir:" + path).c_str(), 1);
  const char* byName[] = {"record", "x", nullptr};
  SpawnProgram("record", byName);
  setenv("PATH", path.c_str(), 1);
  // (A script's $0 is the file the system found.)
  EXPECT_EQ(ReadWhenThere(dir + "/out"), "[" + tool + "][x]");

  // A program that cannot be started starts nothing and leaves nothing.
  const char* missing[] = {"/no/such/program", nullptr};
  SpawnProgram("/no/such/program", missing);
  EXPECT_TRUE(NoChildLeft());
  std::filesystem::remove_all(dir);
}

}  // namespace
