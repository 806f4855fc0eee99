// The process runner with real child processes: capture, draining, the
// tool's console, the PATH search and programs started without waiting.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "platform/services.h"

namespace {

// The child program, built beside this test program, copied into a fresh
// folder whose name holds a space and non-ASCII letters.
std::wstring ChildIn(const std::wstring& folder, const wchar_t* name = L"child.exe") {
  wchar_t self[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring built(self, n);
  built = built.substr(0, built.find_last_of(L'\\') + 1) + L"yoz_test_child.exe";
  std::wstring copy = folder + name;
  EXPECT_TRUE(CopyFileW(built.c_str(), copy.c_str(), FALSE));
  return copy;
}

struct Captured {
  int Code;
  std::string Out, Err;
};

// An argument list as RunAndCapture takes it: argument 0 first, ending in
// nullptr.
struct Arguments {
  std::vector<std::string> Strings;
  std::vector<const char*> List;
  explicit Arguments(std::vector<std::string> strings) : Strings(std::move(strings)) {
    for (const std::string& argument : Strings) List.push_back(argument.c_str());
    List.push_back(nullptr);
  }
  const char* const* data() const { return List.data(); }
};

// Runs the child with `commands` as its arguments.
Captured RunChild(const std::string& child, std::vector<std::string> commands, int outCapacity = 65536,
                  int errCapacity = 65536) {
  std::vector<char> out(outCapacity), err(errCapacity);
  commands.insert(commands.begin(), "child");
  Arguments arguments(std::move(commands));
  Captured result;
  result.Code = RunAndCapture(child.c_str(), arguments.data(), out.data(), outCapacity, err.data(), errCapacity);
  result.Out = out.data();
  result.Err = err.data();
  return result;
}

class ProcessRunner : public ::testing::Test {
 protected:
  std::wstring folder = FreshFolderW();
  std::string child = Utf8(ChildIn(folder));
};

TEST_F(ProcessRunner, CapturesBothStreamsAndGivesTheStandardHandlesBack) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE), err = GetStdHandle(STD_ERROR_HANDLE);
  Captured quiet = RunChild(child, {});
  EXPECT_EQ(quiet.Code, 0);
  EXPECT_EQ(quiet.Out, "");
  EXPECT_EQ(quiet.Err, "");
  Captured both = RunChild(child, {"out:a\\0b\\r\\n", "err:c\\0\\0d"});
  EXPECT_EQ(both.Code, 0);
  EXPECT_EQ(both.Out, "ab\r\n");  // zero bytes left out, nothing translated
  EXPECT_EQ(both.Err, "cd");
  EXPECT_EQ(GetStdHandle(STD_OUTPUT_HANDLE), out);
  EXPECT_EQ(GetStdHandle(STD_ERROR_HANDLE), err);
}

TEST_F(ProcessRunner, CutsAtCapacityAndStillDrainsBothPipesAtOnce) {
  Captured cut = RunChild(child, {"outfill:100", "err:done"}, 16);
  EXPECT_EQ(cut.Code, 0);
  EXPECT_EQ(cut.Out, std::string(15, 'o'));
  EXPECT_EQ(cut.Err, "done");
  // The error pipe floods first while nothing else is written: a runner
  // that read one pipe to its end before the other would hang here.
  Captured flood = RunChild(child, {"errfill:300000", "outfill:300000", "err:end"});
  EXPECT_EQ(flood.Code, 0);
  EXPECT_EQ(flood.Out, std::string(65535, 'o'));
  EXPECT_EQ(flood.Err, std::string(65535, 'e'));
  Captured two = RunChild(child, {"outfill:200000", "err:done"}, 2);
  EXPECT_EQ(two.Out, "o");
  EXPECT_EQ(two.Err, "done");  // written only after all the output went through
}

TEST_F(ProcessRunner, AChildThatOutlivesTheStartWaitIsCollectedInFull) {
  ULONGLONG start = GetTickCount64();
  Captured slow = RunChild(child, {"out:early", "sleep:700", "out:late", "err:x"});
  EXPECT_EQ(slow.Code, 0);
  EXPECT_EQ(slow.Out, "earlylate");
  EXPECT_EQ(slow.Err, "x");
  EXPECT_GE(GetTickCount64() - start, 700u);
}

TEST_F(ProcessRunner, NothingToStartGivesMinusSevenAndTheEditorKeepsNoConsole) {
  // The tool gets a console of its own without a window; the editor never
  // holds one (its window would cover the editor), and its standard handles
  // are its own again after every run.
  FreeConsole();
  HANDLE before[3] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                      GetStdHandle(STD_ERROR_HANDLE)};
  auto expectUntouched = [&] {
    EXPECT_EQ(GetConsoleWindow(), nullptr);
    EXPECT_EQ(GetStdHandle(STD_INPUT_HANDLE), before[0]);
    EXPECT_EQ(GetStdHandle(STD_OUTPUT_HANDLE), before[1]);
    EXPECT_EQ(GetStdHandle(STD_ERROR_HANDLE), before[2]);
  };
  std::vector<char> out(8), err(8);
  EXPECT_EQ(RunAndCapture("", Arguments({"x"}).data(), out.data(), 8, err.data(), 8), -7);
  expectUntouched();
  std::string missing = Utf8(folder) + "missing.exe";
  EXPECT_EQ(RunAndCapture(missing.c_str(), Arguments({"x"}).data(), out.data(), 8, err.data(), 8), -7);
  expectUntouched();
  EXPECT_EQ(RunAndCapture(child.c_str(), Arguments({"child", "out:ok"}).data(), out.data(), 8, err.data(), 8), 0);
  EXPECT_STREQ(out.data(), "ok");
  expectUntouched();
}

TEST_F(ProcessRunner, HandsBackTheExitCodeAndGivesTheNullDeviceAsInput) {
  std::vector<char> out(64), err(8);
  ToolExit exit;
  Arguments readThenExit({"child", "read", "exit:3"});
  ASSERT_EQ(RunAndCapture(child.c_str(), readThenExit.data(), out.data(), 64, err.data(), 8, &exit), 0);
  EXPECT_STREQ(out.data(), "read:0");  // the end of the input at once
  EXPECT_TRUE(exit.Known);
  EXPECT_EQ(exit.Code, 3);
  EXPECT_FALSE(exit.Stopped);
  ASSERT_EQ(RunAndCapture(child.c_str(), Arguments({"child", "out:x"}).data(), out.data(), 64, err.data(), 8, &exit), 0);
  EXPECT_TRUE(exit.Known);
  EXPECT_EQ(exit.Code, 0);
}

int TurnsTaken = 0;
bool CountTurn() {
  ++TurnsTaken;
  return true;
}

TEST_F(ProcessRunner, AToolThatClosesItsPipesAndRunsOnIsWaitedForUntilItEnds) {
  // Its exit code, which comes after the pipes have ended, is handed back;
  // the wait turns go on meanwhile.
  Arguments arguments({"child", "out:done", "close", "sleep:1500", "exit:1"});
  std::vector<char> out(64), err(8);
  ToolExit exit;
  TurnsTaken = 0;
  ASSERT_EQ(RunAndCapture(child.c_str(), arguments.data(), out.data(), 64, err.data(), 8, &exit, CountTurn), 0);
  EXPECT_STREQ(out.data(), "done");
  EXPECT_TRUE(exit.Known);
  EXPECT_EQ(exit.Code, 1);
  EXPECT_GT(TurnsTaken, 0);
}

// Whether the process `id` has ended (or waits up to 5 s for it to).
bool Ended(const std::string& id) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::stoul(id)));
  if (!process) return true;
  bool ended = WaitForSingleObject(process, 5000) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

// Stops the tool on the third turn after its grandchild has written its id
// (a Wine process takes half a second to start), or after 20 s.
std::wstring Started;
int Turns = 0, TurnsAfterStart = 0;
bool StopOnceStarted() {
  ++Turns;
  std::string id = ReadFileW(Started);
  if (!id.empty() && id != "<missing>") ++TurnsAfterStart;
  return TurnsAfterStart < 3 && Turns < 400;
}

TEST_F(ProcessRunner, AStoppedToolEndsWithEverythingItStarted) {
  // The tool starts a copy of itself that holds the pipes too; both sleep.
  std::string childId = Utf8(folder) + "child.id", grandchildId = Utf8(folder) + "grandchild.id";
  // The grandchild's own command line is quoted: the folder's name holds a space.
  Arguments line({"child", "pid:" + childId, "start:\"pid:" + grandchildId + "\" sleep:60000", "out:partial",
                  "sleep:60000"});
  std::vector<char> out(64), err(8);
  ToolExit exit;
  Started = Wide(grandchildId);
  Turns = TurnsAfterStart = 0;
  ASSERT_EQ(RunAndCapture(child.c_str(), line.data(), out.data(), 64, err.data(), 8, &exit, StopOnceStarted), 0);
  EXPECT_TRUE(exit.Stopped);
  EXPECT_EQ(TurnsAfterStart, 3);
  EXPECT_STREQ(out.data(), "partial");
  EXPECT_TRUE(Ended(ReadFileW(Wide(childId))));
  EXPECT_TRUE(Ended(ReadFileW(Wide(grandchildId))));
}

// Waits up to 10 s for a file that a started program writes.
std::string WaitForFile(const std::wstring& path) {
  for (int i = 0; i < 100 && !ExistsW(path); ++i) Sleep(100);
  Sleep(100);
  return ReadFileW(path);
}

TEST_F(ProcessRunner, SpawnProgramPassesArgumentsWhole) {
  std::wstring list = folder + L"args.txt";
  std::string command = "args:" + Utf8(list);
  const char* arguments[] = {child.c_str(), command.c_str(), "two words", "say \"hi\"", "end\\", "", nullptr};
  SpawnProgram(child.c_str(), arguments);
  EXPECT_EQ(WaitForFile(list), command + "\ntwo words\nsay \"hi\"\nend\\\n\n");
}

TEST_F(ProcessRunner, FindOnPathAndSpawnProgramSearchTheCurrentFolderThenPath) {
  std::wstring other = FreshFolderW(L"other");
  ChildIn(other, L"tool.exe");
  wchar_t oldFolder[MAX_PATH], oldPath[32768];
  GetCurrentDirectoryW(MAX_PATH, oldFolder);
  GetEnvironmentVariableW(L"PATH", oldPath, 32768);
  SetEnvironmentVariableW(L"PATH", (L"C:\\nowhere;" + other + L";" + oldPath).c_str());
  char found[ToolPathBytes];
  FindOnPath("tool.exe", found);
  EXPECT_EQ(found, Utf8(other) + "tool.exe");
  FindOnPath("no-such-tool.exe", found);
  EXPECT_STREQ(found, "");
  ChildIn(folder, L"tool.exe");
  SetCurrentDirectoryW(folder.c_str());
  FindOnPath("tool.exe", found);
  EXPECT_EQ(found, Utf8(folder) + "tool.exe");  // the current folder first

  std::wstring list = other + L"spawned.txt";
  std::string command = "args:" + Utf8(list);
  SetCurrentDirectoryW(oldFolder);
  const char* arguments[] = {"tool.exe", command.c_str(), nullptr};
  SpawnProgram("tool.exe", arguments);  // found on the PATH
  EXPECT_EQ(WaitForFile(list), command + "\n");
  SetEnvironmentVariableW(L"PATH", oldPath);
}

}  // namespace
