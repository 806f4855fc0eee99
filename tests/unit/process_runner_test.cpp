// The headless runner: real child processes, both pipes read together.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "harness.h"
#include "platform/services.h"

namespace {

// A shell script in a fresh folder; returns its path.
std::string Script(const std::string& body) {
  std::string path = FreshFolder() + "child";
  WriteFile(path, "#!/bin/sh\n" + body + "\n");
  EXPECT_EQ(chmod(path.c_str(), 0755), 0);
  return path;
}

// The argument list of the children that take none of their own.
const char* const Plain[] = {"x", nullptr};

TEST(ProcessRunner, CapturesBothStreamsWithoutZeroBytesCutToCapacity) {
  std::string child = Script("printf 'a\\000b' ; printf 'err' >&2; printf '%s|' \"$@\"");
  char out[16], err[3];
  // Each argument reaches the child whole: nothing is split or unquoted.
  const char* const arguments[] = {"child", "two words", "a\\\"b", nullptr};
  ASSERT_EQ(RunAndCapture(child.c_str(), arguments, out, sizeof out, err, sizeof err), 0);
  EXPECT_STREQ(out, "abtwo words|a\\\"");  // 15 bytes: the rest is dropped
  EXPECT_STREQ(err, "er");

  std::string silent = Script("exit 3");
  ASSERT_EQ(RunAndCapture(silent.c_str(), Plain, out, sizeof out, err, sizeof err), 0);
  EXPECT_STREQ(out, "");
  EXPECT_STREQ(err, "");
}

TEST(ProcessRunner, CapacityTwoStillDrainsEverything) {
  // The child checks that all it wrote went through: a writer to a pipe
  // nobody drains would block for ever instead.
  std::string child = Script("head -c 200000 /dev/zero | tr '\\0' x && echo done >&2");
  char out[2], err[8];
  ASSERT_EQ(RunAndCapture(child.c_str(), Plain, out, sizeof out, err, sizeof err), 0);
  EXPECT_STREQ(out, "x");
  EXPECT_STREQ(err, "done\n");
}

TEST(ProcessRunner, WhatCannotBeStartedGivesMinusSeven) {
  std::string text = FreshFolder() + "plain";
  WriteFile(text, "not executable");
  char out[4] = "?", err[4] = "?";
  for (const char* path : {"", text.c_str(), "/no/such/program"})
    EXPECT_EQ(RunAndCapture(path, Plain, out, sizeof out, err, sizeof err), -7) << path;
}

TEST(ProcessRunner, HandsBackTheExitCode) {
  struct Case {
    const char* Body;
    int Code;
  };
  const Case cases[] = {{"exit 0", 0}, {"printf x; exit 2", 2}, {"exit 255", 255}, {"kill -9 $$", 128 + 9}};
  for (const Case& c : cases) {
    std::string child = Script(c.Body);
    char out[8], err[8];
    ToolExit exit;
    ASSERT_EQ(RunAndCapture(child.c_str(), Plain, out, sizeof out, err, sizeof err, &exit), 0) << c.Body;
    EXPECT_TRUE(exit.Known) << c.Body;
    EXPECT_EQ(exit.Code, c.Code) << c.Body;
    EXPECT_FALSE(exit.Stopped) << c.Body;
  }
}

TEST(ProcessRunner, TheStandardInputIsTheNullDevice) {
  // A tool that reads its input sees the end of it at once.
  std::string child = Script("cat; read line; echo \"end:$?\"");
  char out[16], err[8];
  ToolExit exit;
  ASSERT_EQ(RunAndCapture(child.c_str(), Plain, out, sizeof out, err, sizeof err, &exit), 0);
  EXPECT_STREQ(out, "end:1\n");
  EXPECT_EQ(exit.Code, 0);
}

// Whether the process `pid` has ended (a zombie nobody reaped counts).
bool Gone(int pid) {
  if (kill(pid, 0) != 0) return errno == ESRCH;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t close = text.rfind(')');
  return close == std::string::npos || text.substr(close + 2, 1) == "Z";
}

int Turns = 0;
bool StopOnThirdTurn() { return ++Turns < 3; }

TEST(ProcessRunner, AStoppedToolEndsWithEverythingItStarted) {
  // The tool starts a grandchild that holds the pipes too, then both sleep.
  std::string folder = FreshFolder();
  std::string child = Script("sleep 1000 & echo $! >'" + folder + "grandchild'; echo $$ >'" + folder +
                             "child'; printf partial; sleep 1000");
  char out[16], err[8];
  ToolExit exit;
  Turns = 0;
  ASSERT_EQ(RunAndCapture(child.c_str(), Plain, out, sizeof out, err, sizeof err, &exit, StopOnThirdTurn), 0);
  EXPECT_TRUE(exit.Stopped);
  EXPECT_FALSE(exit.Known);
  EXPECT_EQ(Turns, 3);
  EXPECT_STREQ(out, "partial");  // what came before the stop is kept
  for (const char* name : {"child", "grandchild"}) {
    int pid = std::stoi(ReadFile(folder + name));
    for (int i = 0; i < 100 && !Gone(pid); i++) usleep(10000);  // the system reaps the orphan
    EXPECT_TRUE(Gone(pid)) << name;
  }
}

bool CountTurns() {
  ++Turns;
  return true;
}

TEST(ProcessRunner, AToolThatClosesItsPipesAndRunsOnIsWaitedForWithTheTurnsGoingOn) {
  // Its exit code, which comes after the pipes have ended, judges the build.
  std::string folder = FreshFolder();
  std::string child = Script("printf done; exec >&- 2>&-; sleep 1.5; exit 1");
  char out[16], err[8];
  ToolExit exit;
  Turns = 0;
  ASSERT_EQ(RunAndCapture(child.c_str(), Plain, out, sizeof out, err, sizeof err, &exit, CountTurns), 0);
  EXPECT_STREQ(out, "done");
  EXPECT_TRUE(exit.Known);
  EXPECT_EQ(exit.Code, 1);
  EXPECT_GT(Turns, 0);  // the wait turns went on after the pipes had ended

  // A stop while it runs on ends it.
  std::string sleeper = Script("echo $$ >'" + folder + "child'; exec >&- 2>&-; sleep 1000");
  Turns = 0;
  ASSERT_EQ(RunAndCapture(sleeper.c_str(), Plain, out, sizeof out, err, sizeof err, &exit, StopOnThirdTurn), 0);
  EXPECT_TRUE(exit.Stopped);
  EXPECT_FALSE(exit.Known);
  int pid = std::stoi(ReadFile(folder + "child"));
  for (int i = 0; i < 100 && !Gone(pid); i++) usleep(10000);
  EXPECT_TRUE(Gone(pid));
}

}  // namespace
